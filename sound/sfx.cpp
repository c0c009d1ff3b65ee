#include "sound/sfx.h"

#include <Stk.h>

#include "engine/wobbly.h"

const SfxParams sfxRecipes[sfxCount] = {
    // duration, carrier wave, start, end, mod wave, start, end, depth,
    // attack, decay, sustain, release, pole start, pole end, gain
    {0.2f, 0, 440.0f, 10.0f, 1, 0.0f, 0.0f, 0.0f,
     0.0f, 0.01f, 0.7f, 0.1f, 0.0f, 0.95f, 0.3f},
    {0.15f, 1, 200.0f, 1.0f, 0, 10000.0f, 10.0f, 10.0f,
     0.0f, 0.01f, 0.7f, 0.05f, 0.95f, 0.95f, 0.3f},
    {1.0f, 2, 440.0f, 2500.0f, 0, 5.0f, 100.0f, 1000.0f,
     0.0f, 0.0f, 1.0f, 0.1f, 0.95f, -0.95f, 0.3f},
    {1.0f, 1, 1.0f, 50.0f, 0, 500.0f, 1.0f, 1000.0f,
     0.0f, 0.0f, 1.0f, 0.1f, -0.9f, 0.9f, 0.3f},
    {2.0f, 1, 8000.0f, -1000.0f, 3, 2000.0f, 1.0f, 1000.0f,
     0.0f, 0.2f, 0.7f, 1.0f, 0.9f, 0.9f, 1.0f},
    {2.0f, 1, 100.0f, 10.0f, 3, 12000.0f, 10.0f, 1000.0f,
     0.0f, 0.2f, 0.7f, 1.0f, 0.9f, 0.9f, 1.0f},
    {3.0f, 1, 80.0f, 1.0f, 1, 5.0f, 0.0f, 20.0f,
     0.0f, 0.2f, 0.7f, 0.1f, 0.9f, -0.9f, 1.0f},
    {0.7f, 2, 220.0f, 2840.0f, 1, 20.0f, 1.0f, 440.0f,
     0.1f, 0.1f, 1.0f, 0.3f, 0.95f, -0.95f, 0.7f},
};

namespace {

float sweep(float start, float end, float t)
{
    return start + (end - start) * t;
}

void render(const SfxParams& params, std::vector<float>& samples)
{
    try {
        SfxVoice voice(params);
        while (!voice.isFinished())
            samples.push_back(voice.tick());
    } catch (stk::StkError& error) {
        throw Wobbly("%s", error.getMessage().c_str());
    }
}

} // namespace

stk::ADSR* makeEnvelope(float attack, float decay, float sustain, float release)
{
    // The library refuses zero times and keeps a slow default rate; a rate
    // of 1 per sample is the jump a zero time means.
    stk::ADSR* envelope = new stk::ADSR();
    if (attack > 0.0f)
        envelope->setAttackTime(attack);
    else
        envelope->setAttackRate(1.0);
    // The decay rate is worked out from the sustain level, so set it first.
    envelope->setSustainLevel(sustain);
    if (decay > 0.0f)
        envelope->setDecayTime(decay);
    else
        envelope->setDecayRate(1.0);
    if (release > 0.0f)
        envelope->setReleaseTime(release);
    else
        envelope->setReleaseRate(1.0);
    return envelope;
}

SfxVoice::SfxVoice(const SfxParams& recipe)
    : params(recipe), time(0.0f)
{
    carrier.reset(makeWaveLoop(params.carrierWave));
    modulator.reset(makeWaveLoop(params.modWave));
    if (!carrier || !modulator)
        throw Wobbly("Unknown waveform in sound effect");
    envelope.reset(makeEnvelope(params.attack, params.decay, params.sustain,
                                params.release));
    envelope->keyOn();
    filter.reset(new stk::OnePole(0.0));
}

float SfxVoice::tick()
{
    float t = time / params.duration;

    modulator->setFrequency(sweep(params.modStart, params.modEnd, t));
    stk::StkFloat m = modulator->tick();

    float carrierFrequency =
        (float)(sweep(params.carrierStart, params.carrierEnd, t) + m * params.modDepth);
    carrier->setFrequency(carrierFrequency);

    if (time >= params.duration - params.release) {
        int state = envelope->getState();
        if (state != stk::ADSR::RELEASE && state != stk::ADSR::IDLE)
            envelope->keyOff();
    }

    filter->setPole(sweep(params.poleStart, params.poleEnd, t));

    stk::StkFloat c = carrier->tick();
    stk::StkFloat e = envelope->tick();
    float y = (float)filter->tick((float)(e * c));

    // Kept in single precision on purpose: the effects' sample counts
    // depend on its rounding.
    time += 1.0f / stk::Stk::sampleRate();

    return y * params.gain;
}

void initSynth(int sampleRate, const std::string& waveDirectory)
{
    // Failures come back to us as exceptions; the library need not print them.
    stk::Stk::showWarnings(false);
    stk::Stk::printErrors(false);
    if (sampleRate > 0)
        stk::Stk::setSampleRate(sampleRate);
    // An empty directory means the working directory, as for any data file.
    stk::Stk::setRawwavePath(waveDirectory.empty() ? std::string("./") : waveDirectory);
}

WaveLoop* makeWaveLoop(int waveform)
{
    static const char* const names[] = {
        "sine.raw", "square.raw", "triangle.raw", "sawtooth.raw"};
    if (waveform < 0 || waveform > 3)
        return nullptr;
    try {
        return new WaveLoop(stk::Stk::rawwavePath() + names[waveform], true);
    } catch (stk::StkError& error) {
        throw Wobbly("%s", error.getMessage().c_str());
    }
}

void synthEffect0(std::vector<float>& samples) { render(sfxRecipes[0], samples); }
void synthEffect1(std::vector<float>& samples) { render(sfxRecipes[1], samples); }
void synthEffect2(std::vector<float>& samples) { render(sfxRecipes[2], samples); }
void synthEffect3(std::vector<float>& samples) { render(sfxRecipes[3], samples); }
void synthEffect4(std::vector<float>& samples) { render(sfxRecipes[4], samples); }
void synthEffect5(std::vector<float>& samples) { render(sfxRecipes[5], samples); }
void synthEffect6(std::vector<float>& samples) { render(sfxRecipes[6], samples); }
void synthEffect7(std::vector<float>& samples) { render(sfxRecipes[7], samples); }

const SynthEffect synthEffects[sfxCount] = {
    synthEffect0, synthEffect1, synthEffect2, synthEffect3,
    synthEffect4, synthEffect5, synthEffect6, synthEffect7,
};
