/*
 * Fills Options from the options file in the user directory and then from the command line. Both
 * go through applyOption, so a later setting of the same keyword overrides an earlier one.
 * saveOptions rewrites that file, keeping every line that does not start with a video keyword and
 * appending the current video settings. An unknown keyword or a missing number throws Wobbly.
 */
#include "engine/options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/numbers.h"
#include "engine/paths.h"
#include "engine/savefile.h"
#include "engine/textfile.h"
#include "engine/wobbly.h"

Options options;

namespace {

const char* const optionsFileName = ".kro_options";

std::string optionsPath() { return joinPath(userDirectory(), optionsFileName); }

void saveFailed(const std::string& path, int error) {
    fprintf(stderr, "Couldn't save the options to %s: %s\n", path.c_str(), strerror(error));
}

int numberValue(const std::vector<std::string>& words) {
    // words[0] exists because callers pass only non-empty lists.
    if (words.size() < 2) throw Wobbly("Missing value for option '%s'", words[0].c_str());
    // A value that is not a number reads as 0, so "width abc" sets width to 0.
    return readInt(words[1]);
}

// The file's lines as getline gives them: a last line without its line end
// still counts, nothing after the last line end does.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a"; empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool isVideoKeyword(const std::string& word) {
    return word == "fullscreen" || word == "window" || word == "width" || word == "height" ||
           word == "depth";
}

}  // namespace

// Flag keywords ignore any further words, and number keywords read only words[1].
void applyOption(Options& opts, const std::vector<std::string>& words) {
    if (words.empty()) return;
    const std::string& key = words[0];
    if (key == "fullscreen") opts.fullscreen = true;
    else if (key == "window") opts.fullscreen = false;
    else if (key == "nosound") opts.nosound = true;
    else if (key == "sounddebug") opts.sounddebug = true;
    else if (key == "nomultitexture") opts.nomultitexture = true;
    else if (key == "flatout") opts.flatout = true;
    else if (key == "width") opts.width = numberValue(words);
    else if (key == "height") opts.height = numberValue(words);
    else if (key == "depth") opts.depth = numberValue(words);
    else if (key == "soundfreq") opts.soundfreq = numberValue(words);
    else if (key == "soundbuffer") opts.soundbuffer = numberValue(words);
    else throw Wobbly("Unknown option '%s'", key.c_str());
}

void loadOptions(Options& opts, int argc, char** argv) {
    // Missing or unreadable, the file is passed over; what was read before a
    // read failed still counts.
    const std::string path = optionsPath();
    TextFile file = readTextFile(path);
    // A file past the size bound stops start-up, unlike a missing or unreadable one.
    if (file.tooLarge) throw Wobbly("%s: %s", path.c_str(), fileTooLargeText);
    for (const std::string& line : linesOf(file.bytes)) {
        std::vector<std::string> words;
        tokenize(line, words);
        if (!words.empty()) applyOption(opts, words);
    }

    int i = 1;
    while (i < argc) {
        std::string word = argv[i++];
        // "-width 1024 -window" becomes {"width", "1024"} and then {"window"}; a value with no
        // option before it throws.
        if (word.empty() || word[0] != '-') throw Wobbly("Syntax error: '%s'", word.c_str());
        std::vector<std::string> words(1, word.substr(1));
        while (i < argc && argv[i][0] != '-') words.push_back(argv[i++]);
        applyOption(opts, words);
    }
}

void saveOptions(const Options& opts) {
    const std::string path = optionsPath();

    // Keep every line the user wrote except the video ones we replace.
    TextFile old = readTextFile(path);
    // A missing file is treated as empty and written fresh.
    if (!old.opened && old.error != ENOENT) {
        // There but unreadable: rewriting it would drop its other lines.
        saveFailed(path, old.error);
        return;
    }
    if (old.opened && (old.error || old.tooLarge)) {
        // Lines past the bound would be lost the same way.
        saveFailed(path, old.error ? old.error : EFBIG);
        return;
    }
    std::vector<std::string> kept = linesOf(old.bytes);
    // i moves on only when a line is kept, because erase shifts the later lines down.
    for (size_t i = 0; i < kept.size();) {
        std::vector<std::string> words;
        tokenize(kept[i], words);
        // Blank and comment-only lines are kept; "width 640 # small" is dropped.
        if (!words.empty() && isVideoKeyword(words[0])) kept.erase(kept.begin() + i);
        else ++i;
    }

    std::string text;
    for (const std::string& line : kept) text += line + "\n";
    // The video lines always go last, so repeated saves leave exactly one set.
    text += opts.fullscreen ? "fullscreen\n" : "window\n";
    text += "width " + std::to_string(opts.width) + "\n";
    text += "height " + std::to_string(opts.height) + "\n";
    text += "depth " + std::to_string(opts.depth) + "\n";
    SaveResult result = saveFile(path, text);
    // Failures are reported on standard error, never thrown.
    if (!result.saved) saveFailed(path, result.error);
}
