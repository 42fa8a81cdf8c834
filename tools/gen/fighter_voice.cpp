// fighter_voice.cpp: the fighters' voices: a glottal buzz with a gliding pitch through three
// vowel formants, breath noise through the same formants, and a shaped envelope.
#include "fighter.h"

#include <algorithm>
#include <cmath>

namespace fighter {

namespace {

struct Vowel {
    float f1, f2, f3;
};

// ah, eh, oh, uh: the vowel argument runs through them (0, 1, 2, 3).
constexpr Vowel Vowels[] = {{780, 1220, 2600}, {520, 1820, 2550}, {520, 880, 2450}, {640, 1150, 2400}};

Vowel vowel_at(float v)
{
    v = std::clamp(v, 0.0f, 3.0f);
    int i = std::min(2, int(v));
    float t = v - float(i);
    const Vowel& a = Vowels[i];
    const Vowel& b = Vowels[i + 1];
    return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

// The buzz of the vocal folds: a sharp pulse each period, with a little pitch jitter.
Wave glottal(float seconds, float f0, float f1, uint32_t seed)
{
    Wave w = silence(seconds);
    Rng rng(seed);
    double phase = 0;
    float jitter = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / float(w.size());
        float f = f0 * std::pow(f1 / f0, t) * (1.0f + jitter);
        // A rounded rise and a sudden closure: rich in harmonics like a real voice.
        float ph = float(phase);
        w[i] = ph < 0.6f ? std::sin(ph / 0.6f * 3.14159265f * 0.5f) : 1.0f - (ph - 0.6f) / 0.08f;
        if (ph >= 0.68f)
            w[i] = 0;
        phase += f / SampleRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            jitter = (rng.unit() - 0.5f) * 0.03f;
        }
    }
    // Remove the offset so the formant filters ring around zero.
    float mean = 0;
    for (float s : w)
        mean += s;
    mean /= float(std::max<size_t>(1, w.size()));
    for (float& s : w)
        s -= mean;
    return w;
}

Wave formants(const Wave& src, const Vowel& v, float scale)
{
    Wave out = silence(float(src.size()) / SampleRate);
    const float freq[3] = {v.f1 * scale, v.f2 * scale, v.f3 * scale};
    const float gain[3] = {1.0f, 0.55f, 0.25f};
    const float q[3] = {5, 8, 10};
    for (int k = 0; k < 3; ++k) {
        Wave band = src;
        bandpass(band, freq[k], q[k]);
        mix_into(out, band, gain[k]);
    }
    return out;
}

void shape(Wave& w, float attack, float release)
{
    size_t a = size_t(attack * SampleRate), n = w.size();
    size_t r = std::min(n, size_t(release * SampleRate));
    for (size_t i = 0; i < n; ++i) {
        float g = 1;
        if (i < a)
            g = float(i) / float(a);
        if (i + r > n)
            g *= std::pow(float(n - i) / float(r), 1.6f);
        w[i] *= g;
    }
}

}  // namespace

Wave shout(float seconds, float pitch, float pitch_end, float vowel, float rasp, uint32_t seed)
{
    // Higher voices have shorter throats: formants move up with the pitch.
    float scale = std::clamp(0.82f + pitch / 1500.0f, 0.9f, 1.25f);
    Wave buzz = glottal(seconds, pitch, pitch_end, seed);
    Wave w = formants(buzz, vowel_at(vowel), scale);
    Wave breath = noise(seconds, seed * 7 + 1, 1.0f);
    Wave airy = formants(breath, vowel_at(vowel), scale);
    mix_into(w, airy, rasp * 0.6f);
    // The attack of a shout is a burst of breath before the voice.
    Wave onset = noise(0.05f, seed * 13 + 5, 1.0f);
    bandpass(onset, 2200 * scale, 1.5f);
    envelope(onset, 0.004f, 60);
    mix_into(w, onset, 0.35f);
    shape(w, 0.012f, seconds * 0.55f);
    drive(w, 1.8f);
    normalise(w, 0.75f);
    return w;
}

Wave grunt(float seconds, float pitch, float vowel, uint32_t seed)
{
    float scale = std::clamp(0.82f + pitch / 1500.0f, 0.9f, 1.25f);
    Wave buzz = glottal(seconds, pitch, pitch * 0.7f, seed);
    Wave breath = noise(seconds, seed * 5 + 3, 1.0f);
    mix_into(breath, buzz, 0.5f);
    Wave w = formants(breath, vowel_at(vowel), scale);
    shape(w, 0.006f, seconds * 0.8f);
    drive(w, 1.5f);
    normalise(w, 0.6f);
    return w;
}

}  // namespace fighter
