"""A level that cannot start: an enemy name the game does not know stops the
program cleanly from inside a game, with the scores kept."""

import unittest

from frontend_e2e import DEFAULT_SCORES, FrontEndCase


class LevelStart(FrontEndCase):

    def test_unknown_enemy_name_stops_the_game_with_the_message(self):
        # The reader does not look names up: the fault shows when PLAY
        # builds the level.
        self.write_file("data/levels", "LEVEL\nGrunt 2\nGrnut 3\n")
        game = self.start()
        self.choose(game, 0)   # PLAY
        result = game.wait(timeout=20)
        # Reported once, and not as a success.
        self.assertEqual(result.stderr, "Exception:\nUnknown Dude type!\n")
        self.assertEqual(result.returncode, 1, result)
        self.assertEqual(self.read_text("highscores"), DEFAULT_SCORES)


if __name__ == "__main__":
    unittest.main()
