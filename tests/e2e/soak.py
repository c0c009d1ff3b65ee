"""The soak: the sanitizer build of the game left alone for a long time.

    KRO_BINARY=build-asan/kro python3 tests/e2e/soak.py

With "-flatout -nosound -window" and nobody at the keys, the title screen
times out into the attract demo, the demo into the high-score table and that
back into a new title screen, over and over. The demo levels come from
soak_levels, in which each level the demo can pick holds every enemy kind.
The game runs until KRO_SOAK_TICKS ticks of game time (default 60000, 20
minutes at 50 a second) or KRO_SOAK_SECONDS of wall time (default 900),
whichever comes first, and is then stopped with SIGTERM, which it takes like
a closed window.

The game prints its agent pool after every demo and at the stop when
KRO_POOL_REPORT is set ("pool: demo, 3 blocks, 0 live agents, 1203 at most,
1758 ticks"). Passing means: exit status 0 and nothing on standard error (no
sanitizer report, no leak found at exit); no agent alive after any demo or
at the stop; and the pool never holds more blocks than its largest crowd of
agents needed, so a pool that grows after the first demo does so only
because a later demo had more agents alive at once (a bigger explosion),
never because agents or slots were lost.

Not named test_*.py: the normal build's end-to-end run would otherwise play
it with the unsanitized binary; the test command runs it on its own.
"""

import os
import re
import signal
import subprocess
import sys
import time
import unittest

from kro_e2e import BINARY, SOURCE_DIR, KroTestCase

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS = int(os.environ.get("KRO_SOAK_TICKS", "60000"))
SECONDS = float(os.environ.get("KRO_SOAK_SECONDS", "900"))
SLOTS_PER_BLOCK = 500   # agentSlotsPerBlock
REPORT = re.compile(r"^pool: (demo|exit), (\d+) blocks, (-?\d+) live agents, (\d+) at most, "
                    r"(\d+) ticks$")
DEFAULT_SCORES = "".join("%d ABCD\n" % (10000 - 1000 * i) for i in range(10))


class Soak(KroTestCase):

    def reports(self):
        with open(self.path("stdout"), errors="surrogateescape") as f:
            return [REPORT.match(line.rstrip("\n")) for line in f if line.startswith("pool:")]

    def test_left_alone_for_twenty_minutes_of_game_time(self):
        with open(os.path.join(HERE, "soak_levels")) as f:
            self.write_file("data/levels", f.read())
        env = self.env({"KRO_POOL_REPORT": "1"})
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:intercept_tls_get_addr=0")
        supp = os.path.join(SOURCE_DIR, "tests", "lsan.supp")
        if os.path.exists(supp):
            env.setdefault("LSAN_OPTIONS", "suppressions=%s:print_suppressions=0" % supp)
        # A small window: the sanitizer build's time goes to the game, not
        # to the software renderer.
        with open(self.path("stdout"), "wb") as out, open(self.path("stderr"), "wb") as err:
            game = subprocess.Popen([BINARY, "-flatout", "-nosound", "-window",
                                     "-width", "320", "-height", "240"],
                                    cwd=self.work, env=env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err)
        self.addCleanup(lambda: game.poll() is None and game.kill())
        started = time.monotonic()
        ticks = 0
        while game.poll() is None and ticks < TICKS and time.monotonic() - started < SECONDS:
            time.sleep(1)
            found = [r for r in self.reports() if r]
            if found:
                ticks = int(found[-1].group(5))
        self.assertIsNone(game.poll(), "the game stopped by itself")
        game.send_signal(signal.SIGTERM)
        try:
            status = game.wait(120)   # the leak check at exit takes a while
        except subprocess.TimeoutExpired:
            game.kill()
            self.fail("the game did not stop on SIGTERM")
        wall = time.monotonic() - started

        with open(self.path("stderr"), errors="surrogateescape") as f:
            errors = f.read()
        self.assertEqual(errors, "", "the sanitizers reported")
        self.assertEqual(status, 0)
        reports = self.reports()
        self.assertTrue(all(reports), "a pool line the soak cannot read")
        demos = [r for r in reports if r.group(1) == "demo"]
        self.assertEqual([r.group(1) for r in reports[len(demos):]], ["exit"])
        self.assertGreaterEqual(len(demos), 3, "the screens did not cycle")
        for r in reports:
            blocks, live, most = int(r.group(2)), int(r.group(3)), int(r.group(4))
            self.assertEqual(live, 0, "agents outlived the level: " + r.group(0))
            needed = max(1, -(-most // SLOTS_PER_BLOCK))
            self.assertEqual(blocks, needed, "the pool grew beyond its crowd: " + r.group(0))
        self.assertEqual(self.read_text("highscores"), DEFAULT_SCORES)

        end = reports[-1]
        sys.stderr.write("soak: %d demos, %.1f minutes of game time in %.0f s; pool %s blocks "
                         "after the first demo, %s at the end (at most %s agents at once)\n"
                         % (len(demos), int(end.group(5)) / 3000.0, wall, demos[0].group(2),
                            end.group(2), end.group(4)))
        if int(end.group(5)) < TICKS:
            sys.stderr.write("soak: stopped by the wall-time bound of %.0f s before %d ticks\n"
                             % (SECONDS, TICKS))


if __name__ == "__main__":
    unittest.main()
