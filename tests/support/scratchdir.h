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
