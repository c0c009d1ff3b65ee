#pragma once
#include <vector>

#include <SDL_mixer.h>

#include "sound/soundmgr.h"

// Stands in when sound is off or the mixer could not be set up.
class NullSoundMgr : public SoundMgr {
public:
    NullSoundMgr();
    void play(int effect) override;
    int loop(int effect) override;
    void stop(int channel) override;
};

// Opens the audio device through SDL_mixer and plays the eight synthesised
// effects. The constructor throws Wobbly and then leaves the device closed.
class RealSoundMgr : public SoundMgr {
public:
    RealSoundMgr();
    ~RealSoundMgr() override;
    void play(int effect) override;
    int loop(int effect) override;
    void stop(int channel) override;

    // One rendered effect as a chunk in the device's format. Throws Wobbly.
    Mix_Chunk* makeChunk(const std::vector<float>& samples);

    // The same for any device format; the rate is never changed.
    static Mix_Chunk* makeChunk(const std::vector<float>& samples, int frequency,
                                Uint16 format, int channels);

    std::vector<Mix_Chunk*> chunks;   // by effect number
    int frequency;
    Uint16 format;
    int channels;

private:
    void closeDevice();
};

// Accepted "soundfreq" and "soundbuffer" values.
const int minSoundFrequency = 4000;
const int maxSoundFrequency = 192000;
const int minSoundBuffer = 16;
const int maxSoundBuffer = 65536;
