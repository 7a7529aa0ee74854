"""Pictures named by a [Save] FileName pattern: folders below the save folder, the window in
front, names safe whatever a window's title holds, a pattern that cannot be used; and the JPEG
keys as an independent reader finds them in the file."""
import re
import subprocess
import time
from pathlib import Path

from quirtle_e2e import IMAGEMAGICK_CONVERT, assert_ordinary_file, parse_ppm, wait_for
from region_scenario import LEFT, RegionScenario

PROGRAM = "quirtle_probe"  # the pattern windows' program: the probe's file name
KINDS = {"full": "全屏", "window": "窗口", "region": "区域"}  # in the interface's language


def hex_title(title):
    return "title=" + title.encode("utf-8").hex()


def pictures_below(folder):
    """Every finished picture below the folder, as paths relative to it (temporaries aside)."""
    folder = Path(folder)
    if not folder.exists():
        return set()
    return {p.relative_to(folder).as_posix() for p in folder.rglob("*")
            if p.is_file() and not p.name.startswith("~")}


class PictureNames(RegionScenario):
    def titled_window(self, title, x=80, y=60, w=460, h=320):
        window = self.helper("pattern", x, y, w, h, hex_title(title))
        self.bring_forward(window.info["hwnd"])
        return window

    def new_picture(self, known, press):
        """Runs the capture and returns the one picture that appeared below self.shots (its
        path relative to it), with the times before and after, once it is complete and
        decodes."""
        before = time.time()
        press()

        def appeared():
            new = pictures_below(self.shots) - known
            if len(new) != 1:
                return None
            [name] = new
            size = (self.shots / name).stat().st_size
            time.sleep(0.3)
            return name if size > 0 and (self.shots / name).stat().st_size == size else None
        name = wait_for(appeared, timeout=20, what="the new picture")
        after = time.time()
        known.add(name)
        path = self.shots / name
        assert_ordinary_file(path)
        decode(path)  # an independent decoder reads it whole
        return name, before, after

    def assert_dated(self, name, before, after, expected):
        """The name is the expected one (a format of time.strftime's fields) for a second
        between the capture's start and end."""
        candidates = {time.strftime(expected, time.localtime(second))
                      for second in range(int(before) - 1, int(after) + 2)}
        self.assertIn(name, candidates)

    def test_full_screen_window_and_region_in_dated_folders_after_the_window_in_front(self):
        # Captures: PrintScreen (full screen), Alt+PrintScreen (window), Ctrl+Alt+X (region).
        self.start_with(2, FileName=r"{yyyy}-{mm}-{dd}\{program}\{kind} {title} {hh}{nn}{ss}")
        self.titled_window("Notes one")
        known = set()
        pattern = "%Y-%m-%d/" + PROGRAM + "/{kind} Notes one %H%M%S.png"

        name, before, after = self.new_picture(known, lambda: self.keys("snapshot"))
        self.assert_dated(name, before, after, pattern.format(kind=KINDS["full"]))

        name, before, after = self.new_picture(known, lambda: self.keys("alt+snapshot"))
        self.assert_dated(name, before, after, pattern.format(kind=KINDS["window"]))

        def region():
            self.region_hotkey()  # the overlay comes to the front: the name keeps the window
            self.drag(LEFT, (100, 100), (300, 200))
        name, before, after = self.new_picture(known, region)
        self.assert_dated(name, before, after, pattern.format(kind=KINDS["region"]))
        self.wait_overlay_gone()
        self.assertEqual(self.message_boxes(self.app), [])

    def test_titles_give_safe_names_and_a_taken_name_gets_its_number(self):
        self.start_saving(1, FileName=r"titles\{title}")
        long_title = "0123456789" * 30
        cases = [
            ("{ss} notes", "{ss} notes"),  # never read again as a token
            ("100% done", "100% done"),
            ('a/b:c*?"<>|', "a_b_c______"),
            ("CON", "CON_"),
            ("dots...", "dots"),
            (long_title, long_title[:80]),
            # Katakana and kanji are in code page 936, half-width katakana and "〜" are not.
            ("日本語のﾀｲﾄﾙ〜", "日本語の_____"),
        ]
        known = set()
        for title, expected in cases:
            with self.subTest(title=title):
                window = self.titled_window(title)
                name, _, _ = self.new_picture(known, lambda: self.keys("alt+snapshot"))
                self.assertEqual(name, f"titles/{expected}.bmp")
                window.end()
        # The same pattern twice with the same window: the second takes "_2".
        window = self.titled_window("twice")
        first, _, _ = self.new_picture(known, lambda: self.keys("alt+snapshot"))
        second, _, _ = self.new_picture(known, lambda: self.keys("alt+snapshot"))
        self.assertEqual((first, second), ("titles/twice.bmp", "titles/twice_2.bmp"))
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])

    def test_an_unknown_token_is_told_once_and_the_jpeg_keys_hold(self):
        self.start_saving(0, FileName="shot_{date}_{n}", JpegQuality=50, JpegChroma=444)
        window = self.titled_window("Anything")
        known = set()
        name, _, _ = self.new_picture(known, lambda: self.keys("alt+snapshot"))
        self.assertRegex(name, r"^Quirtle_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.jpg$")
        self.assertIn("{date}", self.error_box_text())
        self.bring_forward(window.info["hwnd"])  # the closed box left no window in front
        name, _, _ = self.new_picture(known, lambda: self.keys("alt+snapshot"))
        self.assertRegex(name, r"^Quirtle_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_2)?\.jpg$")
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [], "the pattern was told of once")

        path = self.shots / name
        found = identify(path)
        self.assertEqual(found["Quality"], "50")
        self.assertEqual(found["jpeg:sampling-factor"], "1x1,1x1,1x1")
        self.assertEqual(quantisation_tables(path), [scaled(LUMINANCE, 50), scaled(CHROMINANCE, 50)])

    def test_absent_jpeg_keys_keep_quality_90_and_halved_colour(self):
        self.start_saving(0)
        self.titled_window("Plain")
        known = set()
        name, _, _ = self.new_picture(known, lambda: self.keys("alt+snapshot"))
        self.assertRegex(name, r"^Quirtle_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.jpg$")
        found = identify(self.shots / name)
        self.assertEqual(found["Quality"], "90")
        self.assertEqual(found["jpeg:sampling-factor"], "2x2,1x1,1x1")
        self.assertEqual(quantisation_tables(self.shots / name),
                         [scaled(LUMINANCE, 90), scaled(CHROMINANCE, 90)])


def decode(path):
    """The picture decoded by ImageMagick, any warning failing. Its bytes go in on standard
    input: ImageMagick reads braces and "%" in a file name as its own syntax."""
    kind = Path(path).suffix[1:]
    result = subprocess.run([IMAGEMAGICK_CONVERT, "-regard-warnings", f"{kind}:-", "-depth", "8",
                             "ppm:-"], input=Path(path).read_bytes(), capture_output=True,
                            timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"{path} does not decode: {result.stderr.decode('utf-8', 'replace')}")
    return parse_ppm(result.stdout)


def identify(path):
    """What ImageMagick's reading of the JPEG reports, key by key."""
    out = subprocess.run(["identify", "-verbose", "jpg:-"], input=Path(path).read_bytes(),
                         capture_output=True, check=True, timeout=60).stdout.decode("utf-8",
                                                                                     "replace")
    found = {}
    for line in out.splitlines():
        match = re.match(r"^\s*([\w:-]+(?: [\w-]+)?): (.*)$", line)
        if match:
            found.setdefault(match.group(1), match.group(2).strip())
    return found


# T.81 Annex K, Tables K.1 and K.2, in natural order.
LUMINANCE = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
             14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
             18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
             49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMINANCE = [17, 18, 24, 47] + [99] * 4 + [18, 21, 26, 66] + [99] * 4 + \
    [24, 26, 56] + [99] * 5 + [47, 66] + [99] * 6 + [99] * 32


def scaled(base, quality):
    """libjpeg's quality rule, steps held to 1..255 (baseline)."""
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [min(max((b * scale + 50) // 100, 1), 255) for b in base]


ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34,
          27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44,
          51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]


def quantisation_tables(path):
    """The file's DQT tables in natural order, read from its marker segments."""
    data = Path(path).read_bytes()
    tables = {}
    position = 2
    while position < len(data) and data[position] == 0xFF and data[position + 1] != 0xDA:
        marker = data[position + 1]
        length = int.from_bytes(data[position + 2:position + 4], "big")
        payload = data[position + 4:position + 2 + length]
        if marker == 0xDB:
            while payload:
                table = [0] * 64
                for k in range(64):
                    table[ZIGZAG[k]] = payload[1 + k]
                tables[payload[0] & 0x0F] = table
                payload = payload[65:]
        position += 2 + length
    return [tables[i] for i in sorted(tables)]
