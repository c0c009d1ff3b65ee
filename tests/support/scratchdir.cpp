#include "support/scratchdir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

void ScratchDirTest::SetUp() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kro-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr) << "cannot make a scratch directory";
    scratch = name.data();
    previous = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(scratch.c_str()), 0);
}

void ScratchDirTest::TearDown() {
    if (!previous.empty() && chdir(previous.c_str()) != 0) perror("chdir");
    if (!scratch.empty()) {
        std::error_code ignored;
        // Tests may have taken permissions away; give them back first.
        std::filesystem::permissions(scratch, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        for (auto& entry : std::filesystem::directory_iterator(scratch, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(scratch, ignored);
    }
}
