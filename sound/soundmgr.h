#pragma once

// Every sound is one of eight effects, 0 to 7.
class SoundMgr {
public:
    virtual void play(int effect) = 0;
    virtual int loop(int effect) = 0;   // the channel, or -1
    virtual void stop(int channel) = 0;
    virtual ~SoundMgr() {}
};

void createRealSoundMgr();   // throws Wobbly; soundMgr unchanged then
void createNullSoundMgr();
void destroySoundMgr();
const char* audioFormatName(unsigned short format);

extern SoundMgr* soundMgr;
