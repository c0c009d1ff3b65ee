"""Sound at start-up: a sound fault leaves the game running silent."""

import time
import unittest

from kro_e2e import KroTestCase


class SilentStart(KroTestCase):

    def play_briefly(self, *args):
        """Starts the game, lets the first screen run, closes the window."""
        game = self.start_kro("-window", "-sounddebug", *args)
        game.wait_window()
        time.sleep(1.0)
        self.assertTrue(game.running(), "the game stopped after starting")
        # The display may replace its first window while it sets its mode.
        game.window = None
        game.wait_window()
        game.close_window()
        return game.wait()

    def assertRanSilent(self, result, message):
        self.assertEqual(result.returncode, 0, result)
        self.assertTrue(result.stderr.startswith("Sound error:\n" + message), result)
        self.assertNotIn("Exception:", result.stderr)
        self.assertEqual(result.stdout.count("running silent\n"), 1, result)

    def test_missing_wave_table(self):
        self.remove_file("data/sine.raw")
        result = self.play_briefly()
        self.assertRanSilent(result, "FileRead::open: could not open or find file")
        self.assertIn("data/sine.raw", result.stderr)
        self.assertIn("sound: requesting  frequency=22050Hz  format=S16LSB  channels=1\n",
                      result.stdout)

    def test_empty_wave_table(self):
        self.write_file("data/sawtooth.raw", b"")
        result = self.play_briefly()
        self.assertRanSilent(result, "FileRead::open: file (data/sawtooth.raw)")

    def test_absurd_device_settings(self):
        cases = [
            (["-soundfreq", "1"], "soundfreq 1 is out of range"),
            (["-soundfreq", "0"], "soundfreq 0 is out of range"),
            (["-soundfreq", "500000"], "soundfreq 500000 is out of range"),
            (["-soundbuffer", "0"], "soundbuffer 0 is out of range"),
            (["-soundbuffer", "100000"], "soundbuffer 100000 is out of range"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertRanSilent(self.play_briefly(*args), message)

    def test_nosound_never_tries_the_mixer(self):
        result = self.play_briefly("-nosound")
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stderr, "")
        self.assertEqual(result.stdout.count("running silent\n"), 1, result)
        self.assertNotIn("sound:", result.stdout)

    def test_working_sound_is_not_silent(self):
        result = self.play_briefly()
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stderr, "")
        self.assertIn("sound: got  frequency=22050Hz  format=S16LSB  channels=1\n",
                      result.stdout)
        self.assertNotIn("running silent", result.stdout)


if __name__ == "__main__":
    unittest.main()
