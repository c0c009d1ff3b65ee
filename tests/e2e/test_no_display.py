"""The game started where there is no display: it says what failed and SDL's
reason, and leaves the high-score file alone.
"""

import re
import subprocess
import unittest

import kro_e2e
from kro_e2e import KroTestCase, _decode

# Lines ending in CR LF: a game that wrote the table would turn them into
# plain line ends.
SCORES = b"500 ACE\r\n400 BOB\r\n300 CAT\r\n200 DAN\r\n100 EVE\r\n"

# Without DISPLAY, SDL 1.2 falls back to the next video driver that loads
# (here libcaca's, which has no OpenGL: "SDL_SetVideoMode() failed: OpenGL
# not available"); where none loads at all SDL_Init() is the one that fails.
FAILURE = re.compile(r"Exception:\n(SDL_Init\(\) failed|No video modes available!"
                     r"|SDL_SetVideoMode\(\) failed): (\S[^\n]*)\n")


class NoDisplay(KroTestCase):

    def test_start_without_a_display_says_why(self):
        self.write_file("highscores", SCORES)
        env = self.env()
        del env["DISPLAY"]
        # Left to SDL: it picks a driver as it would for a player.
        env.pop("SDL_VIDEODRIVER", None)
        env["SDL_AUDIODRIVER"] = "dummy"
        try:
            done = subprocess.run([kro_e2e.BINARY], cwd=self.work, env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=30)
        except subprocess.TimeoutExpired as e:
            self.fail("kro without a display did not end within 30 s; stderr %r"
                      % _decode(e.stderr))
        stderr = _decode(done.stderr)
        self.assertEqual(done.returncode, 1, stderr)
        # A fallback driver may draw on the terminal (standard output): only
        # standard error is the game's report.
        self.assertIsNotNone(FAILURE.fullmatch(stderr), stderr)
        self.assertEqual(self.read_file("highscores"), SCORES)


if __name__ == "__main__":
    unittest.main()
