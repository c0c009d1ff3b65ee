// The high-score table, its file and the rules for damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "frontend/highscores.h"
#include "support/scratchdir.h"

namespace {

const std::string defaultFile =
    "10000 ABCD\n9000 ABCD\n8000 ABCD\n7000 ABCD\n6000 ABCD\n"
    "5000 ABCD\n4000 ABCD\n3000 ABCD\n2000 ABCD\n1000 ABCD\n";

class HighScores : public ScratchDirTest {};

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
    EXPECT_FALSE(fileExists("highscores.tmp"));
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
    struct Case { std::string file; std::string scores; std::string names; };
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
        {"", "10000 9000 8000 7000 6000 5000 4000 3000 2000 1000 ", "|||||||||"},
        // Too big for an int: clamped, not undefined.
        {"99999999999999 BIG\n", "2147483647 9000 8000 7000 6000 5000 4000 3000 2000 1000 ",
         "BIG|||||||||"},
        // Blank lines between rows are skipped, a last line without a line end is read.
        {"\n\n700 A\n\n600 B", "700 600 600 600 600 600 600 600 600 600 ", "A|B||||||||"},
    };
    for (const Case& c : cases) {
        writeFile("highscores", c.file);
        HighScoreTable table;
        EXPECT_EQ(scores(table), c.scores) << c.file;
        std::string names;
        for (int i = 0; i < 10; ++i) names += (i ? "|" : "") + table.rows[i].name;
        // Compare without the trailing separators the cases spell loosely.
        while (!names.empty() && names.back() == '|') names.pop_back();
        std::string want = c.names;
        while (!want.empty() && want.back() == '|') want.pop_back();
        EXPECT_EQ(names, want) << c.file;
    }
    // What was read is written back in the regular form.
    EXPECT_EQ(readFile("highscores"), "700 A\n600 B\n600 \n600 \n600 \n600 \n600 \n600 \n600 \n600 \n");
}

TEST_F(HighScores, SaveThatCannotWriteLeavesTheOldFile) {
    writeFile("highscores", "1 ONLY\n");
    ASSERT_EQ(mkdir("highscores.tmp", 0755), 0);
    {
        HighScoreTable table;
        table.insert(99999);
        EXPECT_FALSE(table.save());
    }
    EXPECT_EQ(readFile("highscores"), "1 ONLY\n");
}

TEST_F(HighScores, UnreadableFileIsKeptAndNotOverwritten) {
    writeFile("highscores", "123 PRECIOUS\n");
    ASSERT_EQ(chmod("highscores", 0), 0);
    ASSERT_EQ(chmod(scratch.c_str(), 0777), 0);
    // Root reads anything; the table runs in a child as an ordinary user.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
        int code = 0;
        {
            HighScoreTable table;
            if (table.rows[0].score != 10000 || table.rows[0].name != "ABCD") code = 1;
            if (table.writable) code = 2;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not the defaults, 2: would overwrite, 3: no setuid";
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
