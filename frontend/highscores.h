#pragma once
#include <string>

struct HighScoreEntry {
    int score;
    std::string name;
};

// Ten rows, best first; loaded when built, written to "highscores" when
// destroyed. Either failing is told on standard error.
class HighScoreTable {
public:
    HighScoreTable();
    ~HighScoreTable();
    HighScoreTable(const HighScoreTable&) = delete;
    HighScoreTable& operator=(const HighScoreTable&) = delete;

    // The row the score now occupies, or -1.
    int insert(int score);
    bool load();
    // True when the file was written.
    bool save();

    HighScoreEntry rows[10];
    bool writable;   // false when the file exists but could not be read
    int readError;   // errno of that failed read
};
