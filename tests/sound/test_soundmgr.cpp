// The silent and the mixer-backed sound managers, on SDL's dummy and disk
// audio drivers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/options.h"
#include "engine/paths.h"
#include "engine/wobbly.h"
#include "sound/sfx.h"
#include "sound/soundmgr.h"
#include "sound/soundmgr_real.h"

namespace {

// Frames in each effect's mono chunk at the default 22050 Hz, indexed by effect number. They match
// the counts test_synth expects, and the chunk checks double them because an S16LSB frame is two
// bytes.
const size_t effectSamples[sfxCount] = {4411, 3308, 22048, 22048, 44123, 44123, 66199, 15434};

// Mix_QuerySpec returns nonzero only while the mixer has the device open, so this reports whether
// anything left it open. The three out-values are thrown away.
bool deviceOpen()
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

class SoundMgrTest : public testing::Test {
protected:
    // Saves the global options and dataDir so a test may change them, then resets options to
    // defaults. It points dataDir at the source tree's data directory and selects SDL's dummy
    // driver, so no sound hardware is needed. The assertion requires the previous test to have
    // destroyed the global manager.
    void SetUp() override
    {
        savedOptions = options;
        savedDataDir = dataDir;
        options = Options();
        dataDir = std::string(KRO_SOURCE_DIR) + "/data";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(soundMgr, nullptr);
    }

    // Destroys the manager first, then counts a still-open device as a failure. The device is
    // closed regardless, in a loop, because SDL_mixer counts nested Mix_OpenAudio calls and each
    // Mix_CloseAudio undoes one.
    void TearDown() override
    {
        destroySoundMgr();
        EXPECT_FALSE(deviceOpen()) << "the audio device was left open";
        while (deviceOpen())
            Mix_CloseAudio();
        // Each test picks its own driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        options = savedOptions;
        dataDir = savedDataDir;
    }

    Options savedOptions;
    std::string savedDataDir;
};

// Only the six listed 8- and 16-bit codes have names. Every other code, zero included, gives
// "unknown". The code is printed in hex when a case fails.
TEST(AudioFormatName, KnownCodesAndTheRest)
{
    const struct {
        unsigned short code;
        const char* name;
    } cases[] = {
        {0x0008, "U8"},     {0x8008, "S8"},     {0x0010, "U16LSB"}, {0x8010, "S16LSB"},
        {0x1010, "U16MSB"}, {0x9010, "S16MSB"}, {0x0000, "unknown"}, {0x8020, "unknown"},
        {0x9008, "unknown"}, {0xffff, "unknown"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(audioFormatName(c.code), c.name) << std::hex << c.code;
}

// For both debug settings, the null manager accepts any effect number, including 99. Its loop
// returns -1 and its stop does nothing. Over its whole life the only output is "running silent\n",
// and only with sounddebug. Destroying twice keeps soundMgr null, so destroySoundMgr accepts an
// absent manager.
TEST_F(SoundMgrTest, SilentManagerAnnouncesItselfOnlyWithSoundDebug)
{
    for (bool debug : {false, true}) {
        options.sounddebug = debug;
        testing::internal::CaptureStdout();
        createNullSoundMgr();
        ASSERT_NE(soundMgr, nullptr);
        soundMgr->play(3);
        soundMgr->play(99);
        EXPECT_EQ(soundMgr->loop(0), -1);
        soundMgr->stop(0);
        destroySoundMgr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), debug ? "running silent\n" : "");
        EXPECT_EQ(soundMgr, nullptr);
        destroySoundMgr();
        EXPECT_EQ(soundMgr, nullptr);
    }
}

// With sounddebug, creation prints the requested format and then the format the device gave. On
// the dummy driver both lines agree on mono S16LSB at the chosen 44100 Hz.
TEST_F(SoundMgrTest, RealManagerReportsRequestedAndObtainedFormat)
{
    options.sounddebug = true;
    options.soundfreq = 44100;
    testing::internal::CaptureStdout();
    createRealSoundMgr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "sound: requesting  frequency=44100Hz  format=S16LSB  channels=1\n"
              "sound: got  frequency=44100Hz  format=S16LSB  channels=1\n");
    ASSERT_NE(soundMgr, nullptr);
    EXPECT_TRUE(deviceOpen());
}

TEST_F(SoundMgrTest, RealManagerQuietWithoutSoundDebug)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    createRealSoundMgr();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(soundMgr, nullptr);
}

// With default options the device runs at 22050 Hz, mono, S16LSB. Each chunk's byte length is two
// per frame; effect 0, for example, has 4411 frames and therefore 8822 bytes.
// Mix_AllocateChannels(-1) only queries the count, which must be 16.
TEST_F(SoundMgrTest, RealManagerHoldsEveryEffectAsAMonoChunk)
{
    createRealSoundMgr();
    RealSoundMgr* manager = dynamic_cast<RealSoundMgr*>(soundMgr);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->frequency, 22050);
    EXPECT_EQ(manager->format, AUDIO_S16LSB);
    EXPECT_EQ(manager->channels, 1);
    ASSERT_EQ(manager->chunks.size(), (size_t)sfxCount);
    for (int effect = 0; effect < sfxCount; ++effect) {
        ASSERT_NE(manager->chunks[effect], nullptr) << effect;
        EXPECT_EQ(manager->chunks[effect]->alen, effectSamples[effect] * 2) << effect;
        EXPECT_EQ(manager->chunks[effect]->allocated, 1) << effect;
    }
    EXPECT_EQ(Mix_AllocateChannels(-1), 16);
}

TEST_F(SoundMgrTest, PlayLoopAndStop)
{
    createRealSoundMgr();
    soundMgr->play(0);
    int channel = soundMgr->loop(2);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    soundMgr->stop(channel);
    EXPECT_FALSE(Mix_Playing(channel));

    // Numbers outside the eight effects do nothing.
    Mix_HaltChannel(-1);
    // -1 lies below the range, 8 is the first number past it, and 1000 is far beyond it.
    for (int effect : {-1, 8, 1000}) {
        soundMgr->play(effect);
        EXPECT_EQ(soundMgr->loop(effect), -1) << effect;
    }
    EXPECT_EQ(Mix_Playing(-1), 0);

    // A failed loop's -1 must not halt what is playing.
    channel = soundMgr->loop(1);
    ASSERT_GE(channel, 0);
    // Mix_HaltChannel(-1) halts every channel, so stop must ignore -1 and other numbers outside
    // 0..15 rather than pass them on.
    soundMgr->stop(-1);
    soundMgr->stop(-7);
    soundMgr->stop(16);
    EXPECT_TRUE(Mix_Playing(channel));
}

// Effect 6 is the longest at 66199 frames, so none of the 16 channels frees up during the loop.
// The seventeenth play finds no free channel and is dropped, leaving exactly 16 playing.
TEST_F(SoundMgrTest, SeventeenthEffectIsDropped)
{
    createRealSoundMgr();
    for (int i = 0; i < 17; ++i)
        soundMgr->play(6);
    EXPECT_EQ(Mix_Playing(-1), 16);
}

// Frequencies outside 4000..192000 Hz and buffers outside 16..65536 throw Wobbly. They leave
// soundMgr null and the device closed. Each accepted boundary pair is destroyed before the next is
// tried, since SetUp requires no manager.
TEST_F(SoundMgrTest, AbsurdDeviceSettingsAreRefused)
{
    const struct {
        int frequency, buffer;
    } cases[] = {
        {0, 1024}, {-22050, 1024}, {1, 1024}, {3999, 1024}, {192001, 1024}, {500000, 1024},
        {22050, 0}, {22050, -1}, {22050, 1}, {22050, 15}, {22050, 65537}, {22050, 400000},
    };
    for (const auto& c : cases) {
        options.soundfreq = c.frequency;
        options.soundbuffer = c.buffer;
        EXPECT_THROW(createRealSoundMgr(), Wobbly) << c.frequency << " Hz, " << c.buffer;
        EXPECT_EQ(soundMgr, nullptr);
        EXPECT_FALSE(deviceOpen());
    }
    // The limits themselves open.
    const int accepted[][2] = {{4000, 16}, {192000, 65536}};
    for (const auto& c : accepted) {
        options.soundfreq = c[0];
        options.soundbuffer = c[1];
        EXPECT_NO_THROW(createRealSoundMgr()) << c[0] << " Hz, " << c[1];
        destroySoundMgr();
    }
}

TEST_F(SoundMgrTest, DeviceThatWillNotOpenIsReported)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    try {
        createRealSoundMgr();
        ADD_FAILURE() << "opened a device through a driver that does not exist";
    } catch (Wobbly& error) {
        // rfind with a start position of 0 can only match at the beginning, so this checks for a
        // prefix. The next check requires SDL's reason to follow it.
        EXPECT_EQ(std::string(error.message).rfind("Mix_OpenAudio() failed: ", 0), 0u)
            << error.message;
        EXPECT_GT(std::strlen(error.message), std::strlen("Mix_OpenAudio() failed: "));
    }
    EXPECT_EQ(soundMgr, nullptr);
}

// An empty scratch directory makes loading the first wave table fail. The resulting Wobbly names
// sine.raw, nothing reaches stderr, and the device is closed again before the exception leaves
// createRealSoundMgr.
TEST_F(SoundMgrTest, MissingWaveTableClosesTheDeviceAgain)
{
    char scratch[] = "/tmp/kro-nowaves-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    dataDir = scratch;
    testing::internal::CaptureStderr();
    try {
        createRealSoundMgr();
        ADD_FAILURE() << "no error without wave tables";
    } catch (Wobbly& error) {
        EXPECT_NE(std::string(error.message).find("sine.raw"), std::string::npos)
            << error.message;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(soundMgr, nullptr);
    EXPECT_FALSE(deviceOpen());
    // rmdir works because nothing was created inside the scratch directory.
    rmdir(scratch);
}

// Converting to the device's format changes the bytes per frame, never the
// number of frames.
TEST_F(SoundMgrTest, ChunksConvertToTheDeviceFormatKeepingTheirLength)
{
    // makeChunk turns floats in -1..1 into the given device format and channel count, copying each
    // value into every channel of its frame.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, -0.001f};
    const struct {
        Uint16 format;
        int channels;
        int bytesPerSample;
    } devices[] = {
        {AUDIO_S16LSB, 1, 2}, {AUDIO_S16LSB, 2, 2}, {AUDIO_U8, 1, 1},
        {AUDIO_S8, 2, 1},     {AUDIO_S16MSB, 1, 2}, {AUDIO_U16LSB, 2, 2},
    };
    for (const auto& device : devices) {
        // Each case opens the mixer in its own format and closes it at the end of the iteration,
        // so the chunk is made and freed while that format is open.
        ASSERT_EQ(Mix_OpenAudio(22050, device.format, device.channels, 512), 0);
        Mix_Chunk* chunk = RealSoundMgr::makeChunk(samples, 22050, device.format,
                                                   device.channels);
        ASSERT_NE(chunk, nullptr);
        ASSERT_EQ(chunk->alen, samples.size() * device.bytesPerSample * device.channels)
            << audioFormatName(device.format) << " x" << device.channels;
        for (size_t i = 0; i < samples.size(); ++i) {
            // The expected value is the float scaled by 32767 and truncated toward zero. For
            // example, 0.5 gives 16383 and -0.001 gives -32.
            int expected16 = (int)(samples[i] * 32767);
            for (int c = 0; c < device.channels; ++c) {
                const Uint8* at = chunk->abuf + (i * device.channels + c) * device.bytesPerSample;
                int got;
                // Decodes each sample back to signed 16-bit. MSB reverses the byte order, unsigned
                // formats remove their midpoint (32768 or 128), and 8-bit values are multiplied by
                // 256. The default branch covers S8.
                switch (device.format) {
                case AUDIO_S16LSB: got = (Sint16)(at[0] | (at[1] << 8)); break;
                case AUDIO_S16MSB: got = (Sint16)((at[0] << 8) | at[1]); break;
                case AUDIO_U16LSB: got = (at[0] | (at[1] << 8)) - 32768; break;
                case AUDIO_U8: got = (at[0] - 128) * 256; break;
                default: got = ((Sint8)at[0]) * 256; break;
                }
                // One 8-bit step spans 256 sixteen-bit steps, so 8-bit formats get that much
                // slack; 16-bit formats must match exactly.
                int tolerance = device.bytesPerSample == 1 ? 256 : 0;
                EXPECT_NEAR(got, expected16, tolerance)
                    << audioFormatName(device.format) << " x" << device.channels
                    << " sample " << i << " channel " << c;
            }
        }
        Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
}

// Pairs the file's bytes little-endian into signed samples, the layout the disk driver writes for
// an S16LSB device. A trailing odd byte is dropped, and a missing file gives an empty vector.
std::vector<Sint16> readSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Sint16> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (Sint16)((Uint8)bytes[2 * i] | ((Uint8)bytes[2 * i + 1] << 8));
    return samples;
}

// The disk driver writes the mixed output to a temporary file, waiting 1 ms between buffers.
// Effect 1's chunk is decoded before it plays. The file must then hold more than half as many
// nonzero samples as the effect, a nonzero stretch close to the effect's length, and the effect's
// samples in order.
TEST_F(SoundMgrTest, PlayedEffectReachesTheDevice)
{
    char output[] = "/tmp/kro-disk-audio-XXXXXX";
    int fd = mkstemp(output);
    ASSERT_GE(fd, 0);
    // mkstemp only reserves a unique name; the file is closed so the driver can open and write it.
    close(fd);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output, 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    options.soundbuffer = 512;

    createRealSoundMgr();
    RealSoundMgr* manager = dynamic_cast<RealSoundMgr*>(soundMgr);
    ASSERT_NE(manager, nullptr);
    const Mix_Chunk* chunk = manager->chunks[1];
    std::vector<Sint16> effect(chunk->alen / 2);
    for (size_t i = 0; i < effect.size(); ++i)
        effect[i] = (Sint16)(chunk->abuf[2 * i] | (chunk->abuf[2 * i + 1] << 8));

    SDL_Delay(50);
    soundMgr->play(1);
    // Polls every 10 ms, for at most five seconds, until no channel is playing.
    for (int waited = 0; Mix_Playing(-1) && waited < 5000; waited += 10)
        SDL_Delay(10);
    EXPECT_EQ(Mix_Playing(-1), 0);
    SDL_Delay(100);
    destroySoundMgr();
    // Unsetting these keeps the disk driver's settings from reaching later tests.
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");

    std::vector<Sint16> written = readSamples(output);
    std::remove(output);
    // The file is already removed here, so a failed assertion leaves nothing in /tmp.
    ASSERT_EQ(effect.size(), effectSamples[1]);
    size_t loud = std::count_if(written.begin(), written.end(),
                                [](Sint16 s) { return s != 0; });
    EXPECT_GT(loud, effect.size() / 2) << "the device heard next to nothing";
    auto first = std::find_if(written.begin(), written.end(), [](Sint16 s) { return s != 0; });
    auto last = std::find_if(written.rbegin(), written.rend(), [](Sint16 s) { return s != 0; });
    ASSERT_TRUE(first != written.end());
    // last is a reverse iterator, so last.base() points one past the final nonzero sample. The
    // span therefore runs from the first nonzero sample to the last, inclusive.
    size_t span = (size_t)(last.base() - first);
    EXPECT_LE(span, effect.size());
    EXPECT_GE(span, effect.size() - 50);
    // At full volume the mixer passes the effect through unchanged.
    EXPECT_TRUE(std::search(written.begin(), written.end(), effect.begin() + 1, effect.end()) !=
                written.end())
        << "the effect's samples are not in the device output";
}

} // namespace
