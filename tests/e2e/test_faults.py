"""Injected faults on the real game: broken data files, a level that cannot
start, a working directory where nothing can be written, and the window
closed or SIGTERM in every screen.

Every fault that is reported comes as one "Exception:" report on standard
error (libpng may put its own line before it) and exit status 1; a closed
window and SIGTERM stop the game in order with status 0 and nothing on
standard error. The high-score file is left as it was, or written in full.
"""

import os
import signal
import stat
import time
import unittest

from frontend_e2e import (DEADLY_LEVEL, DEFAULT_SCORES, EMPTY_LEVELS, LOW_SCORES, FrontEndCase,
                          window_part)
import kro_e2e
from kro_e2e import SOURCE_DIR, KroTestCase

# A table written with CR LF line ends: a game that writes the table on its
# way out turns them into plain line ends, one that never built it leaves them.
CRLF_SCORES = LOW_SCORES.replace("\n", "\r\n")
# LOW_SCORES after a 0-point game took row 5, its name not typed yet.
# A 1 GiB table of one row, then zeros, as the game writes it back.
TABLE_FROM_BIG = "90000 BIG\n" + "".join("%d \n" % (9000 - 1000 * i) for i in range(9))
ENTERED_SCORES = LOW_SCORES.replace("-10 FAY\n", "0 \n-10 FAY\n").replace("-50 JOE\n", "")
WAVES = ["sine.raw", "square.raw", "triangle.raw", "sawtooth.raw"]
GIB = 1 << 30
TOO_LARGE = "File too large (over 1 MiB)"
# Far below what reading a 1 GiB file whole would take, well above a start
# to the first frame with a drawn window.
PEAK_KB = 400 * 1024


def restore(case, name):
    """Puts the repository's data file back in the scratch data directory."""
    path = case.path("data/" + name)
    if os.path.lexists(path):
        os.unlink(path)
    os.symlink(os.path.join(SOURCE_DIR, "data", name), path)


def truncated(data):
    return data[:len(data) // 3]


def garbled(data):
    # The signature survives, everything after it is scrambled.
    return data[:8] + bytes((b * 7 + 13) & 0xff for b in data[8:])


def truncated_script(script):
    """The real script cut just after its first setting's keyword, and the
    line number of that setting: the reader calls it a syntax error."""
    offset = 0
    for number, line in enumerate(script.split(b"\n"), 1):
        words = line.split()
        if words and words[0].startswith(b"@") and words[0] != b"@retro":
            return script[:offset + line.index(words[0]) + len(words[0])], number
        offset += len(line) + 1
    raise AssertionError("the level script has no setting with a value")


class DataFiles(FrontEndCase):
    """Each data file missing, empty, truncated or garbled in turn."""

    def setUp(self):
        super().setUp()
        self.write_file("highscores", CRLF_SCORES)

    def damage(self, name, how):
        path = "data/" + name
        data = self.read_file(path)
        if how == "missing":
            self.remove_file(path)
        else:
            self.write_file(path, {"empty": b"", "truncated": truncated(data),
                                   "garbled": garbled(data)}[how])

    def test_images_stop_the_start(self):
        for name in ["font.png", "invaders.png"]:
            cases = [
                ("missing", "couldn't open 'data/%s'" % name),
                ("empty", 'Error loading "data/%s": not a png file' % name),
                ("truncated", 'Error loading "data/%s": read failed' % name),
                ("garbled", 'Error loading "data/%s": read failed' % name),
            ]
            for how, message in cases:
                with self.subTest(file=name, fault=how):
                    self.damage(name, how)
                    result = self.run_kro("-window", "-nosound")
                    self.assertEqual(result.returncode, 1, result)
                    self.assertTrue(result.stderr.endswith("Exception:\n%s\n" % message), result)
                    self.assertEqual(result.stderr.count("Exception:"), 1, result)
                    lines = result.stderr.splitlines()[:-2]
                    self.assertTrue(all(line.startswith("libpng ") for line in lines), result)
                    # The table is built after the images: it was never touched.
                    self.assertEqual(self.read_file("highscores"), CRLF_SCORES.encode())
                    restore(self, name)

    def test_level_script_stops_the_start_with_the_table_written(self):
        script = self.read_file("data/levels")
        cut, line = truncated_script(script)
        cases = [
            ("missing", None, "data/levels (line 0): Couldn't open file"),
            ("empty", b"", "data/levels: No LEVEL in the level script"),
            ("truncated", cut, "data/levels (line %d): Syntax error" % line),
            ("garbled", b"\x89\x00\xff\xfe<garbage>\n" + script,
             "data/levels (line 1): Missing LEVEL keyword"),
            # The whole script, then a comment running on to 1 GiB in a sparse
            # file: the reader stops at its bound, on that line.
            ("over-long", script + b"\n# ",
             "data/levels (line %d): %s" % (script.count(b"\n") + 2, TOO_LARGE)),
        ]
        for how, contents, message in cases:
            with self.subTest(fault=how):
                self.write_file("highscores", CRLF_SCORES)
                if contents is None:
                    self.remove_file("data/levels")
                else:
                    self.write_file("data/levels", contents)
                if how == "over-long":
                    os.truncate(self.path("data/levels"), GIB)
                result = self.run_kro("-window", "-nosound")
                self.assertEqual(result.returncode, 1, result)
                self.assertEqual(result.stderr, "Exception:\n%s\n" % message)
                self.assertEqual(self.read_text("highscores"), LOW_SCORES)
                self.assertLess(result.peak_kb, PEAK_KB, "read far past the bound")

    def test_wave_tables_leave_the_game_running_silent(self):
        for name in WAVES:
            # A raw wave table has no structure to check: a shorter table
            # (an odd byte at the end is dropped) or other samples still play.
            cases = [
                ("missing", "FileRead::open: could not open or find file (data/%s)!" % name),
                ("empty", "FileRead::open: file (data/%s) data size is zero!" % name),
                ("one byte", "FileRead::open: file (data/%s) data size is zero!" % name),
                ("truncated", None),
                ("garbled", None),
            ]
            for how, message in cases:
                with self.subTest(file=name, fault=how):
                    self.write_file("highscores", CRLF_SCORES)
                    if how == "one byte":
                        self.write_file("data/" + name, b"\x7f")
                    else:
                        self.damage(name, how)
                    game = self.start_kro("-window", "-width", "640", "-height", "480",
                                          "-sounddebug")
                    game.wait_window()
                    self.wait_for_title(game)
                    game.window = None
                    game.close_window()
                    result = game.wait()
                    self.assertEqual(result.returncode, 0, result)
                    if message:
                        self.assertEqual(result.stderr, "Sound error:\n%s\n" % message)
                        self.assertIn("running silent\n", result.stdout)
                    else:
                        self.assertEqual(result.stderr, "")
                        self.assertNotIn("running silent", result.stdout)
                    self.assertEqual(self.read_text("highscores"), LOW_SCORES)
                    restore(self, name)


class UserFilesPastTheBound(KroTestCase):
    """The player's files as a 1 GiB file, a device that never ends or a pipe
    that nobody writes: the start reaches its first frame, or its error, in
    about the memory of a normal start, and nothing waits."""

    def make(self, name, how):
        path = self.path(name)
        if os.path.lexists(path):
            os.unlink(path)
        if how == "endless device":
            try:
                os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 5))
            except OSError as e:
                self.fail("mknod refused a stand-in device (this row needs root): %s" % e)
        elif how == "FIFO":
            os.mkfifo(path)
        else:
            self.write_file(name, how)
            os.truncate(path, GIB)

    def node(self, name):
        info = os.lstat(self.path(name))
        if stat.S_ISCHR(info.st_mode):
            return "char %d,%d" % (os.major(info.st_rdev), os.minor(info.st_rdev))
        if stat.S_ISFIFO(info.st_mode):
            return "fifo"
        return self.read_text(name) if info.st_size < 4096 else "%d bytes" % info.st_size

    def first_frame(self):
        return self.run_kro("-window", "-nosound", "-width", "640", "-height", "480",
                            timeout=20, env={"KRO_EXIT_AFTER_FIRST_FRAME": "1"})

    def test_start_is_bounded_and_never_waits(self):
        normal = self.first_frame()
        self.assertEqual((normal.returncode, normal.stdout, normal.stderr),
                         (0, "first frame\n", ""))
        os.unlink(self.path("highscores"))
        too_large = "Exception:\n.kro_options: %s\n" % TOO_LARGE
        # file, how it is made, exit status, standard error, what the file is afterwards
        cases = [
            ("highscores", "90000 BIG\n", 0, "", TABLE_FROM_BIG),
            ("highscores", "endless device", 0, "", "char 1,5"),
            ("highscores", "FIFO", 0,
             "Couldn't save the high scores to highscores: No such device or address\n", "fifo"),
            (".kro_options", "window\n", 1, too_large, "%d bytes" % GIB),
            (".kro_options", "endless device", 1, too_large, "char 1,5"),
            (".kro_options", "FIFO", 0, "", "fifo"),
        ]
        for name, how, status, stderr, after in cases:
            with self.subTest(file=name, made=how):
                self.make(name, how)
                result = self.first_frame()
                self.assertEqual(result.returncode, status, result)
                self.assertEqual(result.stderr, stderr)
                self.assertEqual(result.stdout, "first frame\n" if status == 0 else "")
                self.assertLess(result.peak_kb, normal.peak_kb + 8 * 1024,
                                "a normal start peaked at %d KB" % normal.peak_kb)
                self.assertEqual(self.node(name), after)
                if name == ".kro_options":
                    # A start that stops at the options never built the table.
                    self.assertEqual(self.exists("highscores") and self.read_text("highscores"),
                                     status == 0 and DEFAULT_SCORES)
                for left in (name, "highscores"):
                    if os.path.lexists(self.path(left)):
                        os.unlink(self.path(left))


class LevelThatCannotStart(FrontEndCase):

    def test_unknown_enemy_in_the_fifth_level(self):
        # Four levels without enemies are cleared one after another; the
        # reader does not look names up, so the fault shows when the fifth
        # level is built.
        self.write_file("data/levels", EMPTY_LEVELS * 2 + "LEVEL\nGrunt 2\nGrnut 3\n")
        self.write_file("highscores", CRLF_SCORES)
        game = self.start()
        self.choose(game, 0)   # PLAY
        self.wait_for_level(game)
        started = time.monotonic()
        result = game.wait(timeout=60)
        self.assertGreater(time.monotonic() - started, 2, "the error came before level 5")
        self.assertEqual(result.returncode, 1, result)
        self.assertEqual(result.stderr, "Exception:\nUnknown Dude type!\n")
        # Written on the way out; the game cut short entered no score.
        self.assertEqual(self.read_text("highscores"), LOW_SCORES)


class NothingCanBeWritten(FrontEndCase):

    def setUp(self):
        super().setUp()
        if os.geteuid() == 0:
            # Permissions do not stop root: then the game plays as nobody.
            wrapper = self.path("kro-as-nobody")
            with open(wrapper, "w") as f:
                f.write('#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups '
                        '"%s" "$@"\n' % kro_e2e.BINARY)
            os.chmod(wrapper, 0o755)
            self.addCleanup(setattr, kro_e2e, "BINARY", kro_e2e.BINARY)
            kro_e2e.BINARY = wrapper

    def test_game_runs_and_leaves_the_old_files_alone(self):
        options = b"# mine\nwindow\nwidth 640\nheight 480\nnosound\n"
        self.write_file(".kro_options", options)
        self.write_file("highscores", CRLF_SCORES)
        before = sorted(os.listdir(self.work))
        for name in (".kro_options", "highscores"):
            os.chmod(self.path(name), 0o444)
        os.chmod(self.work, 0o555)
        self.addCleanup(os.chmod, self.work, 0o755)
        game = self.start()
        self.open_options(game)
        self.choose_option(game, 3)   # ACCEPT: the mode changes, the file cannot be saved
        self.wait_for_window_size(game, (1024, 768))
        time.sleep(0.5)
        self.choose(game, 2)   # EXIT
        result = game.wait()
        self.assertEqual(result.returncode, 0, result)
        # Each save that could not happen says so, and the game goes on.
        self.assertEqual(result.stderr,
                         "Couldn't save the options to .kro_options: Permission denied\n"
                         "Couldn't save the high scores to highscores: Permission denied\n")
        self.assertEqual(self.read_file(".kro_options"), options)
        self.assertEqual(self.read_file("highscores"), CRLF_SCORES.encode())
        self.assertEqual(sorted(os.listdir(self.work)), before)


class StopInEveryScreen(FrontEndCase):
    """The window closed, and SIGTERM, in each screen."""

    def title(self, game):
        pass

    def options(self, game):
        self.open_options(game)

    def demo(self, game):
        self.wait_for_level(game)

    def demo_scores(self, game):
        self.wait_for_level(game)
        self.press(game, "x", hold=0.05)
        self.wait_for_picture(game, self.picture("highscores", "-1", table=LOW_SCORES),
                              "high-score table after the demo", timeout=5)

    def level(self, game):
        self.choose(game, 0)
        self.wait_for_level(game)

    def pause_menu(self, game):
        self.level(game)
        self.press(game, "Escape")
        time.sleep(0.3)

    def game_over(self, game):
        self.pause_menu(game)
        self.choose(game, 1)   # QUIT
        self.wait_for_picture(game, self.picture("gameover", "0", "1"), "game-over screen")

    def name_entry(self, game):
        self.choose(game, 0)
        self.wait_for_picture(game, self.picture("gameover", "0", "1"), "game-over screen",
                              timeout=90)
        time.sleep(0.6)
        self.press(game, "x")
        self.wait_for_picture(game, self.picture("highscores", "5", table=ENTERED_SCORES),
                              "name entry at row 5")

    def completion(self, game):
        self.choose(game, 0)
        self.wait_for_picture(game, self.picture("completion", "1"), "completion screen")

    SCREENS = [
        # screen, level script (None: the real one), the table afterwards
        ("title", None, LOW_SCORES),
        ("options", None, LOW_SCORES),
        ("demo", None, LOW_SCORES),
        ("demo_scores", None, LOW_SCORES),
        ("level", None, LOW_SCORES),
        ("pause_menu", None, LOW_SCORES),
        ("game_over", None, LOW_SCORES),
        ("name_entry", DEADLY_LEVEL, ENTERED_SCORES),
        ("completion", EMPTY_LEVELS, LOW_SCORES),
    ]

    def test_window_closed_or_sigterm(self):
        for screen, levels, table in self.SCREENS:
            for how in ("close", "SIGTERM"):
                with self.subTest(screen=screen, stop=how):
                    if levels is not None:
                        self.write_file("data/levels", levels)
                    self.write_file("highscores", CRLF_SCORES)
                    game = self.start()
                    getattr(self, screen)(game)
                    if how == "close":
                        game.close_window()
                    else:
                        game.send_signal(signal.SIGTERM)
                    result = game.wait()
                    self.assertEqual(result.returncode, 0, result)
                    self.assertEqual(result.stderr, "")
                    self.assertEqual(self.read_text("highscores"), table)
                    restore(self, "levels")


if __name__ == "__main__":
    unittest.main()
