/*
 * Turns a level script into LevelDef entries. The reader splits the file text at newlines, counts
 * lines, splits each line into blank-separated words and hands them to parseLine. LEVEL appends a
 * fresh definition with default settings. Words starting with @ set a value or a flag on the
 * latest definition. Any other first word names an enemy followed by its count. Every fault throws
 * through error with the file name and line; readLevelScript also rejects a script that added no
 * LEVEL.
 */
#include "world/levelfile.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/textfile.h"
#include "engine/wobbly.h"

std::vector<LevelDef> levelDefinitions;

namespace {

// More enemies than this in one line is a typing error, not a level.
const int maxEnemyCount = 10000;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

LevelFileReader::LevelFileReader(const std::string& path, std::vector<LevelDef>& list)
    : fileName(path), lineNumber(0), out(list) {
    const TextFile file = readTextFile(fileName);
    if (!file.opened) error("Couldn't open file");
    const std::string& text = file.bytes;
    std::string line;
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // What follows the last line end: a last line without one, or
            // the line at which reading stopped.
            if (file.error) error("Couldn't read file");
            // A text ending in a newline stops here without an empty extra line: "LEVEL\n" is one
            // line, while "LEVEL\nufo 2" gives two, the second read to the end. A truncated file
            // still reads its trailing piece, so the size check below reports the line where
            // reading stopped.
            if (start == text.size() && !file.tooLarge) break;
            end = text.size();
        }
        ++lineNumber;
        if (end == text.size() && file.tooLarge) error(fileTooLargeText);
        line.assign(text, start, end - start);
        words.clear();
        tokenize(line, words);
        parseLine(words);
        if (end == text.size()) break;
        start = end + 1;
    }
}

void LevelFileReader::tokenize(const std::string& line, std::vector<std::string>& words) {
    size_t pos = 0;
    const size_t end = line.size();
    for (;;) {
        while (pos < end && isBlank(line[pos])) ++pos;
        // # starts a comment only at the start of a word: "a#b" stays one word.
        if (pos == end || line[pos] == '#') return;
        size_t start = pos;
        while (pos < end && !isBlank(line[pos])) ++pos;
        words.push_back(line.substr(start, pos - start));
    }
}

void LevelFileReader::parseLine(const std::vector<std::string>& words) {
    if (words.empty()) return;
    const std::string& key = words[0];
    if (key == "LEVEL") {
        out.emplace_back();
        return;
    }
    if (out.empty()) error("Missing LEVEL keyword");
    LevelDef& level = out.back();

    // key is never empty, since tokenize keeps only words of at least one character.
    if (key[0] == '@') {
        if (words.size() == 1) {
            if (key == "@retro") level.retro = true;
            else error("Syntax error");
            return;
        }
        float* field = nullptr;
        // A repeated setting overwrites the earlier value; words after the second are ignored.
        if (key == "@ufo_probability") field = &level.ufoProbability;
        else if (key == "@arena_radius") field = &level.arenaRadius;
        else if (key == "@baiter_start") field = &level.baiterStart;
        else if (key == "@baiter_interval") field = &level.baiterInterval;
        else error("Unrecognised setting");
        float value = static_cast<float>(readDouble(words[1]));
        if (!std::isfinite(value)) error("Bad setting value");
        *field = value;
        return;
    }

    if (words.size() == 1) error("Syntax error");
    // Enemy names are not checked here; an unknown one fails when the level spawns. A count of 0
    // is still kept as an entry.
    int count = readInt(words[1]);
    if (count < 0 || count > maxEnemyCount) error("Bad enemy count");
    level.spawns.push_back(SpawnEntry{key, count});
}

void LevelFileReader::error(const char* message) {
    throw Wobbly("%s (line %d): %s", fileName.c_str(), lineNumber, message);
}

void readLevelScript(const std::string& fileName, std::vector<LevelDef>& out) {
    size_t before = out.size();
    { LevelFileReader reader(fileName, out); }
    // Comparing with the size before the read lets out already hold earlier entries.
    if (out.size() == before) throw Wobbly("%s: No LEVEL in the level script", fileName.c_str());
}
