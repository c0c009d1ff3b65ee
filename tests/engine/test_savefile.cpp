// The writer both user files share: links followed, modes kept, no leftovers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/savefile.h"
#include "support/scratchdir.h"

namespace {

namespace fs = std::filesystem;

class SaveFile : public ScratchDirTest {};

// What a directory tree holds, one entry a line: "name -> link text",
// "name/" or "name 0640 bytes". "@" in a link text stands for the scratch
// directory.
std::string tree(const std::string& scratch) {
    std::vector<std::string> lines;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
        std::string name = entry.path().lexically_relative(".").string();
        struct stat info;
        lstat(name.c_str(), &info);
        if (S_ISLNK(info.st_mode)) {
            std::string text = fs::read_symlink(name).string();
            if (text.compare(0, scratch.size(), scratch) == 0) text = "@" + text.substr(scratch.size());
            lines.push_back(name + " -> " + text);
        } else if (S_ISDIR(info.st_mode)) {
            lines.push_back(name + "/");
        } else {
            char mode[8];
            snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
            lines.push_back(name + " " + mode + " " + readFile(name));
        }
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

struct UmaskFor {
    explicit UmaskFor(mode_t mask) : old(umask(mask)) {}
    ~UmaskFor() { umask(old); }
    mode_t old;
};

struct Entry {
    const char* name;
    const char* link;    // link text, or nullptr for a file
    const char* bytes;   // a file's bytes; nullptr for a directory
    mode_t mode;
};

}  // namespace

TEST_F(SaveFile, FollowsLinksAndKeepsTheMode) {
    struct Case {
        const char* label;
        std::vector<Entry> before;
        const char* path;
        int error;   // 0 when it saves
        const char* after;
    };
    const Case cases[] = {
        {"plain file", {{"f", nullptr, "old", 0640}}, "f", 0, "f 0640 new\n"},
        {"odd mode", {{"f", nullptr, "old", 0604}}, "f", 0, "f 0604 new\n"},
        {"new file takes the umask", {}, "f", 0, "f 0640 new\n"},
        {"link to a file in another directory",
         {{"d", nullptr, nullptr, 0755}, {"d/f", nullptr, "old", 0604}, {"f", "d/f", nullptr, 0}},
         "f", 0, "d/\nd/f 0604 new\nf -> d/f\n"},
        // Absolute, then relative to the link's own directory.
        {"chain of links",
         {{"a", nullptr, nullptr, 0755}, {"b", nullptr, nullptr, 0755},
          {"b/f", nullptr, "old", 0600}, {"a/l", "../b/f", nullptr, 0}, {"f", "@/a/l", nullptr, 0}},
         "f", 0, "a/\na/l -> ../b/f\nb/\nb/f 0600 new\nf -> @/a/l\n"},
        {"link to a file not made yet",
         {{"d", nullptr, nullptr, 0755}, {"f", "d/f", nullptr, 0}},
         "f", 0, "d/\nd/f 0640 new\nf -> d/f\n"},
        {"path through a directory", {{"d", nullptr, nullptr, 0755}, {"d/f", nullptr, "old", 0644}},
         "d/f", 0, "d/\nd/f 0644 new\n"},
        {"link cycle", {{"f", "g", nullptr, 0}, {"g", "f", nullptr, 0}}, "f", ELOOP,
         "f -> g\ng -> f\n"},
        {"directory", {{"f", nullptr, nullptr, 0755}}, "f", EISDIR, "f/\n"},
        {"missing directory", {}, "d/f", ENOENT, ""},
    };
    UmaskFor mask(027);   // neither mkstemp's 0600 nor the usual 0644
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const fs::directory_entry& entry : fs::directory_iterator(".")) fs::remove_all(entry);
        for (const Entry& e : c.before) {
            if (e.link) {
                std::string text = e.link;
                if (text[0] == '@') text = scratch + text.substr(1);
                ASSERT_EQ(symlink(text.c_str(), e.name), 0);
            } else if (!e.bytes) {
                ASSERT_EQ(mkdir(e.name, e.mode), 0);
            } else {
                writeFile(e.name, e.bytes);
                ASSERT_EQ(chmod(e.name, e.mode), 0);
            }
        }
        SaveResult result = saveFile(c.path, "new");
        EXPECT_EQ(result.saved, c.error == 0);
        EXPECT_EQ(result.error, c.error) << strerror(result.error);
        EXPECT_EQ(tree(scratch), c.after);
    }
}
