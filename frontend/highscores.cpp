#include "frontend/highscores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/numbers.h"
#include "engine/paths.h"
#include "engine/savefile.h"
#include "engine/textfile.h"

namespace {

const char* const highScoreFileName = "highscores";

std::string highScorePath() { return joinPath(userDirectory(), highScoreFileName); }

int defaultScore(int row) { return 10000 - 1000 * row; }

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

HighScoreTable::HighScoreTable() : writable(true), readError(0) {
    for (HighScoreEntry& row : rows) row.score = 0;
    bool loaded = load();
    if (!writable) {
        // Said once, now: the saves that follow stay quiet about it.
        fprintf(stderr,
                "Couldn't read the high scores from %s: %s; this session's scores will not be "
                "saved\n",
                highScorePath().c_str(), strerror(readError));
    }
    if (!loaded) {
        for (int i = 0; i < 10; ++i) {
            rows[i].score = defaultScore(i);
            rows[i].name = "ABCD";
        }
    }
}

HighScoreTable::~HighScoreTable() {
    try {
        save();
    } catch (...) {
        // Out of memory while writing: the old file is still in place.
    }
}

bool HighScoreTable::load() {
    // Past the bound the rows come from what was read, as a table that reads
    // ten rows would: an endless device gives none.
    TextFile file = readTextFile(highScorePath());
    if (!file.opened) {
        // A file that is there but unreadable must survive the exit.
        if (file.error != ENOENT) {
            writable = false;
            readError = file.error;
        }
        return false;
    }
    if (file.error) {
        writable = false;
        readError = file.error;
    }
    const std::string& text = file.bytes;

    size_t pos = 0;
    const size_t end = text.size();
    int row = 0;
    for (; row < 10; ++row) {
        while (pos < end && isBlank(text[pos])) ++pos;
        size_t start = pos;
        if (pos < end && (text[pos] == '-' || text[pos] == '+')) ++pos;
        if (pos == end || !isDigit(text[pos])) break;
        while (pos < end && isDigit(text[pos])) ++pos;
        rows[row].score = readInt(text.substr(start, pos - start));
        // One separator, normally the blank; a line end is not a separator.
        if (pos < end && text[pos] != '\n' && text[pos] != '\r') ++pos;
        size_t nameStart = pos;
        while (pos < end && text[pos] != '\n') ++pos;
        size_t nameEnd = pos;
        // Every carriage return before the line end goes: the file is written
        // with bare line ends, so a kept one would not read back the same.
        while (nameEnd > nameStart && text[nameEnd - 1] == '\r') --nameEnd;
        rows[row].name.assign(text, nameStart, nameEnd - nameStart);
        if (pos < end) ++pos;
    }
    // Rows the file does not give keep an empty name and take the default
    // score for their place, never above the row before.
    for (; row < 10; ++row) {
        int score = defaultScore(row);
        if (row > 0 && rows[row - 1].score < score) score = rows[row - 1].score;
        rows[row].score = score;
        rows[row].name.clear();
    }
    return true;
}

bool HighScoreTable::save() {
    if (!writable) return false;
    std::string text;
    for (const HighScoreEntry& row : rows) {
        text += std::to_string(row.score) + " ";
        text += row.name;
        text += '\n';
    }
    const std::string path = highScorePath();
    SaveResult result = saveFile(path, text);
    if (!result.saved)
        fprintf(stderr, "Couldn't save the high scores to %s: %s\n", path.c_str(),
                strerror(result.error));
    return result.saved;
}

int HighScoreTable::insert(int score) {
    int target = 0;
    while (target < 10 && rows[target].score >= score) ++target;
    if (target == 10) return -1;
    for (int i = 9; i > target; --i) rows[i] = rows[i - 1];
    rows[target].score = score;
    rows[target].name.clear();
    return target;
}
