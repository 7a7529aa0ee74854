"""PNG files of real captures, taken apart with Python's own zlib: one zlib stream with the header
78 DA, IDAT payloads of 65535 bytes but the last, the Sub filter on every scanline, and the
pixels the screen shows."""
import struct
import unittest
import zlib

from quirtle_e2e import Scenario, read_rgb, settings_text, wait_pictures, windows_path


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


class PngStructure(Scenario):
    def test_a_full_screen_capture_has_the_promised_structure(self):
        shots = self.folder / "shots"
        self.helper("pattern", 100, 80, 420, 300)  # text-like detail and noise on the screen
        app = self.start_quirtle(self.install_quirtle(settings_text(
            Save={"SavePath": windows_path(shots), "PicFormat": 2})))
        self.keys("snapshot")
        [picture] = wait_pictures(shots)
        screen = self.screen_pixels("screen")
        parts = list(chunks(picture.read_bytes()))
        kinds = [kind for kind, _ in parts]
        self.assertEqual(kinds[0], "IHDR")
        self.assertEqual(kinds[-1], "IEND")
        width, height, depth, colour = struct.unpack(">IIBB", parts[0][1][:10])
        self.assertEqual((depth, colour), (8, 2))
        idat = [payload for kind, payload in parts if kind == "IDAT"]
        self.assertEqual(kinds, ["IHDR"] + ["IDAT"] * len(idat) + ["IEND"])
        self.assertTrue(all(len(p) == 65535 for p in idat[:-1]), [len(p) for p in idat])
        self.assertTrue(1 <= len(idat[-1]) <= 65535)
        stream = b"".join(idat)
        self.assertEqual(stream[:2], b"\x78\xda")
        scanlines = zlib.decompress(stream)  # checks the Adler-32 as well
        row = 1 + 3 * width
        self.assertEqual(len(scanlines), height * row)
        self.assertEqual({scanlines[y * row] for y in range(height)}, {1})
        self.assertEqual(read_rgb(picture), screen)  # ImageMagick decodes PNG with libpng
        self.assertTrue(app.running())


if __name__ == "__main__":
    unittest.main()
