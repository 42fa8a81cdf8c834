// sound_request.cpp: the PlaySnd controller's request, and the samples that it and the hit and
// guard sounds ask for, queued for the match to start after the tick.
#include <algorithm>
#include <cmath>

#include "deffile/config.h"
#include "fight/controller_params.h"
#include "fight/fight.h"
#include "stage/camera.h"


namespace {


const SoundArchive* own_sounds(const Player& player) {
    return player.chardata ? &player.chardata->sounds : nullptr;
}

// The log names a fighter's own sounds by the side that plays them.
void queue_sample(const Player& player, const SoundArchive* archive, int32_t group, int32_t number, int volume,
                  int pan, int frequency, int loop) {
    const int side = archive && archive == own_sounds(player) ? (&player == &P2 ? 2 : 1) : 0;
    sample_starts.push_back({archive, group, number, volume, pan, frequency, loop, side});
}

// A float product into play_sample's int, truncated toward zero; far values saturate.
int truncate_level(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The mixer's pan for a fighter where it stands on the screen: the centre column at 128 and
// the edges at the ends (0 and 256, which the mixer's range holds at 255). The scene is one
// world unit per column, SceneCentreX columns either side of the camera.
double pan_on_screen(float x_pos) {
    const double from_centre = double(x_pos) - double(camera.x);
    return CentrePan + std::trunc(from_centre * CentrePan / SceneCentreX);
}

}  // namespace

void play_hit_sound(const Player& player, const LetteredSound& sound) {
    const SoundArchive* archive = sound.letter == TypeS ? own_sounds(player) : common_sound_archive;
    queue_sample(player, archive, sound.group, sound.number, Config.SoundWavVolume, CentrePan, NormalFrequency, 0);
}

void play_snd_request(Player& player, const SoundRequest& request) {
    if (request.group == -1 || request.number == -1) return;
    const SoundArchive* archive = request.prefix == TypeF ? common_sound_archive : own_sounds(player);
    const int volume = truncate_level(double(Config.SoundWavVolume) + request.volume);
    // A relative pan moves the sound from where the fighter stands on the screen.
    const double anchor = request.abspan ? CentrePan : pan_on_screen(player.x_pos);
    const int pan = truncate_level(double(request.pan) + anchor);
    const int frequency = truncate_level(double(request.freqmul) * NormalFrequency);
    queue_sample(player, archive, request.group, request.number, volume, pan, frequency, request.loop);
}

void build_sound_request(const Player& p, const StateController& c, SoundRequest& request) {
    request = SoundRequest{};
    const ExprNode* value = param(c, SndValue);
    const ExprNode* first = list_item(1, value);
    if (code_count(first) == 2) {
        // A letter in front of the group ("F5"): the letter picks the archive.
        int prefix = SoundPrefixNone;
        if (int_param(p, code_item(1, first), prefix)) {
            request.prefix = prefix == TypeF ? TypeF : SoundPrefixNone;
            int_param(p, code_item(2, first), request.group);
        }
    } else {
        int_param(p, first, request.group);
    }
    if (list_count(value) == 2) {
        request.number = -1;
        int_param(p, list_item(2, value), request.number);
    } else {
        request.number = 0;
    }
    int_param(p, param(c, SndVolume), request.volume);
    int_param(p, param(c, SndChannel), request.channel);
    int_param(p, param(c, SndLowpriority), request.lowpriority);
    if (const ExprNode* freqmul = param(c, SndFreqmul)) {
        const float f = exec_fbtree(p, freqmul);
        if (f != UndefinedFloat) request.freqmul = f;
    }
    int_param(p, param(c, SndLoop), request.loop);
    int_param(p, param(c, SndPan), request.pan);
    if (int_param(p, param(c, SndAbspan), request.pan)) request.abspan = 1;
}
