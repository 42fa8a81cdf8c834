// match_flow.cpp: one match of rounds: the fight tick with its pause and debug keys, the round
// phases from start wait to round end, the announcements, the round decision and the match end.
#include <memory>
#include <utility>
#include <vector>

#include "character/character.h"
#include "fight/fight.h"
#include "fight/ai.h"
#include "fight/player_input.h"
#include "input/input.h"
#include "match/match.h"
#include "match/scene.h"
#include "match/training.h"
#include "screens/ai_pairing.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

// The records of every match played; the Players' lists point into them.
std::vector<std::unique_ptr<MatchRecord>> filed_matches;

// Every filed round adds to rounds, and to rounds_won unless its kind is RoundLost; the round
// itself is appended to round_records as well.
void file_round(MatchRecord& record, const RoundRecord& round) {
    record.rounds++;
    if (round.kind != RoundLost) record.rounds_won++;
    record.round_records.push_back(round);
}

// A lost round keeps only the perfect flag passed in, so it adds to rounds but never to
// rounds_won.
void file_lost(MatchRecord& record, uint8_t perfect) { file_round(record, RoundRecord{RoundLost, perfect}); }

// The side's record of the match goes to the Player's list; the match keeps an empty one.
void append_match(Player& player, MatchRecord& record) {
    // std::exchange moves the side's record into a new heap record and leaves a default
    // MatchRecord in the match; filed_matches owns that heap record, so the pointer linked into
    // the Player's list stays valid while filed_matches holds it.
    auto filed = std::make_unique<MatchRecord>(std::exchange(record, MatchRecord{}));
    // Walks a pointer to the next link until it reaches the tail, so the new record goes last;
    // with an empty list, end stays on match_records itself.
    MatchRecord** end = &player.match_records;
    while (*end) end = &(*end)->next;
    *end = filed.get();
    player.match_record_count++;
    filed_matches.push_back(std::move(filed));
}

// The item's place is the element's offset added to the HUD round's pos, e.g. offset (0, -20) with
// pos (160, 120) gives (160, 100); the delay holds it back as the queued sounds are held.
void announce_text(const HudElement& element, std::string text, int32_t delay) {
    EffectText item;
    item.owner = SystemOwner;
    item.text = std::move(text);
    item.x = float(element.offset[0] + FightHud.round.pos[0]);
    item.y = float(element.offset[1] + FightHud.round.pos[1]);
    item.layerno = element.layerno;
    item.display_time = element.displaytime;
    for (int i = 0; i < 3; ++i) item.font[i] = element.font[i];
    item.delay = delay;
    effect_add(announce_texts, std::move(item));
}

void announce_anim(const HudElement& element, int32_t delay) {
    EffectAnim item;
    item.owner = SystemOwner;
    item.action_no = element.anim;
    item.action = FightHud.actions.get();
    item.archive = &FightHud.sprites;
    item.x = float(element.offset[0] + FightHud.round.pos[0]);
    item.y = float(element.offset[1] + FightHud.round.pos[1]);
    item.layerno = element.layerno;
    item.display_time = element.displaytime;
    item.delay = delay;
    effect_add(announce_anims, std::move(item));
}

// The element's snd pair is the group and number looked up in the fight HUD's own sound archive.
void announce_sound(const HudElement& element, int32_t delay) {
    queue_sound(&FightHud.sounds, element.snd[0], element.snd[1], delay);
}

void tick_both() {
    player_tick(P1, tick_keys[0]);
    player_tick(P2, tick_keys[1]);
}

void clear_intro_flags() {
    set_special_flag(P1, FlagIntro, false);
    set_special_flag(P2, FlagIntro, false);
}

// Contacts are found afresh at the end of each tick; while both sides are idle there are none.
void contacts_step() {
    push_players(P1, P2);
    // Clearing before the test means a contact from an earlier tick never outlives a tick in which
    // clsn_test is skipped.
    P1.clsn_contact = 0;
    P2.clsn_contact = 0;
    if (!(P1.movetype == TypeI && P2.movetype == TypeI)) clsn_test(P1, P2);
}

std::string displayname_of(const Player& player) {
    // Without a roster entry the name is empty, so a win text's placeholder is filled with
    // nothing.
    return player.roster_entry ? player.roster_entry->displayname : std::string();
}

bool full_life(const Player& player) { return player.chardata && player.life == player.chardata->life; }

// With start_waittime 30, the counter falls 30 to 29 on the first tick and reaches 0 on the 30th,
// which moves to the intro; a start_waittime of 0 or less leaves after one tick.
ArcadeStep start_wait_phase() {
    tick_both();
    camera_update();
    match.start_wait--;
    if (match.start_wait > 0) return StepFight;
    // Refilled here because round_end_phase does not touch start_wait; the next round's wait
    // begins full.
    match.start_wait = FightHud.round.start_waittime;
    match.phase = PhaseIntro;
    return StepFight;
}

void create_intro_announcements() {
    const IntroTimer& t = match.intro_timer;
    // The round number as text fills the format's placeholder, e.g. round 2 with "Round %i" gives
    // "Round 2".
    const std::string round_no = std::to_string(match.round_no);
    announce_text(FightHud.round.round_default, format_announcement(FightHud.round.round_default.text, &round_no),
                  t.text_at);
    // Only rounds 1 to 3 have a numbered element; a later round, or an element whose group or
    // number is negative, queues no round sound.
    if (match.round_no >= 1 && match.round_no <= 3) {
        const HudElement& sound = FightHud.round.round_n[match.round_no - 1];
        if (sound.snd[0] >= 0 && sound.snd[1] >= 0) announce_sound(sound, t.round_snd_at);
    }
    announce_sound(FightHud.round.fight, t.fight_snd_at);
    announce_anim(FightHud.round.fight, t.fight_anim_at);
}

ArcadeStep intro_phase() {
    tick_both();
    camera_update();
    // An intro state holds the round start for as long as it asserts the flag each tick.
    if (special_flag(P1, FlagIntro) || special_flag(P2, FlagIntro)) {
        clear_intro_flags();
        return StepFight;
    }
    IntroTimer& t = match.intro_timer;
    // Announcements are made once, on the first tick the intro flags let through; while a flag
    // holds the round, the early return keeps both the counter and the announcements waiting.
    if (t.counter == 0) create_intro_announcements();
    // With ctrl_at 115, the counter runs from 0 to 115 over 116 ticks and control comes on the
    // tick after that.
    if (t.counter < t.ctrl_at) {
        t.counter++;
        clear_intro_flags();
        return StepFight;
    }
    P1.ctrl = 1;
    P2.ctrl = 1;
    // Resetting now sets the counter back to 0, so the next round's intro makes its announcements
    // again.
    reset_intro_timer(t, FightHud.round);
    match.phase = PhaseFight;
    return StepFight;
}

ArcadeStep fight_phase() {
    // In training the clock is not counted and no knockout is checked, so the round stays in
    // PhaseFight.
    if (training_round_continues()) {
        world_step(true);
        return StepFight;
    }
    match.fight_timer++;
    world_step(true);
    // The product is taken in 64 bits; e.g. Time 99 and framespercount 60 give a limit of 5940
    // ticks, and a negative Time has no limit.
    const int64_t limit = int64_t(Config.Time) * FightHud.time.framespercount;
    const bool time_left = Config.Time < 0 || match.fight_timer < limit;
    if (!(P1.alive && P2.alive && time_left)) match.phase = PhaseKo;
    return StepFight;
}

void create_ko_announcement() {
    const KoTimer& k = match.ko_timer;
    // Both down is a double KO (text), one down a KO (animation), neither down a time over (text);
    // each sound waits ko_sndtime.
    if (!P1.alive && !P2.alive) {
        announce_text(FightHud.round.DKO, format_announcement(FightHud.round.DKO.text, nullptr), k.ko_time);
        announce_sound(FightHud.round.DKO, k.ko_sndtime);
    } else if (!P1.alive || !P2.alive) {
        announce_anim(FightHud.round.KO, k.ko_time);
        announce_sound(FightHud.round.KO, k.ko_sndtime);
    } else {
        announce_text(FightHud.round.TO, format_announcement(FightHud.round.TO.text, nullptr), k.ko_time);
        announce_sound(FightHud.round.TO, k.ko_sndtime);
    }
}

ArcadeStep ko_phase() {
    KoTimer& k = match.ko_timer;
    if (k.counter == 0) create_ko_announcement();
    bool done = false;
    // The world moves on one tick in three while slow motion lasts.
    if (k.slow_left < 1 || k.slow_left % 3 == 0) {
        world_step(false);
        if (k.counter >= k.over_waittime)
            done = true;
        else
            k.counter++;
    }
    k.slow_left--;
    // The reset comes after the count, so the next round starts its slow motion whole.
    if (done) {
        reset_ko_timer(k, FightHud.round);
        match.phase = PhaseWinPoses;
    }
    return StepFight;
}

ArcadeStep win_poses_phase() {
    OverTimer& o = match.over_timer;
    P1.ctrl = 0;
    P2.ctrl = 0;
    // Hits are still checked and contacts found until the counter passes over_hittime; after that
    // the fighters only tick.
    const bool hits = o.counter <= o.over_hittime;
    if (hits) check_hits(P1, P2);
    tick_both();
    if (hits) contacts_step();
    camera_update();
    // The counter passes each value once, so the decision and the result text come at most once
    // per round.
    if (o.counter == o.over_wintime) decide_round();
    if (o.counter == o.win_time) show_result_text();
    // The counter stops at over_time; the tick that finds it there ends the phase.
    if (o.counter < o.over_time) {
        o.counter++;
    } else {
        reset_over_timer(o, FightHud.round);
        match.phase = PhaseRoundEnd;
    }
    return StepFight;
}

ArcadeStep round_end_phase() {
    // Clearing fight_timer gives every round the full time limit.
    match.fight_timer = 0;
    camera_reset();
    // Neither side has reached match_wins: the leftover announcement items are freed and round_no
    // rises, but the wins and draws carry on.
    if (match.p1_wins < FightHud.round.match_wins && match.p2_wins < FightHud.round.match_wins) {
        effect_free_all(announce_anims, AnyOwner);
        effect_free_all(announce_texts, AnyOwner);
        match.round_no++;
        match.round_record = RoundRecord{};
        player_reset_for_round();
        match.phase = PhaseStartWait;
        return StepFight;
    }
    // The order matters: save_learning_data reads the wins and the roster entries, which
    // match_reset then clears.
    append_match(P1, match.p1_record);
    append_match(P2, match.p2_record);
    save_learning_data();
    match_reset();
    camera_reset();
    select_reset(arcade.kind == KindVersus);
    return StepSelect;
}

struct PhaseRow {
    RoundPhase phase;
    ArcadeStep (*run)();
};

// run_round_phase takes the first row whose phase matches; a phase with no row runs nothing.
constexpr PhaseRow phase_table[] = {
    {PhaseStartWait, start_wait_phase}, {PhaseIntro, intro_phase},         {PhaseFight, fight_phase},
    {PhaseKo, ko_phase},                {PhaseWinPoses, win_poses_phase}, {PhaseRoundEnd, round_end_phase},
};

void toggle(uint8_t& flag) { flag = flag ? 0 : 1; }

// The fight's own keys, each on the tick its key goes down.
void fight_keys(const Game& g) {
    // The computer and its learning data have no part in the kinds that read none.
    const bool learning = kind_uses_learning(arcade.kind);
    // Each key acts only when its hold count is 1, the tick it went down, not while held.
    if (learning && g.hold_shift_f1 == 1) toggle(P1.is_computer);
    if (learning && g.hold_shift_f2 == 1) toggle(P2.is_computer);
    // Outside training, Space restarts the current round from its start wait, keeping the wins,
    // the round number and the records.
    if (g.hold_space == 1 && training.on) {
        training_reset_positions();
    } else if (g.hold_space == 1) {
        player_reset_for_round();
        camera_reset();
        match.phase = PhaseStartWait;
    }
    if (learning && g.hold_ctrl_s == 1) ai_save(P1);
    if (learning && g.hold_ctrl_l == 1) ai_load(P1);
    if (g.hold_f1 == 1) toggle(paused);
    if (g.hold_ctrl_c == 1) toggle(show_clsn);
    if (g.hold_ctrl_d == 1) toggle(show_player_debug);
}

}  // namespace

void reset_intro_timer(IntroTimer& t, const HudRound& s) {
    t.counter = 0;
    t.text_at = s.round.time;
    t.fight_text_end = s.round.time + s.round_default.displaytime;
    t.round_snd_at = s.round.time + s.round.sndtime;
    t.fight_anim_at = t.fight_text_end + s.fight.time;
    t.fight_snd_at = t.fight_text_end + s.fight.sndtime;
    t.ctrl_at = t.fight_anim_at + s.ctrl.time;
}

void reset_ko_timer(KoTimer& k, const HudRound& s) {
    k.counter = 0;
    // Three ticks per slow.time step, matching the one-tick-in-three stepping of ko_phase.
    k.slow_left = s.slow.time * 3;
    k.ko_time = s.KO.time;
    k.ko_sndtime = s.KO.sndtime;
    k.over_waittime = s.over_waittime;
}

void reset_over_timer(OverTimer& o, const HudRound& s) {
    o.counter = 0;
    o.over_hittime = s.over_hittime;
    o.over_wintime = s.over_wintime;
    o.over_time = s.over_time;
    o.win_time = s.win.time;
}

void match_setup() {
    if (kind_uses_learning(arcade.kind)) {
        ai_load(P1);
        ai_load(P2);
    }
    // A decision window still open from the last match would carry it into this one: each
    // match starts as its replay will.
    ai_close_window(P1);
    ai_close_window(P2);
    match.p1_record = MatchRecord{};
    match.p2_record = MatchRecord{};
    match.round_record = RoundRecord{};
    match.round_no = 1;
    match.phase = PhaseStartWait;
    match.start_wait = FightHud.round.start_waittime;
    reset_intro_timer(match.intro_timer, FightHud.round);
    match.fight_timer = 0;
    reset_ko_timer(match.ko_timer, FightHud.round);
    reset_over_timer(match.over_timer, FightHud.round);
    // A kind that no case names leaves is_computer as it was.
    switch (arcade.kind) {
        case KindArcade: P2.is_computer = 1; break;
        case KindWatch: P1.is_computer = P2.is_computer = 1; break;
        case KindVersus:
        case KindTraining: P1.is_computer = P2.is_computer = 0; break;
    }
    if (arcade.kind == KindTraining)
        training_start();
    else
        training_stop();
}

bool training_round_continues() { return arcade.kind == KindTraining; }

// Hits are checked before both fighters tick; ko_phase passes false so targets are not released
// during the knockout; the camera follows last, after pushing has moved the sides.
void world_step(bool release) {
    check_hits(P1, P2);
    tick_both();
    if (release) release_targets(P1, P2);
    contacts_step();
    camera_update();
}

ArcadeStep run_round_phase() {
    ArcadeStep next = StepFight;
    for (const PhaseRow& row : phase_table)
        if (row.phase == match.phase) {
            next = row.run();
            break;
        }
    // Whatever the tick asked to hear starts now, in the order it asked.
    start_fight_samples();
    return next;
}

ArcadeStep fight_tick(Game& g) {
    // While paused, the tick on which Scroll Lock goes down runs exactly one fight tick.
    if (!paused || g.hold_scroll_lock == 1) {
        fight_tick_count++;
        if (camera.stage) bg_tick(camera.stage->background);
        effect_tick(spark_list, AnyOwner);
        effect_tick(announce_anims, AnyOwner);
        effect_tick(announce_texts, AnyOwner);
        sound_queue_tick();
        training_before_tick(training_key_of(g));
        // At the match's end training_after_tick and the fight keys are skipped for this tick.
        if (run_round_phase() == StepSelect) return StepSelect;
        training_after_tick();
    }
    // Read every call, paused or not, so F1 can also unpause.
    fight_keys(g);
    debug_camera_keys();
    if (g.hold_esc == 1) {
        camera.x = 0;
        camera.y = 0;
        match_reset();
        return StepLeave;
    }
    return StepFight;
}

// The records and the timers are left alone; match_setup sets them afresh.
void match_reset() {
    training_stop();
    match.p1_wins = 0;
    match.p2_wins = 0;
    match.draws = 0;
    match.round_no = 1;
    match.phase = PhaseStartWait;
    for (Player* side : {&P1, &P2}) {
        select_clear_side(*side);
        side->roster_entry = nullptr;
    }
}

void decide_round() {
    MatchRecord& r1 = match.p1_record;
    MatchRecord& r2 = match.p2_record;
    // round_record is emptied after a win; an empty one is made afresh here.
    if (!match.round_record) match.round_record = RoundRecord{};
    RoundRecord& round = *match.round_record;
    // Both alive: the one with more life wins on time; equal lives are a draw.
    int winner = 0;  // 1 or 2, 0 for a draw
    // Exactly one alive: that side wins, with the kind and perfect the round record already holds.
    // Both alive with unequal lives: time over, and the side with less life goes to
    // StateTimeOverLose.
    if (P1.alive != P2.alive) {
        winner = P1.alive ? 1 : 2;
    } else if (P1.alive && P1.life != P2.life) {
        winner = P1.life > P2.life ? 1 : 2;
        round.kind = KoTimeOver;
        // Perfect only when the winner's life still equals its character's full life.
        if (full_life(winner == 1 ? P1 : P2)) round.perfect = 1;
        change_state(winner == 1 ? P2 : P1, StateTimeOverLose);
    }
    // A draw files a lost round for both sides and keeps round_record as it is.
    if (winner == 0) {
        match.draws++;
        // Time over with equal lives; after a double KO nobody poses.
        if (P1.alive && P2.alive) {
            change_state(P1, StateDrawGame);
            change_state(P2, StateDrawGame);
        }
        file_lost(r1, round.perfect);
        file_lost(r2, round.perfect);
        return;
    }
    Player& won = winner == 1 ? P1 : P2;
    (winner == 1 ? match.p1_wins : match.p2_wins)++;
    change_state(won, StateWinPose);
    // The loser files a lost round with the same perfect flag, the winner the whole round record.
    file_lost(winner == 1 ? r2 : r1, round.perfect);
    file_round(winner == 1 ? r1 : r2, round);
    match.round_record.reset();
}

void show_result_text() {
    // E.g. P1 down and P2 alive with 40 life names P2; both down, or both alive with equal lives,
    // shows the draw text.
    if ((P1.alive || P2.alive) && P1.life != P2.life) {
        const Player& winner = !P1.alive ? P2 : !P2.alive ? P1 : (P1.life > P2.life ? P1 : P2);
        const std::string name = displayname_of(winner);
        announce_text(FightHud.round.win, format_announcement(FightHud.round.win.text, &name), 0);
    } else {
        announce_text(FightHud.round.draw, format_announcement(FightHud.round.draw.text, nullptr), 0);
    }
}

// E.g. format "%s wins %d%%" with arg "A": %s takes "A", %d finds the argument used and is copied
// as "%d", and %% becomes %, giving "A wins %d%".
std::string format_announcement(std::string_view format, const std::string* arg) {
    std::string out;
    out.reserve(format.size() + (arg ? arg->size() : 0));
    // Starting as used when arg is null keeps any placeholder from reading it.
    bool used = arg == nullptr;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A placeholder: flags, width, precision and length letters, then its conversion.
        size_t end = i + 1;
        while (end < format.size() && std::string_view("-+ #0123456789.hlLqjzt").find(format[end]) !=
                                          std::string_view::npos)
            ++end;
        // A % at the format's end has no conversion (0), which takes no argument.
        const char conversion = end < format.size() ? format[end] : 0;
        const bool takes_arg = conversion == 'd' || conversion == 'i' || conversion == 'u' || conversion == 's';
        if (takes_arg && !used) {
            out += *arg;
            used = true;
            // Setting i to end lets the loop's ++i step past the conversion letter.
            i = end;
        } else {
            // Only the % is written here; the loop carries on at the next character, so the flags
            // and conversion come out as plain text.
            out += '%';  // written as it stands; what follows is copied as text
        }
    }
    return out;
}

void save_learning_data() {
    if (!kind_uses_learning(arcade.kind)) return;
    const RosterEntry* a = P1.roster_entry;
    const RosterEntry* b = P2.roster_entry;
    // Same character on both sides: only the side that reached match_wins (P2 otherwise) is saved,
    // and only if the computer plays it.
    if (a && b && same_word(a->def.fullname, b->def.fullname)) {
        Player& winner = match.p1_wins >= FightHud.round.match_wins ? P1 : P2;
        if (winner.is_computer) ai_save(winner);
        return;
    }
    ai_save(P1);
    ai_save(P2);
}
