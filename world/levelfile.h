#pragma once
#include <string>
#include <vector>

struct SpawnEntry {
    std::string name;
    int count;
};

struct LevelDef {
    float ufoProbability = 0;
    float arenaRadius = 300;
    float baiterStart = 16;
    float baiterInterval = 8;
    bool retro = false;
    std::vector<SpawnEntry> spawns;
};

// Filled once at start-up, never changed afterwards: a Level may keep a
// plain pointer to its definition.
extern std::vector<LevelDef> levelDefinitions;

// Reads a whole level script into out; throws Wobbly "%s (line %d): %s".
class LevelFileReader {
public:
    LevelFileReader(const std::string& fileName, std::vector<LevelDef>& out);
    LevelFileReader(const LevelFileReader&) = delete;
    LevelFileReader& operator=(const LevelFileReader&) = delete;

    void tokenize(const std::string& line, std::vector<std::string>& words);
    void parseLine(const std::vector<std::string>& words);
    [[noreturn]] void error(const char* message);

    const std::string& fileName;
    int lineNumber;
    std::vector<LevelDef>& out;
};

// Reads the game's level script into out with a LevelFileReader; a script
// without a single level is a fault too, since the game and the attract
// demo need one. Throws Wobbly.
void readLevelScript(const std::string& fileName, std::vector<LevelDef>& out);
