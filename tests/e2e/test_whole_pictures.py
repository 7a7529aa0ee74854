"""Pictures are never seen half-written: a folder watcher during large captures finds every
Quirtle_* file complete, and a Quirtle ended in the middle of a write leaves no picture, only a
temporary that the next capture into the folder removes. Each class has a desktop of its own
size, on a session of its own, so the usual session stays as it is."""
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time
import unittest
from pathlib import Path

import quirtle_e2e as e2e
from quirtle_e2e import (BUILD_DIR, SOURCE_DIR, Scenario, folder_names, picture_files,
                         read_rgb, wait_for, wait_pictures, windows_path)

SESSION = SOURCE_DIR / "tests" / "wine" / "session.sh"


class OwnDesktop(Scenario):
    SIZE = None  # "WxH"

    @classmethod
    def setUpClass(cls):
        cls.usual_wine_dir = e2e.WINE_DIR
        wine_dir = BUILD_DIR / f"wine-{cls.SIZE}"
        # The usual session's prefix is prepared the same way and does not depend on the
        # screen: a copy saves a fresh wineboot.
        prefix, usual = wine_dir / "prefix", cls.usual_wine_dir / "prefix"
        if not (prefix / ".quirtle-ready").exists() and (usual / ".quirtle-ready").exists():
            shutil.rmtree(prefix, ignore_errors=True)
            wine_dir.mkdir(parents=True, exist_ok=True)
            subprocess.run(["cp", "-a", str(usual), str(prefix)], check=True, timeout=600)
            # Its virtual desktop keeps the size it was made with: this session's instead.
            user_reg = prefix / "user.reg"
            text = user_reg.read_text("utf-8", "surrogateescape")
            user_reg.write_text(re.sub(r'("Default"=")\d+x\d+(")', rf"\g<1>{cls.SIZE}\2", text),
                                "utf-8", "surrogateescape")
        subprocess.run([str(SESSION), "start", str(wine_dir), cls.SIZE, "24"], check=True,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        e2e.WINE_DIR = wine_dir  # every Wine call of the driver goes to this session now

    @classmethod
    def tearDownClass(cls):
        subprocess.run([str(SESSION), "stop", str(e2e.WINE_DIR)], stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=120)
        e2e.WINE_DIR = cls.usual_wine_dir

    def start_saving_png(self, shots):
        # The tray icon is not where the usual desktop has it: ready once its start-up is over.
        return self.start_saving(2, save_path=shots, tray=False)

    def screen_size(self):
        return tuple(int(n) for n in self.SIZE.split("x"))


class FolderWatcher(OwnDesktop):
    SIZE = "3840x2160"
    CAPTURES = 10

    def test_a_watcher_never_sees_a_picture_before_it_is_complete(self):
        shots = self.folder / "shots"
        shots.mkdir()
        self.helper("pattern", 200, 150, 3000, 1800)  # detail that takes a while to compress
        self.start_saving_png(shots)

        seen = {}  # name -> sizes seen
        first_contents = {}  # name -> bytes read the first time it was seen
        failures = []
        stop = threading.Event()

        def watch():
            while not stop.is_set():
                try:
                    for entry in os.scandir(shots):
                        if not entry.name.startswith("Quirtle_"):
                            continue
                        try:
                            size = entry.stat().st_size
                            if entry.name not in first_contents:
                                first_contents[entry.name] = Path(entry.path).read_bytes()
                        except OSError as error:
                            failures.append(f"{entry.name}: {error}")
                            continue
                        seen.setdefault(entry.name, set()).add(size)
                except OSError as error:
                    failures.append(str(error))
                time.sleep(0.003)

        watcher = threading.Thread(target=watch)
        watcher.start()
        # A Windows program that opens each picture the moment its name appears, letting others
        # read and nobody write or delete meanwhile, as viewers and upload scripts do (.NET's
        # File.OpenRead asks exactly that). For the instant the rename that names the picture
        # still holds it, such a reader is told the file is in use; it tries again for a while,
        # as those programs do, and must then get the whole picture, never a part of it.
        copies = self.folder / "opened"
        copies.mkdir()
        opener = self.helper("open-on-appear", windows_path(shots), windows_path(copies),
                             self.CAPTURES)
        self.assertTrue(opener.info["watching"])
        try:
            for count in range(1, self.CAPTURES + 1):
                self.keys("snapshot")
                wait_for(lambda: len(picture_files(shots)) >= count, timeout=120,
                         what=f"picture {count}")
            pictures = wait_pictures(shots, self.CAPTURES, timeout=60)
        finally:
            stop.set()
            watcher.join()
        self.assertEqual(failures, [])
        self.assertEqual(len(pictures), self.CAPTURES)
        opener.popen.wait(timeout=60)  # it ends once it has seen every picture
        opened = [json.loads(line) for line in opener.popen.stdout if line.startswith(b"{")]
        self.assertEqual([o for o in opened if "changed" in o], [],
                         "a picture changed after its name appeared")
        opened = [o for o in opened if "opened" in o]
        self.assertEqual([o for o in opened if not o["opened"]], [],
                         "a picture could not be opened as it appeared, even by a reader that "
                         "tries again while it is in use")
        waits = sorted(o["waited_ms"] for o in opened)
        (self.artifacts / "opened.json").write_text(json.dumps(opened, indent=1))
        print(f"in use as it appeared: {sum(o['attempts'] > 1 for o in opened)} of "
              f"{len(opened)} pictures, the longest {waits[-1]:.1f} ms", file=sys.stderr)
        self.assertEqual(sorted(o["name"] for o in opened), [p.name for p in pictures])
        self.assertEqual(folder_names(shots), [p.name for p in pictures])
        for picture in pictures:
            final = picture.read_bytes()
            self.assertEqual(seen.get(picture.name), {len(final)},
                             f"{picture.name} was seen with other sizes than its final one")
            self.assertEqual(first_contents[picture.name], final,
                             f"{picture.name} read at first sight differs from the file")
            self.assertEqual((copies / picture.name).read_bytes(), final,
                             f"{picture.name} opened as it appeared differs from the file")
        # wait_pictures decoded each one whole (libpng through ImageMagick): the whole screen.
        for picture in pictures:
            self.assertEqual(read_rgb(picture)[:2], self.screen_size(), picture.name)


class EndedWhileWriting(OwnDesktop):
    SIZE = "7680x4320"

    def test_an_ended_write_leaves_no_picture_and_the_next_capture_no_temporary(self):
        shots = self.folder / "shots"
        shots.mkdir()
        self.helper("pattern", 300, 200, 4000, 3000)
        app = self.start_saving_png(shots)
        # The temporary is made as the encoding starts and given its name only once the whole
        # picture is written, seconds later at this size: ended the moment it appears.
        killer = self.helper("terminate-on-file", app.windows_pid,
                             windows_path(shots) + "\\~Quirtle-*.tmp")
        self.assertTrue(killer.info["waiting"])
        self.keys("snapshot")
        app.wait_exit(timeout=120)
        # Only the temporary is left: no picture name holds the unfinished write.
        [left] = folder_names(shots)
        self.assertRegex(left, r"^~Quirtle-\d+-\d+\.tmp$", "the write was not ended in its middle")

        self.start_saving_png(shots)
        self.keys("snapshot")
        [picture] = wait_pictures(shots, timeout=180)
        self.assertEqual(folder_names(shots), [picture.name])
        self.assertEqual(read_rgb(picture)[:2], self.screen_size())


if __name__ == "__main__":
    unittest.main()
