/*
 * Holds the bodies of the fuzz targets. Each one writes or wraps the input bytes, runs one of the
 * game's readers on them, and reports the outcome as a string that is empty when the input was
 * handled as expected. A thrown Wobbly counts as handled only when its message ends inside its
 * buffer and starts with one of the prefixes the target lists. The file-based targets write fixed
 * names in the working directory, so enterScratchDirectory must run first.
 */
#include "fuzz/harnesses.h"

#include <SDL/SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/options.h"
#include "engine/paths.h"
#include "engine/texture.h"
#include "engine/wobbly.h"
#include "frontend/highscores.h"
#include "world/levelfile.h"

namespace fuzz {

namespace {

// A text shorter than the prefix compares unequal, because compare clamps the length to the text.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A Wobbly's message must be terminated inside its buffer.
bool terminated(const Wobbly& w) { return memchr(w.message, '\0', sizeof w.message) != nullptr; }

// Termination is checked before the message is used as a string. An empty prefix list reports
// every message.
std::string oneOf(const Wobbly& w, std::initializer_list<const char*> prefixes) {
    if (!terminated(w)) return "message not terminated";
    for (const char* prefix : prefixes)
        if (startsWith(w.message, prefix)) return "";
    return std::string("unexpected message: ") + w.message;
}

void writeFile(const char* name, const uint8_t* data, size_t size) {
    FILE* f = fopen(name, "wb");
    if (!f) abort();   // the scratch directory is ours: this cannot fail
    // Empty input leaves an empty file.
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}

std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    // A missing file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts with one empty line and opens another at each newline, so "a\nb\n" gives "a", "b" and "".
// The newline is dropped and a carriage return stays in its line.
std::vector<std::string> splitLines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') lines.emplace_back();
        else lines.back() += static_cast<char>(data[i]);
    }
    return lines;
}

}  // namespace

void enterScratchDirectory() {
    // Later calls return at once, so each process makes one directory.
    static bool entered = false;
    if (entered) return;
    // Memory-backed when there is one: every input is a file written and read.
    char shm[] = "/dev/shm/kro-fuzz-XXXXXX";
    char tmp[] = "/tmp/kro-fuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. The memory-backed /dev/shm is tried first, then /tmp,
    // and failing both aborts.
    char* dir = mkdtemp(shm);
    if (!dir) dir = mkdtemp(tmp);
    if (!dir || chdir(dir) != 0) abort();
    // Kept in a static so that the capture-less exit handler can still reach the path.
    static std::string made = dir;
    atexit([] {
        // rmdir fails if any file other than these three is left behind.
        for (const char* name : {"highscores", "highscores.tmp", "levels"}) remove(name);
        rmdir(made.c_str());
    });
    entered = true;
}

std::string options(const uint8_t* data, size_t size) {
    Options opts;
    std::vector<std::string> commandLine;
    // Each line is applied on its own, while its words are also appended to one command line that
    // is tried afterwards.
    for (const std::string& line : splitLines(data, size)) {
        std::vector<std::string> words;
        tokenize(line, words);
        for (const std::string& word : words) commandLine.push_back(word);
        if (words.empty()) continue;
        try {
            // Only the two listed messages count as handled, and any other is returned at once.
            applyOption(opts, words);
        } catch (const Wobbly& w) {
            std::string fault = oneOf(w, {"Unknown option '", "Missing value for option '"});
            if (!fault.empty()) return fault;
        }
    }

    // The same words as a command line; argv words hold no NUL.
    std::vector<char*> argv;
    static char programName[] = "kro";
    argv.push_back(programName);
    for (std::string& word : commandLine) {
        // Assigning from c_str() cuts a word at its first NUL, so "a\0b" becomes "a", as a C
        // string argument would read it.
        word = word.c_str();
        // These pointers point into commandLine, which is not changed again before loadOptions
        // reads them.
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    Options fromCommandLine;
    try {
        // argc leaves out the terminating null pointer.
        loadOptions(fromCommandLine, static_cast<int>(argv.size() - 1), argv.data());
    } catch (const Wobbly& w) {
        return oneOf(w, {"Unknown option '", "Missing value for option '", "Syntax error: '"});
    }
    return "";
}

std::string levelScript(const uint8_t* data, size_t size) {
    const std::string path = "levels";
    // The fixed name "levels" is why both expected messages begin with it.
    writeFile(path.c_str(), data, size);
    std::vector<LevelDef> levels;
    try {
        readLevelScript(path, levels);
    } catch (const Wobbly& w) {
        return oneOf(w, {"levels (line ", "levels: No LEVEL"});
    }
    // A script that yields no levels without throwing counts as a fault.
    if (levels.empty()) return "a script without levels was taken";
    for (const LevelDef& level : levels) {
        if (!std::isfinite(level.arenaRadius) || !std::isfinite(level.ufoProbability) ||
            !std::isfinite(level.baiterStart) || !std::isfinite(level.baiterInterval))
            return "a setting is not a finite number";
        for (const SpawnEntry& spawn : level.spawns)
            if (spawn.count < 0 || spawn.count > 10000) return "an enemy count out of range";
    }
    return "";
}

std::string highScores(const uint8_t* data, size_t size) {
    // The first table loads the input, and its rows are copied before its destructor saves them.
    // The second table loads that save and must match row for row.
    writeFile("highscores", data, size);
    HighScoreEntry first[10];
    {
        HighScoreTable table;
        for (int i = 0; i < 10; ++i) first[i] = table.rows[i];
    }   // writes the file
    const std::string saved = readFile("highscores");
    {
        HighScoreTable table;
        for (int i = 0; i < 10; ++i) {
            if (table.rows[i].score != first[i].score)
                return "row " + std::to_string(i) + ": score " + std::to_string(first[i].score) +
                       " came back as " + std::to_string(table.rows[i].score);
            if (table.rows[i].name != first[i].name)
                return "row " + std::to_string(i) + ": name \"" + first[i].name +
                       "\" came back as \"" + table.rows[i].name + "\"";
        }
    }
    // The second table's destructor has saved again by this point, so this compares the bytes of
    // the two saves.
    if (readFile("highscores") != saved) return "a second save wrote other bytes";
    remove("highscores");
    return "";
}

std::string png(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; an empty stream reads the same.
    static const uint8_t nothing = 0;
    // An empty input is replaced by a one-byte stream over a zero byte.
    FILE* stream = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb")
                        : fmemopen(const_cast<uint8_t*>(&nothing), 1, "r");
    if (!stream) abort();
    // That placeholder byte is read off, so the decoder meets end of file at once, as it would for
    // empty input.
    if (!size) fgetc(stream);
    std::string fault;
    try {
        SDL_Surface* surface = decodePNG(stream);
        // A 100-pixel-wide image at 32 bits needs a pitch of at least 400 bytes to pass the row
        // check.
        const int bpp = surface->format->BitsPerPixel;
        if (bpp != 24 && bpp != 32) fault = "a surface of " + std::to_string(bpp) + " bits";
        else if (surface->w <= 0 || surface->h <= 0 || !surface->pixels)
            fault = "an empty surface";
        else if (surface->pitch < surface->w * (bpp / 8))
            fault = "rows shorter than the image";
        SDL_FreeSurface(surface);
    } catch (const Wobbly& w) {
        fault = oneOf(w, {"not a png file", "out of memory (", "read failed",
                          "unsupported colour type", "Unsupported bitdepth (",
                          "image too large ("});
    }
    // The stream is closed whether decoding returned or threw.
    fclose(stream);
    return fault;
}

}  // namespace fuzz
