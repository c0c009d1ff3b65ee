// Writes the four one-cycle wave tables that the sound synthesiser loops:
// sine.raw, square.raw, triangle.raw and sawtooth.raw, each 1024 samples of
// signed 16-bit big-endian mono at full scale.
//
//   mkwaves [directory]      (default: data)

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int tableSize = 1024;
const int fullScale = 32767;

typedef int (*WaveShape)(int i);

int sineSample(int i)
{
    const double pi = 3.14159265358979323846;
    return (int)std::lround(fullScale * std::sin(2.0 * pi * i / tableSize));
}

int squareSample(int i)
{
    return i < tableSize / 2 ? fullScale : -fullScale;
}

// Starts at 0, peaks a quarter of the way in, bottoms out at three quarters.
int triangleSample(int i)
{
    const int quarter = tableSize / 4;
    int ramp;
    if (i < quarter)
        ramp = i;
    else if (i < 3 * quarter)
        ramp = 2 * quarter - i;
    else
        ramp = i - tableSize;
    return (int)std::lround((double)fullScale * ramp / quarter);
}

// One straight rise from the bottom to the top of the range.
int sawtoothSample(int i)
{
    return (int)std::lround(-fullScale + 2.0 * fullScale * i / (tableSize - 1));
}

bool writeTable(const std::string& path, WaveShape shape)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(2 * tableSize);
    for (int i = 0; i < tableSize; ++i) {
        unsigned short word = (unsigned short)(short)shape(i);
        bytes.push_back((unsigned char)(word >> 8));
        bytes.push_back((unsigned char)(word & 0xff));
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "mkwaves: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = (std::fclose(file) == 0) && ok;
    if (!ok)
        std::fprintf(stderr, "mkwaves: error writing %s\n", path.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::string directory = argc > 1 ? argv[1] : "data";
    if (!directory.empty() && directory.back() != '/')
        directory += '/';

    const struct {
        const char* name;
        WaveShape shape;
    } tables[] = {
        {"sine.raw", sineSample},
        {"square.raw", squareSample},
        {"triangle.raw", triangleSample},
        {"sawtooth.raw", sawtoothSample},
    };
    bool ok = true;
    for (const auto& table : tables)
        ok = writeTable(directory + table.name, table.shape) && ok;
    return ok ? 0 : 1;
}
