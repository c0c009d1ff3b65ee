// Error type, paths, tokenizer, the safe number readers and randomUnit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/wobbly.h"

// Lengths sit around the 255-character cut and well past it, and an empty message is included; the
// leading 'a' makes a copy that starts in the wrong place fail. For example, 1000 characters are
// expected to come back as the first 255.
TEST(Wobbly, KeepsShortMessagesAndCutsLongOnesTo255) {
    for (size_t length : {0u, 1u, 254u, 255u, 256u, 1000u}) {
        std::string text(length, 'x');
        if (length > 0) text[0] = 'a';
        Wobbly w("%s", text.c_str());
        std::string expected = text.substr(0, 255);
        // Comparing strlen first reports a missing terminator or extra bytes as a plain length
        // mismatch before the content check runs.
        EXPECT_EQ(std::strlen(w.message), expected.size()) << length;
        EXPECT_EQ(std::string(w.message), expected) << length;
    }
}

TEST(Wobbly, FormatsItsArgumentsAndCopiesWhole) {
    Wobbly w("%s (line %d): %s", "data/levels", 7, "Syntax error");
    // The copy must carry the whole formatted message.
    Wobbly copy = w;
    EXPECT_STREQ(copy.message, "data/levels (line 7): Syntax error");
    // Outside text with printf directives stays text.
    Wobbly quoted("Unknown option '%s'", "%s%n%d");
    EXPECT_STREQ(quoted.message, "Unknown option '%s%n%d'");
}

// joinPath adds '/' only when dir is non-empty and does not already end in '/', '\\' or ':'. An
// empty dir gives the name alone, the name is never normalised, and an empty name leaves a
// trailing '/'.
TEST(Paths, JoinPath) {
    struct Case { const char* dir; const char* name; const char* joined; };
    const Case cases[] = {
        {"", "x", "x"},         {"data", "x", "data/x"},      {"data/", "x", "data/x"},
        {"C:", "x", "C:x"},     {"dir\\", "x", "dir\\x"},     {"a/b", "../c", "a/b/../c"},
        {"data", "", "data/"},
    };
    for (const Case& c : cases) EXPECT_EQ(joinPath(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
}

TEST(Paths, DataPathFollowsSetDataDirAndUserFilesAreBare) {
    // dataDir is global, so it is cleared first to keep earlier tests from deciding the result;
    // while it is empty, dataPath returns the name bare.
    dataDir.clear();
    EXPECT_EQ(dataPath("levels"), "levels");
    setDataDir();
    EXPECT_EQ(dataDir, "data");
    EXPECT_EQ(dataPath("font.png"), "data/font.png");
    // userDirectory is empty, so user files such as the high scores resolve against the working
    // directory.
    EXPECT_EQ(userDirectory(), "");
    EXPECT_EQ(joinPath(userDirectory(), "highscores"), "highscores");
}

// Blanks include tab, \v, \f and \r. A '#' starts a comment only at the start of a word and never
// inside quotes. Each quote kind holds the other literally. An unclosed quote runs to the end of
// the line, and a closing quote ends the word, so "x"y and 'it''s' each give two words.
TEST(Tokenize, SplitsLines) {
    struct Case { std::string line; std::vector<std::string> words; };
    const Case cases[] = {
        {"", {}},
        {" \t  ", {}},
        {"# all comment", {}},
        {"   #indented comment", {}},
        {"width 800 # comment", {"width", "800"}},
        {"a#b", {"a#b"}},
        {"height 480 #low", {"height", "480"}},
        {"\"a b\" 'c\"d'", {"a b", "c\"d"}},
        {"\"\"", {""}},
        {"\"ab c", {"ab c"}},
        {"'it''s'", {"it", "s"}},
        {"\"x\"y", {"x", "y"}},
        {"say \"# not a comment\" # a comment", {"say", "# not a comment"}},
        {"window\r", {"window"}},
        {"\r", {}},
        {"a\tb\vc\fd", {"a", "b", "c", "d"}},
        {"don't", {"don't"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        tokenize(c.line, words);
        EXPECT_EQ(words, c.words) << "line: " << c.line;
    }
}

TEST(Tokenize, AppendsWithoutClearing) {
    std::vector<std::string> words = {"kept"};
    // Words are appended after whatever the vector already holds.
    tokenize("one two", words);
    EXPECT_EQ(words, (std::vector<std::string>{"kept", "one", "two"}));
}

TEST(Tokenize, BytesAbove127AreOrdinaryCharacters) {
    // 0xA0 is a blank in some 8-bit code pages; here it is part of a word,
    // and no byte value may be handed to isspace() as a negative int.
    std::string line;
    // Every byte value from 128 to 255 is placed in a single word.
    for (int c = 128; c < 256; ++c) line += static_cast<char>(c);
    std::vector<std::string> words;
    // The last word is UTF-8 text, which must come back byte for byte.
    tokenize("name " + line + " \xC3\xA9t\xC3\xA9", words);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], line);
    EXPECT_EQ(words[2], "\xC3\xA9t\xC3\xA9");
}

TEST(Numbers, ReadIntMatchesAtoiInRangeAndClampsBeyond) {
    // Within int range readInt matches atoi: leading blanks and a sign are accepted, and reading
    // stops at the first non-digit.
    for (const char* word : {"800", "  42", "-5", "+7", "800x600", "big", "", "0", "-0",
                             "2147483647", "-2147483648", "12 34", "\t9"})
        EXPECT_EQ(readInt(word), atoi(word)) << word;
    // Values beyond int range clamp to INT_MAX or INT_MIN, which atoi cannot be relied on to do.
    EXPECT_EQ(readInt("2147483648"), INT_MAX);
    EXPECT_EQ(readInt("99999999999999999999999"), INT_MAX);
    EXPECT_EQ(readInt("-99999999999999999999999"), INT_MIN);
    // High bytes before the digits count as non-numeric, so the result is 0.
    EXPECT_EQ(readInt("\xff\xfe" "12"), 0);
}

TEST(Numbers, ReadDoubleMatchesAtof) {
    for (const char* word : {"0.002", "250", "-3.5e2", "1.5abc", "abc", "", "  7"})
        EXPECT_EQ(readDouble(word), atof(word)) << word;
}

TEST(Random, UnitValueStaysInsideZeroToOneWithFifteenBitSteps) {
    // A fixed seed makes the 200000 draws the same on every run.
    srand(12345);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        float u = randomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        // Every value is a whole number of 1/32768 steps.
        float steps = u * 32768.0f;
        // A whole step count means u equals k/32768 for some integer k, so u never lands between
        // steps.
        ASSERT_EQ(steps, static_cast<float>(static_cast<int>(steps)));
        if (u < lowest) lowest = u;
        if (u > highest) highest = u;
    }
    // Spread over the whole interval, not squeezed near 0.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}
