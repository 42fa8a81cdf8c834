// synth.cpp: the sound generator's building blocks: oscillators with pitch sweeps, noise,
// envelopes, filters, soft clipping, a small room reverb, and reading recorded voices.
#include "gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// A full turn in radians; the oscillators take their phase in cycles, and only its fractional part
// matters.
constexpr float Tau = 6.2831853f;
}

// Negative durations give an empty wave, and the sample count is truncated, not rounded.
Wave silence(float seconds)
{
    return Wave(size_t(std::max(0.0f, seconds) * SampleRate), 0.0f);
}

float osc_sine(float phase)
{
    return std::sin(Tau * phase);
}

float osc_square(float phase)
{
    // +1 for the first half of each cycle and -1 for the second.
    return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
}

float osc_saw(float phase)
{
    float f = phase - std::floor(phase);
    return 2.0f * f - 1.0f;
}

float osc_triangle(float phase)
{
    float f = phase - std::floor(phase);
    // Rises from -1 at phase 0 to +1 at phase 0.5, then falls back to -1.
    return f < 0.5f ? 4.0f * f - 1.0f : 3.0f - 4.0f * f;
}

// The phase is summed in double so that rounding builds up less over long sounds; the frequency
// follows f0·(f1/f0)^t, so 220 to 880 Hz passes 440 Hz at the midpoint.
Wave tone(float seconds, float f0, float f1, float (*osc)(float), float amp)
{
    Wave w = silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / float(w.size());
        // Exponential sweep: equal musical steps per unit of time.
        float f = f0 * std::pow(f1 / f0, t);
        w[i] = amp * osc(float(phase));
        phase += f / SampleRate;
    }
    return w;
}

Wave noise(float seconds, uint32_t seed, float amp)
{
    Wave w = silence(seconds);
    Rng r(seed);
    for (float& s : w)
        s = amp * (r.unit() * 2.0f - 1.0f);
    return w;
}

// A linear ramp from 0 over the attack, then e^(-decay_rate·(t-attack)) from 1; with decay_rate 3
// the gain is about 0.05 one second after the attack. An attack shorter than one sample skips the
// ramp.
void envelope(Wave& w, float attack, float decay_rate)
{
    size_t a = size_t(attack * SampleRate);
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / SampleRate;
        float g = i < a ? float(i) / float(a) : std::exp(-decay_rate * (t - attack));
        w[i] *= g;
    }
}

// A linear ramp over the last seconds, clamped to the wave's length; the final sample gets gain 0.
void fade_out(Wave& w, float seconds)
{
    size_t n = std::min(w.size(), size_t(seconds * SampleRate));
    for (size_t i = 0; i < n; ++i)
        w[w.size() - 1 - i] *= float(i) / float(n);
}

// A one-pole low-pass whose cutoff sweeps exponentially from start to end across the wave, with k
// = 1 - e^(-2π·fc/SampleRate); the state starts at 0, so the output rises from silence.
void lowpass(Wave& w, float cutoff_start, float cutoff_end)
{
    float y = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = w.size() > 1 ? float(i) / float(w.size() - 1) : 0.0f;
        float fc = cutoff_start * std::pow(cutoff_end / cutoff_start, t);
        float k = 1.0f - std::exp(-Tau * fc / SampleRate);
        y += k * (w[i] - y);
        w[i] = y;
    }
}

// A one-pole high-pass: a constant input decays toward zero, which removes any DC offset.
void highpass(Wave& w, float cutoff)
{
    float k = std::exp(-Tau * cutoff / SampleRate);
    float prev_x = 0, y = 0;
    for (float& s : w) {
        y = k * (y + s - prev_x);
        prev_x = s;
        s = y;
    }
}

// b1 is zero in this band-pass form, so x1 is only kept to become x2 one sample later.
void bandpass(Wave& w, float centre, float q)
{
    // Biquad band-pass, constant peak gain.
    float w0 = Tau * centre / SampleRate, alpha = std::sin(w0) / (2 * q);
    float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : w) {
        float y = (b0 * s + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = s;
        y2 = y1;
        y1 = y;
        s = y;
    }
}

// Soft clipping by tanh; dividing by tanh(gain) keeps full scale at 1. With gain 2, an input of
// 0.5 becomes about 0.762/0.964, roughly 0.79.
void drive(Wave& w, float gain)
{
    for (float& s : w)
        s = std::tanh(s * gain) / std::tanh(gain);
}

// Adds src starting at the offset and grows dst with zeros when src runs past its end; overlapping
// sounds simply sum, so the result can exceed 1.
void mix_into(Wave& dst, const Wave& src, float gain, float at_seconds)
{
    size_t at = size_t(at_seconds * SampleRate);
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += gain * src[i];
}

void reverb(Wave& w, float room, float wet)
{
    // Four combs into two all-passes (the classic small-hall arrangement), tails appended.
    const int comb_len[4] = {1116, 1188, 1277, 1356};
    const int ap_len[2] = {225, 556};
    // The wave is first lengthened by room·1.5 seconds of zeros so the tail has room to ring; the
    // silent part is trimmed off at the end.
    size_t tail = size_t(room * 1.5f * SampleRate);
    Wave in = w;
    in.resize(w.size() + tail, 0.0f);
    Wave out(in.size(), 0.0f);
    // Feedback runs from 0.70 to 0.95 as room goes from 0 to 1, with room clamped for this purpose
    // only.
    float feedback = 0.70f + 0.25f * std::clamp(room, 0.0f, 1.0f);
    for (int c = 0; c < 4; ++c) {
        // The delay buffers are half the listed lengths (558 to 678 samples for the combs, 112 and
        // 278 for the all-passes).
        std::vector<float> buf(size_t(comb_len[c] / 2), 0.0f);
        size_t idx = 0;
        float lp = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            float y = buf[idx];
            // A one-pole low-pass inside each comb's loop dulls the high end a little more on
            // every pass; the four combs are summed at a quarter each.
            lp = y * 0.6f + lp * 0.4f;
            buf[idx] = in[i] + lp * feedback;
            idx = (idx + 1) % buf.size();
            out[i] += y * 0.25f;
        }
    }
    // Two all-pass stages with gain 0.5 run in series over the summed comb output.
    for (int a = 0; a < 2; ++a) {
        std::vector<float> buf(size_t(ap_len[a] / 2), 0.0f);
        size_t idx = 0;
        for (float& s : out) {
            float b = buf[idx];
            float y = -s + b;
            buf[idx] = s + b * 0.5f;
            idx = (idx + 1) % buf.size();
            s = y;
        }
    }
    // The dry signal is scaled by 1 - wet/2, so even a wet of 1 keeps it at half level.
    w.resize(in.size(), 0.0f);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = w[i] * (1.0f - wet * 0.5f) + out[i] * wet;
    // Trim the silent end of the tail.
    size_t end = w.size();
    // Trailing samples below 0.0005 in magnitude are removed, which can also cut into the dry
    // sound if it ended quietly.
    while (end > 0 && std::fabs(w[end - 1]) < 0.0005f)
        --end;
    w.resize(end);
}

// Scales the wave so its largest magnitude equals peak; an all-zero wave is left as it is.
void normalise(Wave& w, float peak)
{
    float m = 0;
    for (float s : w)
        m = std::max(m, std::fabs(s));
    if (m > 0)
        for (float& s : w)
            s *= peak / m;
}

// A factor above 1 lengthens the wave. Output sample i reads source position i/factor by linear
// interpolation, with samples past the end read as zero; for factor 2, out[3] lies halfway between
// w[1] and w[2].
Wave resample(const Wave& w, float factor)
{
    Wave out(size_t(float(w.size()) * factor), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float src = float(i) / factor;
        size_t i0 = size_t(src);
        float f = src - float(i0);
        float a = i0 < w.size() ? w[i0] : 0.0f, b = i0 + 1 < w.size() ? w[i0 + 1] : 0.0f;
        out[i] = a + (b - a) * f;
    }
    return out;
}

// Returns an empty wave for a missing file or one without the RIFF/WAVE header. Only the first
// channel of each frame is kept: 8-bit samples are unsigned and centred on 128, any other width is
// read as 16-bit signed from the frame's first two bytes.
Wave read_wav_mono(const std::string& path)
{
    Wave result;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return result;
    std::vector<uint8_t> d;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        return result;
    auto u16 = [&](size_t at) { return unsigned(d[at] | (d[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return uint32_t(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (uint32_t(d[at + 3]) << 24)); };
    // These defaults apply when a data chunk comes before any fmt chunk.
    unsigned channels = 1, bits = 16, rate = SampleRate;
    size_t at = 12;
    // Each chunk is an 8-byte header (tag and little-endian size) followed by its body, padded to
    // an even length.
    while (at + 8 <= d.size()) {
        uint32_t size = u32(at + 4);
        size_t body = at + 8;
        size_t end = std::min(d.size(), body + size);
        // Reads the channel count at body+2, the rate at body+4 and the bits per sample at
        // body+14, ignoring the format tag; a channel count of 0 is treated as 1.
        if (std::memcmp(d.data() + at, "fmt ", 4) == 0 && body + 16 <= d.size()) {
            channels = std::max(1u, u16(body + 2));
            rate = u32(body + 4);
            bits = u16(body + 14);
        } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
            size_t frame = channels * (bits / 8);
            // Recorders that stream write a size they never fix; take the bytes there are.
            if (size == 0 || size == 0xffffffffu)
                end = d.size();
            for (size_t p = body; frame > 0 && p + frame <= end; p += frame) {
                float v = bits == 8 ? (float(d[p]) - 128.0f) / 128.0f : float(int16_t(u16(p))) / 32768.0f;
                result.push_back(v);
            }
        }
        // The pad byte after an odd-sized body is skipped; a size of 0xffffffff would move past
        // any real file, so the walk stops there.
        at = body + size + (size & 1);
        if (size == 0xffffffffu)
            break;
    }
    // A file at half of SampleRate gets factor 2 and so twice as many samples.
    if (rate != SampleRate && rate > 0)
        result = resample(result, float(SampleRate) / float(rate));
    return result;
}
