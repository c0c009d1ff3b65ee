// The level script reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/textfile.h"
#include "engine/wobbly.h"
#include "support/child.h"
#include "support/scratchdir.h"
#include "world/levelfile.h"

namespace {

class LevelScript : public ScratchDirTest {
protected:
    // Reads text as the script "levels"; the fault message, or "".
    std::string read(const std::string& text) {
        // Clearing levels first keeps a later read() in the same test from stacking onto the
        // levels of an earlier one, as in the loop in EmptyOrCommentOnlyScriptsReadAsNoLevels. The
        // reader does all its work in its constructor, so the object is dropped at once, and an
        // empty result means nothing was thrown.
        writeFile("levels", text);
        levels.clear();
        try {
            LevelFileReader reader(path, levels);
        } catch (Wobbly& w) {
            return w.message;
        }
        return "";
    }
    // The same in a child that must end at once in little memory, with the
    // file made as the stand-in: the fault message, or "" (and anything the
    // reader printed, or the child's own complaints, after it).
    std::string readQuickly(const std::string& text, StandIn standIn) {
        // makeStandIn gives a non-empty reason when it cannot make the file of the chosen kind.
        // Returning that reason makes the case fail showing it, in place of the expected message.
        std::string why = makeStandIn("levels", standIn, text);
        if (!why.empty()) return why;
        // The lambda fills its own list, because what the child builds is lost when it exits. Only
        // the fault message, written to stdout, reaches the parent.
        ChildResult child = runQuickLoad([this] {
            std::vector<LevelDef> list;
            try {
                LevelFileReader reader(path, list);
            } catch (Wobbly& w) {
                fputs(w.message, stdout);
            }
            return 0;
        });
        // Output order is stdout, then stderr, then " (exit N)" only for a non-zero code. So a
        // child that ends normally after a fault yields exactly the message, and any extra output
        // or a bad exit spoils the comparison.
        return child.stdoutText + child.stderrText +
               (child.code ? " (exit " + std::to_string(child.code) + ")" : "");
    }
    // The path is a member so MissingFileIsLineZero can point the reader elsewhere; the child's
    // lambda reads it through the captured this.
    std::string path = "levels";
    std::vector<LevelDef> levels;
};

}  // namespace

TEST_F(LevelScript, ReadsLevelsSettingsAndEnemies) {
    // The script shows which parts the reader accepts. Text after a setting's value is ignored
    // ("5.5 extra"). '#' starts a comment only after whitespace, so "Grunt#2" is a name. A
    // repeated setting keeps its last value (100, then 120). CRLF endings and a tab separator are
    // read. A final LEVEL with no newline still opens a level.
    ASSERT_EQ(read("# a script\n"
                   "LEVEL\n"
                   "@arena_radius 250\n"
                   "@ufo_probability 0.002\n"
                   "Grunt 10\n"
                   "Wiggler 4 # four of them\n"
                   "\n"
                   "LEVEL the second one\n"
                   "Grunt ten\n"
                   "@retro\n"
                   "@baiter_start 20\n"
                   "@baiter_interval 5.5 extra\n"
                   "Grunt#2 5\n"
                   "@arena_radius 100\n"
                   "@arena_radius 120\r\n"
                   "Rock\t3\r\n"
                   "LEVEL"),
              "");
    ASSERT_EQ(levels.size(), 3u);
    const LevelDef& first = levels[0];
    EXPECT_FLOAT_EQ(first.arenaRadius, 250);
    EXPECT_FLOAT_EQ(first.ufoProbability, 0.002f);
    // The first level never sets baiterStart or baiterInterval, so 16 and 8 are what the reader
    // gives when they are absent.
    EXPECT_FLOAT_EQ(first.baiterStart, 16);
    EXPECT_FLOAT_EQ(first.baiterInterval, 8);
    EXPECT_FALSE(first.retro);
    ASSERT_EQ(first.spawns.size(), 2u);
    EXPECT_EQ(first.spawns[0].name, "Grunt");
    EXPECT_EQ(first.spawns[0].count, 10);
    EXPECT_EQ(first.spawns[1].name, "Wiggler");
    EXPECT_EQ(first.spawns[1].count, 4);

    const LevelDef& second = levels[1];
    EXPECT_TRUE(second.retro);
    EXPECT_FLOAT_EQ(second.baiterStart, 20);
    EXPECT_FLOAT_EQ(second.baiterInterval, 5.5f);
    EXPECT_FLOAT_EQ(second.arenaRadius, 120);
    // The first level's 0.002 does not carry over: every LEVEL starts again from the defaults.
    EXPECT_FLOAT_EQ(second.ufoProbability, 0);
    ASSERT_EQ(second.spawns.size(), 3u);
    // "Grunt ten" is read as a spawn with count 0 rather than as a fault.
    EXPECT_EQ(second.spawns[0].count, 0);
    EXPECT_EQ(second.spawns[1].name, "Grunt#2");
    EXPECT_EQ(second.spawns[1].count, 5);
    EXPECT_EQ(second.spawns[2].name, "Rock");
    EXPECT_EQ(second.spawns[2].count, 3);

    EXPECT_TRUE(levels[2].spawns.empty());
    // The bare trailing LEVEL has no lines of its own, so it keeps the default radius of 300.
    EXPECT_FLOAT_EQ(levels[2].arenaRadius, 300);
}

// Every case runs through readQuickly, and each fault names the path and the line. Keywords are
// case-sensitive. "level" before any LEVEL is a missing keyword, but after one it is a syntax
// error. A setting before any LEVEL is also reported as a missing keyword, with comment lines
// still counted. 1e39 fails because it exceeds the float range, as do nan, inf and 1e999.
TEST_F(LevelScript, FaultsNameFileAndLine) {
    struct Case { std::string text; std::string message; StandIn standIn = StandIn::Text; };
    // Only the suffix is fixed, because the line number before it differs from case to case.
    const std::string tooLarge = std::string("): ") + fileTooLargeText;
    const Case cases[] = {
        {"level\n", "levels (line 1): Missing LEVEL keyword"},
        {"# c\n@arena_radius 3\n", "levels (line 2): Missing LEVEL keyword"},
        {"LEVEL\nlevel\n", "levels (line 2): Syntax error"},
        {"LEVEL\nGrunt\n", "levels (line 2): Syntax error"},
        {"LEVEL\n@arena_radius\n", "levels (line 2): Syntax error"},
        {"LEVEL\n@retro 1\n", "levels (line 2): Unrecognised setting"},
        {"LEVEL\n@speed 3\n", "levels (line 2): Unrecognised setting"},
        {"LEVEL\n@Retro\n", "levels (line 2): Syntax error"},
        {"LEVEL\n\nGrunt -1\n", "levels (line 3): Bad enemy count"},
        {"LEVEL\nGrunt 10001\n", "levels (line 2): Bad enemy count"},
        {"LEVEL\nGrunt 99999999999999999999\n", "levels (line 2): Bad enemy count"},
        {"LEVEL\n@arena_radius nan\n", "levels (line 2): Bad setting value"},
        {"LEVEL\n@ufo_probability inf\n", "levels (line 2): Bad setting value"},
        {"LEVEL\n@baiter_start 1e999\n", "levels (line 2): Bad setting value"},
        {"LEVEL\n@baiter_interval 1e39\n", "levels (line 2): Bad setting value"},
        {"LEVEL\n@arena_radius -INFINITY\n", "levels (line 2): Bad setting value"},
        // One byte past the bound: reading stops on the line it cut; a fault
        // before it is still told first.
        {"LEVEL\nGrunt 1\n" + std::string(maxTextFileSize - 13, '#'), "levels (line 3" + tooLarge},
        {"LEVEL\nGrunt\n# " + std::string(maxTextFileSize, 'x'), "levels (line 2): Syntax error"},
        {"LEVEL\nGrunt 1\n", "levels (line 3" + tooLarge, StandIn::SparseGiB},
        {"", "levels (line 1" + tooLarge, StandIn::EndlessDevice},
        {"", "levels (line 0): Couldn't read file", StandIn::Directory},
    };
    // On failure the first 40 characters of the script are printed, along with the StandIn kind as
    // a number.
    for (const Case& c : cases) {
        EXPECT_EQ(readQuickly(c.text, c.standIn), c.message)
            << c.text.substr(0, 40) << " as stand-in " << static_cast<int>(c.standIn);
    }
}

TEST_F(LevelScript, EdgeValuesThatAreNotFaults) {
    // 10000 is the largest count accepted (10001 faults), and 0 is allowed. "big" reads as 0
    // without a fault, unlike nan. 1e-999 underflows to 0 and is accepted, while the overflowing
    // 1e999 is refused.
    EXPECT_EQ(read("LEVEL\nGrunt 10000\nGrunt 0\n@arena_radius big\n@ufo_probability 1e-999\n"), "");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].spawns[0].count, 10000);
    EXPECT_EQ(levels[0].spawns[1].count, 0);
    EXPECT_FLOAT_EQ(levels[0].arenaRadius, 0);
    EXPECT_FLOAT_EQ(levels[0].ufoProbability, 0);
}

TEST_F(LevelScript, EmptyOrCommentOnlyScriptsReadAsNoLevels) {
    // Blank lines and comments, even indented ones, yield no levels and no fault; readLevelScript
    // is where zero levels is refused.
    for (const char* text : {"", "\n\n", "# nothing here\n   # nor here\n"}) {
        EXPECT_EQ(read(text), "") << text;
        EXPECT_TRUE(levels.empty());
    }
    // A FIFO that nobody writes reads as empty, at once.
    EXPECT_EQ(readQuickly("", StandIn::SilentFifo), "");
}

// The lines here run to 502 characters (the comment), 300 (the name) and 127 spaces of indent
// before a name.
TEST_F(LevelScript, LongLinesDoNotEndTheReading) {
    std::string comment = "# " + std::string(500, 'c');
    std::string longName(300, 'N');
    ASSERT_EQ(read("LEVEL\n" + comment + "\n" + longName + " 2\nLEVEL\n" + std::string(127, ' ') +
                   "Grunt 1\nLEVEL\n"),
              "");
    ASSERT_EQ(levels.size(), 3u);
    ASSERT_EQ(levels[0].spawns.size(), 1u);
    EXPECT_EQ(levels[0].spawns[0].name, longName);
    ASSERT_EQ(levels[1].spawns.size(), 1u);
    EXPECT_EQ(levels[1].spawns[0].name, "Grunt");
    // And the line count stays right after a long line.
    EXPECT_EQ(read("LEVEL\n" + comment + "\nGrunt\n"), "levels (line 3): Syntax error");
    // A script exactly as long as the bound reads whole.
    const std::string full = "LEVEL\nGrunt 1\n#" + std::string(maxTextFileSize - 23, 'c') + "\nGrunt 2";
    ASSERT_EQ(full.size(), maxTextFileSize);
    ASSERT_EQ(read(full), "");
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].spawns.size(), 2u);
    EXPECT_EQ(levels[0].spawns[1].count, 2);
}

TEST_F(LevelScript, MissingFileIsLineZero) {
    path = "no/such/levels";
    levels.clear();
    try {
        LevelFileReader reader(path, levels);
        FAIL() << "no fault";
    } catch (Wobbly& w) {
        EXPECT_STREQ(w.message, "no/such/levels (line 0): Couldn't open file");
    }
}

// readLevelScript reports zero levels without a line number. The second call reuses the same list
// after that fault and ends with exactly one level.
TEST_F(LevelScript, ReadLevelScriptRefusesAScriptWithoutLevels) {
    writeFile("levels", "# only comments\n");
    std::vector<LevelDef> list;
    try {
        readLevelScript("levels", list);
        FAIL() << "no fault";
    } catch (Wobbly& w) {
        EXPECT_STREQ(w.message, "levels: No LEVEL in the level script");
    }
    writeFile("levels", "LEVEL\nGrunt 2\n");
    readLevelScript("levels", list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].spawns[0].count, 2);
}

TEST(GameLevelScript, TheShippedScriptReads) {
    std::vector<LevelDef> list;
    // KRO_SOURCE_DIR comes from the build, so this reads the data/levels script from the source
    // tree. It must hold at least three levels, none of them without spawns.
    readLevelScript(std::string(KRO_SOURCE_DIR) + "/data/levels", list);
    EXPECT_GE(list.size(), 3u);
    for (const LevelDef& level : list) EXPECT_FALSE(level.spawns.empty());
}
