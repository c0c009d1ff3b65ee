// The options record: keywords, the options file, the command line and saving.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/options.h"
#include "engine/textfile.h"
#include "engine/wobbly.h"
#include "support/child.h"
#include "support/scratchdir.h"

namespace {

// loadOptions over a fresh record; the Wobbly text, or "" when none.
std::string load(Options& opts, std::vector<std::string> args) {
    // Tests the options record. applyOption reads one line's words; loadOptions reads .kro_options
    // and then the command line; saveOptions rewrites the file. load prepends "kro" as the program
    // name, builds a null-terminated argv, and turns a thrown Wobbly into its message, so every
    // case compares one string. Tests that touch the file run in a scratch directory. Those that
    // set resource limits or signal handling, or read unusual nodes, run the load or save in a
    // child through runQuickLoad and compare its exit code, stdout and stderr.
    args.insert(args.begin(), "kro");
    std::vector<char*> argv;
    // &a[0] gives a writable char pointer into each string; args lives until loadOptions returns.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    try {
        loadOptions(opts, static_cast<int>(args.size()), argv.data());
    } catch (Wobbly& w) {
        return w.message;
    }
    return "";
}

bool sameOptions(const Options& a, const Options& b) {
    // Compares every field, so a failed line can be shown to leave the whole record untouched.
    return a.width == b.width && a.height == b.height && a.depth == b.depth &&
           a.fullscreen == b.fullscreen && a.nosound == b.nosound && a.soundfreq == b.soundfreq &&
           a.soundbuffer == b.soundbuffer && a.sounddebug == b.sounddebug &&
           a.nomultitexture == b.nomultitexture && a.flatout == b.flatout;
}

class OptionsFile : public ScratchDirTest {};

// Entries in the working directory: a save leaves only the file it wrote.
long entriesHere() {
    // After a save the scratch directory should hold only .kro_options, so any count above 1 means
    // a leftover file.
    return std::distance(std::filesystem::directory_iterator("."),
                         std::filesystem::directory_iterator());
}

}  // namespace

TEST_F(OptionsFile, NoFileAndNoArgumentsGiveTheDefaults) {
    Options opts;
    EXPECT_EQ(load(opts, {}), "");
    EXPECT_EQ(opts.width, 800);
    EXPECT_EQ(opts.height, 600);
    EXPECT_EQ(opts.depth, 32);
    EXPECT_TRUE(opts.fullscreen);
    EXPECT_FALSE(opts.nosound);
    EXPECT_EQ(opts.soundfreq, 22050);
    EXPECT_EQ(opts.soundbuffer, 1024);
    EXPECT_FALSE(opts.sounddebug);
    EXPECT_FALSE(opts.nomultitexture);
    EXPECT_FALSE(opts.flatout);
}

TEST(ApplyOption, EveryKeyword) {
    Options opts;
    for (const char* flag : {"window", "nosound", "sounddebug", "nomultitexture", "flatout"})
        applyOption(opts, {flag, "ignored"});
    applyOption(opts, {"width", "1024"});
    // Extra words after a value are ignored; soundfreq takes the first.
    applyOption(opts, {"height", "768", "extra"});
    applyOption(opts, {"depth", "16"});
    applyOption(opts, {"soundfreq", "44100", "11025"});
    applyOption(opts, {"soundbuffer", "512"});
    EXPECT_FALSE(opts.fullscreen);
    EXPECT_TRUE(opts.nosound && opts.sounddebug && opts.nomultitexture && opts.flatout);
    EXPECT_EQ(opts.width, 1024);
    EXPECT_EQ(opts.height, 768);
    EXPECT_EQ(opts.depth, 16);
    EXPECT_EQ(opts.soundfreq, 44100);
    EXPECT_EQ(opts.soundbuffer, 512);
    applyOption(opts, {"fullscreen"});
    EXPECT_TRUE(opts.fullscreen);
}

TEST(ApplyOption, NumbersReadLikeAtoiAndClamp) {
    struct Case { const char* word; int value; };
    // Leading digits are read and the rest dropped, words without a number read 0, and
    // out-of-range values clamp: 99999999999 gives 2147483647.
    const Case cases[] = {{"800x600", 800}, {"big", 0}, {"-5", -5}, {"", 0},
                          {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) {
        Options opts;
        applyOption(opts, {"width", c.word});
        EXPECT_EQ(opts.width, c.value) << c.word;
    }
}

TEST(ApplyOption, Faults) {
    struct Case { std::vector<std::string> words; const char* message; };
    // Keywords are case-sensitive and take no dash in this form. The message echoes the word
    // verbatim, printf directives included.
    const Case cases[] = {
        {{"Window"}, "Unknown option 'Window'"},
        {{"-width", "800"}, "Unknown option '-width'"},
        {{"%s%s%n"}, "Unknown option '%s%s%n'"},
        {{"width"}, "Missing value for option 'width'"},
        {{"soundbuffer"}, "Missing value for option 'soundbuffer'"},
    };
    for (const Case& c : cases) {
        Options opts;
        try {
            applyOption(opts, c.words);
            ADD_FAILURE() << "no fault for " << c.words[0];
        } catch (Wobbly& w) {
            EXPECT_STREQ(w.message, c.message);
        }
        EXPECT_TRUE(sameOptions(opts, Options())) << c.words[0];
    }
}

TEST_F(OptionsFile, CommandLine) {
    struct Case { std::vector<std::string> args; const char* message; };
    // On the command line an option needs a leading dash, which is stripped from messages
    // ("-Window" reports 'Window'); a word without one is a syntax error. Words after an option up
    // to the next dashed word belong to it and extras are ignored, so "" and "%n%n" pass after an
    // option. A dashed word is never taken as a value: "-width -5" is missing its value.
    const Case cases[] = {
        {{"-width", "1024", "-height", "768", "-nosound"}, ""},
        {{"width", "1024"}, "Syntax error: 'width'"},
        {{"-Window"}, "Unknown option 'Window'"},
        {{"-window", ""}, ""},
        {{""}, "Syntax error: ''"},
        {{"-"}, "Unknown option ''"},
        {{"-width"}, "Missing value for option 'width'"},
        {{"-width", "-height", "5"}, "Missing value for option 'width'"},
        {{"-width", "-5"}, "Missing value for option 'width'"},
        {{"-height", "480", "%n%n"}, ""},
        {{"%n%n"}, "Syntax error: '%n%n'"},
    };
    for (const Case& c : cases) {
        Options opts;
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(load(opts, c.args), c.message) << joined;
    }
    Options opts;
    load(opts, {"-width", "1024", "-height", "768", "-nosound"});
    EXPECT_EQ(opts.width, 1024);
    EXPECT_EQ(opts.height, 768);
    EXPECT_TRUE(opts.nosound);
}

TEST_F(OptionsFile, FileLinesThenCommandLineWins) {
    // Blank, whitespace-only and # lines are skipped, # starts a trailing comment, quotes around
    // words are removed, CRLF is accepted and the last line needs no newline.
    writeFile(".kro_options",
              "window\n"
              "   \n"
              "# just a comment\n"
              "\n"
              "height 480 # low\n"
              "soundfreq 44100 11025\n"
              "  'width'  \"640\"\r\n"
              "depth 16");   // last line without a newline
    Options opts;
    // The command line is applied after the file: -fullscreen overrides window and depth 24
    // overrides 16.
    EXPECT_EQ(load(opts, {"-fullscreen", "-depth", "24"}), "");
    EXPECT_TRUE(opts.fullscreen);
    EXPECT_EQ(opts.height, 480);
    EXPECT_EQ(opts.soundfreq, 44100);
    EXPECT_EQ(opts.width, 640);
    EXPECT_EQ(opts.depth, 24);
}

TEST_F(OptionsFile, BadFileLineStopsTheLoad) {
    struct Case { std::string file; std::string message; StandIn standIn = StandIn::Text; };
    const std::string tooLarge = std::string(".kro_options: ") + fileTooLargeText;
    // Exactly at the bound, then one byte past it.
    const std::string full = "window\n#" + std::string(maxTextFileSize - 9, 'c') + "\n";
    ASSERT_EQ(full.size(), maxTextFileSize);
    // The first bad line stops the load with its message, and a file one byte past the bound fails
    // as too large. The FIFO and directory cases read as empty, so the default fullscreen stays.
    const Case cases[] = {
        {"-width 800\n", "Unknown option '-width'"},
        {"window\nwidth\n", "Missing value for option 'width'"},
        {"colour red\n", "Unknown option 'colour'"},
        {"\xff\xfe junk\n", "Unknown option '\xff\xfe'"},
        {full, "loaded: window"},
        {full + "x", tooLarge},
        {"window\n", tooLarge, StandIn::SparseGiB},
        {"", tooLarge, StandIn::EndlessDevice},
        // Nobody writes it: nothing is there, so nothing is set, at once.
        {"", "loaded: fullscreen", StandIn::SilentFifo},
        {"", "loaded: fullscreen", StandIn::Directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 20) + " as stand-in " +
                     std::to_string(static_cast<int>(c.standIn)));
        // makeStandIn returns "" once the node is in place, otherwise the reason it could not be
        // made.
        std::string why = makeStandIn(".kro_options", c.standIn, c.file);
        if (!why.empty()) {
            ADD_FAILURE() << why;
            continue;
        }
        ChildResult child = runQuickLoad([] {
            Options opts;
            std::string message = load(opts, {});
            // Reporting fullscreen or window shows whether the file's window line took effect.
            if (message.empty()) message = opts.fullscreen ? "loaded: fullscreen" : "loaded: window";
            fputs(message.c_str(), stdout);
            return 0;
        });
        EXPECT_EQ(child.code, 0);
        EXPECT_EQ(child.stdoutText, c.message);
        EXPECT_EQ(child.stderrText, "");
    }
}

TEST_F(OptionsFile, SaveWritesExactlyFourLinesThatReadBack) {
    Options opts;
    opts.fullscreen = false;
    opts.width = 640;
    opts.height = 480;
    opts.depth = 16;
    opts.flatout = true;   // not a video setting: not written
    saveOptions(opts);
    // Only the four video lines are written: the screen-mode word, width, height and depth.
    EXPECT_EQ(readFile(".kro_options"), "window\nwidth 640\nheight 480\ndepth 16\n");
    Options back;
    EXPECT_EQ(load(back, {}), "");
    EXPECT_FALSE(back.fullscreen);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    EXPECT_EQ(back.depth, 16);
    EXPECT_FALSE(back.flatout);

    // Saving over a file of only the four lines gives four lines again.
    opts.fullscreen = true;
    opts.width = 1024;
    saveOptions(opts);
    EXPECT_EQ(readFile(".kro_options"), "fullscreen\nwidth 1024\nheight 480\ndepth 16\n");
    EXPECT_EQ(entriesHere(), 1) << "a temporary file is left";
}

TEST_F(OptionsFile, SaveKeepsTheUserLinesAndReplacesTheVideoOnes) {
    // User lines are kept in order, every video line in any form (quoted, commented, CRLF) is
    // dropped, and the four new ones are appended.
    writeFile(".kro_options",
              "# my settings\n"
              "fullscreen\n"
              "soundfreq 44100\n"
              "width 1280 # wide\n"
              "'height' 1024\n"
              "flatout\n"
              "window\n"
              "depth 24\r\n"
              "nosound");
    Options opts;
    opts.fullscreen = false;
    opts.width = 800;
    opts.height = 600;
    opts.depth = 32;
    saveOptions(opts);
    EXPECT_EQ(readFile(".kro_options"),
              "# my settings\n"
              "soundfreq 44100\n"
              "flatout\n"
              "nosound\n"
              "window\n"
              "width 800\n"
              "height 600\n"
              "depth 32\n");
}

TEST_F(OptionsFile, SaveThatCannotWriteLeavesTheOldFile) {
    struct Case {
        const char* label;
        StandIn standIn;
        bool fileLimit;
        const char* stderrText;
        const char* node;   // what the old file is afterwards
    };
    const char* const old = "flatout\nwidth 640\n";
    const char* const tooLarge = "Couldn't save the options to .kro_options: File too large\n";
    // Each failed save prints one line on stderr, leaves the old node as it was and leaves no
    // temporary file.
    const Case cases[] = {
        // A file size limit fails the write part way, as a full disk would.
        {"write cut short", StandIn::Text, true, tooLarge, "file of 18 bytes"},
        // The lines past the bound could not be kept.
        {"old file past the bound", StandIn::SparseGiB, false, tooLarge, "file of 1073741824 bytes"},
        {"endless device", StandIn::EndlessDevice, false, tooLarge, "char 1,5"},
        // Read back at once as empty; the write finds no reader.
        {"FIFO nobody reads", StandIn::SilentFifo, false,
         "Couldn't save the options to .kro_options: No such device or address\n", "fifo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string why = makeStandIn(".kro_options", c.standIn, old);
        if (!why.empty()) {
            ADD_FAILURE() << why;
            continue;
        }
        ChildResult child = runQuickLoad([&c] {
            if (c.fileLimit) {
                // By default, passing the size limit raises SIGXFSZ and kills the process.
                // Ignoring it makes the write fail with EFBIG ("File too large") instead.
                signal(SIGXFSZ, SIG_IGN);
                // A 4-byte limit is below the 18-byte old file, so the new file's write fails part
                // way.
                rlimit limit{4, 4};
                // Exit code 3 reports that the limit could not be set.
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            }
            saveOptions(Options());
            return 0;
        });
        EXPECT_EQ(child.code, 0) << "3: no limit";
        EXPECT_EQ(child.stderrText, c.stderrText);
        EXPECT_EQ(nodeAt(".kro_options"), c.node);
        // Only the regular-file case can be compared byte for byte.
        if (c.standIn == StandIn::Text) {
            EXPECT_EQ(readFile(".kro_options"), old);
        }
        EXPECT_EQ(entriesHere(), 1) << "a temporary file is left";
    }
}

TEST_F(OptionsFile, SaveDoesNotReplaceAnOptionsDirectory) {
    // A directory sits where the options file would go.
    ASSERT_EQ(mkdir(".kro_options", 0755), 0);
    Options opts;
    saveOptions(opts);
    struct stat info;
    ASSERT_EQ(stat(".kro_options", &info), 0);
    // The directory must still be there and no file written in its place.
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(entriesHere(), 1) << "a temporary file is left";
}
