// Which music each screen asks for: the motif's for the menus, the stage's for a fight (not while
// a fighter asserts NoMusic, not in WATCH unless fight.playbgm), the victory music once the match
// is decided, and the versus screen's own music only when the motif names one.
#include <gtest/gtest.h>

#include "audio/music.h"
#include "fight/player.h"
#include "match/match.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/camera.h"
#include "stage/stage.h"

namespace {

void set_bgm(MotifBgm& bgm, const char* file, int loop) {
    set_file_name(bgm.file, file);
    bgm.loop = uint8_t(loop);
}

class MusicCues : public testing::Test {
protected:
    void SetUp() override {
        saved_title_ = Motif.title_shared;
        saved_select_ = Motif.select_shared;
        saved_music_ = Motif.music;
        saved_playbgm_ = Motif.demo.fight_playbgm;
        saved_wins_ = FightHud.round.match_wins;
        saved_arcade_ = arcade;
        saved_stage_ = camera.stage;
        Motif.music = MotifMusic{};
        Motif.demo.fight_playbgm = 0;
        set_bgm(Motif.title_shared.bgm, "sound/title.ogg", 1);
        set_bgm(Motif.select_shared.bgm, "sound/select.ogg", 1);
        set_file_name(stage_.bgmusic, "sound/stage.mp3");
        stage_.bgm_loop = 0;
        camera.stage = &stage_;
        FightHud.round.match_wins = 2;
        match.p1_wins = match.p2_wins = 0;
        arcade = Arcade{};
    }
    void TearDown() override {
        Motif.title_shared = saved_title_;
        Motif.select_shared = saved_select_;
        Motif.music = saved_music_;
        Motif.demo.fight_playbgm = saved_playbgm_;
        FightHud.round.match_wins = saved_wins_;
        arcade = saved_arcade_;
        camera.stage = saved_stage_;
        match.p1_wins = match.p2_wins = 0;
        set_special_flag(P1, FlagNoMusic, false);
        set_special_flag(P2, FlagNoMusic, false);
    }
    MusicCue at(ArcadeStep step, GameMode mode = ModeArcade) {
        arcade.step = step;
        return screen_music(mode);
    }

    Stage stage_;

private:
    MotifTitleShared saved_title_;
    MotifSelectShared saved_select_;
    MotifMusic saved_music_;
    uint8_t saved_playbgm_ = 0;
    int32_t saved_wins_ = 0;
    Arcade saved_arcade_;
    Stage* saved_stage_ = nullptr;
};

const MusicCue Title{"sound/title.ogg", true}, Select{"sound/select.ogg", true}, Stage1{"sound/stage.mp3", false},
    Silence{};

TEST_F(MusicCues, EachScreenItsOwn) {
    EXPECT_EQ(screen_music(ModeTitle), Title);
    EXPECT_EQ(screen_music(ModeOptions), Title);
    EXPECT_EQ(screen_music(ModeLeave), Silence);
    EXPECT_EQ(at(StepSelect), Select);
    EXPECT_EQ(at(StepVersus), Select);  // no vs.bgm: the select music goes on
    EXPECT_EQ(at(StepFight), Stage1);
    EXPECT_EQ(at(StepFight, ModeTraining), Stage1);
    set_bgm(Motif.music.vs_bgm, "sound/vs.xm", 0);
    EXPECT_EQ(at(StepVersus), (MusicCue{"sound/vs.xm", false}));
    // A --fight run's select step passes at once: nothing starts for it.
    arcade.fight_run = 1;
    EXPECT_EQ(at(StepSelect), Silence);
}

TEST_F(MusicCues, NoMusicSilencesTheFightWhileAsserted) {
    struct Case {
        bool p1, p2;
        MusicCue heard;
    };
    for (const Case& c : {Case{false, false, Stage1}, Case{true, false, Silence}, Case{false, true, Silence},
                          Case{true, true, Silence}}) {
        set_special_flag(P1, FlagNoMusic, c.p1);
        set_special_flag(P2, FlagNoMusic, c.p2);
        EXPECT_EQ(at(StepFight), c.heard) << c.p1 << c.p2;
    }
}

// Asserted on one tick only, NoMusic silences that tick; the tick after plays the stage again.
TEST_F(MusicCues, NoMusicLastsTheTicksThatAssertIt) {
    arcade.step = StepFight;
    set_special_flag(P2, FlagNoMusic, true);
    EXPECT_EQ(screen_music(ModeArcade), Silence);
    release_no_music();
    EXPECT_FALSE(special_flag(P2, FlagNoMusic));
    EXPECT_EQ(screen_music(ModeArcade), Stage1);
}

TEST_F(MusicCues, WatchPlaysTheStageOnlyWithTheDemoSwitch) {
    arcade.kind = KindWatch;
    EXPECT_EQ(at(StepFight, ModeWatch), Silence);
    Motif.demo.fight_playbgm = 1;
    EXPECT_EQ(at(StepFight, ModeWatch), Stage1);
}

// From the decision (a side's wins reach the match's) the victory music, when the motif names
// one; a stage without music is silent.
TEST_F(MusicCues, VictoryFromTheDecision) {
    match.p1_wins = 1;
    EXPECT_EQ(at(StepFight), Stage1);
    match.p2_wins = 2;
    EXPECT_EQ(at(StepFight), Stage1);  // no victory music named: the stage's goes on
    set_bgm(Motif.music.victory_bgm, "sound/victory.ogg", 0);
    EXPECT_EQ(at(StepFight), (MusicCue{"sound/victory.ogg", false}));
    match.p2_wins = 1;
    stage_.bgmusic = FileName{};
    EXPECT_EQ(at(StepFight), Silence);
}

}  // namespace
