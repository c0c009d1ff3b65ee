"""The title screen, its attract demo and the options screen, with real key
presses."""

import time
import unittest

from frontend_e2e import DEFAULT_SCORES, HEIGHT, WIDTH, FrontEndCase


class TitleAndOptions(FrontEndCase):

    def test_exit_ends_the_game_and_writes_the_table(self):
        game = self.start()
        self.exit_from_title(game)
        self.assertEqual(self.read_text("highscores"), DEFAULT_SCORES)

    def test_title_left_alone_plays_the_demo_until_a_key(self):
        game = self.start()
        shown = time.monotonic()
        self.wait_for_level(game)
        # The title waits just over 5 seconds for its menu to be used.
        self.assertGreater(time.monotonic() - shown, 4.5)
        # Within the level's one-second intro nothing else can end the demo.
        self.press(game, "x", hold=0.05)
        self.wait_for_picture(game, self.picture("highscores", "-1", table=DEFAULT_SCORES),
                              "high-score table after the demo", timeout=3)
        self.press(game, "x", hold=0.05)
        self.exit_from_title(game)
        self.assertEqual(self.read_text("highscores"), DEFAULT_SCORES)

    def test_options_accept_switches_the_mode_and_saves_it(self):
        self.write_file(".kro_options", "# my settings\nnosound\n")
        game = self.start()
        self.open_options(game)
        # The window's 640x480 is not a full-screen mode of this X screen, so
        # the menu offers the first one that is (the screen's own size).
        self.choose_option(game, 3)   # ACCEPT
        saved = "# my settings\nnosound\nwindow\nwidth 1024\nheight 768\ndepth 32\n"
        deadline = time.monotonic() + 10
        while self.read_text(".kro_options") != saved and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.read_text(".kro_options"), saved)
        self.exit_from_resized_title(game, (1024, 768))

    def test_options_cancel_leaves_the_file_alone(self):
        before = b"# my video\nwindow\n\ndepth   32  # deep colour\n"
        self.write_file(".kro_options", before)
        game = self.start()
        self.open_options(game)
        self.choose_option(game, 1)   # BIT DEPTH: 16
        time.sleep(0.1)
        self.choose_option(game, 1)   # FULLSCREEN: YES
        time.sleep(0.1)
        self.choose_option(game, 2)   # CANCEL
        self.wait_for_title(game)
        self.assertEqual(self.window_size(game), (WIDTH, HEIGHT))
        self.assertEqual(self.read_file(".kro_options"), before)
        self.exit_from_title(game)
        self.assertEqual(self.read_file(".kro_options"), before)


if __name__ == "__main__":
    unittest.main()
