"""Helpers of the front-end scenarios: the player's key presses and what the
screen shows.

What the player sees is checked against pictures of the same screens drawn
by tests/programs/frontend_picture in a window of the same size, or, for the
screens that move (title menu, levels), against their fixed parts.
"""

import os
import re
import subprocess
import tempfile
import time

from kro_e2e import BINARY_DIR, KroTestCase, read_bmp

PICTURE = os.path.join(BINARY_DIR, "tests", "frontend_picture")
WIDTH, HEIGHT = 640, 480
WINDOW = ("-window", "-width", str(WIDTH), "-height", str(HEIGHT), "-nosound")

DEFAULT_SCORES = "".join("%d ABCD\n" % (10000 - 1000 * i) for i in range(10))
# A table that a game without a single kill gets into: at row 5.
LOW_SCORES = ("500 ACE\n400 BOB\n300 CAT\n200 DAN\n100 EVE\n"
              "-10 FAY\n-20 GUS\n-30 HAL\n-40 IDA\n-50 JOE\n")
# A level without enemies is cleared as soon as its intro is over.
EMPTY_LEVELS = "LEVEL\n@arena_radius 200\n\nLEVEL\n@retro\n"
# A swarm that soon takes every craft of a player who does nothing.
DEADLY_LEVEL = "LEVEL\n@arena_radius 150\nWiggler 30\n"


def window_part(image, top=0, bottom=HEIGHT):
    """Rows top..bottom of the game window, which sits at the screen's corner."""
    stride = image.width * 3
    return b"".join(bytes(image.rgb[row * stride:row * stride + WIDTH * 3])
                    for row in range(top, bottom))


def bright_pixels(image, left, top, right, bottom, level=180):
    count = 0
    for y in range(top, bottom):
        for x in range(left, right):
            if min(image.pixel(x, y)) >= level:
                count += 1
    return count


def highlight_row(image):
    """The mean row of the selected menu item, drawn in yellow to orange
    (the other items are white), or None when none shows."""
    stride = image.width * 3
    total = count = 0
    for y in range(HEIGHT):
        line = image.rgb[y * stride:y * stride + WIDTH * 3]
        n = sum(1 for r, b in zip(line[0::3], line[2::3]) if r > 150 and b < 80)
        total += n * y
        count += n
    return total / count if count > 20 else None


def shows_level(image):
    """The level's HUD ("LEVEL: 1  SCORE: ...") in white along the top left."""
    return bright_pixels(image, 20, 10, 280, 21) > 40


class FrontEndCase(KroTestCase):

    def setUp(self):
        super().setUp()
        # The same build makes it: missing, it is a broken build, not a skip.
        if not os.access(PICTURE, os.X_OK):
            self.fail("no picture program at %s (built with the game: target frontend_picture)"
                      % PICTURE)
        self.pictures = tempfile.mkdtemp(prefix="kro-pictures-", dir=self.work)
        self.title_top = window_part(self.picture("title"), 0, 130)

    # --- pictures and the screen

    def picture(self, *what, table=None):
        """The screen as frontend_picture draws it; ``table`` is its high-score file."""
        out = os.path.join(self.pictures, "_".join(what) + ".bmp")
        if table is not None:
            with open(os.path.join(self.pictures, "highscores"), "w") as f:
                f.write(table)
        done = subprocess.run([PICTURE, out] + list(what), cwd=self.pictures, env=self.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        return read_bmp(out)

    def wait_for(self, game, test, what, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            image = self.screenshot()
            if test(image):
                return image
            if not game.running():
                self.fail("the game ended while waiting for %s: %r" % (what, game.wait()))
            if time.monotonic() > deadline:
                image.save_ppm(self.path("last-screen.ppm"))
                self.fail("no %s within %s s (last screen in last-screen.ppm)" % (what, timeout))
            time.sleep(0.05)

    def wait_for_title(self, game, timeout=20):
        return self.wait_for(game, lambda i: window_part(i, 0, 130) == self.title_top,
                             "title screen", timeout)

    def wait_for_picture(self, game, picture, what, timeout=20):
        expected = window_part(picture)
        return self.wait_for(game, lambda i: window_part(i) == expected, what, timeout)

    def wait_for_level(self, game, timeout=20):
        return self.wait_for(game, shows_level, "level", timeout)

    def open_options(self, game):
        """OPTIONS from the title, back once the options screen is up: keys
        sent while the scenes change would be lost on a busy machine."""
        self.choose(game, 1)
        self.wait_for(game, lambda i: window_part(i, 0, 130) != self.title_top, "options screen")
        time.sleep(0.3)

    def wait_for_window_size(self, game, size, timeout=10):
        deadline = time.monotonic() + timeout
        while self.window_size(game) != size and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.window_size(game), size)

    def window_size(self, game):
        game.window = None
        game.wait_window()
        geometry = game._xdotool("getwindowgeometry", game.window)
        found = re.search(r"Geometry: (\d+)x(\d+)", geometry)
        self.assertIsNotNone(found, geometry)
        return int(found.group(1)), int(found.group(2))

    # --- the player's moves

    def press(self, game, key, hold=0.1):
        """One key press held for ``hold`` seconds, timed inside one xdotool
        run: a menu repeats a direction held for 11 ticks (0.22 s), which two
        separate runs with their start-up time in between can reach."""
        game._focus()
        game._xdotool("keydown", key, "sleep", str(hold), "keyup", key)

    def start(self, *args):
        game = self.start_kro(*(WINDOW + args))
        game.wait_window()
        self.wait_for_title(game)
        # The display may have replaced its first window while setting its mode.
        game.window = None
        game.wait_window()
        return game

    def choose(self, game, downs):
        """Picks a menu item by moving down from the first one."""
        for _ in range(downs):
            self.press(game, "Down")
            time.sleep(0.05)
        self.press(game, "Return")

    def choose_option(self, game, downs):
        """choose on the options screen, each move seen before the next key.
        The first arrows it draws cost llvmpipe a new shader, a frame of up
        to a fifth of a second: a release and the next press inside it fall
        between two reads of the keys, and the two presses count as one."""
        for _ in range(downs):
            before = highlight_row(self.screenshot())
            self.assertIsNotNone(before, "no selected item on the options screen")
            self.press(game, "Down")

            def moved(image, before=before):
                row = highlight_row(image)
                return row is not None and row - before > 15
            self.wait_for(game, moved, "the selection to move down", timeout=10)
            time.sleep(0.05)
        self.press(game, "Return")

    def exit_from_title(self, game):
        self.wait_for_title(game)
        self._choose_exit(game)

    def exit_from_resized_title(self, game, size):
        """EXIT from the title screen the OPTIONS screen's ACCEPT brought
        back in a window of the new size."""
        self.wait_for_window_size(game, size)
        time.sleep(0.5)
        self._choose_exit(game)

    def _choose_exit(self, game):
        self.choose(game, 2)
        result = game.wait()
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stderr, "")
        return result
