// What the eight effects sound like, tenth of a second by tenth: a changed
// recipe number, waveform or envelope shows up here, where the length, range
// and envelope checks of test_synth.cpp let it through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sound/sfx.h"

namespace {

const std::string waveDir = std::string(KRO_SOURCE_DIR) + "/data";
const int rate = 22050;

// The figures of one stretch of about a tenth of a second. The mean follows
// the phase of the slow waves, so a small pitch or modulation change shows
// in it long before it shows in the level or the crossing count.
struct TenthFigures {
    double rms;
    int zeroCrossings;
    double mean;
};

struct Fingerprint {
    size_t samples;
    std::vector<TenthFigures> tenths;
};

// The effect cut into whole tenths, as near as its length allows, so that a
// short last stretch never rests on a handful of samples.
Fingerprint fingerprintOf(const std::vector<float>& samples)
{
    Fingerprint print;
    print.samples = samples.size();
    const size_t n = samples.size();
    const size_t stretches = std::max<size_t>(1, (size_t)std::lround(n / (rate / 10.0)));
    for (size_t k = 0; k < stretches; ++k) {
        const size_t begin = k * n / stretches, end = (k + 1) * n / stretches;
        double sum = 0.0, squares = 0.0;
        int crossings = 0;
        for (size_t i = begin; i < end; ++i) {
            sum += samples[i];
            squares += (double)samples[i] * samples[i];
            if (i > begin && (samples[i] < 0.0f) != (samples[i - 1] < 0.0f))
                ++crossings;
        }
        const double count = (double)(end - begin);
        print.tenths.push_back({std::sqrt(squares / count), crossings, sum / count});
    }
    return print;
}

// Builds here render bit for bit alike, but another compiler may fuse or
// widen the frequency sweep and round its last bit differently. In most
// effects that moves no figure by more than 1e-6, while a 2% change of
// nearly any recipe value moves some figure by 1e-4 or (mostly far) more.
const double relativeTolerance = 5e-5;
const double silentFloor = 1e-7;   // absolute, for near-silent tenths
const int crossingSlack = 2;
const size_t sampleSlack = 2;      // the length hangs on single-precision time

// Effects 4, 5 and 6 sample a square or sawtooth modulator at a large depth:
// a last-bit difference decides where a sample lands on its jump, and the
// carrier's phase wanders further from the recorded one as the effect goes
// on. Their tolerance grows by this much per second, at least five times
// what a differently rounded sweep was measured to move them.
const double driftPerSecond[sfxCount] = {0, 0, 0, 0, 0.006, 0.01, 0.001, 0};
const int driftingCrossingSlack = 8;

// One line per figure out of tolerance, naming the tenth and the figure.
std::vector<std::string> differences(const Fingerprint& expected, const Fingerprint& actual,
                                     double drift)
{
    std::vector<std::string> found;
    auto report = [&found](const std::string& what, double e, double a) {
        std::ostringstream line;
        line.precision(8);
        line << what << ": expected " << e << ", actual " << a;
        found.push_back(line.str());
    };
    if (std::max(expected.samples, actual.samples) - std::min(expected.samples, actual.samples) > sampleSlack)
        report("samples", expected.samples, actual.samples);
    if (expected.tenths.size() != actual.tenths.size())
        report("tenths", expected.tenths.size(), actual.tenths.size());
    const int slack = drift > 0.0 ? driftingCrossingSlack : crossingSlack;
    const size_t common = std::min(expected.tenths.size(), actual.tenths.size());
    for (size_t k = 0; k < common; ++k) {
        const TenthFigures& e = expected.tenths[k];
        const TenthFigures& a = actual.tenths[k];
        const double relative = relativeTolerance + drift * (k + 1) / 10.0;
        const double allowed = std::max(relative * e.rms, silentFloor);
        const std::string tenth = "tenth " + std::to_string(k);
        if (std::fabs(a.rms - e.rms) > allowed)
            report(tenth + " RMS", e.rms, a.rms);
        if (std::abs(a.zeroCrossings - e.zeroCrossings) > slack)
            report(tenth + " zero crossings", e.zeroCrossings, a.zeroCrossings);
        if (std::fabs(a.mean - e.mean) > allowed)
            report(tenth + " mean", e.mean, a.mean);
    }
    return found;
}

// The table's own source text, for pasting back after a deliberate change.
void printTable(const std::vector<Fingerprint>& prints)
{
    std::printf("const Fingerprint expected[sfxCount] = {\n");
    for (size_t effect = 0; effect < prints.size(); ++effect) {
        std::printf("    // effect %zu\n    {%zu, {\n", effect, prints[effect].samples);
        for (const TenthFigures& t : prints[effect].tenths)
            std::printf("        {%.8g, %d, %.8g},\n", t.rms, t.zeroCrossings, t.mean);
        std::printf("    }},\n");
    }
    std::printf("};\n");
}

bool printingFingerprints()
{
    const char* value = std::getenv("KRO_PRINT_FINGERPRINTS");
    return value && *value && std::strcmp(value, "0") != 0;
}

std::vector<Fingerprint> currentFingerprints()
{
    initSynth(rate, waveDir);
    std::vector<Fingerprint> prints;
    for (int effect = 0; effect < sfxCount; ++effect) {
        std::vector<float> samples;
        synthEffects[effect](samples);
        prints.push_back(fingerprintOf(samples));
    }
    return prints;
}

// Per effect, rendered at 22050 Hz from data/: the sample count, then per
// tenth the RMS, the zero crossings and the mean. After changing a recipe on
// purpose, print the new table in this form and paste it over this one:
//   KRO_PRINT_FINGERPRINTS=1 build/test_sound --gtest_filter='SynthFingerprints.*'
// A recipe that newly samples a square or sawtooth modulator at a large depth
// may need a drift (above) of its own.
const Fingerprint expected[sfxCount] = {
    // effect 0
    {4411, {
        {0.15177262, 66, 0.00099324873},
        {0.085520658, 23, -0.00083988546},
    }},
    // effect 1
    {3308, {
        {0.1520968, 22, 0.0037781291},
        {0.13690633, 8, -0.0051951742},
    }},
    // effect 2
    {22048, {
        {0.11567545, 158, -0.0010981455},
        {0.13949261, 173, -0.00396497},
        {0.15479015, 202, -0.012376805},
        {0.16704473, 239, -0.0028244498},
        {0.17128383, 272, -0.00064965864},
        {0.14606871, 306, 9.0162193e-05},
        {0.1006244, 359, -5.6200228e-05},
        {0.065879119, 401, 0.00018921591},
        {0.038489194, 432, -2.0786986e-05},
        {0.012280277, 603, 7.6239791e-06},
    }},
    // effect 3
    {22048, {
        {0.038707428, 338, 0.0014495351},
        {0.077461317, 165, -0.00060554503},
        {0.12234454, 128, 0.0027602805},
        {0.17954318, 126, -0.0061328368},
        {0.2552565, 124, 0.010606433},
        {0.29662617, 126, -0.010949307},
        {0.28920532, 130, -0.004182644},
        {0.27940442, 128, 0.0031249983},
        {0.25996676, 129, -0.0011972073},
        {0.13347728, 122, 0.0081237097},
    }},
    // effect 4
    {44123, {
        {0.12341936, 640, 0.0097847148},
        {0.14298896, 382, 0.019839497},
        {0.10119736, 556, -0.00099255524},
        {0.083923216, 803, 0.001731612},
        {0.071373258, 949, -0.00058848585},
        {0.070703505, 964, 0.00063942235},
        {0.077214815, 886, -0.0057929185},
        {0.08151465, 817, -0.0085533732},
        {0.084234999, 755, 0.0061229564},
        {0.090908787, 710, 0.00064649224},
        {0.090035267, 633, -0.00022008701},
        {0.089033253, 561, 0.00080454387},
        {0.090597172, 475, 0.0010637653},
        {0.097660146, 385, -0.0043180361},
        {0.10774328, 295, 0.0015792256},
        {0.12980888, 205, -0.0044718753},
        {0.13823214, 137, -0.0070115643},
        {0.1102317, 97, 0.019910494},
        {0.066918256, 105, -0.003260518},
        {0.023972726, 164, 0.0026977265},
    }},
    // effect 5
    {44123, {
        {0.82275968, 28, -0.0048858642},
        {0.63471249, 44, -0.021207477},
        {0.60824689, 30, 0.032045637},
        {0.63249834, 26, -0.016942377},
        {0.63539592, 18, -0.018910644},
        {0.63799968, 20, -0.0024791908},
        {0.64044406, 15, -0.0854753},
        {0.61003215, 30, 0.05231839},
        {0.64127911, 20, 0.0037292775},
        {0.64438563, 20, 0.020400375},
        {0.60448665, 26, 0.00393286},
        {0.54730724, 14, 0.010233379},
        {0.47670599, 28, -0.013246143},
        {0.42164935, 18, -0.025719936},
        {0.35659377, 18, 0.055624417},
        {0.27882899, 31, 0.011205735},
        {0.22982803, 21, -0.011384752},
        {0.15263939, 23, 0.0070261513},
        {0.082670755, 55, 0.0085741812},
        {0.026407808, 90, -0.0083752491},
    }},
    // effect 6
    {66199, {
        {0.86243161, 19, 0.018134343},
        {0.7557191, 12, 0.049039733},
        {0.68016905, 18, -0.026566283},
        {0.69051593, 11, 0.010315671},
        {0.68998907, 15, -0.037482411},
        {0.69225881, 14, 0.053325641},
        {0.6954903, 10, -0.042595426},
        {0.69403732, 16, -0.0030109931},
        {0.6973059, 8, -0.045041487},
        {0.69729249, 11, 0.051403702},
        {0.69670596, 15, -0.0042422913},
        {0.69901633, 6, 0.0072981783},
        {0.69873449, 8, 0.022992018},
        {0.69877426, 13, -0.010708351},
        {0.69945749, 8, 0.034500559},
        {0.65914031, 4, -0.02758335},
        {0.58467326, 7, 0.0041029996},
        {0.51790929, 11, -0.03145379},
        {0.45793403, 10, 0.012442948},
        {0.40238327, 2, -0.065635468},
        {0.35271053, 1, 0.051436042},
        {0.30713261, 1, -0.13567404},
        {0.26644906, 6, 0.072538514},
        {0.22837513, 8, -0.010484942},
        {0.192562, 7, 0.017618404},
        {0.15959568, 6, -0.013903268},
        {0.128949, 8, -6.0562915e-05},
        {0.10096885, 14, 0.009083552},
        {0.074421531, 11, -0.0040927122},
        {0.031732454, 7, -0.0031988578},
    }},
    // effect 7
    {15434, {
        {0.20323171, 92, 0.012484738},
        {0.37203131, 174, 0.0084200949},
        {0.39314953, 216, 0.0016180932},
        {0.37966046, 300, 8.271987e-05},
        {0.21308159, 406, -0.00091233799},
        {0.070698635, 417, 8.2256345e-05},
        {0.013292163, 660, -1.1310902e-05},
    }},
};

TEST(SynthFingerprints, EveryEffectSoundsAsRecorded)
{
    const std::vector<Fingerprint> prints = currentFingerprints();
    if (printingFingerprints())
        printTable(prints);
    for (int effect = 0; effect < sfxCount; ++effect) {
        for (const std::string& difference :
             differences(expected[effect], prints[effect], driftPerSecond[effect]))
            ADD_FAILURE() << "effect " << effect << " " << difference;
    }
}

} // namespace
