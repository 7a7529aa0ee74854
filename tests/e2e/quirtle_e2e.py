"""Driver for end-to-end scenarios: the real Quirtle.exe under Wine in the session's virtual desktop.

A scenario is a unittest.TestCase derived from Scenario. Each test gets its own folder with its
own copy of Quirtle.exe (and settings file when given); everything the test started is ended in
tearDown. Screenshots go to <build>/e2e-artifacts/<test id>/.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

BUILD_DIR = Path(os.environ["QUIRTLE_BUILD_DIR"])
WINE_DIR = Path(os.environ["QUIRTLE_WINE_DIR"])
SOURCE_DIR = Path(os.environ["QUIRTLE_SOURCE_DIR"])
WINE_RUN = SOURCE_DIR / "tests" / "wine" / "wine-run.sh"
# The exe under test and the probe may come from different build trees: the 32-bit Quirtle.exe is
# driven by the 64-bit probe, which starts natively instead of through the 32-bit emulation.
PROBE = Path(os.environ.get("QUIRTLE_PROBE") or BUILD_DIR / "tests" / "e2e" / "quirtle_probe.exe")
QUIRTLE_EXE = Path(os.environ.get("QUIRTLE_EXE") or BUILD_DIR / "Quirtle.exe")
for _needed in (PROBE, QUIRTLE_EXE):
    if not _needed.is_file():
        raise SystemExit(f"{_needed} is missing: build it first (the 64-bit probe comes from the "
                         "win64 preset)")
ARTIFACTS = BUILD_DIR / "e2e-artifacts"
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 800
# The notification area sits at the bottom right of the virtual desktop's taskbar; with one
# icon in it, the icon's centre is here.
TRAY_ICON_POINT = (SCREEN_WIDTH - 11, SCREEN_HEIGHT - 10)
IMAGEMAGICK_CONVERT = "/usr/bin/convert" if Path("/usr/bin/convert").exists() else "convert"

MB_TEXT_ID = 0xFFFF  # the static control that holds a message box's text
IDOK = 1
ERROR_TITLE = "Quirtle by Durnavel"  # the title of Quirtle's error boxes
# The box when the picture's file cannot be made: the name, then the system's reason.
CANNOT_CREATE_BMP = r'^Cannot create file ".*\\Quirtle_[-_0-9]+\.bmp"\. \S.*\.$'


def display():
    return (WINE_DIR / "display").read_text().strip()


def x_env():
    env = dict(os.environ)
    env["DISPLAY"] = display()
    return env


def windows_path(path):
    """The path as Wine's programs see it (the Unix root is drive Z:)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


# The probe's first line, printed before its command acts.
PROBE_STARTED = "probe started"
# Commands that only look (or set what is already so): run again when a run ended silently.
LOOKING_COMMANDS = {"windows", "monitors", "cursor", "arrow", "metrics", "foreground", "atoms", "idle",
                    "handled", "controls", "text", "clipboard-read", "modules", "attributes",
                    "list-selection", "dpi", "register-hotkey", "load-library", "gui-thread"}


class ProbeReports(list):
    """A probe's reports; asking for one it did not give fails the scenario with how it ended."""

    def __init__(self, reports, ending):
        super().__init__(reports)
        self.ending = ending

    def __getitem__(self, index):
        if not self:
            raise AssertionError(f"the probe reported nothing; {self.ending}")
        return super().__getitem__(index)


def probe(*args, timeout=30):
    """Runs a probe command in the desktop; returns its JSON lines as dicts.

    A probe started while the desktop is busy can end before it reports (Wine refusing it a
    display driver for a moment, say). Such a run is started again: any command that never
    reached its action (it did not print its first line), and a command that only looks."""
    command = [str(WINE_RUN), str(WINE_DIR), str(PROBE), *map(str, args)]
    global LAST_SILENT_PROBE
    for attempt in range(3):
        try:
            result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:  # a loaded desktop can stall one run: try once more
            result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True,
                                    timeout=timeout)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        reports = [json.loads(line) for line in lines if line.startswith("{")]
        started = PROBE_STARTED in lines
        if reports or (started and str(args[0]) not in LOOKING_COMMANDS):
            return ProbeReports(reports, "")  # answered, or acted (and may have nothing to say)
        LAST_SILENT_PROBE = (f"probe {' '.join(map(str, args))} "
                             f"{'reached its command' if started else 'ended before its command'}"
                             f", exit {result.returncode}, stderr: "
                             f"{result.stderr.decode('utf-8', 'replace')[-2000:]}")
        print(f"started again: {LAST_SILENT_PROBE}", file=sys.stderr)
    return ProbeReports([], LAST_SILENT_PROBE)


# What Wine writes (channel err+winediag, on in the session's WINEDEBUG) when a program's first
# window cannot be made because no display driver could be loaded for it.
WINE_GAVE_NO_DRIVER = "no driver could be loaded"

# How the last probe run that reported nothing ended: what a scenario that needed its report
# tells in its failure.
LAST_SILENT_PROBE = ""


# Buttons and keys an xdotool call pressed and no later call released: a scenario that fails
# in the middle of a drag must not leave the button down for the next one (which would then get a
# release without a press).
HELD_INPUT = set()


def xdotool(*args):
    words = [str(a) for a in args]
    for verb, what in zip(words, words[1:]):
        if verb in ("mousedown", "keydown"):
            HELD_INPUT.add((verb.replace("down", "up"), what))
        elif verb in ("mouseup", "keyup"):
            HELD_INPUT.discard((verb, what))
    subprocess.run(["xdotool", *words], env=x_env(), check=True, timeout=30)


def release_held_input():
    for verb, what in sorted(HELD_INPUT):
        xdotool(verb, what)


def wait_for(condition, timeout=15.0, interval=0.2, what="condition"):
    """Polls until condition() gives something truthy and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


class Window(dict):
    """One top-level window as the probe reports it."""

    @property
    def hwnd(self):
        return self["hwnd"]

    @property
    def rect(self):
        return tuple(self["rect"])

    def child_text(self, control_id):
        for child in self.get("children", []):
            if child["id"] == control_id:
                return child["text"]
        return None


def all_windows():
    reports = probe("windows")
    if not reports:  # a desktop always has windows: "none" would pass every "is it gone" check
        raise AssertionError(f"the probe listed no windows; {reports.ending}")
    return [Window(w) for w in reports]


class Process:
    """A Windows program started under Wine; ended by tearDown if still running."""

    def __init__(self, exe, *args, stdin=subprocess.DEVNULL, cwd=None):
        self.exe = Path(exe)
        # Wine's messages go to a file: a pipe nobody reads could fill and stall the program.
        self.errors = tempfile.TemporaryFile()
        self.popen = subprocess.Popen([str(WINE_RUN), str(WINE_DIR), str(exe), *map(str, args)],
                                      stdin=stdin, stdout=subprocess.PIPE,
                                      stderr=self.errors, cwd=cwd)

    def windows(self):
        image = windows_path(self.exe).lower()
        return [w for w in all_windows() if w["image"].lower() == image]

    def wait_exit(self, timeout=15):
        return self.popen.wait(timeout=timeout)

    def running(self):
        return self.popen.poll() is None

    def error_output(self):
        self.errors.seek(0)
        return self.errors.read().decode("utf-8", "replace")

    def end(self):
        if self.running():
            self.popen.kill()
            try:
                self.popen.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        if self.popen.stdout:
            self.popen.stdout.close()
        self.errors.close()


class Helper(Process):
    """A probe command that stays (pattern window, held hotkey) until its stdin closes; its first
    JSON line tells what it made. exe: a copy of the probe under another name, as a stand-in for
    the program of that name."""

    def __init__(self, *args, exe=None):
        super().__init__(exe or PROBE, *args, stdin=subprocess.PIPE)
        self.info = None
        for raw in self.popen.stdout:
            line = raw.decode("utf-8", "replace")
            if line.startswith("{"):
                self.info = json.loads(line)
                break
        if self.info is None:
            self.popen.wait(timeout=10)
            raise HelperFailed(f"probe {' '.join(map(str, args))} ended with "
                               f"{self.popen.returncode} before reporting: {self.error_output()}")

    def end(self):
        if self.popen.stdin and not self.popen.stdin.closed:
            self.popen.stdin.close()
            try:
                self.popen.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        super().end()


class HelperFailed(RuntimeError):
    pass


class Scenario(unittest.TestCase):
    """Base of every end-to-end scenario."""

    def setUp(self):
        # unittest explains a failed comparison of tuples by a text diff of both, which for a
        # picture's megabytes runs for many minutes: pictures are told apart by their pixels.
        self.addTypeEqualityFunc(tuple, self.assert_tuples_equal)
        self.folder = Path(tempfile.mkdtemp(prefix="quirtle-e2e-"))
        self.started = []
        self.artifacts = ARTIFACTS / self.id().split(".", 1)[-1]
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.artifacts.mkdir(parents=True, exist_ok=True)

    def tearDown(self):
        release_held_input()
        for process in reversed(self.started):
            process.end()
        # Wait until nothing of ours is left in the desktop, so the next test starts clean.
        try:
            wait_for(lambda: not any(w["image"].lower().startswith(windows_path(self.folder).lower())
                                     for w in all_windows()), timeout=15, what="processes to end")
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)

    def assert_tuples_equal(self, first, second, msg=None):
        if first == second:
            return
        if not any(isinstance(part, (bytes, bytearray)) and len(part) > 4096
                   for part in (*first, *second)):
            return self.assertTupleEqual(first, second, msg)
        if len(first) == len(second) == 3 and first[:2] == second[:2]:
            detail = f"{first[0]}x{first[1]} pictures differ at (x, y, actual, expected): " \
                     f"{differing_pixels(first, second)}"
        else:
            detail = f"{first[:2]} != {second[:2]} (sizes, or what comes first)"
        self.fail(self._formatMessage(msg, detail))

    # --- prefix state ------------------------------------------------------------------------

    def registry_value(self, key, name, reg_type, data):
        """Sets a value in the session's prefix (name None: the key's default value) and puts it
        back as it was, present or absent, after the test, even after a killed run."""
        tree = _exported_key(WINE_DIR, key)
        # A key made for the value goes again with it.
        change = {"key": key, "tree": None} if tree is None else \
            {"key": key, "name": name, "was": _value_in(tree, name)}
        self.addCleanup(remember_prefix_change(change))
        named = ("/ve",) if name is None else ("/v", name)
        result = _reg(WINE_DIR, "add", key, *named, "/t", reg_type, "/d", str(data), "/f")
        self.assertEqual(result.returncode, 0, f"reg add {key} {named} {data}")

    def registry_key(self, key):
        """Lets the test change a key's whole tree freely: afterwards the key is as it was, with
        its values and subkeys, or gone again when there was none."""
        tree = _exported_key(WINE_DIR, key)
        self.addCleanup(remember_prefix_change({"key": key, "tree": tree}))

    def prefix_link(self, link, target):
        """Makes a link in the prefix (e.g. a drive letter under dosdevices) that the test
        removes again, even after a killed run."""
        link = Path(link)
        self.assertFalse(link.exists() or link.is_symlink(), f"{link} is there already")
        self.addCleanup(remember_prefix_change({"link": str(link)}))
        link.symlink_to(target)

    # --- starting programs -------------------------------------------------------------------

    def install_quirtle(self, settings=None, folder=None):
        """Copies Quirtle.exe (and a Quirtle.ini with the given text) into a folder of its own."""
        folder = Path(folder or self.folder / "app")
        folder.mkdir(parents=True, exist_ok=True)
        shutil.copy2(QUIRTLE_EXE, folder / "Quirtle.exe")
        if settings is not None:
            (folder / "Quirtle.ini").write_bytes(settings.encode("gbk") if isinstance(settings, str)
                                                 else settings)
        return folder / "Quirtle.exe"

    def start(self, exe, *args):
        process = Process(exe, *args)
        self.started.append(process)
        return process

    def start_quirtle(self, exe=None, wait=True, tray=True):
        """Starts Quirtle (a copy installed without settings unless exe is given). With wait, it
        returns once Quirtle is ready for the user: its main window made, its tray icon drawn
        (where the desktop has a notification area: tray) and its start-up over, which is when
        its hotkeys are registered: it first waits for input only after that."""
        exe = exe or self.install_quirtle()
        # A pointer left on the notification area (by the last tray menu) would bring up the new
        # icon's tooltip in the middle of whatever the scenario compares with the screen.
        self.mouse_away()
        process = self.start(exe)
        if wait:
            try:
                main = self.wait_main_window(process)
                if main is None and WINE_GAVE_NO_DRIVER in process.error_output():
                    # Wine's desktop gave the new process no display driver (Wine says so), so
                    # no window could be made and Quirtle ended as it should: the test desktop
                    # failed, seen once in thousands of starts. One more start tells that from
                    # a fault of ours.
                    process = self.start(exe)
                    main = self.wait_main_window(process)
                if main is None:
                    raise AssertionError("Quirtle ended before it made its main window")
                process.windows_pid = main["pid"]
                if tray:
                    self.wait_tray_icon()
                if not probe("idle", main["pid"], timeout=60)[0]["idle"]:
                    raise AssertionError("Quirtle's start-up did not end")
            except AssertionError as failure:
                self.screenshot("start-timeout")  # for the post-mortem
                state = ("still running" if process.running()
                         else f"ended with {process.popen.returncode}")
                raise AssertionError(f"{failure}; Quirtle {state}; windows of the desktop: "
                                     f"{[(w['image'], w['class']) for w in all_windows()]}; "
                                     f"Wine said: {process.error_output()[-2000:]}") from None
        return process

    @staticmethod
    def wait_main_window(process):
        """Quirtle's main window, or None once the process has ended without one."""
        found = wait_for(lambda: next((w for w in process.windows() if w["class"] == "TForm4"),
                                      None) or (not process.running() and "ended"),
                         timeout=30, what="Quirtle's main window")
        return None if found == "ended" else found

    def start_saving(self, pic_format=1, save_path=None, hotkeys=None, wait=True, tray=True,
                     **save):
        """Quirtle with a settings file that saves into self.shots (a folder of the test unless
        save_path is given) in that format, with the given [HotKey] keys and further [Save] keys;
        ready as start_quirtle tells. Sets and returns self.app."""
        self.shots = Path(save_path) if save_path else self.folder / "shots"
        sections = {"HotKey": hotkeys} if hotkeys else {}
        sections["Save"] = {"SavePath": windows_path(self.shots), "PicFormat": pic_format, **save}
        self.app = self.start_quirtle(self.install_quirtle(settings_text(**sections)), wait, tray)
        return self.app

    def wait_handled(self, process=None):
        """Waits until Quirtle has handled every input given before: the desktop has passed it
        on and Quirtle waits for more. Negative checks ("no box", "no second file") come after
        this, so an unwanted effect that is merely late still fails them."""
        process = process or self.app
        pid = getattr(process, "windows_pid", None)
        if pid is None:
            pid = wait_for(lambda: next((w["pid"] for w in process.windows()), None),
                           what="a window of the process")
            process.windows_pid = pid
        if not probe("handled", pid, timeout=70)[0]["idle"]:
            raise AssertionError("Quirtle stayed busy")

    def helper(self, *args, exe=None):
        # A probe starting while the loaded desktop is busy has been seen to end before it
        # reported; one more start tells a stall from a fault.
        for attempt in range(2):
            try:
                helper = Helper(*args, exe=exe)
                break
            except HelperFailed:
                if attempt == 1:
                    raise
        self.started.append(helper)
        return helper

    # --- looking -----------------------------------------------------------------------------

    def screenshot(self, name, crop=None):
        """A PNG of the whole virtual desktop (or a rect (left, top, right, bottom) of it)."""
        path = self.artifacts / f"{name}.png"
        subprocess.run(["import", "-window", "root", str(path)], env=x_env(), check=True,
                       timeout=30)
        if crop:
            left, top, right, bottom = crop
            subprocess.run([IMAGEMAGICK_CONVERT, str(path), "-crop",
                            f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(path)],
                           check=True, timeout=30)
        return path

    def screen_pixels(self, name, crop=None):
        """The desktop's pixels as (width, height, RGB bytes)."""
        return read_rgb(self.screenshot(name, crop))

    def settled_pixels(self, name, rect=None, differing_from=None, timeout=15):
        """The desktop's pixels (or a rect (left, top, right, bottom) of it) once two screenshots
        in a row agree and differ from the given look: a loaded desktop can take longer than any
        fixed pause to repaint."""
        previous = None

        def settled():
            nonlocal previous
            pixels = self.screen_pixels(name, rect)
            done = pixels == previous and pixels != differing_from
            previous = pixels
            return pixels if done else None
        return wait_for(settled, timeout=timeout, interval=0.2, what=f"{name} to settle")

    def tray_area_pixels(self):
        x, y = TRAY_ICON_POINT
        return read_rgb(self.screenshot("tray-area", (x - 10, y - 9, x + 10, y + 9)))

    def wait_tray_icon(self):
        """Waits until the notification area shows an icon (it is empty without one)."""
        def icon_drawn():
            _, _, pixels = self.tray_area_pixels()
            return len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) > 2
        wait_for(icon_drawn, what="the tray icon")

    def wait_window(self, process, cls=None, title=None, visible=True, timeout=15):
        def find():
            for w in process.windows():
                if (cls is None or w["class"] == cls) and (title is None or w["title"] == title) \
                        and (not visible or w["visible"]):
                    return w
            return None
        return wait_for(find, timeout=timeout, what=f"window class={cls} title={title}")

    def message_boxes(self, process, title=None):
        return [w for w in process.windows() if w["class"] == "#32770" and w["visible"]
                and (title is None or w["title"] == title)]

    # --- acting ------------------------------------------------------------------------------

    def right_click_tray(self):
        xdotool("mousemove", *TRAY_ICON_POINT, "click", "3")

    def mouse_away(self):
        xdotool("mousemove", 5, 5)

    def keys(self, *combos):
        """Real key presses (SendInput in the desktop), e.g. "down", "return", "alt+snapshot".
        Returns whether every combination went down whole."""
        return all(report["whole"] for report in probe("keys", *combos) if "whole" in report)

    def press_for(self, combo, effect, what, timeout=15):
        """Presses a combination and waits for its effect. A combination that did not go down
        whole (a window taking the focus meanwhile can drop a modifier) is pressed once more,
        and only after its effect failed to come."""
        whole = self.keys(combo)
        try:
            return wait_for(effect, timeout=timeout, what=what)
        except AssertionError:
            if whole:
                raise
        self.keys(combo)
        return wait_for(effect, timeout=timeout, what=what)

    def bring_forward(self, hwnd):
        """Makes the window the foreground window, as a click on it would."""
        wait_for(lambda: probe("foreground", hwnd)[0]["foreground"] == hwnd,
                 what=f"window {hwnd} in front")

    def open_tray_menu(self, process):
        """Opens the tray icon's menu; returns once the menu reads keys. A menu is shown before
        its loop takes the input: keys pressed in between go to another window, so the menu is
        ready only once its thread is in menu mode."""
        # A click that lands while a loaded desktop is still settling can be lost: try again.
        for attempt in range(3):
            self.right_click_tray()
            try:
                menu = self.wait_window(process, cls="#32768", timeout=5)
                break
            except AssertionError:
                if attempt == 2:
                    raise
        wait_for(lambda: probe("gui-thread", menu.hwnd)[0]["in_menu"],
                 what="the tray menu to take the keys")
        return menu

    def close_box(self, box):
        probe("click", box.hwnd, IDOK)

    def error_box_text(self, process=None, title=ERROR_TITLE):
        """Waits for Quirtle's error box, closes it and returns its text once it is gone."""
        process = process or self.app
        box = self.wait_window(process, cls="#32770", title=title)
        self.screenshot("error-box", box.rect)
        text = box.child_text(MB_TEXT_ID)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(process), what="the box to close")
        return text

    def choose(self, item, then_foreground=None, process=None):
        """Chooses a capture item of the tray menu (1 full screen, 2 active window, 3 region)
        with the keyboard, and then at once brings a window forward if asked (the user
        activating the window to capture)."""
        self.open_tray_menu(process or self.app)
        self.mouse_away()
        after = [f"fg:{then_foreground}"] if then_foreground else []
        self.keys(*["down"] * item, "return", *after)

    def small_disk(self, *options):
        """A folder on a tmpfs of its own mounted with the options (size=8m, ro, ...), unmounted
        after the test; the test skips where mounting is not allowed (not root)."""
        point = Path(tempfile.mkdtemp(prefix="quirtle-disk-"))
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", ",".join(options), "quirtle-test",
                                 str(point)], capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            point.rmdir()
            self.skipTest(f"cannot mount a tmpfs here (needs root): {result.stderr.strip()}")
        self.addCleanup(lambda: (subprocess.run(["umount", "-l", str(point)], timeout=30),
                                 shutil.rmtree(point, ignore_errors=True)))
        return point


def settings_text(**sections):
    """A Quirtle.ini: settings_text(Save={"SavePath": ..., "PicFormat": 1}, HotKey={...})."""
    lines = []
    for section, keys in sections.items():
        lines.append(f"[{section}]")
        lines += [f"{key}={value}" for key, value in keys.items()]
    return "\r\n".join(lines) + "\r\n"


FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM = 0x1, 0x2, 0x4
FILE_ATTRIBUTE_TEMPORARY = 0x100


def windows_attributes(path):
    """The attributes Windows programs see on a file, as far as Wine keeps them apart from the
    Unix ones: hidden and system live in its user.DOSATTRIB extended attribute ("0x2")."""
    import errno
    try:
        value = os.getxattr(path, "user.DOSATTRIB")
    except OSError as error:
        if error.errno in (errno.ENODATA, errno.ENOTSUP, errno.ENOENT):  # none, or gone
            return 0
        raise
    return int(value.split(b"\0", 1)[0].decode("ascii"), 16)


def assert_ordinary_file(path):
    """A saved picture is what Explorer's default view, dir and copy show: never hidden or
    system."""
    attributes = windows_attributes(path)
    if attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM):
        raise AssertionError(f"{path} is saved with the attributes {attributes:#x}: "
                             "hidden or system, so Windows users do not see it")


def picture_files(folder):
    """The pictures in the folder; each one is checked to be an ordinary file."""
    folder = Path(folder)
    files = sorted(p for p in folder.glob("Quirtle_*") if p.is_file()) if folder.exists() else []
    for file in files:
        assert_ordinary_file(file)
    return files


def assert_ordinary_in_windows(files):
    """What GetFileAttributesW tells Windows programs about each file: present, and neither
    hidden, system, read-only (a user could not delete or replace it without a prompt) nor
    temporary (a file the system may keep in memory and its owner deletes). One probe run for
    all of them."""
    if not files:
        return
    paths = [windows_path(f) for f in files]
    reports = probe("attributes", *paths)
    if [r["path"] for r in reports] != paths:
        raise AssertionError(f"the probe reported {reports} for {paths}")
    unwanted = (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                | FILE_ATTRIBUTE_TEMPORARY)
    wrong = [(r["path"], r["attributes"]) for r in reports
             if r["attributes"] == -1 or r["attributes"] & unwanted]
    if wrong:
        listed = ", ".join(f"{path}: {a if a == -1 else hex(a)}" for path, a in wrong)
        raise AssertionError("pictures Windows programs do not see as ordinary files "
                             f"(attributes, -1 when missing): {listed}")


def wait_pictures(folder, count=1, timeout=20):
    """Waits for count finished picture files (stable sizes) and returns them, each checked to
    be an ordinary file in Windows' view and to decode whole with an independent decoder."""
    def ready():
        files = picture_files(folder)
        if len(files) < count:
            return None
        sizes = [f.stat().st_size for f in files]
        time.sleep(0.3)
        return files if sizes == [f.stat().st_size for f in picture_files(folder)] else None
    files = wait_for(ready, timeout=timeout, what=f"{count} picture(s) in {folder}")
    assert_ordinary_in_windows(files)
    for file in files:
        decoded_picture(file)
    return files


_decoded = {}


def decoded_picture(path):
    """The picture as (width, height, RGB bytes), decoded by ImageMagick with libpng, libjpeg or
    its BMP reader; any warning (a truncated or damaged file) fails. Kept per file version, so
    a scenario reading a picture that wait_pictures checked decodes it once."""
    path = Path(path)
    info = path.stat()
    key = (str(path), info.st_ino, info.st_mtime_ns, info.st_ctime_ns, info.st_size)
    if key not in _decoded:
        result = subprocess.run([IMAGEMAGICK_CONVERT, "-regard-warnings", str(path), "-depth", "8",
                                 "ppm:-"], capture_output=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError(f"{path.name} does not decode: "
                                 f"{result.stderr.decode('utf-8', 'replace').strip()}")
        _decoded.clear()  # one picture at a time: a run saves gigabytes of pixels in all
        _decoded[key] = parse_ppm(result.stdout)
    return _decoded[key]


def folder_names(folder):
    """Every name in the folder, sorted ([] when it is missing): to tell that a failed or ended
    save left nothing behind, its temporaries included. Only where no save can be in progress."""
    folder = Path(folder)
    return sorted(p.name for p in folder.iterdir()) if folder.exists() else []


def read_bmp(path):
    """An independent reader of uncompressed 24/32-bit BMP files: (width, height, RGB bytes)."""
    import struct
    data = Path(path).read_bytes()
    assert data[:2] == b"BM"
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    assert bits in (24, 32), bits
    stride = ((width * bits + 31) // 32) * 4
    step = bits // 8
    rows = []
    for y in range(abs(height)):
        row_index = abs(height) - 1 - y if height > 0 else y
        row = data[offset + row_index * stride: offset + row_index * stride + width * step]
        out = bytearray(width * 3)
        out[0::3] = row[2::step]
        out[1::3] = row[1::step]
        out[2::3] = row[0::step]
        rows.append(bytes(out))
    return width, abs(height), b"".join(rows)


def crop_rgb(image, rect):
    """The part (left, top, right, bottom) of a (width, height, RGB) image."""
    width, _, pixels = image
    left, top, right, bottom = rect
    rows = [pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom)]
    return right - left, bottom - top, b"".join(rows)


def psnr(a, b):
    import math
    assert len(a) == len(b)
    error = sum((x - y) ** 2 for x, y in zip(a, b)) / len(a)
    return float("inf") if error == 0 else 10 * math.log10(255 * 255 / error)


def read_rgb(path):
    """Decodes a picture (a saved one or a screenshot) into (width, height, RGB bytes)."""
    return decoded_picture(path)


def parse_ppm(data):
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position) + 1
            continue
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    assert fields[0] == b"P6", fields[0]
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1:position + 1 + width * height * 3]



def libjpeg_reference(png_path, quality=90):
    """The picture as libjpeg itself encodes it at that quality with its default chroma
    subsampling (through ImageMagick), decoded again: what the plain library call achieves on the
    same pixels, to measure our JPEG files against."""
    out = Path(png_path).with_suffix(".libjpeg.jpg")
    subprocess.run([IMAGEMAGICK_CONVERT, str(png_path), "-quality", str(quality),
                    "-sampling-factor", "2x2", str(out)], check=True, timeout=30)
    return read_rgb(out)
def controls(hwnd):
    """A window's client size and focused control id, and its child controls by id."""
    lines = probe("controls", hwnd)
    header = lines[0] if lines and "client" in lines[0] else {"client": [0, 0], "focus": 0}
    return header, {c["id"]: c for c in lines if "class" in c}


def click_at(x, y, button=1):
    """A real mouse click at a desktop point."""
    xdotool("mousemove", x, y, "click", button)


def click_control(control):
    """Clicks the middle of a control as listed by controls()."""
    left, top, right, bottom = control["screen"]
    click_at((left + right) // 2, (top + bottom) // 2)


def seed_prefix(usual_wine_dir):
    """Gives a session of its own (WINE_DIR) a copy of the usual session's prefix when it has
    none yet: prepared the same way (fonts, code page, no first-run prompts), a copy saves a
    fresh wineboot."""
    prefix, usual = WINE_DIR / "prefix", Path(usual_wine_dir) / "prefix"
    if (prefix / ".quirtle-ready").exists() or not (usual / ".quirtle-ready").exists():
        return
    shutil.rmtree(prefix, ignore_errors=True)
    WINE_DIR.mkdir(parents=True, exist_ok=True)
    subprocess.run(["cp", "-a", str(usual), str(prefix)], check=True, timeout=600)


def wine_reg(*args):
    """Runs Wine's reg tool in the session's prefix (e.g. "add", key, "/v", name, ...)."""
    subprocess.run([str(WINE_RUN), str(WINE_DIR), "reg", *args, "/f"], stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=60)


# --- prefix state a scenario changes -----------------------------------------------------------
# A scenario that changes the shared prefix (its registry, its drives) puts down how to undo each
# change in RESTORE_RECORD before making it, and undoes it in its cleanups. A run that is killed
# never gets to its cleanups: the next start of the driver undoes what the record still holds, so
# one killed scenario cannot change the layout every later scenario sees.

RESTORE_RECORD = "prefix-restore.json"
REG_HEADER = "Windows Registry Editor Version 5.00\r\n\r\n"


def _reg(wine_dir, *args):
    return subprocess.run([str(WINE_RUN), str(wine_dir), "reg", *args], stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)


def _reg_folder(wine_dir):
    """A folder for reg's files inside the session, where Wine's programs can reach it."""
    (Path(wine_dir) / "tmp").mkdir(parents=True, exist_ok=True)
    return Path(tempfile.mkdtemp(prefix="reg-", dir=Path(wine_dir) / "tmp"))


def _exported_key(wine_dir, key):
    """The key with its values and subkeys as reg export writes them, or None without the key.
    Exported text keeps every type and character exactly, where reg query's text does not."""
    folder = _reg_folder(wine_dir)
    try:
        if _reg(wine_dir, "export", key, windows_path(folder / "key.reg"), "/y").returncode:
            return None
        return (folder / "key.reg").read_bytes().decode("utf-16")  # line ends as written
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _reg_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _exported_value(wine_dir, key, name):
    """The key's section header and the value's line in exported form, or None without it
    (name None: the key's default value)."""
    return _value_in(_exported_key(wine_dir, key), name)


def _value_in(text, name):
    if text is None:
        return None
    lines = text.replace("\\\r\n  ", "").splitlines()  # long values go on over several lines
    header = next(line for line in lines if line.startswith("["))
    start = "@=" if name is None else _reg_string(name) + "="
    for line in lines[lines.index(header) + 1:]:
        if line.startswith("["):  # the key's first subkey: its own values are all above
            break
        if line.startswith(start):
            return [header, line]
    return None


def _import(wine_dir, text):
    folder = _reg_folder(wine_dir)
    try:
        (folder / "restore.reg").write_text(text, encoding="utf-16", newline="")
        _reg(wine_dir, "import", windows_path(folder / "restore.reg"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _undo(wine_dir, change):
    """Puts one recorded part of the prefix back as it was; tells whether it now is."""
    if "link" in change:
        link = Path(change["link"])
        if link.is_symlink():
            link.unlink()
        return not (link.exists() or link.is_symlink())
    key = change["key"]
    if "tree" in change:
        _reg(wine_dir, "delete", key, "/f")
        if change["tree"] is not None:
            _import(wine_dir, change["tree"])
        return _exported_key(wine_dir, key) == change["tree"]
    name = change["name"]
    if change["was"] is None:
        _reg(wine_dir, "delete", key, *(("/ve",) if name is None else ("/v", name)), "/f")
    else:
        _import(wine_dir, REG_HEADER + "\r\n".join(change["was"]) + "\r\n\r\n")
    return _exported_value(wine_dir, key, name) == change["was"]


def _changes(wine_dir):
    record = Path(wine_dir) / RESTORE_RECORD
    return json.loads(record.read_text()) if record.exists() else []


def _write_changes(wine_dir, changes):
    record = Path(wine_dir) / RESTORE_RECORD
    if not changes:
        record.unlink(missing_ok=True)
        return
    written = record.with_suffix(".new")
    written.write_text(json.dumps(changes, ensure_ascii=False, indent=1))
    os.replace(written, record)  # a run killed while writing leaves the old record whole


def _same_part(a, b):
    return all(a.get(k) == b.get(k) for k in ("link", "key", "name")) and \
        ("tree" in a) == ("tree" in b)


def remember_prefix_change(change):
    """Records how to undo a change before it is made; returns a cleanup that undoes it and
    drops it from the record again. A part already recorded keeps its first state: that is the
    one to go back to, and its first cleanup restores it."""
    wine_dir = WINE_DIR
    changes = _changes(wine_dir)
    if any(_same_part(c, change) for c in changes):
        return lambda: None
    _write_changes(wine_dir, changes + [change])

    def undo():
        if not _undo(wine_dir, change):
            raise AssertionError(f"could not restore the prefix's {change}: "
                                 f"{wine_dir / RESTORE_RECORD} keeps it for the next run")
        _write_changes(wine_dir, [c for c in _changes(wine_dir) if not _same_part(c, change)])
    return undo


def undo_left_prefix_changes():
    """Undoes what a killed run left in the record, last change first."""
    wine_dir = WINE_DIR
    changes = _changes(wine_dir)
    if not changes:
        return
    left = [c for c in reversed(changes) if not _undo(wine_dir, c)]
    _write_changes(wine_dir, list(reversed(left)))
    print(f"restored the prefix's state a stopped run left behind: {changes}", file=sys.stderr)
    if left:
        raise SystemExit(f"could not restore the prefix's {left}: every layout would differ")


undo_left_prefix_changes()


if __name__ == "__main__":
    unittest.main()


# --- region capture helpers --------------------------------------------------------------------

def darkened(rgb, amount):
    """The RGB bytes with every channel lowered by amount, stopping at 0."""
    return rgb.translate(bytes(max(0, v - amount) for v in range(256)))


def with_crosshair(image, point):
    """The image with column x and row y of point inverted, the crossing pixel kept."""
    width, height, pixels = image
    x, y = point
    out = bytearray(pixels)

    def invert(px, py):
        i = (py * width + px) * 3
        out[i:i + 3] = bytes(255 - v for v in out[i:i + 3])

    for row in range(height):
        if row != y and 0 <= x < width:
            invert(x, row)
    for column in range(width):
        if column != x and 0 <= y < height:
            invert(column, y)
    return width, height, bytes(out)


class Pointer:
    """A cursor as the system's bitmaps give it (the probe's "arrow" report) with its hotspot on a
    desktop point, and the picture of a part of the desktop it is drawn over, by the system's rule:
    a colour bitmap with any alpha mixes its colour in by it, else the picture is ANDed with the
    mask and XORed with the colour (a monochrome cursor: the mask's lower half is the XOR)."""

    def __init__(self, report, position):
        self.hotspot = tuple(report["hotspot"])
        self.position = tuple(position)
        mask, colour = report["mask"], report["colour"]
        self.width = mask["width"]
        self.height = colour["height"] if colour else mask["height"] // 2
        mask_pixels = bytes.fromhex(mask["bgra"])
        self.and_bits = [any(mask_pixels[i * 4:i * 4 + 3]) for i in range(self.width * self.height)]
        if colour:
            pixels = bytes.fromhex(colour["bgra"])
            self.colour = [pixels[i * 4:i * 4 + 4] for i in range(self.width * self.height)]
        else:
            below = range(self.width * self.height, 2 * self.width * self.height)
            self.colour = [b"\xff\xff\xff\x00" if any(mask_pixels[i * 4:i * 4 + 3])
                           else b"\x00\x00\x00\x00" for i in below]
        self.alpha = any(c[3] for c in self.colour)

    def over(self, image, origin=(0, 0)):
        """The (width, height, RGB) image of the desktop from origin with the pointer drawn."""
        width, height, pixels = image
        out = bytearray(pixels)
        left = self.position[0] - self.hotspot[0] - origin[0]
        top = self.position[1] - self.hotspot[1] - origin[1]
        for y in range(max(top, 0), min(top + self.height, height)):
            for x in range(max(left, 0), min(left + self.width, width)):
                i = (y - top) * self.width + (x - left)
                blue, green, red, alpha = self.colour[i]
                at = (y * width + x) * 3
                for channel, value in enumerate((red, green, blue)):
                    under = out[at + channel]
                    if self.alpha:  # rounded to the nearest: 255 is odd, so no ties
                        out[at + channel] = (2 * (value * alpha + under * (255 - alpha)) + 255) // 510
                    else:
                        out[at + channel] = (under if self.and_bits[i] else 0) ^ value
        return width, height, bytes(out)

    def covers(self, rect):
        """Whether any pixel of the pointer lies in the desktop rectangle."""
        left, top = self.position[0] - self.hotspot[0], self.position[1] - self.hotspot[1]
        return left < rect[2] and rect[0] < left + self.width and \
            top < rect[3] and rect[1] < top + self.height


def pasted(image, part, at):
    """The image with the (width, height, RGB) part put at the point at."""
    width, height, pixels = image
    part_width, part_height, part_pixels = part
    left, top = at
    out = bytearray(pixels)
    for row in range(part_height):
        start = ((top + row) * width + left) * 3
        out[start:start + part_width * 3] = \
            part_pixels[row * part_width * 3:(row + 1) * part_width * 3]
    return width, height, bytes(out)


def differing_pixels(actual, expected, limit=5):
    """The first few (x, y, actual, expected) where two same-sized images differ."""
    width, _, a = actual
    _, _, b = expected
    found = []
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            found.append(((i // 3) % width, (i // 3) // width, a[i:i + 3].hex(), b[i:i + 3].hex()))
            if len(found) == limit:
                break
    return found


def linux_pid_of(exe):
    """The Linux process that runs the Windows program at this path (its Wine loader)."""
    name = Path(exe).name.lower()
    folder = str(Path(exe).parent.resolve()).lower()
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes().decode("utf-8", "replace").lower()
        except OSError:
            continue
        windows_folder = windows_path(folder).lower()
        if name in command and (folder in command or windows_folder in command.replace("/", "\\")):
            return int(entry.name)
    return None


def anonymous_memory_kib(pid):
    """The process's anonymous resident memory: what Windows counts as private usage, which
    Wine does not report."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("RssAnon:"):
            return int(line.split()[1])
    raise AssertionError(f"no RssAnon for {pid}")


def processes_with(text):
    """The Linux processes (Wine's loaders of Windows programs) whose command line holds the
    text: a program Quirtle started, while it runs."""
    found = []
    needle = text.lower()
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                command = (entry / "cmdline").read_bytes().replace(b"\0", b" ")
            except OSError:
                continue
            if needle in command.decode("utf-8", "replace").lower():
                found.append(int(entry.name))
    return found
