"""One game from PLAY to its end: game over, name entry, completion and a
window closed mid-game, with real key presses."""

import time
import unittest

from frontend_e2e import DEADLY_LEVEL, EMPTY_LEVELS, LOW_SCORES, FrontEndCase


class Games(FrontEndCase):

    def test_quit_from_the_pause_menu_shows_game_over_without_the_table(self):
        self.write_file("highscores", LOW_SCORES)
        game = self.start()
        self.choose(game, 0)   # PLAY
        self.wait_for_level(game)
        self.press(game, "Escape")
        time.sleep(0.2)
        self.choose(game, 1)   # QUIT
        self.wait_for_picture(game, self.picture("gameover", "0", "1"), "game-over screen")
        time.sleep(0.6)   # keys count after half a second
        self.press(game, "x")
        # Straight back to the title: no high-score screen, no score entered.
        self.wait_for_title(game, timeout=3)
        self.exit_from_title(game)
        self.assertEqual(self.read_text("highscores"), LOW_SCORES)

    def test_a_lost_game_that_makes_the_table_takes_a_name(self):
        self.write_file("highscores", LOW_SCORES)
        self.write_file("data/levels", DEADLY_LEVEL)
        game = self.start()
        self.choose(game, 0)
        self.wait_for_picture(game, self.picture("gameover", "0", "1"), "game-over screen",
                              timeout=60)
        time.sleep(0.6)
        self.press(game, "x")
        entered = LOW_SCORES.replace("-10 FAY\n", "0 \n-10 FAY\n").replace("-50 JOE\n", "")
        self.wait_for_picture(game, self.picture("highscores", "5", table=entered),
                              "name entry at row 5")
        # Lower case comes out in capitals; "?" is refused; Backspace deletes.
        game.type_text("ace?x")
        self.press(game, "BackSpace")
        typed = entered.replace("0 \n", "0 ACE\n")
        self.wait_for_picture(game, self.picture("highscores", "5", table=typed),
                              "the typed name", timeout=5)
        self.press(game, "Return")
        self.exit_from_title(game)
        self.assertEqual(self.read_text("highscores"), typed)

    def test_closing_the_window_mid_game_keeps_the_table_as_it_was(self):
        self.write_file("highscores", LOW_SCORES)
        game = self.start()
        self.choose(game, 0)
        self.wait_for_level(game)
        game.close_window()
        result = game.wait()
        self.assertEqual(result.returncode, 0, result)
        self.assertEqual(result.stderr, "")
        # The running game's 0 points would have made row 5; it never ended.
        self.assertEqual(self.read_text("highscores"), LOW_SCORES)

    def test_completion_after_the_last_level_then_the_next_number(self):
        self.write_file("data/levels", EMPTY_LEVELS)
        game = self.start()
        self.choose(game, 0)
        self.wait_for_picture(game, self.picture("completion", "1"), "completion screen")
        # Keys count only after two seconds: this one is lost.
        self.press(game, "x")
        time.sleep(0.5)
        self.wait_for_picture(game, self.picture("completion", "1"), "completion screen", 1)
        time.sleep(2)
        self.press(game, "x")
        self.wait_for_level(game)
        # The third level played is the first definition again, numbered 3.
        self.press(game, "Escape")
        time.sleep(0.2)
        self.choose(game, 1)   # QUIT
        self.wait_for_picture(game, self.picture("gameover", "0", "3"), "game over on level 3")
        time.sleep(0.6)
        self.press(game, "x")
        self.exit_from_title(game)


if __name__ == "__main__":
    unittest.main()
