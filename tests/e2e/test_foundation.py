"""Start-up and stop of the real game: options, faults, user files."""

import os
import re
import time
import unittest

from kro_e2e import KroTestCase

DEFAULT_SCORES = "".join("%d ABCD\n" % (10000 - 1000 * i) for i in range(10))


class StartupFaults(KroTestCase):
    """Faults reported on standard error after "Exception:", exit status 1."""

    def assertFault(self, result, message):
        self.assertEqual(result.stderr, "Exception:\n%s\n" % message, result)
        self.assertEqual(result.returncode, 1, result)

    def test_bad_command_lines(self):
        cases = [
            (["-window", "-bogus"], "Unknown option 'bogus'"),
            (["width", "1024"], "Syntax error: 'width'"),
            (["-Window"], "Unknown option 'Window'"),
            (["-window", "-width"], "Missing value for option 'width'"),
            (["-window", "-%s%n"], "Unknown option '%s%n'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertFault(self.run_kro(*args), message)
                # Options are read before the high-score table exists.
                self.assertFalse(self.exists("highscores"))

    def test_options_file_line_with_a_dash(self):
        self.write_file(".kro_options", "window\n-width 800\n")
        self.assertFault(self.run_kro(), "Unknown option '-width'")
        self.assertEqual(self.read_text(".kro_options"), "window\n-width 800\n")

    def test_faulty_level_scripts(self):
        cases = [
            ("LEVEL\n@arena_radius 200\nGrunt\n", "data/levels (line 3): Syntax error"),
            ("Grunt 3\n", "data/levels (line 1): Missing LEVEL keyword"),
            ("LEVEL\n# " + "x" * 300 + "\nGrunt -4\n", "data/levels (line 3): Bad enemy count"),
            ("LEVEL\n@ufo_probability nan\n", "data/levels (line 2): Bad setting value"),
            ("# nothing but a comment\n", "data/levels: No LEVEL in the level script"),
        ]
        for script, message in cases:
            with self.subTest(message=message):
                self.write_file("data/levels", script)
                self.assertFault(self.run_kro("-window", "-nosound"), message)
                # The table existed by then, so it was written on the way out.
                self.assertEqual(self.read_text("highscores"), DEFAULT_SCORES)
                self.remove_file("highscores")

    def test_missing_level_script(self):
        self.remove_file("data/levels")
        self.assertFault(self.run_kro("-window", "-nosound"),
                         "data/levels (line 0): Couldn't open file")

    def test_missing_font(self):
        self.remove_file("data/font.png")
        result = self.run_kro("-window", "-nosound")
        self.assertEqual(result.returncode, 1, result)
        self.assertTrue(result.stderr.startswith("Exception:\n"), result)
        self.assertIn("data/font.png", result.stderr)
        self.assertFalse(self.exists("highscores"))


class StartAndStop(KroTestCase):
    """A start that succeeds goes on to the orderly stop and exits 0."""

    def run_and_exit(self, *args):
        """Runs the game to its title screen and chooses EXIT there."""
        game = self.start_kro(*args)
        game.wait_window()
        deadline = time.monotonic() + 20
        while not self.title_showing(game):
            if not game.running() or time.monotonic() > deadline:
                self.fail("no title screen: %r" % (game.wait(),))
            time.sleep(0.1)
        for key in ("Down", "Down", "Return"):
            # Held about 0.1 s: a menu repeats a direction held for 0.22 s.
            game._xdotool("keydown", key, "sleep", "0.1", "keyup", key)
            time.sleep(0.05)
        return game.wait()

    def title_showing(self, game):
        """The big white "KRO" across the top middle of the window."""
        game.window = None
        game.wait_window()
        geometry = game._xdotool("getwindowgeometry", game.window, check=False)
        found = re.search(r"Geometry: (\d+)x(\d+)", geometry)
        if not found:
            return False
        width, height = int(found.group(1)), int(found.group(2))
        image = self.screenshot()
        white = 0
        for y in range(height * 12 // 100, height * 25 // 100, 2):
            for x in range(width * 35 // 100, width * 65 // 100, 2):
                if min(image.pixel(x, y)) > 200:
                    white += 1
        return white > 100

    def test_defaults_from_file_and_command_line(self):
        self.write_file(".kro_options",
                        "# sound as I like it\n"
                        "window\n"
                        "sounddebug\n"
                        "soundfreq 11025\n"
                        "soundbuffer 2048 # bigger\n")
        result = self.run_and_exit("-soundfreq", "44100")
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stderr, "")
        requested = [line for line in result.stdout.splitlines() if "requesting" in line]
        self.assertEqual(len(requested), 1, result)
        # The command line won over the file; the file's other lines applied.
        self.assertRegex(requested[0], r"frequency=44100Hz")
        self.assertEqual(self.read_text(".kro_options"),
                         "# sound as I like it\nwindow\nsounddebug\n"
                         "soundfreq 11025\nsoundbuffer 2048 # bigger\n")

    def test_nosound_from_the_file_runs_silent(self):
        self.write_file(".kro_options", "window\nnosound\nsounddebug\n")
        result = self.run_and_exit()
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stdout, "running silent\n")
        self.assertEqual(result.stderr, "")

    def test_first_run_writes_the_default_high_scores(self):
        result = self.run_and_exit("-window", "-nosound")
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stderr, "")
        self.assertEqual(self.read_text("highscores"), DEFAULT_SCORES)

    def test_odd_high_score_names_survive_byte_for_byte(self):
        table = (b"90000 two  blanks inside\n"
                 b"80000 \n"
                 b"70000 " + b"N" * 40 + b"\n"
                 b"60000 \xc3\x89lodie \xff\xfe\x80\n"
                 b"50000  leading\n"
                 b"40000 #not a comment\n"
                 b"30000 'quotes\" too\n"
                 b"20000 trailing   \n"
                 b"10000 %s%n\n"
                 b"5 x\n")
        self.write_file("highscores", table)
        result = self.run_and_exit("-window", "-nosound")
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(self.read_file("highscores"), table)
        self.assertEqual(sorted(os.listdir(self.work)), ["data", "highscores"])   # no temporary file


if __name__ == "__main__":
    unittest.main()
