// The high-score table, its file and the rules for damaged files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/options.h"
#include "frontend/highscores.h"
#include "support/child.h"
#include "support/scratchdir.h"

namespace {

const std::string defaultFile =
    "10000 ABCD\n9000 ABCD\n8000 ABCD\n7000 ABCD\n6000 ABCD\n"
    "5000 ABCD\n4000 ABCD\n3000 ABCD\n2000 ABCD\n1000 ABCD\n";

class HighScores : public ScratchDirTest {};

// Entries in the working directory: a save leaves only the file it wrote.
long entriesHere() {
    return std::distance(std::filesystem::directory_iterator("."),
                         std::filesystem::directory_iterator());
}

std::string scores(const HighScoreTable& table) {
    std::string s;
    for (const HighScoreEntry& row : table.rows) s += std::to_string(row.score) + " ";
    return s;
}

}  // namespace

TEST_F(HighScores, NoFileGivesTheDefaultsAndWritesThemAtTheEnd) {
    {
        HighScoreTable table;
        EXPECT_EQ(scores(table), "10000 9000 8000 7000 6000 5000 4000 3000 2000 1000 ");
        for (const HighScoreEntry& row : table.rows) EXPECT_EQ(row.name, "ABCD");
        EXPECT_FALSE(fileExists("highscores"));
    }
    EXPECT_EQ(readFile("highscores"), defaultFile);
    EXPECT_EQ(entriesHere(), 1) << "a temporary file is left";
}

TEST_F(HighScores, Insert) {
    struct Case { int score; int row; const char* after; };
    const Case cases[] = {
        {5000, 6, "10000 9000 8000 7000 6000 5000 5000 4000 3000 2000 "},
        {1000, -1, "10000 9000 8000 7000 6000 5000 4000 3000 2000 1000 "},
        {1001, 9, "10000 9000 8000 7000 6000 5000 4000 3000 2000 1001 "},
        {20000, 0, "20000 10000 9000 8000 7000 6000 5000 4000 3000 2000 "},
        {10000, 1, "10000 10000 9000 8000 7000 6000 5000 4000 3000 2000 "},
        {-5, -1, "10000 9000 8000 7000 6000 5000 4000 3000 2000 1000 "},
    };
    for (const Case& c : cases) {
        std::remove("highscores");   // the table before wrote one
        HighScoreTable table;
        table.rows[5].name = "FIVE";
        EXPECT_EQ(table.insert(c.score), c.row) << c.score;
        EXPECT_EQ(scores(table), c.after) << c.score;
        if (c.row >= 0) {
            EXPECT_EQ(table.rows[c.row].name, "");
            // The rows below moved down with their names.
            int five = c.row <= 5 ? 6 : 5;
            EXPECT_EQ(table.rows[five].name, "FIVE") << c.score;
        }
    }
}

TEST_F(HighScores, OddNamesSurviveByteForByte) {
    const std::string file =
        "50000 two words  \n"
        "40000 \n"
        "30000 " + std::string(40, 'W') + "\n"
        "20000 \xC3\x89lodie \xFF\x80\n"
        "15000  leading blank\n"
        "10000 tab\there\n"
        "9000 #hash 'quote\" \n"
        "8000 A\n"
        "7000 " + std::string(300, 'L') + "\n"
        "-3 negative\n";
    writeFile("highscores", file);
    {
        HighScoreTable table;
        EXPECT_EQ(table.rows[0].name, "two words  ");
        EXPECT_EQ(table.rows[1].name, "");
        EXPECT_EQ(table.rows[2].name, std::string(40, 'W'));
        EXPECT_EQ(table.rows[3].name, "\xC3\x89lodie \xFF\x80");
        EXPECT_EQ(table.rows[4].name, " leading blank");
        EXPECT_EQ(table.rows[8].name, std::string(300, 'L'));
        EXPECT_EQ(table.rows[9].score, -3);
    }
    EXPECT_EQ(readFile("highscores"), file);
}

TEST_F(HighScores, DamagedFiles) {
    struct Case {
        std::string file;
        std::string scores;
        std::string names;
        StandIn standIn = StandIn::Text;
        std::string stderrText = "";
        std::string after = "";   // what the save left at the file's place, when checked
    };
    const std::string defaults = "10000 9000 8000 7000 6000 5000 4000 3000 2000 1000 ";
    const Case cases[] = {
        // Missing blank: empty name, next line still read.
        {"500\n400 B\n", "500 400 400 400 400 400 400 400 400 400 ", "|B||||||||"},
        // Carriage returns are line ends, not part of names.
        {"500 A\r\n400 B\r\n300\r\n", "500 400 300 300 300 300 300 300 300 300 ", "A|B|||||||"},
        // Short file: the rest take their place's default, never above the row before.
        {"20000 X\n15000 Y\n", "20000 15000 8000 7000 6000 5000 4000 3000 2000 1000 ", "X|Y||||||||"},
        {"100 X\n", "100 100 100 100 100 100 100 100 100 100 ", "X|||||||||"},
        // Reading stops at the first line that is not a score.
        {"9000 A\nrubbish\n8000 C\n", "9000 9000 8000 7000 6000 5000 4000 3000 2000 1000 ", "A|||||||||"},
        {"", defaults, "|||||||||"},
        // Too big for an int: clamped, not undefined.
        {"99999999999999 BIG\n", "2147483647 9000 8000 7000 6000 5000 4000 3000 2000 1000 ",
         "BIG|||||||||"},
        // Past the bound the rows come from what was read; the save writes the
        // ten rows as always, or through to the device or pipe.
        {"90000 BIG\n", "90000 9000 8000 7000 6000 5000 4000 3000 2000 1000 ", "BIG|||||||||",
         StandIn::SparseGiB, "",
         "90000 BIG\n9000 \n8000 \n7000 \n6000 \n5000 \n4000 \n3000 \n2000 \n1000 \n"},
        {"", defaults, "", StandIn::EndlessDevice, "", "char 1,5"},
        {"", defaults, "", StandIn::SilentFifo,
         "Couldn't save the high scores to highscores: No such device or address\n", "fifo"},
        // What a pipe's writer has written is read; the rest never waits.
        {"100 PIPE\n", "100 100 100 100 100 100 100 100 100 100 ", "PIPE|||||||||",
         StandIn::HeldFifo, "", "fifo"},
        {"", defaults, "", StandIn::Directory,
         "Couldn't read the high scores from highscores: Is a directory; this session's scores "
         "will not be saved\n", "directory"},
        // Blank lines between rows are skipped, a last line without a line end is read.
        {"\n\n700 A\n\n600 B", "700 600 600 600 600 600 600 600 600 600 ", "A|B||||||||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " as stand-in " + std::to_string(static_cast<int>(c.standIn)));
        std::string why = makeStandIn("highscores", c.standIn, c.file);
        if (!why.empty()) {
            ADD_FAILURE() << why;
            continue;
        }
        // Scores, then names; written to the file (or through it) as the table goes.
        ChildResult child = runQuickLoad([&c] {
            if (c.standIn == StandIn::HeldFifo && holdFifo("highscores", c.file) < 0) return 5;
            std::string names;
            {
                HighScoreTable table;
                for (int i = 0; i < 10; ++i) names += (i ? "|" : "") + table.rows[i].name;
                printf("%s\n", scores(table).c_str());
            }
            fwrite(names.data(), 1, names.size(), stdout);
            return 0;
        });
        EXPECT_EQ(child.code, 0) << "5: no writer for the FIFO";
        EXPECT_EQ(child.stderrText, c.stderrText);
        size_t split = child.stdoutText.find('\n');
        if (split == std::string::npos) {
            ADD_FAILURE() << "no table from the child: " << child.stdoutText;
            continue;
        }
        EXPECT_EQ(child.stdoutText.substr(0, split), c.scores);
        // Compare without the trailing separators the cases spell loosely.
        std::string names = child.stdoutText.substr(split + 1);
        while (!names.empty() && names.back() == '|') names.pop_back();
        std::string want = c.names;
        while (!want.empty() && want.back() == '|') want.pop_back();
        EXPECT_EQ(names, want);
        if (c.standIn == StandIn::SparseGiB) {
            EXPECT_EQ(readFile("highscores"), c.after);
        } else if (!c.after.empty()) {
            EXPECT_EQ(nodeAt("highscores"), c.after);
        }
    }
    // What was read is written back in the regular form.
    EXPECT_EQ(readFile("highscores"), "700 A\n600 B\n600 \n600 \n600 \n600 \n600 \n600 \n600 \n600 \n");
}

TEST_F(HighScores, SaveThatCannotWriteLeavesTheOldFile) {
    writeFile("highscores", "1 ONLY\n");
    // A file size limit fails the write part way, as a full disk would.
    ChildResult child = runInChild([] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4, 4};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        HighScoreTable table;
        table.insert(99999);
        return table.save() ? 1 : 0;
    }, false);
    EXPECT_EQ(child.code, 0) << "1: saved anyway, 3: no limit";
    // Once for the save, once for the table's own save as it goes.
    EXPECT_EQ(child.stderrText, "Couldn't save the high scores to highscores: File too large\n"
                                "Couldn't save the high scores to highscores: File too large\n");
    EXPECT_EQ(readFile("highscores"), "1 ONLY\n");
    EXPECT_EQ(entriesHere(), 1) << "a temporary file is left";
}

TEST_F(HighScores, UnreadableFileIsKeptAndNotOverwritten) {
    writeFile("highscores", "123 PRECIOUS\n");
    ASSERT_EQ(chmod("highscores", 0), 0);
    ASSERT_EQ(chmod(scratch.c_str(), 0777), 0);
    // Root reads anything; the table runs in a child as an ordinary user.
    ChildResult child = runInChild([] {
        int code = 0;
        {
            HighScoreTable table;
            if (table.rows[0].score != 10000 || table.rows[0].name != "ABCD") code = 1;
            if (table.writable) code = 2;
        }
        return code;
    }, true);
    EXPECT_EQ(child.code, 0) << "1: not the defaults, 2: would overwrite, 125: no setuid";
    ASSERT_EQ(chmod("highscores", 0644), 0);
    EXPECT_EQ(readFile("highscores"), "123 PRECIOUS\n");
}

TEST_F(HighScores, NameTypedSoFarIsWrittenWhenTheTableGoes) {
    {
        HighScoreTable table;
        int row = table.insert(7500);
        ASSERT_EQ(row, 3);
        table.rows[row].name = "HALF";
    }
    HighScoreTable again;
    EXPECT_EQ(again.rows[3].score, 7500);
    EXPECT_EQ(again.rows[3].name, "HALF");
    EXPECT_EQ(again.rows[9].score, 2000);
}

// Both user files go through one writer; as an ordinary user (root ignores
// permissions) the directory, links and modes must never cost a save.
TEST_F(HighScores, UserFilesSaveAsAnOrdinaryUser) {
    enum Action { PlayOneScore, LoadTheOptions, SaveTheOptions };
    struct Case {
        const char* label;
        Action action;
        bool viaLink;       // the file sits in other/, home/<name> links to it
        mode_t directory;   // mode of the directory the file itself sits in
        mode_t file;
        const char* before;
        const char* after;
        const char* stderrText;
        const char* linkTo = nullptr;   // home/<name> links here instead; no file is made
    };
    const char* const oldScores = "50000 OLD\n";
    const char* const newScores =
        "77777 \n50000 OLD\n9000 \n8000 \n7000 \n6000 \n5000 \n4000 \n3000 \n2000 \n";
    // Its last row, longer than the new one, drops out: rewritten in place the
    // file must shrink.
    const std::string longScores = "50000 OLD\n9000 \n8000 \n7000 \n6000 \n5000 \n4000 \n3000 \n"
                                   "2000 \n1000 " + std::string(100, 'X') + "\n";
    const char* const oldOptions = "flatout\nwidth 640\n";
    const char* const newOptions = "flatout\nfullscreen\nwidth 800\nheight 600\ndepth 32\n";
    const char* const noSave = "Couldn't save the high scores to highscores: Permission denied\n";
    const char* const noOptionsSave = "Couldn't save the options to .kro_options: Permission denied\n";
    const Case cases[] = {
        {"read-only directory", PlayOneScore, false, 0555, 0644, oldScores, newScores, ""},
        {"read-only directory, shorter table", PlayOneScore, false, 0555, 0644, longScores.c_str(),
         newScores, ""},
        {"link elsewhere", PlayOneScore, true, 0755, 0640, oldScores, newScores, ""},
        {"link into a read-only directory", PlayOneScore, true, 0555, 0640, oldScores, newScores, ""},
        {"nothing writable", PlayOneScore, false, 0555, 0444, oldScores, oldScores, noSave},
        // Said once at start-up; the save as the table goes stays quiet.
        {"unreadable scores", PlayOneScore, false, 0755, 0200, oldScores, oldScores,
         "Couldn't read the high scores from highscores: Permission denied; this session's scores "
         "will not be saved\n"},
        {"unreadable options at load", LoadTheOptions, false, 0755, 0200, "window\nwidth 640\n",
         "window\nwidth 640\n", ""},
        {"unreadable options at save", SaveTheOptions, false, 0755, 0200, oldOptions, oldOptions,
         noOptionsSave},
        {"options link elsewhere", SaveTheOptions, true, 0755, 0640, oldOptions, newOptions, ""},
        {"options in a read-only directory", SaveTheOptions, false, 0555, 0644, oldOptions,
         newOptions, ""},
        {"options, nothing writable", SaveTheOptions, false, 0555, 0444, oldOptions, oldOptions,
         noOptionsSave},
        // The player keeps no scores. Safe with the real device only because
        // this user may make no file in /dev, so a fault can't replace it.
        {"link to /dev/null", PlayOneScore, true, 0755, 0, nullptr, nullptr, "", "/dev/null"},
    };
    namespace fs = std::filesystem;
    const bool root = geteuid() == 0;
    // The child must be able to reach its directories.
    ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const char* name = c.action == PlayOneScore ? "highscores" : ".kro_options";
        fs::remove_all("home");
        fs::remove_all("other");
        ASSERT_EQ(mkdir("home", 0755), 0);
        ASSERT_EQ(mkdir("other", 0755), 0);
        const std::string file =
            c.linkTo ? c.linkTo : std::string(c.viaLink ? "other/" : "home/") + name;
        const std::string link = std::string("home/") + name;
        // Never the real file a row links to: only what the row makes here.
        std::vector<std::string> ours = {"home", "other"};
        if (c.linkTo) {
            ASSERT_EQ(symlink(c.linkTo, link.c_str()), 0);
        } else {
            writeFile(file, c.before);
            if (c.viaLink) {
                ASSERT_EQ(symlink((std::string("../") + file).c_str(), link.c_str()), 0);
            }
            ours.push_back(file);
        }
        for (const std::string& path : ours) {
            if (root) {
                ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0) << path;
            }
        }
        if (!c.linkTo) {
            ASSERT_EQ(chmod(file.c_str(), c.file), 0);
        }
        ASSERT_EQ(chmod(c.viaLink ? "other" : "home", c.directory), 0);

        ChildResult child = runInChild([&c] {
            if (chdir("home") != 0) return 4;
            switch (c.action) {
            case PlayOneScore: {
                HighScoreTable table;
                table.insert(77777);
                break;
            }
            case LoadTheOptions: {
                Options opts;
                char kro[] = "kro";
                char* argv[] = {kro, nullptr};
                loadOptions(opts, 1, argv);
                if (opts.width != 800 || !opts.fullscreen) return 1;
                break;
            }
            case SaveTheOptions:
                saveOptions(Options());
                break;
            }
            return 0;
        }, true);
        EXPECT_EQ(child.code, 0) << "1: the unreadable file was read, 4: no home, 125: no setuid";
        EXPECT_EQ(child.stderrText, c.stderrText);

        struct stat info;
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        if (c.linkTo) {
            EXPECT_TRUE(S_ISCHR(info.st_mode)) << c.linkTo << " is no longer a device";
        } else {
            EXPECT_EQ(readFile(file), c.after);
            EXPECT_EQ(info.st_mode & 07777, c.file) << std::oct << (info.st_mode & 07777);
        }
        if (c.viaLink) {
            ASSERT_EQ(lstat(link.c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
        }
        // Nothing else was made or left in either directory.
        std::multiset<std::string> names;
        for (const char* dir : {"home", "other"})
            for (const fs::directory_entry& entry : fs::directory_iterator(dir))
                names.insert(entry.path().string());
        std::multiset<std::string> want;
        if (!c.linkTo) want.insert(file);
        if (c.viaLink) want.insert(link);
        EXPECT_EQ(names, want);
    }
}
