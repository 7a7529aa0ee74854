#!/usr/bin/env python3
"""Hotkey-to-file latency and memory of the real Quirtle.exe under Wine (benchmarks, run by hand).

  measure.py latency [--sizes 1280x800,1920x1080,3840x2160] [--rounds 15] [--formats bmp,jpeg,png]
  measure.py active  [--sizes 1920x1080,3840x2160] [--rounds 15] [--window 400x300]
  measure.py memory  [--size 1920x1080] [--captures 3] [--regions 2] [--monitors all]
                     [--exe build/win64/Quirtle.exe]
  measure.py startup --exe A.exe --exe B.exe [--rounds 9] [--size 1920x1080]
  measure.py pointer [--sizes 1920x1080,3840x2160] [--rounds 10] [--blocks 4]

latency: on an Xvfb (and Wine desktop) of each size, a corpus picture (text page, photo) is shown
1:1 over the whole screen; Quirtle (PrintScreen) and the grab-and-BMP probe (F12, GetDC + BitBlt +
GetDIBits + a BMP file) take turns, each press timed from the X key event to the moment the new
file is complete under its own name (inotify IN_CLOSE_WRITE of the probe's file, IN_MOVED_TO of
Quirtle's picture, which takes its name after it was written and closed). Printed: medians, and the median of the per-round ratios
Quirtle / probe.

active: the same over the text page, but Quirtle's press is Alt+PrintScreen on a window of the
given size in front (a BMP of the window alone), against the same full-screen grab-and-BMP
probe: what copying only the window saves.

memory: the anonymous resident memory (RssAnon of /proc/<pid>/status; Wine reports no private
bytes) of Quirtle and of the minimal tray program, idle and after each PNG capture, and
Quirtle's peak during each capture (sampled every millisecond), and its peak while the region
overlay is up (Ctrl+Alt+X, two seconds of it, then Esc) against the probe's bare frozen screen
(a grab into a DIB section shown in a topmost window) in turn with it. The minimal program is also
measured with one more thread left waiting, which is what the PNG compressor's kept worker
costs.

pointer: over the text page with the mouse pointer on it, PrintScreen to a BMP without
[Capture] Pointer and with Pointer=1, in blocks of rounds taken in turn (one Quirtle runs at a
time), each press interleaved with the grab-and-BMP probe as for latency. The pointer's cost is
added time, so each round's Quirtle time less the probe's (the time over a bare grab) takes out
what the shared machine's load does to both; printed: the medians of both Quirtles, of their
times over the probe, and the difference of those, which is what the pointer adds. The last
pictures of the two must differ where the pointer is drawn.

startup: two or more builds of Quirtle.exe (today's and a new one, say) in turns in one session:
the time from the process's creation to the end of its start-up (it first waits for input with
nothing to do, WaitForInputIdle, measured inside Wine by the probe), and its anonymous resident
memory once idle; medians per exe, and of the per-round ratios to the first exe.

Each size gets a Wine session folder of its own under build/win64/bench/; the script starts it
and stops it again.
"""
import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "win64"
SESSION = ROOT / "tests" / "wine" / "session.sh"
WINE_RUN = ROOT / "tests" / "wine" / "wine-run.sh"
QUIRTLE_EXE = BUILD / "Quirtle.exe"
PROBE_EXE = BUILD / "bench" / "latency_probe.exe"
VK_F11 = 0x7A
VK_F12 = 0x7B


def corpus_dir():
    """../shared/corpus beside the checkout, or beside the first parent folder that has one."""
    candidate = ROOT.parent / "shared" / "corpus"
    for parent in [ROOT.parent, *ROOT.parent.parents]:
        if candidate.is_dir():
            break
        candidate = parent / "shared" / "corpus"
    return candidate


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Session:
    def __init__(self, size):
        self.size = size
        self.dir = BUILD / "bench" / f"wine-{size}"

    def __enter__(self):
        subprocess.run([str(SESSION), "start", str(self.dir), self.size], check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.display = (self.dir / "display").read_text().strip()
        return self

    def __exit__(self, *exc):
        subprocess.run([str(SESSION), "stop", str(self.dir)], stdin=subprocess.DEVNULL)

    def start(self, exe, *args, cwd=None):
        return subprocess.Popen([str(WINE_RUN), str(self.dir), str(exe), *map(str, args)],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, cwd=cwd)


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait(timeout=20)


class Keyboard:
    """Key presses through the X server's XTEST extension: no program start per press."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")

    def move(self, x, y):
        """The pointer to (x, y) of the screen."""
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)

    def press(self, keysym):
        """A key, or a combination such as "Alt_L+Print": down in order, up in reverse."""
        codes = [self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(k.encode()))
                 for k in keysym.split("+")]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)


class FileCloses:
    """inotify on a folder: the moment a complete file is there under its own name, either closed
    after writing (the probe writes its file in place) or given its name after it was written and
    closed as a temporary (Quirtle's "~..." temporaries)."""
    IN_CLOSE_WRITE = 0x08
    IN_MOVED_TO = 0x80

    def __init__(self, folder):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        self.libc.inotify_add_watch(self.fd, str(folder).encode(),
                                    self.IN_CLOSE_WRITE | self.IN_MOVED_TO)

    def drain(self):
        try:
            while os.read(self.fd, 65536):
                pass
        except BlockingIOError:
            pass

    def wait(self, timeout):
        """Time of the first complete file under its own name, or None."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                now = time.monotonic()
                data = os.read(self.fd, 65536)
                offset = 0
                while offset + 16 <= len(data):
                    _, mask, _, length = struct.unpack_from("iIII", data, offset)
                    name = data[offset + 16:offset + 16 + length].rstrip(b"\0")
                    offset += 16 + length
                    if mask & self.IN_MOVED_TO or not name.startswith(b"~"):
                        return now


def picture_bmp(png, size, out):
    """The corpus picture tiled from its top-left corner to the screen size: 1:1 pixels."""
    subprocess.run(["convert", "-size", size, f"tile:{png}", f"BMP3:{out}"],
                   check=True)


def write_settings(folder, pic_format, shots, monitors=None, pointer=False):
    text = f"[Save]\r\nSavePath={windows_path(shots)}\r\nPicFormat={pic_format}\r\n"
    if monitors or pointer:
        text += "[Capture]\r\n"
    if monitors:
        text += f"Monitors={monitors}\r\n"
    if pointer:
        text += "Pointer=1\r\n"
    (folder / "Quirtle.ini").write_bytes(text.encode("gbk"))


def install_quirtle(work, pic_format, monitors=None, pointer=False):
    app = work / f"app{pic_format}"
    shots = work / f"shots{pic_format}"
    app.mkdir()
    shots.mkdir()
    shutil.copy2(QUIRTLE_EXE, app / "Quirtle.exe")
    write_settings(app, pic_format, shots, monitors, pointer)
    return app / "Quirtle.exe", shots


def timed_press(keyboard, keysym, closes, timeout=60):
    closes.drain()
    start = time.monotonic()
    keyboard.press(keysym)
    end = closes.wait(timeout)
    if end is None:
        raise RuntimeError(f"no file after pressing {keysym}")
    time.sleep(0.05)  # late closes of the same file are not the next press's
    closes.drain()
    return end - start


def warm_up(keyboard, keysym, closes, attempts=12):
    """The first press, not timed (first-use costs), repeated until a file comes: a program
    still starting on a loaded desktop has not registered its hotkey yet."""
    for attempt in range(attempts):
        try:
            return timed_press(keyboard, keysym, closes, timeout=10)
        except RuntimeError:
            if attempt == attempts - 1:
                raise


FORMATS = {"jpeg": 0, "bmp": 1, "png": 2}


def start_grab_probe(session, work):
    """The grab-and-BMP probe holding F12, writing into work/grabs: the folder, the process and
    the watch on the folder."""
    grabs = work / "grabs"
    grabs.mkdir()
    probe = session.start(PROBE_EXE, "grab", windows_path(grabs), hex(VK_F12))
    if b"true" not in probe.stdout.readline():
        raise RuntimeError("the probe could not hold F12")
    return grabs, probe, FileCloses(grabs)


def latency(args):
    corpus = corpus_dir()
    pictures = {"text": "docs_1080.png", "photo": "photo_1080.png"}
    rows = []
    for size in args.sizes.split(","):
        with Session(size) as session, tempfile.TemporaryDirectory(prefix="quirtle-lat-") as tmp:
            work = Path(tmp)
            keyboard = Keyboard(session.display)
            grabs, probe, probe_closes = start_grab_probe(session, work)
            for kind, name in pictures.items():
                source = corpus / name
                if kind == "text" and size == "3840x2160":
                    source = corpus / "docs_4k.png"
                shown = work / f"{kind}.bmp"
                picture_bmp(source, size, shown)
                viewer = session.start(PROBE_EXE, "show", windows_path(shown))
                viewer.stdout.readline()
                time.sleep(1.0)
                for fmt in args.formats.split(","):
                    folder = work / f"{kind}-{fmt}"
                    folder.mkdir()
                    exe, shots = install_quirtle(folder, FORMATS[fmt])
                    app = session.start(exe)
                    time.sleep(4.0)  # start-up, tray icon, hotkeys registered
                    closes = FileCloses(shots)
                    warm_up(keyboard, "Print", closes)
                    warm_up(keyboard, "F12", probe_closes)
                    ours, bare, ratio = interleaved(keyboard, args.rounds, "Print", closes,
                                                    probe_closes)
                    stop(app)
                    for f in shots.iterdir():
                        f.unlink()
                    for f in grabs.iterdir():
                        f.unlink()
                    row = (size, f"{kind} ({source.name})", fmt, ours * 1e3, bare * 1e3, ratio)
                    rows.append(row)
                    print("%-10s %-22s %-5s quirtle %7.1f ms  probe %7.1f ms  ratio %.2f" % row,
                          flush=True)
                viewer.stdin.close()
                stop(viewer)
            stop(probe)
    print(f"\nhotkey-to-file, medians of {args.rounds} interleaved rounds; ratio = median of "
          "Quirtle / grab-and-BMP probe per round")
    print("%-10s %-22s %-5s %10s %10s %7s" % ("screen", "picture", "fmt", "quirtle", "probe",
                                               "ratio"))
    for row in rows:
        print("%-10s %-22s %-5s %8.1fms %8.1fms %7.2f" % row)


def interleaved(keyboard, rounds, ours_key, ours_closes, probe_closes):
    """Medians of rounds presses of each, in alternating order, and of the per-round ratios."""
    ours, bare, ratios = [], [], []
    for r in range(rounds):
        if r % 2 == 0:
            q = timed_press(keyboard, ours_key, ours_closes)
            p = timed_press(keyboard, "F12", probe_closes)
        else:
            p = timed_press(keyboard, "F12", probe_closes)
            q = timed_press(keyboard, ours_key, ours_closes)
        ours.append(q)
        bare.append(p)
        ratios.append(q / p)
    return statistics.median(ours), statistics.median(bare), statistics.median(ratios)


def active(args):
    width, height = (int(v) for v in args.window.split("x"))
    rows = []
    for size in args.sizes.split(","):
        with Session(size) as session, tempfile.TemporaryDirectory(prefix="quirtle-act-") as tmp:
            work = Path(tmp)
            keyboard = Keyboard(session.display)
            grabs, probe, probe_closes = start_grab_probe(session, work)
            source = corpus_dir() / ("docs_4k.png" if size == "3840x2160" else "docs_1080.png")
            shown = work / "text.bmp"
            picture_bmp(source, size, shown)
            viewer = session.start(PROBE_EXE, "show", windows_path(shown))
            viewer.stdout.readline()
            exe, shots = install_quirtle(work, FORMATS["bmp"])
            app = session.start(exe)
            time.sleep(4.0)  # start-up, tray icon, hotkeys registered
            # The window to capture comes last, so it is the one in front.
            window = session.start(PROBE_EXE, "show", windows_path(shown), 100, 100, width, height)
            window.stdout.readline()
            time.sleep(1.0)
            closes = FileCloses(shots)
            warm_up(keyboard, "Alt_L+Print", closes)
            warm_up(keyboard, "F12", probe_closes)
            ours, bare, ratio = interleaved(keyboard, args.rounds, "Alt_L+Print", closes,
                                            probe_closes)
            saved = sorted(shots.iterdir())[-1]
            got = struct.unpack_from("<ii", saved.read_bytes(), 18)
            if (got[0], abs(got[1])) != (width, height):
                raise RuntimeError(f"the active-window picture is {got}, not {width}x{height}")
            for process in (app, window, viewer, probe):
                if process.stdin:
                    process.stdin.close()
                stop(process)
            row = (size, args.window, ours * 1e3, bare * 1e3, ratio)
            rows.append(row)
            print("%-10s window %-9s quirtle %7.1f ms  full-screen probe %7.1f ms  ratio %.2f"
                  % row, flush=True)
    print(f"\nAlt+PrintScreen to file (BMP of the window) against the full-screen grab-and-BMP "
          f"probe, medians of {args.rounds} interleaved rounds")
    for row in rows:
        print("%-10s %-9s %8.1fms %8.1fms %7.2f" % row)


def pointer(args):
    rows = []
    for size in args.sizes.split(","):
        with Session(size) as session, tempfile.TemporaryDirectory(prefix="quirtle-ptr-") as tmp:
            work = Path(tmp)
            keyboard = Keyboard(session.display)
            grabs, probe, probe_closes = start_grab_probe(session, work)
            source = corpus_dir() / ("docs_4k.png" if size == "3840x2160" else "docs_1080.png")
            shown = work / "text.bmp"
            picture_bmp(source, size, shown)
            viewer = session.start(PROBE_EXE, "show", windows_path(shown))
            viewer.stdout.readline()
            # Over the page, whose window sets its cursor: the pointer Quirtle reads and draws.
            keyboard.move(300, 200)
            time.sleep(1.0)
            times = {False: [], True: []}
            over = {False: [], True: []}  # each round's time over the probe's
            last = {}
            for block in range(args.blocks):
                for with_pointer in ((False, True) if block % 2 == 0 else (True, False)):
                    folder = work / f"block{block}-{'pointer' if with_pointer else 'plain'}"
                    folder.mkdir()
                    exe, shots = install_quirtle(folder, FORMATS["bmp"], pointer=with_pointer)
                    app = session.start(exe)
                    time.sleep(4.0)  # start-up, tray icon, hotkeys registered
                    closes = FileCloses(shots)
                    warm_up(keyboard, "Print", closes)
                    warm_up(keyboard, "F12", probe_closes)
                    for r in range(args.rounds):
                        if r % 2 == 0:
                            q = timed_press(keyboard, "Print", closes)
                            p = timed_press(keyboard, "F12", probe_closes)
                        else:
                            p = timed_press(keyboard, "F12", probe_closes)
                            q = timed_press(keyboard, "Print", closes)
                        times[with_pointer].append(q)
                        over[with_pointer].append(q - p)
                    last[with_pointer] = sorted(shots.iterdir())[-1].read_bytes()
                    stop(app)
                    # One copy at a time: the next starts once this one is gone.
                    deadline = time.monotonic() + 20
                    while wine_pid(session, "Quirtle.exe") and time.monotonic() < deadline:
                        time.sleep(0.1)
                    for f in grabs.iterdir():
                        f.unlink()
            if last[True] == last[False]:
                raise RuntimeError("the pictures with and without the pointer are the same")
            plain, drawn = (statistics.median(times[k]) * 1e3 for k in (False, True))
            plain_over, drawn_over = (statistics.median(over[k]) * 1e3 for k in (False, True))
            row = (size, plain, drawn, plain_over, drawn_over, drawn_over - plain_over)
            rows.append(row)
            print("%-10s without %7.1f ms  with the pointer %7.1f ms; over the probe %+.2f ms, "
                  "%+.2f ms: the pointer adds %+.2f ms" % row, flush=True)
            viewer.stdin.close()
            stop(viewer)
            stop(probe)
    print(f"\nPrintScreen to a BMP without and with [Capture] Pointer=1, medians of "
          f"{args.blocks} blocks of {args.rounds} rounds each, every press interleaved with the "
          "grab-and-BMP probe")
    print("%-10s %10s %10s %12s %12s %9s" % ("screen", "without", "pointer", "over probe",
                                             "over probe", "added"))
    for row in rows:
        print("%-10s %8.1fms %8.1fms %+10.2fms %+10.2fms %+7.2fms" % row)


def wine_pid(session, name, argument=""):
    """The Linux pid of the session's Wine process running the exe of that name."""
    prefix = f"WINEPREFIX={session.dir.resolve() / 'prefix'}".encode()
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            cmdline = (entry / "cmdline").read_bytes().split(b"\0")
            environ = (entry / "environ").read_bytes().split(b"\0")
        except OSError:
            continue
        words = [w.decode("utf-8", "replace") for w in cmdline if w]
        if (prefix in environ and words and words[0].lower().endswith(name.lower())
                and (not argument or argument in words[1:])):
            return int(entry.name)
    return None


def find_pid(session, name, argument=""):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        pid = wine_pid(session, name, argument)
        if pid:
            return pid
        time.sleep(0.2)
    raise RuntimeError(f"no Wine process of {name}")


def rss_anon_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("RssAnon:"):
            return int(line.split()[1])
    return 0


def settle(pid, seconds=3.0):
    time.sleep(seconds)
    return rss_anon_kib(pid)


def frozen_peak(keyboard, pid, hotkey):
    """The memory before a frozen screen, the peak over two seconds of it and half a second after
    Esc, sampled as fast as /proc answers (a grab's temporary copies live for a few milliseconds),
    and the memory once settled after it."""
    before = peak = rss_anon_kib(pid)
    keyboard.press(hotkey)
    for seconds, key in ((2.0, "Escape"), (0.5, None)):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            peak = max(peak, rss_anon_kib(pid))
        if key:
            keyboard.press(key)
    return before, peak, settle(pid)


def memory(args):
    size = args.size
    w, h = map(int, size.split("x"))
    frame_mib = w * h * 4 / 2**20
    with Session(size) as session, tempfile.TemporaryDirectory(prefix="quirtle-mem-") as tmp:
        work = Path(tmp)
        keyboard = Keyboard(session.display)
        shown = work / "text.bmp"
        picture_bmp(corpus_dir() / "docs_1080.png", size, shown)
        viewer = session.start(PROBE_EXE, "show", windows_path(shown))
        viewer.stdout.readline()

        tray = session.start(PROBE_EXE, "tray")
        tray.stdout.readline()
        tray_pid = find_pid(session, "latency_probe.exe", "tray")
        tray_idle = settle(tray_pid)
        # The same program with one more thread left waiting: what a waiting thread (such as
        # the PNG compressor's kept worker) costs on this system.
        threaded = session.start(PROBE_EXE, "tray-thread")
        threaded.stdout.readline()
        threaded_idle = settle(find_pid(session, "latency_probe.exe", "tray-thread"))
        stop(threaded)

        exe, shots = install_quirtle(work, FORMATS["png"], args.monitors)
        app = session.start(exe)
        pid = find_pid(session, "Quirtle.exe")
        idle = settle(pid, 5.0)
        closes = FileCloses(shots)
        afters, peaks = [], []
        for _ in range(args.captures):
            closes.drain()
            peak = rss_anon_kib(pid)
            keyboard.press("Print")
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                peak = max(peak, rss_anon_kib(pid))
                ready, _, _ = select.select([closes.fd], [], [], 0.001)
                if ready:
                    break
            # The capture's last steps (command, working-set trim) follow the file's close.
            end = time.monotonic() + 0.5
            while time.monotonic() < end:
                peak = max(peak, rss_anon_kib(pid))
                time.sleep(0.001)
            peaks.append(peak)
            afters.append(settle(pid))
        # The frozen screen: Quirtle's overlay against the bare one (a grab into a DIB section
        # shown in a topmost window), round by round in turn, each sampled without pause.
        frozen = session.start(PROBE_EXE, "freeze", hex(VK_F11))
        frozen.stdout.readline()
        frozen_pid = find_pid(session, "latency_probe.exe", "freeze")
        frozen_idle = settle(frozen_pid)
        # One round each first, not counted: Wine's first screen read takes its buffers from the
        # system and later ones from the C heap, so first rounds differ by up to a frame.
        frozen_peak(keyboard, pid, "Control_L+Alt_L+x")
        frozen_peak(keyboard, frozen_pid, "F11")
        region_peaks, frozen_peaks = [], []
        for _ in range(args.regions):
            region_peaks.append(frozen_peak(keyboard, pid, "Control_L+Alt_L+x"))
            frozen_peaks.append(frozen_peak(keyboard, frozen_pid, "F11"))
        stop(frozen)
        stop(app)
        stop(tray)
        viewer.stdin.close()
        stop(viewer)
    mib = lambda kib: kib / 1024
    print(f"screen {size}, one frame at 32 bits = {frame_mib:.1f} MiB; anonymous resident memory")
    print(f"  minimal tray program idle      {mib(tray_idle):7.1f} MiB")
    print(f"  the same with a waiting thread {mib(threaded_idle):7.1f} MiB  "
          f"({mib(threaded_idle - tray_idle):+.1f}: one thread's cost here)")
    print(f"  Quirtle idle                   {mib(idle):7.1f} MiB  ({mib(idle - tray_idle):+.1f})")
    for i, (after, peak) in enumerate(zip(afters, peaks), 1):
        print(f"  PNG capture {i}: peak {mib(peak):7.1f} MiB ({(peak - idle) / 1024 / frame_mib:.2f} "
              f"frames over idle), after {mib(after):7.1f} MiB ({mib(after - idle):+.1f} vs idle)")
    frames = lambda kib: kib / 1024 / frame_mib
    print(f"  bare frozen screen idle        {mib(frozen_idle):7.1f} MiB")
    # Over the memory just before the press: what a capture before it left (the PNG compressor's
    # kept workers) is not the overlay's.
    for i, (ours, bare) in enumerate(zip(region_peaks, frozen_peaks), 1):
        over, plain = frames(ours[1] - ours[0]), frames(bare[1] - bare[0])
        print(f"  region overlay {i}: peak {over:.2f} frames over the press ({frames(ours[1] - idle):.2f}"
              f" over idle), after Esc {mib(ours[2] - ours[0]):+.1f} MiB; bare frozen screen: peak "
              f"{plain:.2f} frames, after {mib(bare[2] - bare[0]):+.1f} MiB; ratio {over / plain:.2f}")


def startup(args):
    exes = [Path(e).resolve() for e in args.exe]
    if len(exes) < 2:
        raise SystemExit("startup wants two or more --exe to compare")
    times = {e: [] for e in exes}
    memories = {e: [] for e in exes}
    with Session(args.size) as session, tempfile.TemporaryDirectory(prefix="quirtle-start-") as tmp:
        work = Path(tmp)
        copies = {}
        for i, exe in enumerate(exes):
            folder = work / f"exe{i}"
            folder.mkdir()
            shutil.copy2(exe, folder / "Quirtle.exe")
            (folder / "shots").mkdir()
            write_settings(folder, FORMATS["png"], folder / "shots")
            copies[exe] = folder / "Quirtle.exe"
        for round in range(args.rounds + 1):  # the first round warms the session up
            for exe in exes:
                starter = session.start(PROBE_EXE, "start", windows_path(copies[exe]))
                line = starter.stdout.readline().decode()
                if '"ms"' not in line:
                    raise RuntimeError(f"{exe} did not start: {line}")
                ms = float(line.split('"ms":')[1].split(",")[0])
                pid = find_pid(session, "Quirtle.exe")
                idle = settle(pid, 3.0)
                starter.stdin.close()
                starter.wait(timeout=30)
                deadline = time.monotonic() + 10
                while wine_pid(session, "Quirtle.exe") and time.monotonic() < deadline:
                    time.sleep(0.1)
                if round > 0:
                    times[exe].append(ms)
                    memories[exe].append(idle)
    first = exes[0]
    print(f"start-up to idle and idle anonymous resident memory, {args.rounds} rounds in turns")
    for exe in exes:
        ratios = [t / f for t, f in zip(times[exe], times[first])]
        mem_ratios = [m / f for m, f in zip(memories[exe], memories[first])]
        print(f"  {exe}: start-up {statistics.median(times[exe]):7.1f} ms "
              f"(x{statistics.median(ratios):.2f}), idle {statistics.median(memories[exe]) / 1024:6.1f} "
              f"MiB (x{statistics.median(mem_ratios):.3f})")


def main():
    global QUIRTLE_EXE
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="what", required=True)
    lat = sub.add_parser("latency")
    lat.add_argument("--sizes", default="1280x800,1920x1080,3840x2160")
    lat.add_argument("--rounds", type=int, default=15)
    lat.add_argument("--formats", default="bmp,jpeg,png")
    act = sub.add_parser("active")
    act.add_argument("--sizes", default="1920x1080,3840x2160")
    act.add_argument("--rounds", type=int, default=15)
    act.add_argument("--window", default="400x300")
    mem = sub.add_parser("memory")
    mem.add_argument("--size", default="1920x1080")
    mem.add_argument("--captures", type=int, default=3)
    mem.add_argument("--regions", type=int, default=2)
    mem.add_argument("--monitors", default=None,
                     help="[Capture] Monitors for Quirtle (all: the grab of every monitor)")
    mem.add_argument("--exe", default=None, help="the Quirtle.exe to measure (the 64-bit one)")
    sta = sub.add_parser("startup")
    sta.add_argument("--exe", action="append", required=True,
                     help="a Quirtle.exe (64-bit) to compare; give two or more, the first is the base")
    sta.add_argument("--rounds", type=int, default=9)
    sta.add_argument("--size", default="1920x1080")
    ptr = sub.add_parser("pointer")
    ptr.add_argument("--sizes", default="1920x1080,3840x2160")
    ptr.add_argument("--rounds", type=int, default=10)
    ptr.add_argument("--blocks", type=int, default=4)
    args = parser.parse_args()
    if args.what == "memory" and args.exe:
        QUIRTLE_EXE = Path(args.exe).resolve()
    for exe in (QUIRTLE_EXE, PROBE_EXE):
        if not exe.exists():
            sys.exit(f"missing {exe}: cmake --build --preset win64")
    if not corpus_dir().is_dir():
        sys.exit(f"no screenshot corpus at {corpus_dir()}")
    {"latency": latency, "active": active, "memory": memory, "startup": startup,
     "pointer": pointer}[args.what](args)


if __name__ == "__main__":
    main()
