// music_cues.cpp: which music each screen asks for, after each logic tick. The music follows
// the screens and never feeds back into them, so a fight plays the same with music or without.
#include "audio/music.h"
#include "fight/player.h"
#include "match/match.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/camera.h"
#include "stage/stage.h"

namespace {

MusicCue cue_of(const MotifBgm& bgm) { return {bgm.file.fullname, bgm.loop != 0}; }

bool match_decided() {
    const int32_t wins = FightHud.round.match_wins;
    return wins > 0 && (match.p1_wins >= wins || match.p2_wins >= wins);
}

MusicCue fight_cue(MatchKind kind) {
    if (match_decided() && !Motif.music.victory_bgm.file.fullname.empty()) return cue_of(Motif.music.victory_bgm);
    // The motif's demo switch: WATCH, where nobody plays, is this game's demo of a fight.
    if (kind == KindWatch && !Motif.demo.fight_playbgm) return {};
    // Any fighter asserting NoMusic on this tick silences the stage's music while it does.
    if (special_flag(P1, FlagNoMusic) || special_flag(P2, FlagNoMusic)) return {};
    if (!camera.stage) return {};
    return {camera.stage->bgmusic.fullname, camera.stage->bgm_loop != 0};
}

MusicCue arcade_cue() {
    switch (arcade.step) {
        case StepSelect:
            // A --fight run's select step is a stand-in that passes at once.
            return arcade.fight_run ? MusicCue{} : cue_of(Motif.select_shared.bgm);
        case StepVersus:
            if (!Motif.music.vs_bgm.file.fullname.empty()) return cue_of(Motif.music.vs_bgm);
            return cue_of(Motif.select_shared.bgm);
        case StepFight: return fight_cue(arcade.kind);
        default: return {};
    }
}

}  // namespace

MusicCue screen_music(GameMode mode) {
    if (mode == ModeTitle || mode == ModeOptions) return cue_of(Motif.title_shared.bgm);
    if (runs_arcade_flow(mode)) return arcade_cue();
    return {};
}

void release_no_music() {
    set_special_flag(P1, FlagNoMusic, false);
    set_special_flag(P2, FlagNoMusic, false);
}

void music_after_tick(GameMode mode) {
    music_cue(screen_music(mode));
    release_no_music();
    music_tick();
}
