#pragma once
#include <string>
#include <vector>

// Directory prefix of every data file; empty until setDataDir().
extern std::string dataDir;

void setDataDir();
std::string dataPath(const std::string& name);
std::string joinPath(const std::string& directory, const std::string& name);
// User files (options, high scores) live in the working directory.
std::string userDirectory();

// Appends the white-space separated words of line to words; quotes keep
// blanks, a '#' that begins a word starts a comment.
void tokenize(const std::string& line, std::vector<std::string>& words);
