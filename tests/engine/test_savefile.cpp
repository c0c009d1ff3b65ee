// The writer both user files share: links followed, modes and owners kept, no
// leftovers, and a device or pipe written through rather than replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/options.h"
#include "engine/savefile.h"
#include "frontend/highscores.h"
#include "support/child.h"
#include "support/scratchdir.h"

namespace {

namespace fs = std::filesystem;

class SaveFile : public ScratchDirTest {};

// What a directory tree holds, one entry a line: "name -> link text",
// "name/", "name char 1,3", "name fifo", "name socket" or "name 0640 bytes";
// an owner other than this process's follows the mode as "uid:gid". "@" in a
// link text stands for the scratch directory.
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
        } else if (!S_ISREG(info.st_mode)) {
            lines.push_back(name + " " + nodeAt(name));   // never opened: it may be a FIFO
        } else {
            char mode[8];
            snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
            std::string owner;
            if (info.st_uid != geteuid() || info.st_gid != getegid())
                owner = std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " ";
            lines.push_back(name + " " + mode + " " + owner + readFile(name));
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

enum Node { Plain, NullDevice, FullDevice, Fifo, Socket };

struct Entry {
    const char* name;
    const char* link;    // link text, or nullptr for a file
    const char* bytes;   // a file's bytes; nullptr for a directory or node
    mode_t mode;
    Node node = Plain;   // stand-ins for /dev/null (1,3) and /dev/full (1,7)
    bool nobody = false; // owned by 65534:65534
};

// Makes one entry; false, with the failure told, when the machine refuses.
bool make(const Entry& e, const std::string& scratch) {
    if (e.link) {
        std::string text = e.link;
        if (text[0] == '@') text = scratch + text.substr(1);
        EXPECT_EQ(symlink(text.c_str(), e.name), 0) << e.name << ": " << strerror(errno);
        return true;
    }
    switch (e.node) {
    case NullDevice:
    case FullDevice:
        if (mknod(e.name, S_IFCHR | 0666, makedev(1, e.node == NullDevice ? 3 : 7)) != 0) {
            ADD_FAILURE() << "mknod refused a stand-in device (this row needs root): "
                          << strerror(errno);
            return false;
        }
        return true;
    case Fifo:
        EXPECT_EQ(mkfifo(e.name, 0666), 0) << strerror(errno);
        return true;
    case Socket: {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, e.name, sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
            << strerror(errno);
        close(fd);
        return true;
    }
    case Plain:
        break;
    }
    if (!e.bytes) {
        EXPECT_EQ(mkdir(e.name, e.mode), 0);
    } else {
        writeFile(e.name, e.bytes);
        EXPECT_EQ(chmod(e.name, e.mode), 0);
    }
    if (e.nobody && chown(e.name, 65534, 65534) != 0) {
        ADD_FAILURE() << "chown refused (this row needs root): " << strerror(errno);
        return false;
    }
    return true;
}

// Which save a row makes: the bytes "new" straight through the writer, one
// score played into the high-score table, or the options screen's save. The
// last two tell a failure only on standard error, which each row checks.
enum Through { Bytes, Scores, Options1024 };

SaveResult save(Through through, const char* path) {
    if (through == Bytes) return saveFile(path, "new");
    if (through == Scores) {
        HighScoreTable table;   // written as it is destroyed
        table.insert(77777);
    } else {
        Options opts;
        opts.fullscreen = false;
        opts.width = 1024;
        opts.height = 768;
        saveOptions(opts);
    }
    return {true, 0};
}

// The player the file belongs to loads it afterwards.
int loadAsNobody(Through through) {
    if (through == Scores) {
        HighScoreTable table;
        return table.writable && table.rows[0].score == 77777 ? 0 : 1;
    }
    Options opts;
    char kro[] = "kro";
    char* argv[] = {kro, nullptr};
    loadOptions(opts, 1, argv);
    return opts.width == 1024 && !opts.fullscreen ? 0 : 1;
}

// An open that waits is cut short by the alarm instead of hanging the test.
void onAlarm(int) {}

}  // namespace

TEST_F(SaveFile, FollowsLinksAndKeepsTheMode) {
    struct Case {
        const char* label;
        std::vector<Entry> before;
        const char* path;
        int error;   // 0 when it saves
        const char* after;
        Through through = Bytes;
        const char* reader = nullptr;   // a FIFO held open for reading; it must get "new"
        bool nobodyLoads = false;       // a child as 65534 then reads the saved file
    };
    const char* const scoresAfter =
        "highscores 0600 65534:65534 77777 \n50000 OLD\n9000 \n8000 \n7000 \n6000 \n5000 \n"
        "4000 \n3000 \n2000 \n\n";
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
        // Root rows: root may make files in any directory, so only the node's
        // own type stops it replacing a device or pipe.
        {"link to a null device",
         {{"d", nullptr, nullptr, 0755}, {"d/null", nullptr, nullptr, 0, NullDevice},
          {"f", "d/null", nullptr, 0}},
         "f", 0, "d/\nd/null char 1,3\nf -> d/null\n"},
        {"full device", {{"full", nullptr, nullptr, 0, FullDevice}}, "full", ENOSPC,
         "full char 1,7\n"},
        {"FIFO with a reader", {{"p", nullptr, nullptr, 0, Fifo}}, "p", 0, "p fifo\n", Bytes, "p"},
        {"FIFO nobody reads", {{"p", nullptr, nullptr, 0, Fifo}}, "p", ENXIO, "p fifo\n"},
        {"socket", {{"s", nullptr, nullptr, 0, Socket}}, "s", ENXIO, "s socket\n"},
        {"player's scores saved by root",
         {{"highscores", nullptr, "50000 OLD\n", 0600, Plain, true}}, "highscores", 0, scoresAfter,
         Scores, nullptr, true},
        {"options through a link to a null device",
         {{"d", nullptr, nullptr, 0755}, {"d/null", nullptr, nullptr, 0, NullDevice},
          {".kro_options", "@/d/null", nullptr, 0}},
         ".kro_options", 0, ".kro_options -> @/d/null\nd/\nd/null char 1,3\n", Options1024},
        {"player's options saved by root",
         {{".kro_options", nullptr, "flatout\nfullscreen\n", 0600, Plain, true}}, ".kro_options", 0,
         ".kro_options 0600 65534:65534 flatout\nwindow\nwidth 1024\nheight 768\ndepth 32\n\n",
         Options1024, nullptr, true},
    };
    struct sigaction alarmAction {};
    alarmAction.sa_handler = onAlarm;   // no SA_RESTART: a blocked open gives EINTR
    struct sigaction oldAction;
    ASSERT_EQ(sigaction(SIGALRM, &alarmAction, &oldAction), 0);
    // The child that loads a player's file must reach it.
    ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
    UmaskFor mask(027);   // neither mkstemp's 0600 nor the usual 0644
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const fs::directory_entry& entry : fs::directory_iterator(".")) fs::remove_all(entry);
        bool made = true;
        for (const Entry& e : c.before) made = made && make(e, scratch);
        if (!made) continue;
        int reader = -1;
        if (c.reader) {
            reader = open(c.reader, O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0) << strerror(errno);
        }

        testing::internal::CaptureStderr();
        auto start = std::chrono::steady_clock::now();
        alarm(2);
        SaveResult result = save(c.through, c.path);
        alarm(0);
        std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        bool fifo = std::any_of(c.before.begin(), c.before.end(),
                                [](const Entry& e) { return e.node == Fifo; });
        if (fifo) {
            EXPECT_LT(seconds.count(), 0.5) << "the save waited";
        }
        EXPECT_EQ(result.saved, c.error == 0);
        EXPECT_EQ(result.error, c.error) << strerror(result.error);

        if (reader >= 0) {
            std::string got;
            char buffer[64];
            ssize_t n;
            while ((n = read(reader, buffer, sizeof buffer)) > 0) got.append(buffer, n);
            close(reader);
            EXPECT_EQ(got, "new") << "what the FIFO's reader got";
        }
        EXPECT_EQ(tree(scratch), c.after);
        if (c.nobodyLoads) {
            ChildResult child = runInChild([&c] { return loadAsNobody(c.through); }, true);
            EXPECT_EQ(child.code, 0) << "1: the player's file did not load, 125: no setuid";
            EXPECT_EQ(child.stderrText, "");
        }
    }
    sigaction(SIGALRM, &oldAction, nullptr);
}
