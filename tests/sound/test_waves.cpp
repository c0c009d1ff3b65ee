// The committed wave tables are exactly what the generator makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Reads a whole file as bytes. A missing file gives an empty vector, which the size and emptiness
// checks then catch.
std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

const char* const tableNames[] = {"sine.raw", "square.raw", "triangle.raw", "sawtooth.raw"};

// Runs the built mkwaves tool on a scratch directory and compares each table it writes, byte for
// byte, with the committed file. An empty committed file fails even if the tool also writes
// nothing. The generated files and the directory are removed afterwards.
TEST(WaveTables, GeneratorReproducesTheCommittedFiles)
{
    char scratch[] = "/tmp/kro-waves-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    std::string tool = std::string(KRO_BINARY_DIR) + "/tools/mkwaves";
    ASSERT_EQ(access(tool.c_str(), X_OK), 0) << tool << " has not been built";
    ASSERT_EQ(std::system((tool + " " + scratch).c_str()), 0);

    for (const char* name : tableNames) {
        std::vector<unsigned char> made = readFile(std::string(scratch) + "/" + name);
        std::vector<unsigned char> committed =
            readFile(std::string(KRO_SOURCE_DIR) + "/data/" + name);
        EXPECT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(made == committed) << name << " differs from what mkwaves makes";
        std::remove((std::string(scratch) + "/" + name).c_str());
    }
    rmdir(scratch);
}

// Each table is 2048 bytes, that is 1024 signed 16-bit words. The words must span exactly -32767
// to 32767 and change sign once between neighbours; zero counts as non-negative.
TEST(WaveTables, OneFullScaleCycleOfBigEndianWords)
{
    for (const char* name : tableNames) {
        std::vector<unsigned char> bytes =
            readFile(std::string(KRO_SOURCE_DIR) + "/data/" + name);
        ASSERT_EQ(bytes.size(), 2048u) << name;
        int lowest = 0, highest = 0, crossings = 0, previous = 0;
        for (size_t i = 0; i < bytes.size(); i += 2) {
            // Big-endian: the high byte comes first.
            int value = (short)((bytes[i] << 8) | bytes[i + 1]);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            if (i > 0 && (previous < 0) != (value < 0))
                ++crossings;
            previous = value;
        }
        EXPECT_EQ(highest, 32767) << name;
        EXPECT_EQ(lowest, -32767) << name;
        // One cycle changes sign once inside the table (the sawtooth's drop
        // happens at the wrap).
        EXPECT_EQ(crossings, 1) << name;
    }
}

} // namespace
