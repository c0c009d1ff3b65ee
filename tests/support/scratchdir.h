#pragma once
// A private, empty working directory for tests that read or write the
// user files (".kro_options", "highscores"), which live in the working
// directory. ctest runs test processes in parallel, so each test gets its own.
//
//   class MyTest : public ScratchDirTest {};
//   TEST_F(MyTest, Something) {
//       writeFile("highscores", "100 A\n");
//       ... code that reads and writes the working directory ...
//       EXPECT_EQ(readFile("highscores"), "...");
//   }
#include <gtest/gtest.h>
#include <string>

void writeFile(const std::string& path, const std::string& contents);
// The whole file, byte for byte; "<missing>" when it cannot be opened.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// What a row of a loader's table puts at its file's place: the text itself;
// the text, then zeros to 1 GiB in a sparse file; a character device that
// gives zeros for ever (1,5, as /dev/zero: needs root); a FIFO that nobody
// writes; a FIFO for holdFifo; or a directory.
enum class StandIn { Text, SparseGiB, EndlessDevice, SilentFifo, HeldFifo, Directory };
// Replaces whatever is at path; "" when made, else why not.
std::string makeStandIn(const std::string& path, StandIn kind, const std::string& text = "");
// "char 1,5", "fifo", "socket", "directory" or "file of N bytes": what a
// stand-in is afterwards, without opening it.
std::string nodeAt(const std::string& path);
// Stands in for a program that has written text into the FIFO at path and
// keeps it open without writing more; the descriptor, or -1.
int holdFifo(const std::string& path, const std::string& text);

// Fixture: makes a fresh directory under $TMPDIR (or /tmp) and changes into
// it before each test; changes back and removes it afterwards.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string scratch;   // absolute path of the scratch directory
private:
    std::string previous;
};
