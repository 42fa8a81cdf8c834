// sound_request.cpp: the PlaySnd controller's request, which sound playback (app/sound.h) plays.
#include "fight/controller_params.h"
#include "fight/fight.h"


namespace {

enum : size_t { SndValue, SndVolume, SndChannel, SndLowpriority, SndFreqmul, SndLoop, SndPan, SndAbspan };

}  // namespace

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
