#pragma once
#include <memory>
#include <string>
#include <vector>

#include <FileLoop.h>
#include <ADSR.h>
#include <OnePole.h>

// The looping one-cycle wave-table oscillator.
typedef stk::FileLoop WaveLoop;

// One effect recipe: fifteen values, in this order.
struct SfxParams {
    float duration;       // seconds
    int carrierWave;      // 0 sine, 1 square, 2 triangle, 3 sawtooth
    float carrierStart;   // Hz
    float carrierEnd;     // Hz; negative reads the table backwards
    int modWave;
    float modStart;       // Hz
    float modEnd;         // Hz
    float modDepth;       // Hz of carrier deviation per unit of modulator
    float attack;         // seconds
    float decay;          // seconds
    float sustain;        // 0 to 1
    float release;        // seconds before the end that the release starts
    float poleStart;
    float poleEnd;
    float gain;           // at most 1
};

const int sfxCount = 8;
extern const SfxParams sfxRecipes[sfxCount];

// One voice rendering one effect: FM carrier and modulator, envelope and a
// one-pole filter, with frequencies and pole swept linearly over the effect.
class SfxVoice {
public:
    explicit SfxVoice(const SfxParams& params);

    float tick();
    bool isFinished() const { return time >= params.duration; }

    SfxParams params;
    std::unique_ptr<WaveLoop> carrier;
    std::unique_ptr<WaveLoop> modulator;
    std::unique_ptr<stk::ADSR> envelope;
    std::unique_ptr<stk::OnePole> filter;
    float time;   // seconds rendered so far
};

// Sets the synthesiser's sample rate (ignored unless positive) and the
// directory of its wave tables. Call before building any voice.
void initSynth(int sampleRate, const std::string& waveDirectory);

// Appends the samples of one effect. Throw Wobbly (a wave table that cannot
// be read, for one).
void synthEffect0(std::vector<float>& samples);
void synthEffect1(std::vector<float>& samples);
void synthEffect2(std::vector<float>& samples);
void synthEffect3(std::vector<float>& samples);
void synthEffect4(std::vector<float>& samples);
void synthEffect5(std::vector<float>& samples);
void synthEffect6(std::vector<float>& samples);
void synthEffect7(std::vector<float>& samples);

typedef void (*SynthEffect)(std::vector<float>& samples);
extern const SynthEffect synthEffects[sfxCount];

// A new oscillator over wave table 0 to 3, or null for any other number.
// The caller owns it. Throws Wobbly when the table cannot be read.
WaveLoop* makeWaveLoop(int waveform);

// An envelope with the given times. A zero attack or decay time jumps
// straight to its target instead of being refused.
stk::ADSR* makeEnvelope(float attack, float decay, float sustain, float release);
