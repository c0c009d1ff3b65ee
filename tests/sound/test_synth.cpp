// The eight synthesised effects: length, range, envelope shape and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <Stk.h>

#include "engine/wobbly.h"
#include "sound/sfx.h"

namespace {

// The source data directory holding the four raw wave tables; every test points initSynth at it,
// or restores it.
const std::string waveDir = std::string(KRO_SOURCE_DIR) + "/data";

// The synth functions append to the vector, so an empty one yields just the effect. Length and
// contents depend on the rate set by the latest initSynth call.
std::vector<float> renderEffect(int effect)
{
    std::vector<float> samples;
    synthEffects[effect](samples);
    return samples;
}

TEST(SynthEffects, SampleCountsAt22050)
{
    // Single-precision time makes the counts differ slightly from d * r.
    const size_t expected[sfxCount] = {4411, 3308, 22048, 22048, 44123, 44123, 66199, 15434};
    initSynth(22050, waveDir);
    for (int effect = 0; effect < sfxCount; ++effect)
        EXPECT_EQ(renderEffect(effect).size(), expected[effect]) << "effect " << effect;
}

// At each rate, length divided by rate must be within 5 ms of the recipe's duration. The synth
// settings are global, so the test restores 22050 Hz for the tests that assume it.
TEST(SynthEffects, DurationHoldsAtAnyRate)
{
    for (int rate : {8000, 11025, 44100, 48000}) {
        initSynth(rate, waveDir);
        for (int effect = 0; effect < sfxCount; ++effect) {
            double seconds = (double)renderEffect(effect).size() / rate;
            EXPECT_NEAR(seconds, sfxRecipes[effect].duration, 0.005)
                << "effect " << effect << " at " << rate << " Hz";
        }
    }
    initSynth(22050, waveDir);
}

// Every sample must stay within -1..1. The peak must be above 0.05, so no effect is silent, and
// must not exceed the recipe's gain beyond float slack.
TEST(SynthEffects, EverySampleWithinFullScaleAndAudible)
{
    for (int rate : {22050, 44100}) {
        initSynth(rate, waveDir);
        for (int effect = 0; effect < sfxCount; ++effect) {
            std::vector<float> samples = renderEffect(effect);
            float peak = 0.0f;
            for (float s : samples) {
                ASSERT_TRUE(s >= -1.0f && s <= 1.0f)
                    << "effect " << effect << " sample " << s << " at " << rate << " Hz";
                peak = std::max(peak, std::fabs(s));
            }
            EXPECT_GT(peak, 0.05f) << "effect " << effect << " is silent";
            EXPECT_LE(peak, sfxRecipes[effect].gain + 1e-6f) << "effect " << effect;
        }
    }
    initSynth(22050, waveDir);
}

// The ten prefilled values survive, with samples[9] still 0.5, and effect 1 adds its 3308 samples
// after them.
TEST(SynthEffects, RenderingAppendsToTheSequence)
{
    initSynth(22050, waveDir);
    std::vector<float> samples(10, 0.5f);
    synthEffect1(samples);
    ASSERT_EQ(samples.size(), 10u + 3308u);
    EXPECT_EQ(samples[9], 0.5f);
}

// One ADSR setting together with the envelope's first two outputs after keyOn.
struct EnvelopeCase {
    float attack, decay, sustain;
    double first, second;   // the first two envelope values after key-on
};

// A zero attack gives 1.0 on the first tick, and a zero decay then drops straight to sustain.
// Otherwise a stage moves by its span over time times rate per tick. For example, a 0.1 s attack
// at 22050 Hz rises 1/2205 per tick, and a 0.01 s decay to 0.7 falls 0.3/220.5 per tick. Nothing
// may be printed to stderr.
TEST(SynthEnvelope, ZeroTimesJumpAtOnceWithoutComplaint)
{
    initSynth(22050, waveDir);
    const EnvelopeCase cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0, 1.0},
        {0.0f, 0.0f, 0.7f, 1.0, 0.7},
        {0.0f, 0.01f, 0.7f, 1.0, 1.0 - 0.3 / (0.01 * 22050)},
        {0.1f, 0.1f, 1.0f, 1.0 / (0.1 * 22050), 2.0 / (0.1 * 22050)},
    };
    for (const EnvelopeCase& c : cases) {
        testing::internal::CaptureStderr();
        // makeEnvelope hands back a new ADSR that the caller deletes. The 0.1 s release plays no
        // part in two ticks.
        stk::ADSR* envelope = makeEnvelope(c.attack, c.decay, c.sustain, 0.1f);
        envelope->keyOn();
        double first = envelope->tick();
        double second = envelope->tick();
        delete envelope;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NEAR(first, c.first, 1e-6) << "attack " << c.attack << " decay " << c.decay;
        EXPECT_NEAR(second, c.second, 1e-6) << "attack " << c.attack << " decay " << c.decay;
    }
}

TEST(SynthEnvelope, VoiceWithZeroAttackStartsAtThePeak)
{
    initSynth(22050, waveDir);
    for (int effect = 0; effect < sfxCount; ++effect) {
        if (sfxRecipes[effect].attack != 0.0f)
            continue;
        testing::internal::CaptureStderr();
        SfxVoice voice(sfxRecipes[effect]);
        voice.tick();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "effect " << effect;
        EXPECT_EQ(voice.envelope->lastOut(), 1.0) << "effect " << effect;
    }
}

TEST(SynthEnvelope, ReleaseStartsOnTimeAndEndsAtZero)
{
    const int rate = 22050;
    initSynth(rate, waveDir);
    for (int effect = 0; effect < sfxCount; ++effect) {
        const SfxParams& recipe = sfxRecipes[effect];
        SfxVoice voice(recipe);
        int releaseSamples = 0;
        double releaseStep = 0.0;
        double previous = 0.0;
        while (!voice.isFinished()) {
            voice.tick();
            if (voice.envelope->getState() == stk::ADSR::RELEASE ||
                voice.envelope->getState() == stk::ADSR::IDLE) {
                // The drop on the first release tick is taken as the step of the linear release,
                // which the final value is compared against.
                if (releaseSamples == 0)
                    releaseStep = previous - voice.envelope->lastOut();
                ++releaseSamples;
            }
            previous = voice.envelope->lastOut();
        }
        // Single-precision time drifts a little over the longer effects.
        double expectedSamples = recipe.release * rate;
        EXPECT_NEAR(releaseSamples, expectedSamples, 2.0 + 0.002 * expectedSamples)
            << "effect " << effect;
        ASSERT_GT(releaseStep, 0.0) << "effect " << effect;
        // Within one step, give or take the rounding of many subtractions.
        EXPECT_LE(voice.envelope->lastOut(), releaseStep * 1.001) << "effect " << effect;
    }
}

// A bad directory is noticed only when an effect is synthesised, not at initSynth. The Wobbly
// names sine.raw, nothing is printed, and no samples are appended.
TEST(SynthFailures, MissingWaveTableIsAWobblyAndPrintsNothing)
{
    initSynth(22050, "/nonexistent-kro-waves");
    std::vector<float> samples;
    testing::internal::CaptureStderr();
    try {
        synthEffect0(samples);
        ADD_FAILURE() << "no error for a missing wave table";
    } catch (Wobbly& error) {
        EXPECT_NE(std::string(error.message).find("sine.raw"), std::string::npos)
            << error.message;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(samples.empty());
    initSynth(22050, waveDir);
}

// Waveforms 0..3 each load a 1024-entry table, and other numbers give null. A voice whose modWave
// is out of range throws Wobbly instead of using null.
TEST(SynthFailures, OnlyFourWaveforms)
{
    initSynth(22050, waveDir);
    for (int waveform = 0; waveform < 4; ++waveform) {
        WaveLoop* loop = makeWaveLoop(waveform);
        ASSERT_NE(loop, nullptr) << waveform;
        EXPECT_EQ(loop->getSize(), 1024u) << waveform;
        delete loop;
    }
    EXPECT_EQ(makeWaveLoop(-1), nullptr);
    EXPECT_EQ(makeWaveLoop(4), nullptr);

    SfxParams broken = sfxRecipes[0];
    broken.modWave = 7;
    EXPECT_THROW(SfxVoice voice(broken), Wobbly);
}

// initSynth appends a slash only when the directory lacks one. A rate of zero or below leaves
// STK's sample rate unchanged, though the path is still set.
TEST(SynthSetup, WaveDirectoryGetsItsSlashAndBadRatesAreIgnored)
{
    initSynth(44100, waveDir);
    EXPECT_EQ(stk::Stk::rawwavePath(), waveDir + "/");
    initSynth(0, waveDir + "/");
    EXPECT_EQ(stk::Stk::rawwavePath(), waveDir + "/");
    EXPECT_EQ(stk::Stk::sampleRate(), 44100.0);
    initSynth(-5, waveDir);
    EXPECT_EQ(stk::Stk::sampleRate(), 44100.0);
    initSynth(22050, waveDir);
    EXPECT_EQ(stk::Stk::sampleRate(), 22050.0);
}

} // namespace
