"""PNG files of real captures, taken apart with Python's own zlib: one zlib stream with the header
78 DA, IDAT payloads of 65535 bytes but the last, the Sub filter on every scanline, the pixels
the screen shows, and a stream no more than 1% larger than zlib's level 7 makes of the same
scanlines, on screens with fine patterns and on small regions too."""
import struct
import unittest
import zlib

from quirtle_e2e import Scenario, crop_rgb, read_rgb, wait_pictures, xdotool
from region_scenario import LEFT, PARKED, RegionScenario


def chunks(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        payload = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + payload) == crc, f"bad CRC of {kind}"
        yield kind.decode("ascii"), payload
        pos += 12 + length


def image_data(test, picture):
    """The zlib stream and its inflated scanlines of a PNG file, with the structure checked."""
    parts = list(chunks(picture.read_bytes()))
    kinds = [kind for kind, _ in parts]
    test.assertEqual(kinds[0], "IHDR")
    test.assertEqual(kinds[-1], "IEND")
    width, height, depth, colour = struct.unpack(">IIBB", parts[0][1][:10])
    test.assertEqual((depth, colour), (8, 2))
    idat = [payload for kind, payload in parts if kind == "IDAT"]
    test.assertEqual(kinds, ["IHDR"] + ["IDAT"] * len(idat) + ["IEND"])
    test.assertTrue(all(len(p) == 65535 for p in idat[:-1]), [len(p) for p in idat])
    test.assertTrue(1 <= len(idat[-1]) <= 65535)
    stream = b"".join(idat)
    test.assertEqual(stream[:2], b"\x78\xda")
    scanlines = zlib.decompress(stream)  # checks the Adler-32 as well
    row = 1 + 3 * width
    test.assertEqual(len(scanlines), height * row)
    test.assertEqual({scanlines[y * row] for y in range(height)}, {1})
    zlib7 = len(zlib.compress(scanlines, 7))
    test.assertLessEqual(len(stream) * 100, zlib7 * 101,
                         f"{picture.name}: {len(stream)} bytes, zlib level 7 {zlib7}")



class PngStructure(Scenario):
    def saved_screen(self, *pattern):
        self.helper("pattern", *pattern)
        app = self.start_saving(2)
        self.keys("snapshot")
        [picture] = wait_pictures(self.shots)
        image_data(self, picture)
        self.assertEqual(read_rgb(picture), self.screen_pixels("screen"))  # libpng decodes
        self.assertTrue(app.running())

    def test_a_full_screen_capture_has_the_promised_structure(self):
        self.saved_screen(100, 80, 420, 300)  # text-like detail and noise on the screen

    def test_a_screen_of_fine_patterns_is_no_larger_than_zlib_level_7s(self):
        self.saved_screen(60, 40, 700, 500, "fine")  # 1-4 pixel checks, stripes and grids


class PngRegions(RegionScenario):
    def test_small_regions_of_fine_patterns_are_no_larger_than_zlib_level_7s(self):
        self.start_saving(2)
        self.helper("pattern", 80, 60, 460, 320, "fine")  # under the selections
        xdotool("mousemove", *PARKED)
        original = self.original_screen()
        seen = set()
        for start, end in (((100, 100), (300, 200)), ((120, 130), (136, 146))):
            self.region_hotkey()
            self.drag(LEFT, start, end)
            [picture] = set(wait_pictures(self.shots, len(seen) + 1)) - seen
            seen.add(picture)
            self.wait_overlay_gone()
            image_data(self, picture)
            self.assertEqual(read_rgb(picture), crop_rgb(original, start + end))


if __name__ == "__main__":
    unittest.main()
