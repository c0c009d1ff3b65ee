/*
 * Builds file paths and splits option lines into words. Data files sit under dataDir, which
 * setDataDir sets. joinPath returns name unchanged for an empty directory, which is how the empty
 * userDirectory puts user files in the working directory.
 */
#include "engine/paths.h"

std::string dataDir;

void setDataDir() { dataDir = "data"; }

std::string dataPath(const std::string& name) { return joinPath(dataDir, name); }

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    char last = directory.back();
    // "data" and "levels" give "data/levels"; "data/" gives "data/levels" with no doubled
    // separator.
    if (last == '/' || last == '\\' || last == ':') return directory + name;
    return directory + "/" + name;
}

std::string userDirectory() { return std::string(); }

namespace {

// The C white-space set, tested on the byte value so that bytes >= 128
// (negative chars) never reach isspace().
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void tokenize(const std::string& line, std::vector<std::string>& words) {
    size_t pos = 0;
    const size_t end = line.size();
    for (;;) {
        while (pos < end && isBlank(line[pos])) ++pos;
        // '#' starts a comment only at the start of a word; "a#b" stays one word.
        if (pos == end || line[pos] == '#') return;
        words.emplace_back();
        std::string& word = words.back();
        char c = line[pos];
        if (c == '"' || c == '\'') {
            ++pos;
            size_t close = line.find(c, pos);
            // An unclosed quote takes the rest of the line: `"my file` gives "my file".
            if (close == std::string::npos) close = end;
            word.assign(line, pos, close - pos);
            // The parse resumes right after the closing quote, so `"a"b` gives "a" and then "b".
            pos = close < end ? close + 1 : end;
        } else {
            size_t start = pos;
            while (pos < end && !isBlank(line[pos])) ++pos;
            word.assign(line, start, pos - start);
        }
    }
}
