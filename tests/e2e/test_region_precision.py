"""Region capture precision with real keys and a real mouse: arrow keys move the pointer by a pixel
(ten with Shift) through the mouse-move path, and the size readout and magnifier that the settings
file can turn on show beside the pointer without ever reaching the saved picture."""
import unittest

from quirtle_e2e import (crop_rgb, darkened, pasted, probe, read_bmp, wait_pictures,
                         with_crosshair, xdotool)
from region_scenario import LEFT, SELECTION, RegionScenario

# The look of both: light text on a dark ground in a light one-pixel frame.
GROUND, FRAME, INK = bytes([31, 31, 31]), bytes([224, 224, 224]), bytes([255, 255, 255])
CELLS, ZOOM = 15, 8  # the magnifier at 96 dpi: 15 x 15 pixels, each 8 x 8


def changed_box(shown, expected):
    """The smallest rectangle (left, top, right, bottom) holding every pixel that differs."""
    width, height, a = shown
    b = expected[2]
    xs, ys = [], []
    for i in range(0, len(a), 3):
        if a[i:i + 3] != b[i:i + 3]:
            xs.append((i // 3) % width)
            ys.append((i // 3) // width)
    assert xs, "nothing differs"
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def pixel(image, x, y):
    width, _, pixels = image
    return pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]


def drawn_text(text):
    """The text as a test program draws it in the system's message font: (width, height, RGB)."""
    [report] = probe("text", text, GROUND.hex(), INK.hex())
    return report["width"], report["height"], bytes.fromhex(report["rgb"])


def contains_picture(image, box, part):
    """Whether the part appears 1:1 somewhere inside box of the image."""
    left, top, right, bottom = box
    part_width, part_height, _ = part
    for y in range(top, bottom - part_height + 1):
        for x in range(left, right - part_width + 1):
            if crop_rgb(image, (x, y, x + part_width, y + part_height)) == part:
                return True
    return False


class RegionPrecision(RegionScenario):
    def start_with_region(self, **region):
        self.start_with(region=region or None)
        self.original = self.original_screen()
        self.dimmed = self.original[:2] + (darkened(self.original[2], 64),)
        self.region_hotkey()

    def shown_after_input(self, name):
        """The overlay once Quirtle has handled the input given before and its look has settled
        on the screen."""
        self.wait_handled()
        return self.settled_pixels(name)

    def assert_saved_selection(self, rect):
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), crop_rgb(self.original, rect))
        self.wait_overlay_gone()

    def assert_framed(self, shown, box):
        """The box's outermost ring is the frame, all of it: the changed box is the picture."""
        left, top, right, bottom = box
        ring = [(x, y) for x in range(left, right) for y in (top, bottom - 1)] + \
               [(x, y) for y in range(top, bottom) for x in (left, right - 1)]
        self.assertEqual({pixel(shown, x, y) for x, y in ring}, {FRAME}, box)

    def test_arrow_keys_move_the_crosshair_and_finish_a_held_drag(self):
        self.start_with_region()  # neither option: the overlay as it always was
        xdotool("mousemove", 400, 300)
        self.assert_screen("tracking", with_crosshair(self.dimmed, (400, 300)))
        self.keys(*["right"] * 5, *["down"] * 3)
        self.assert_screen("moved-by-keys", with_crosshair(self.dimmed, (405, 303)))
        self.keys("shift+left")
        self.assert_screen("shift-left", with_crosshair(self.dimmed, (395, 303)))
        self.drag(LEFT, (100, 100), (300, 200), release=False)
        self.keys(*["right"] * 7, *["down"] * 2)
        selection = (100, 100, 307, 202)
        self.assert_screen("drag-finished-by-keys",
                           pasted(self.dimmed, crop_rgb(self.original, selection), (100, 100)))
        xdotool("mouseup", LEFT)
        self.assert_saved_selection(selection)  # 207 x 102, exactly those pixels

    def test_size_readout_shows_beside_the_selection_and_stays_out_of_the_picture(self):
        self.start_with_region(ShowSize=1)
        xdotool("mousemove", 400, 300)
        shown = self.shown_after_input("tracking")
        box = changed_box(shown, with_crosshair(self.dimmed, (400, 300)))
        self.assert_framed(shown, box)
        self.assertTrue(contains_picture(shown, box, drawn_text("400, 300")))

        self.drag(LEFT, (100, 100), (300, 200), release=False)
        expected = pasted(self.dimmed, crop_rgb(self.original, SELECTION), SELECTION[:2])
        shown = self.shown_after_input("dragging")
        box = changed_box(shown, expected)
        self.assert_framed(shown, box)
        left, top, right, bottom = box
        self.assertTrue(right <= SELECTION[0] or left >= SELECTION[2] or bottom <= SELECTION[1]
                        or top >= SELECTION[3], f"label {box} overlaps the selection")
        self.assertLess(max(abs(left - 300), abs(right - 300)) + max(abs(top - 200),
                        abs(bottom - 200)), 120, f"label {box} far from the corner (300, 200)")
        self.assertTrue(contains_picture(shown, box, drawn_text("200 \u00d7 100")))
        xdotool("mouseup", LEFT)
        self.assert_saved_selection(SELECTION)

    def test_magnifier_enlarges_the_grab_around_the_pointer_and_follows_it(self):
        self.start_with_region(Magnifier=1)
        for step, point in enumerate([(400, 300), (420, 250)]):
            xdotool("mousemove", *point)
            shown = self.shown_after_input(f"loupe-{step}")
            box = changed_box(shown, with_crosshair(self.dimmed, point))
            self.assert_framed(shown, box)
            left, top, right, bottom = box
            self.assertFalse(left <= point[0] < right and top <= point[1] < bottom,
                             "the loupe lies under the pointer")
            self.assertEqual(right - left, CELLS * ZOOM + 2)
            mismatches = []
            for cy in range(CELLS):
                for cx in range(CELLS):
                    source = pixel(self.original, point[0] - CELLS // 2 + cx,
                                   point[1] - CELLS // 2 + cy)
                    middle = (cx, cy) == (CELLS // 2, CELLS // 2)
                    for y in range(ZOOM):
                        for x in range(ZOOM):
                            ring = min(x, y, ZOOM - 1 - x, ZOOM - 1 - y) if middle else 2
                            want = {0: b"\0\0\0", 1: b"\xff\xff\xff"}.get(ring, source)
                            got = pixel(shown, left + 1 + cx * ZOOM + x, top + 1 + cy * ZOOM + y)
                            if got != want:
                                mismatches.append((cx, cy, x, y, got.hex(), want.hex()))
            self.assertEqual(mismatches[:5], [], f"loupe at {box}")
            colour = "#" + pixel(self.original, *point).hex().upper()
            strip = (left + 1, top + 1 + CELLS * ZOOM, right - 1, bottom - 1)
            self.assertTrue(contains_picture(shown, strip, drawn_text(colour)), colour)
            if step == 0:
                first_box = box
        self.assertNotEqual(first_box, box, "the loupe stayed where it was")
        self.drag(LEFT, (100, 100), (300, 200))
        self.assert_saved_selection(SELECTION)


if __name__ == "__main__":
    unittest.main()
