#pragma once
#include <cstddef>
#include <string>

// Far above any file the game reads (the level script is a few KB, a full
// high-score table under 300 bytes), so only a broken file or a device
// that never ends reaches it.
constexpr size_t maxTextFileSize = 1 << 20;
// What a file cut at that bound is told as, after its name.
extern const char* const fileTooLargeText;

struct TextFile {
    bool opened;       // false: error says why (ENOENT when there is no file)
    int error;         // errno of the failed open or read; 0 when none failed
    bool tooLarge;     // the file goes on past the bound
    std::string bytes; // what was read: all of it, or the first limit bytes
};

// Reads a file the game takes as text, whatever it is: never more than limit
// bytes (and one more to tell whether the file goes on), and never waiting.
// A pipe gives what its writer has already written; one that nobody writes
// reads as empty.
TextFile readTextFile(const std::string& path, size_t limit = maxTextFileSize);
