#pragma once
// The bodies of the fuzz targets, kept apart from libFuzzer's entry points so
// that the unit tests can replay the corpora and the regression inputs with
// the normal compiler. Each answers "" when the input was handled soundly,
// else what went wrong; a crash, a hang or a leak is the sanitizers' to find.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Options-file lines through tokenize and applyOption, and the same words
// as a command line through loadOptions.
std::string options(const uint8_t* data, size_t size);
// A level script read by the game's reader from a file.
std::string levelScript(const uint8_t* data, size_t size);
// A high-score file: load, save, load again gives the same table, and a
// second save writes the same bytes.
std::string highScores(const uint8_t* data, size_t size);
// A PNG image decoded from a memory stream.
std::string png(const uint8_t* data, size_t size);

// A private scratch directory made the working directory, so the high-score
// and options files the targets touch are never the player's. Once per run.
void enterScratchDirectory();

}  // namespace fuzz
