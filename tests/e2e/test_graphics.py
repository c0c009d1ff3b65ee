"""Graphics end to end: the font's loader faults on the real game, and F12
screenshots from a scene run by runScene in a real window."""

import os
import struct
import subprocess
import time
import unittest
import zlib

from kro_e2e import BINARY_DIR, Game, KroTestCase, read_bmp

SCENE_WINDOW = os.path.join(BINARY_DIR, "tests", "scene_window")


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))


def png_file(width, height, colour_type, rows):
    """A small 8-bit PNG; rows are the raw sample bytes of each row."""
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(raw))
            + png_chunk(b"IEND", b""))


class FontFaults(KroTestCase):
    """A bad font.png stops start-up with the loader's message, exit 1."""

    def assertLoaderFault(self, message):
        result = self.run_kro("-window", "-nosound")
        # libpng may add its own line before ours; the report is the last thing.
        self.assertTrue(result.stderr.endswith("Exception:\n%s\n" % message), result)
        self.assertEqual(result.stderr.count("Exception:"), 1, result)
        self.assertEqual(result.returncode, 1, result)
        self.assertEqual(result.stdout, "", result)

    def test_missing_font(self):
        self.remove_file("data/font.png")
        self.assertLoaderFault("couldn't open 'data/font.png'")

    def test_font_that_is_not_a_png(self):
        self.write_file("data/font.png", "GIF89a pretending\n")
        self.assertLoaderFault('Error loading "data/font.png": not a png file')

    def test_grey_font(self):
        self.write_file("data/font.png", png_file(2, 2, 0, [b"\x00\xff", b"\xff\x00"]))
        self.assertLoaderFault('Error loading "data/font.png": unsupported colour type')

    def test_truncated_font(self):
        whole = self.read_file("data/font.png")
        self.write_file("data/font.png", whole[:len(whole) // 3])
        self.assertLoaderFault('Error loading "data/font.png": read failed')

    def test_broken_sprite_sheet(self):
        self.write_file("data/invaders.png", b"\x89PNG\r\n\x1a\n" + b"\0" * 40)
        self.assertLoaderFault('Error loading "data/invaders.png": read failed')


class Screenshots(KroTestCase):
    """F12 in a running scene writes an upright BMP and says so."""

    def start_scene(self):
        # The same build makes it: missing, it is a broken build, not a skip.
        if not os.access(SCENE_WINDOW, os.X_OK):
            self.fail("no test program at %s (built with the game: target scene_window)"
                      % SCENE_WINDOW)
        def start():
            return subprocess.Popen([SCENE_WINDOW], cwd=self.work, env=self.env(),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
        game = Game(self, start(), start)
        self.games.append(game)
        game.wait_window()
        time.sleep(0.5)   # a few frames in
        # SDL may replace the first window it showed while setting up OpenGL.
        game.window = None
        game.wait_window()
        return game

    def wait_for_file(self, rel, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.exists(rel) and os.path.getsize(self.path(rel)) >= 640 * 480 * 3:
                return
            time.sleep(0.1)
        self.fail("%s was not written" % rel)

    def test_f12_saves_the_picture_upright(self):
        game = self.start_scene()
        game.tap("F12")
        self.wait_for_file("screenshot0.bmp")
        game.tap("F12")
        self.wait_for_file("screenshot1.bmp")
        game.tap("q")
        result = game.wait()
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stdout, "saved screenshot0.bmp\nsaved screenshot1.bmp\n")
        self.assertEqual(result.stderr, "")

        image = read_bmp(self.path("screenshot0.bmp"))
        self.assertEqual((image.width, image.height), (640, 480))
        self.assertEqual(image.pixel(320, 20), (255, 0, 0))     # top: red
        self.assertEqual(image.pixel(320, 460), (0, 0, 255))    # bottom: blue
        self.assertEqual(image.pixel(10, 10), (0, 255, 0))      # green in the top left
        self.assertEqual(image.pixel(630, 10), (255, 0, 0))     # not in the top right
        self.assertEqual(self.read_file("screenshot1.bmp")[54:], self.read_file("screenshot0.bmp")[54:])

    def test_earlier_screenshots_are_kept(self):
        self.write_file("screenshot0.bmp", "from an earlier run")
        game = self.start_scene()
        game.tap("F12")
        self.wait_for_file("screenshot1.bmp")
        game.close_window()
        result = game.wait()
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stdout, "saved screenshot1.bmp\n")
        self.assertEqual(self.read_text("screenshot0.bmp"), "from an earlier run")
        self.assertEqual(read_bmp(self.path("screenshot1.bmp")).pixel(320, 460), (0, 0, 255))

    def test_failed_save_is_reported_on_stderr_only(self):
        # A link into a directory that does not exist: the name is free, but
        # the file cannot be created.
        os.symlink("/nonexistent-kro-dir/picture.bmp", self.path("screenshot0.bmp"))
        game = self.start_scene()
        game.tap("F12")
        time.sleep(1)
        game.tap("F12")
        self.wait_for_file("screenshot1.bmp")
        game.tap("q")
        result = game.wait()
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stdout, "saved screenshot1.bmp\n")
        self.assertEqual(len(result.stderr.splitlines()), 1, result)
        self.assertIn("screenshot0.bmp", result.stderr)


if __name__ == "__main__":
    unittest.main()
