#include "sound/soundmgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/options.h"
#include "engine/paths.h"
#include "engine/wobbly.h"
#include "sound/sfx.h"
#include "sound/soundmgr_real.h"

SoundMgr* soundMgr = nullptr;

namespace {

const int mixerChannels = 16;
const int samplesReserved = 32768;

bool validEffect(int effect)
{
    return effect >= 0 && effect < sfxCount;
}

} // namespace

const char* audioFormatName(unsigned short format)
{
    switch (format) {
    case AUDIO_U8: return "U8";
    case AUDIO_S8: return "S8";
    case AUDIO_U16LSB: return "U16LSB";
    case AUDIO_S16LSB: return "S16LSB";
    case AUDIO_U16MSB: return "U16MSB";
    case AUDIO_S16MSB: return "S16MSB";
    default: return "unknown";
    }
}

NullSoundMgr::NullSoundMgr()
{
    if (options.sounddebug) {
        std::printf("running silent\n");
        std::fflush(stdout);
    }
}

void NullSoundMgr::play(int) {}

int NullSoundMgr::loop(int)
{
    return -1;
}

void NullSoundMgr::stop(int) {}

RealSoundMgr::RealSoundMgr()
    : frequency(0), format(0), channels(0)
{
    if (options.sounddebug) {
        std::printf("sound: requesting  frequency=%dHz  format=%s  channels=%d\n",
                    options.soundfreq, "S16LSB", 1);
        std::fflush(stdout);
    }

    // Absurd values get as far as the driver and can hang it on close.
    if (options.soundfreq < minSoundFrequency || options.soundfreq > maxSoundFrequency)
        throw Wobbly("soundfreq %d is out of range (%d to %d Hz)", options.soundfreq,
                     minSoundFrequency, maxSoundFrequency);
    if (options.soundbuffer < minSoundBuffer || options.soundbuffer > maxSoundBuffer)
        throw Wobbly("soundbuffer %d is out of range (%d to %d samples)",
                     options.soundbuffer, minSoundBuffer, maxSoundBuffer);

    SDL_ClearError();
    if (Mix_OpenAudio(options.soundfreq, AUDIO_S16LSB, 1, options.soundbuffer) < 0)
        throw Wobbly::withReason("Mix_OpenAudio() failed", Mix_GetError());

    try {
        Mix_QuerySpec(&frequency, &format, &channels);
        if (options.sounddebug) {
            std::printf("sound: got  frequency=%dHz  format=%s  channels=%d\n",
                        frequency, audioFormatName(format), channels);
            std::fflush(stdout);
        }
        Mix_AllocateChannels(mixerChannels);

        chunks.assign(sfxCount, nullptr);
        initSynth(frequency, dataDir);
        for (int effect = 0; effect < sfxCount; ++effect) {
            std::vector<float> samples;
            samples.reserve(samplesReserved);
            synthEffects[effect](samples);
            chunks[effect] = makeChunk(samples);
        }
    } catch (...) {
        // Leave nothing open behind a failed start.
        closeDevice();
        throw;
    }
}

RealSoundMgr::~RealSoundMgr()
{
    closeDevice();
}

void RealSoundMgr::closeDevice()
{
    // Stop playback before any chunk memory goes.
    Mix_CloseAudio();
    for (size_t i = chunks.size(); i-- > 0;) {
        if (chunks[i])
            Mix_FreeChunk(chunks[i]);
    }
    chunks.clear();
}

void RealSoundMgr::play(int effect)
{
    if (!validEffect(effect))
        return;
    // With all channels busy the effect is simply not heard.
    Mix_PlayChannelTimed(-1, chunks[effect], 0, -1);
}

int RealSoundMgr::loop(int effect)
{
    if (!validEffect(effect))
        return -1;
    return Mix_PlayChannelTimed(-1, chunks[effect], -1, -1);
}

void RealSoundMgr::stop(int channel)
{
    // The mixer reads -1 as "every channel" and does not check other
    // negatives; a failed loop's -1 must not silence everything.
    if (channel < 0 || channel >= mixerChannels)
        return;
    Mix_HaltChannel(channel);
}

Mix_Chunk* RealSoundMgr::makeChunk(const std::vector<float>& samples)
{
    return makeChunk(samples, frequency, format, channels);
}

Mix_Chunk* RealSoundMgr::makeChunk(const std::vector<float>& samples, int frequency,
                                   Uint16 format, int channels)
{
    // Cleared first: SDL may fail without an error of its own, and an older
    // one is not this failure's reason.
    SDL_ClearError();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, 1, frequency, format, (Uint8)channels,
                          frequency) < 0)
        throw Wobbly::withReason("Audio conversion failure!", SDL_GetError());

    cvt.len = (int)(samples.size() * 2);
    // The mixer frees a chunk it owns with free(), so the buffer is malloc'd;
    // at least one byte so that an empty effect still gets a buffer.
    size_t bytes = (size_t)cvt.len * (size_t)cvt.len_mult;
    cvt.buf = (Uint8*)std::malloc(bytes > 0 ? bytes : 1);
    if (!cvt.buf)
        throw Wobbly("Out of memory");

    // The source is little-endian whatever the machine.
    Uint16* words = (Uint16*)cvt.buf;
    for (size_t i = 0; i < samples.size(); ++i)
        words[i] = SDL_SwapLE16((Uint16)(Sint16)(samples[i] * 32767));

    SDL_ClearError();
    if (SDL_ConvertAudio(&cvt) < 0) {
        std::free(cvt.buf);
        throw Wobbly::withReason("Audio conversion failure!", SDL_GetError());
    }

    SDL_ClearError();
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, (Uint32)cvt.len_cvt);
    if (!chunk) {
        std::free(cvt.buf);
        throw Wobbly::withReason("Out of memory", Mix_GetError());
    }
    chunk->allocated = 1;
    return chunk;
}

void createRealSoundMgr()
{
    // Only a fully built manager is published.
    SoundMgr* manager = new RealSoundMgr();
    soundMgr = manager;
}

void createNullSoundMgr()
{
    soundMgr = new NullSoundMgr();
}

void destroySoundMgr()
{
    if (soundMgr) {
        delete soundMgr;
        soundMgr = nullptr;
    }
}
