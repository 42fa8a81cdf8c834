// music.cpp: the shipped music: a small arranger (chords, a bass line, a lead melody, an
// arpeggio and drums made from noise) that writes each track in whole bars, then Ogg Vorbis. A looping track is rendered twice and the second pass kept, so the
// notes still ringing at its end are already under its start and the loop joins without a seam.
#include "gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "toolkit.h"

namespace {

constexpr float Tau = 6.2831853f;

float midi_hz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

// Adds `src` at sample `at`, growing `dst` as needed (sample positions stay exact integers, so a
// bar lands on the same sample in both passes).
void mix_at(Wave& dst, const Wave& src, float gain, size_t at)
{
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += gain * src[i];
}

// ---- instruments: one note each, its tail included

Wave pluck(float hz, float seconds, float brightness)
{
    // Two detuned pulses through a closing low-pass: a soft synth pluck.
    Wave w = silence(seconds + 0.4f);
    double a = 0, b = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        w[i] = 0.5f * osc_square(float(a)) + 0.5f * osc_saw(float(b));
        a += hz / SampleRate;
        b += hz * 1.004f / SampleRate;
    }
    lowpass(w, 800.0f + 3000.0f * brightness, 400.0f + 600.0f * brightness);
    envelope(w, 0.005f, 3.0f / std::max(0.1f, seconds));
    fade_out(w, 0.05f);
    return w;
}

Wave lead(float hz, float seconds, float (*osc)(float))
{
    Wave w = silence(seconds + 0.15f);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / SampleRate;
        // A gentle vibrato that comes in after the attack.
        float vib = 1.0f + 0.006f * std::min(1.0f, t * 3.0f) * std::sin(Tau * 5.5f * t);
        w[i] = osc(float(phase));
        phase += hz * vib / SampleRate;
    }
    lowpass(w, 3500.0f, 2500.0f);
    envelope(w, 0.02f, 0.8f);
    fade_out(w, 0.15f);
    return w;
}

Wave bass(float hz, float seconds)
{
    Wave w = silence(seconds + 0.05f);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        w[i] = 0.7f * osc_saw(float(phase)) + 0.5f * osc_sine(float(phase * 0.5));
        phase += hz / SampleRate;
    }
    lowpass(w, 700.0f, 300.0f);
    envelope(w, 0.004f, 1.5f);
    fade_out(w, 0.05f);
    return w;
}

Wave pad(const std::vector<int>& notes, float seconds)
{
    Wave w = silence(seconds + 0.6f);
    for (int note : notes) {
        const float hz = midi_hz(note);
        double p1 = 0, p2 = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            w[i] += 0.5f * (osc_saw(float(p1)) + osc_saw(float(p2))) / float(notes.size());
            p1 += hz * 0.997f / SampleRate;
            p2 += hz * 1.003f / SampleRate;
        }
    }
    lowpass(w, 1400.0f, 1100.0f);
    // A slow swell, held, then released over the extra 0.6 s.
    const size_t attack = size_t(0.3f * SampleRate), release = size_t(0.6f * SampleRate);
    for (size_t i = 0; i < w.size(); ++i) {
        float g = i < attack ? float(i) / float(attack) : 1.0f;
        if (i + release > w.size())
            g *= float(w.size() - i) / float(release);
        w[i] *= g;
    }
    return w;
}

Wave kick()
{
    Wave w = tone(0.35f, 130.0f, 42.0f, osc_sine, 1.0f);
    envelope(w, 0.002f, 9.0f);
    return w;
}

Wave snare(uint32_t seed)
{
    Wave w = noise(0.25f, seed, 0.8f);
    bandpass(w, 1800.0f, 0.8f);
    Wave body = tone(0.25f, 220.0f, 170.0f, osc_triangle, 0.5f);
    mix_into(w, body);
    envelope(w, 0.002f, 16.0f);
    return w;
}

Wave hat(uint32_t seed, bool open)
{
    Wave w = noise(open ? 0.25f : 0.06f, seed, 0.6f);
    highpass(w, 6000.0f);
    envelope(w, 0.001f, open ? 12.0f : 60.0f);
    return w;
}

// ---- the arrangement

enum class Lead { Square, Triangle, Sine };

struct Track {
    const char* file;  // under sound/
    float bpm;
    int root;                  // MIDI note of the key's tonic (bass octave + 24)
    std::vector<int> scale;    // semitones above the root
    std::vector<int> chords;   // scale degree (0-based) of each bar's chord, cycled
    int bars;
    bool loop;
    uint32_t seed;
    Lead lead;
    int drums;      // 0 none, 1 light, 2 full
    bool arpeggio;
    float reverb_room;
};

int scale_note(const Track& t, int degree)
{
    const int n = int(t.scale.size());
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return t.root + 12 * octave + t.scale[size_t(degree - octave * n)];
}

// The three notes of the chord on `degree`, stacked in thirds of the scale.
std::vector<int> chord(const Track& t, int degree)
{
    return {scale_note(t, degree), scale_note(t, degree + 2), scale_note(t, degree + 4)};
}

// One pass of the whole track, starting at sample `at` of `out`.
void render_pass(const Track& t, Wave& out, size_t at)
{
    const size_t beat = size_t(std::lround(SampleRate * 60.0 / t.bpm));
    const size_t eighth = beat / 2, bar = beat * 4;
    const float beat_s = float(beat) / SampleRate;
    // A four-bar melodic phrase (eighth-note rhythm and scale steps), made once and varied.
    Rng shape(t.seed);
    std::vector<int> rhythm(32), steps(32);
    for (int i = 0; i < 32; ++i) {
        // Notes on most strong eighths, fewer on the weak ones; a rest closes each phrase.
        const bool strong = i % 2 == 0;
        rhythm[size_t(i)] = i >= 30 ? 0 : (shape.unit() < (strong ? 0.8f : 0.35f) ? 1 : 0);
        steps[size_t(i)] = int(shape.range(-2.0f, 3.0f));
    }
    const Wave k = kick();
    const Wave hat_closed = hat(t.seed + 7, false), hat_open = hat(t.seed + 8, true);
    for (int b = 0; b < t.bars; ++b) {
        const size_t bar_at = at + size_t(b) * bar;
        const int degree = t.chords[size_t(b) % t.chords.size()];
        const std::vector<int> triad = chord(t, degree);
        const bool last_bar = b == t.bars - 1;
        // Chords: the triad an octave up, held for the bar.
        std::vector<int> voiced;
        for (int n : triad)
            voiced.push_back(n + 12);
        mix_at(out, pad(voiced, beat_s * 4), 0.22f, bar_at);
        // Bass: the root on the beats, the fifth on the last eighth of the bar.
        for (int e = 0; e < 8; ++e) {
            if (e % 2 != 0 && e != 7)
                continue;
            const int note = (e == 7 ? triad[2] : triad[0]) - 12;
            mix_at(out, bass(midi_hz(note), beat_s * (e == 7 ? 0.45f : 0.9f)), 0.35f, bar_at + size_t(e) * eighth);
        }
        // Arpeggio: the chord's notes up and down in eighths.
        if (t.arpeggio) {
            const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int e = 0; e < 8; ++e)
                mix_at(out, pluck(midi_hz(triad[size_t(order[e])] + 24), beat_s * 0.45f, 0.5f), 0.10f,
                       bar_at + size_t(e) * eighth);
        }
        // Lead: the phrase walks the scale from the chord's root; the second half of every
        // eight bars goes a third higher so the phrase is not heard four times alike.
        if (b % 8 >= 2) {
            const int lift = (b % 8 >= 4) ? 2 : 0;
            int position = degree + 7 + lift;
            for (int e = 0; e < 8; ++e) {
                const int slot = (b % 4) * 8 + e;
                position += steps[size_t(slot)] % 2;
                if (!rhythm[size_t(slot)] || (last_bar && e >= 6))
                    continue;
                int length = 1;
                while (e + length < 8 && !rhythm[size_t(slot + length)])
                    ++length;
                float (*osc)(float) = t.lead == Lead::Square ? osc_square : t.lead == Lead::Triangle ? osc_triangle : osc_sine;
                const float gain = t.lead == Lead::Square ? 0.07f : 0.14f;
                mix_at(out, lead(midi_hz(scale_note(t, position)), beat_s * 0.5f * float(length) * 0.9f, osc), gain,
                       bar_at + size_t(e) * eighth);
            }
        }
        // Drums: kick on 1 and 3 (and the "and" of 3 when full), snare on 2 and 4, hats on eighths.
        if (t.drums > 0) {
            for (int e = 0; e < 8; ++e) {
                const size_t when = bar_at + size_t(e) * eighth;
                if (e == 0 || e == 4 || (t.drums > 1 && e == 5))
                    mix_at(out, k, 0.5f, when);
                if (e == 2 || e == 6)
                    mix_at(out, snare(t.seed + uint32_t(e)), t.drums > 1 ? 0.35f : 0.18f, when);
                if (t.drums > 1 || e % 2 == 0)
                    mix_at(out, e == 7 && b % 4 == 3 ? hat_open : hat_closed, 0.12f, when);
            }
        }
    }
}

Wave render(const Track& t)
{
    const size_t beat = size_t(std::lround(SampleRate * 60.0 / t.bpm));
    const size_t length = beat * 4 * size_t(t.bars);
    Wave out;
    if (t.loop) {
        render_pass(t, out, 0);
        render_pass(t, out, length);
    } else {
        render_pass(t, out, 0);
    }
    reverb(out, t.reverb_room, 0.25f);
    if (t.loop) {
        // The loop is cut a sixteenth before the bar line, between two onsets: a drum hit right
        // on the join would be smeared by the encoder at both ends of the stream.
        const size_t cut = length - beat / 4;
        out.resize(cut + length, 0.0f);
        out.erase(out.begin(), out.begin() + std::ptrdiff_t(cut));
    } else {
        out.resize(length + size_t(SampleRate), 0.0f);  // the last chord rings out
        fade_out(out, 1.0f);
    }
    drive(out, 1.2f);
    normalise(out, 0.85f);
    return out;
}

const std::vector<int> Major = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> Minor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> Dorian = {0, 2, 3, 5, 7, 9, 10};

}  // namespace

bool gen_music(const GenContext& g)
{
    // Each its own key, tempo and colour: the title broad and minor, the select screen bright
    // and busy, the harbour driving, the temple slow and modal; the fanfare plays once.
    const Track tracks[] = {
        {"title.ogg", 96, 50, Minor, {0, 5, 2, 6}, 28, true, 11, Lead::Triangle, 1, false, 0.8f},
        {"select.ogg", 128, 55, Major, {0, 4, 5, 3}, 32, true, 23, Lead::Square, 2, true, 0.4f},
        {"harbour.ogg", 140, 45, Minor, {0, 0, 5, 6, 0, 3, 4, 4}, 40, true, 37, Lead::Square, 2, true, 0.5f},
        {"temple.ogg", 84, 52, Dorian, {0, 3, 0, 6}, 24, true, 41, Lead::Sine, 1, true, 0.9f},
        {"victory.ogg", 120, 48, Major, {0, 3, 4, 0}, 4, false, 53, Lead::Square, 1, false, 0.5f},
    };
    std::error_code ec;
    std::filesystem::create_directories(g.game_dir + "/sound", ec);
    for (const Track& t : tracks) {
        const std::string path = g.game_dir + "/sound/" + t.file;
        const Bytes ogg = encode_ogg_vorbis(SampleRate, render(t), -0.1f);
        if (ogg.empty() || !write_file(path, ogg)) {
            std::fprintf(stderr, "gen: can't write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
