// Every seed and every input that once found a fault, through the fuzz
// targets' bodies in the normal (and the sanitizer) build.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harnesses.h"
#include "support/scratchdir.h"

namespace {

// The name picks the corpus and regressions subdirectories and names the test; run returns an
// empty string when the input is handled, otherwise a message.
struct Harness {
    const char* name;
    std::string (*run)(const uint8_t*, size_t);
};

const Harness harnesses[] = {
    {"options", fuzz::options},
    {"levels", fuzz::levelScript},
    {"highscores", fuzz::highScores},
    {"png", fuzz::png},
};

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> files;
    // A directory that cannot be opened gives an empty list; names starting with '.' are skipped.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d))
            if (entry->d_name[0] != '.') files.push_back(dir + "/" + entry->d_name);
        closedir(d);
    }
    // Sorting makes the replay order the same on every system.
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplay : public ScratchDirTest, public ::testing::WithParamInterface<Harness> {};

TEST_P(FuzzReplay, SeedsAndRegressionsAreHandledSoundly) {
    const std::string root = std::string(KRO_SOURCE_DIR) + "/fuzz/";
    std::vector<std::string> seeds = filesIn(root + "corpus/" + GetParam().name);
    // A harness must have seeds; regressions are optional and run after them.
    ASSERT_FALSE(seeds.empty()) << "no seed corpus for " << GetParam().name;
    std::vector<std::string> inputs = seeds;
    for (const std::string& file : filesIn(root + "regressions/" + GetParam().name))
        inputs.push_back(file);
    for (const std::string& file : inputs) {
        const std::string data = contents(file);
        // Any non-empty result fails, and the failure names the file.
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(data.data()), data.size()), "")
            << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplay, ::testing::ValuesIn(harnesses),
                         [](const ::testing::TestParamInfo<Harness>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
