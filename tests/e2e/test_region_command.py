"""A region capture with a post-save command: the command starts once the picture is complete
under its own name and the overlay is gone, so what it shows or captures is the desktop itself."""
import json
import unittest

from quirtle_e2e import PROBE, read_bmp, wait_for, wait_pictures, windows_path
from region_scenario import LEFT, SELECTION, RegionScenario


class RegionWithCommand(RegionScenario):
    def test_the_command_starts_after_the_overlay_is_gone(self):
        seen = self.folder / "seen.json"
        self.start_with(1, Command=windows_path(PROBE),
                        Parameter=f"record-seen {windows_path(seen)} TForm4 %filename%")
        self.region_hotkey()
        left, top, right, bottom = SELECTION
        self.drag(LEFT, (left, top), (right, bottom))
        [picture] = wait_pictures(self.shots)
        report = json.loads(wait_for(lambda: seen.exists() and seen.read_text(),
                                     what="the command to run"))
        self.assertEqual(report["visible"], 0, "the overlay was still up when the command started")
        self.assertEqual(report["size"], picture.stat().st_size,
                         "the picture was not complete under its name when the command started")
        self.assertEqual(read_bmp(picture)[:2], (right - left, bottom - top))


if __name__ == "__main__":
    unittest.main()
