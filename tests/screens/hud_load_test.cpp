// hud_load_test.cpp: the fight file reader: element members and their defaults, dotted keys in
// any letter case, per-side and section keys, [Files] paths, the file's own actions, the order
// in which resources are loaded, missing files, and the shipped fight file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "error_capture.h"
#include "fight/explod.h"
#include "hud_test_art.h"
#include "screens/hud.h"

namespace {

using Values = std::vector<double>;
using Getter = std::function<Values(const FightHudRecord&)>;

// Parses the text as a definition file and reads it into a freshly constructed record, so every
// key left out keeps its default.
std::unique_ptr<FightHudRecord> read_hud(const std::string& text) {
    auto hud = std::make_unique<FightHudRecord>();
    DefFile file = def_file_from_text(text);
    read_fight_hud(*hud, file);
    return hud;
}

// Int and float pairs are widened to double, so one Values type can compare every form.
Values pair(const int32_t (&v)[2]) { return {double(v[0]), double(v[1])}; }
Values pair(const float (&v)[2]) { return {double(v[0]), double(v[1])}; }

// Every member of an element, in record order, so one comparison covers them all.
Values members(const HudElement& e) {
    // The text contributes only its length, enough to tell whether it was set.
    return {double(e.anim),   double(e.spr[0]),     double(e.spr[1]),    double(e.font[0]),  double(e.font[1]),
            double(e.font[2]), double(e.snd[0]),    double(e.snd[1]),    double(e.sndcancel), double(e.text.size()),
            double(e.offset[0]), double(e.offset[1]), double(e.displaytime), double(e.facing), double(e.vfacing),
            double(e.layerno), double(e.scale[0]),  double(e.scale[1]),  double(e.time),     double(e.sndtime),
            double(e.run_state[0]), double(e.run_state[1])};
}

// These are the values a new element starts with; a case that expects them shows that the key
// changed nothing.
const Values DefaultMembers = members(HudElement{});

// name labels a failure, get pulls the values under test from the read record, and messages lists
// the errors the read must report, none by default.
struct KeyCase {
    const char* name;
    std::string text;
    Getter get;
    Values expected;
    std::vector<std::string> messages = {};
};

void check_cases(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, made before the read, so the messages compared come from this
        // case's read.
        ErrorCapture errors;
        auto hud = read_hud(c.text);
        EXPECT_EQ(c.get(*hud), c.expected);
        EXPECT_EQ(errors.messages, c.messages);
    }
}

// A missing second number reads as 0: spr 5 gives 5,0, offset 7 gives 7,0 and scale 2 gives 2,0. A
// lone font number leaves bank and alignment 0, and a font key with no value leaves the number at
// its starting -1. snd.cancel = 1 sets the flag but leaves snd at -1, and a following 2 is
// rejected with a message while the flag stays 1.
TEST(FightHudLoad, ElementMembersAreReadByTheirForms) {
    // Most cases read side 0's bg0 element of the life bar.
    const auto bg0 = [](const FightHudRecord& h) -> const HudElement& { return h.lifebar.side[0].bg0; };
    const std::vector<KeyCase> cases = {
        {"spr pair", "[LifeBar]\np1.bg0.spr = 1,2", [&](auto& h) { return pair(bg0(h).spr); }, {1, 2}},
        {"spr without comma has image 0", "[LifeBar]\np1.bg0.spr = 5", [&](auto& h) { return pair(bg0(h).spr); },
         {5, 0}},
        {"spr with spaces", "[LifeBar]\np1.bg0.spr =  7 ,  3", [&](auto& h) { return pair(bg0(h).spr); }, {7, 3}},
        {"anim", "[LifeBar]\np1.bg0.anim = -3", [&](auto& h) { return Values{double(bg0(h).anim)}; }, {-3}},
        {"font triple", "[LifeBar]\np1.bg0.font = 2,1,-1",
         [&](auto& h) { return Values{double(bg0(h).font[0]), double(bg0(h).font[1]), double(bg0(h).font[2])}; },
         {2, 1, -1}},
        {"font number alone keeps bank and alignment 0", "[LifeBar]\np1.bg0.font = 3",
         [&](auto& h) { return Values{double(bg0(h).font[0]), double(bg0(h).font[1]), double(bg0(h).font[2])}; },
         {3, 0, 0}},
        {"font with an empty bank", "[LifeBar]\np1.bg0.font = 3,,1",
         [&](auto& h) { return Values{double(bg0(h).font[0]), double(bg0(h).font[1]), double(bg0(h).font[2])}; },
         {3, 0, 1}},
        {"font without value keeps -1", "[LifeBar]\np1.bg0.font =",
         [&](auto& h) { return Values{double(bg0(h).font[0]), double(bg0(h).font[1]), double(bg0(h).font[2])}; },
         {-1, 0, 0}},
        {"snd pair", "[LifeBar]\np1.bg0.snd = 4,9", [&](auto& h) { return pair(bg0(h).snd); }, {4, 9}},
        {"snd.cancel 1", "[LifeBar]\np1.bg0.snd.cancel = 1",
         [&](auto& h) { return Values{double(bg0(h).sndcancel), double(bg0(h).snd[0])}; }, {1, -1}},
        {"snd.cancel 2 keeps the flag", "[LifeBar]\np1.bg0.snd.cancel = 1\np1.bg0.snd.cancel = 2",
         [&](auto& h) { return Values{double(bg0(h).sndcancel)}; }, {1}, {"incorrect value for snd.cancel"}},
        {"offset", "[LifeBar]\np1.bg0.offset = 3, -4", [&](auto& h) { return pair(bg0(h).offset); }, {3, -4}},
        {"offset without comma", "[LifeBar]\np1.bg0.offset = 7", [&](auto& h) { return pair(bg0(h).offset); },
         {7, 0}},
        {"one-integer members",
         "[LifeBar]\np1.bg0.displaytime = 40\np1.bg0.facing = -1\np1.bg0.vfacing = -1\np1.bg0.layerno = 2\n"
         "p1.bg0.time = 11\np1.bg0.sndtime = 12",
         [&](auto& h) {
             const HudElement& e = bg0(h);
             return Values{double(e.displaytime), double(e.facing), double(e.vfacing), double(e.layerno),
                           double(e.time), double(e.sndtime)};
         },
         {40, -1, -1, 2, 11, 12}},
        {"scale", "[LifeBar]\np1.bg0.scale = 1.5, -.25", [&](auto& h) { return pair(bg0(h).scale); }, {1.5, -0.25}},
        // A member's '=' is its key's separator: a second one is part of a single value (which
        // then reads as 0) but is stepped over before a pair.
        {"doubled equals", "[LifeBar]\np1.bg0.anim = = 5\np1.bg0.spr = = 3,4\np1.bg0.layerno == 2",
         [&](auto& h) { return Values{double(bg0(h).anim), double(bg0(h).spr[0]), double(bg0(h).spr[1]),
                                      double(bg0(h).layerno)}; },
         {0, 3, 4, 0}},
        {"scale without comma", "[LifeBar]\np1.bg0.scale = 2", [&](auto& h) { return pair(bg0(h).scale); }, {2, 0}},
        {"unknown member changes nothing", "[LifeBar]\np1.bg0.colour = 3\np1.bg0.spr.x = 4,4",
         [&](auto& h) { return members(bg0(h)); }, DefaultMembers},
    };
    check_cases(cases);
}

// The surrounding quotes are kept as part of the text, not stripped, and a 250-character value is
// cut to its first 199 characters.
TEST(FightHudLoad, TextMemberKeepsTheValueAsWrittenUpTo199Characters) {
    auto hud = read_hud("[Round]\nwin.text = \"%s Wins!\"\nround.default.text = Round %d\nTO.text = " +
                        std::string(250, 'x'));
    EXPECT_EQ(hud->round.win.text, "\"%s Wins!\"");
    EXPECT_EQ(hud->round.round_default.text, "Round %d");
    EXPECT_EQ(hud->round.TO.text, std::string(199, 'x'));
}

// Section names and each dotted part of a key match in any letter case. Spaces around the dots are
// allowed, and the last spelling, with no '=', still reads as spr = 1,0.
TEST(FightHudLoad, KeysAndSectionsMatchInAnyLetterCase) {
    const std::vector<std::string> spellings = {"[LifeBar]\np1.bg0.spr = 1,0", "[lifebar]\nP1.BG0.SPR = 1,0",
                                                "[LIFEBAR]\nP1.Bg0.Spr=1,0", "[LifeBar]\np1 . bg0 . spr = 1,0",
                                                "[LifeBar]\np1.bg0.spr 1,0"};
    for (const std::string& text : spellings) {
        SCOPED_TRACE(text);
        auto hud = read_hud(text);
        EXPECT_EQ(pair(hud->lifebar.side[0].bg0.spr), (Values{1, 0}));
    }
}

// p1 and p2 choose side[0] and side[1]. range needs a dot and takes any word after it, while a
// bare range leaves 0,0. p3, an unknown element and keys before any section header are all dropped
// without a message, since each case expects none.
TEST(FightHudLoad, PerSideKeysReachTheirSideAndSection) {
    const std::vector<KeyCase> cases = {
        {"p2 is the second side", "[LifeBar]\np2.front.spr = 2,3",
         [](auto& h) { return pair(h.lifebar.side[1].front.spr); }, {2, 3}},
        {"p1 stays at defaults when p2 is given", "[LifeBar]\np2.front.spr = 2,3",
         [](auto& h) { return members(h.lifebar.side[0].front); }, DefaultMembers},
        {"pos", "[PowerBar]\np1.pos = 146,28", [](auto& h) { return pair(h.powerbar.side[0].pos); }, {146, 28}},
        {"pos without comma", "[Face]\np2.pos = 287", [](auto& h) { return pair(h.face.side[1].pos); }, {287, 0}},
        {"range with any word after the dot", "[LifeBar]\np1.range.x = 0,-110\np2.range.whatever = 5, 110",
         [](auto& h) { return Values{double(h.lifebar.side[0].range[1]), double(h.lifebar.side[1].range[0]),
                                     double(h.lifebar.side[1].range[1])}; },
         {-110, 5, 110}},
        {"range without a dot is ignored", "[LifeBar]\np1.range = 0,-110",
         [](auto& h) { return pair(h.lifebar.side[0].range); }, {0, 0}},
        {"iconoffset", "[WinIcon]\np2.iconoffset = -10, 2",
         [](auto& h) { return pair(h.winicon.side[1].iconoffset); }, {-10, 2}},
        {"win icon elements", "[WinIcon]\np1.throw.spr = 7,3\np1.perfect.spr = 7,8\np1.teammate.spr = 7,7",
         [](auto& h) { const HudSide& s = h.winicon.side[0];
                       return Values{double(s.throw_.spr[1]), double(s.perfect.spr[1]), double(s.teammate.spr[1])}; },
         {3, 8, 7}},
        {"useiconupto", "[WinIcon]\nuseiconupto = 4", [](auto& h) { return Values{double(h.winicon.useiconupto)}; },
         {4}},
        {"face and name sections", "[Face]\np1.face.spr = 9000,0\n[Name]\np2.bg.spr = 6,1",
         [](auto& h) { return Values{double(h.face.side[0].face.spr[0]), double(h.name.side[1].bg.spr[1])}; },
         {9000, 1}},
        {"a key of one section does not reach another", "[Face]\np1.bg0.spr = 1,0",
         [](auto& h) { return members(h.lifebar.side[0].bg0); }, DefaultMembers},
        {"power levels", "[PowerBar]\nlevel2.spr = 3,7\nlevel3.snd = 1,4",
         [](auto& h) { return Values{double(h.powerbar.level2.spr[1]), double(h.powerbar.level3.snd[1])}; },
         {7, 4}},
        {"unknown side and element are ignored silently", "[LifeBar]\np3.bg0.spr = 1,0\np1.bogus.spr = 1,0",
         [](auto& h) { return members(h.lifebar.side[0].bg0); }, DefaultMembers},
        {"keys before the first section are ignored", "p1.bg0.spr = 1,0\n[LifeBar]",
         [](auto& h) { return members(h.lifebar.side[0].bg0); }, DefaultMembers},
    };
    check_cases(cases);
}

// round.default's keys do not reach round: round.displaytime reads 1 though no key names it,
// round.default's becomes 70, and round.default.time stays 0. round1 to round9 fill round_n[0] to
// round_n[8]. round10 has no slot and does not fall through to round, whose snd image stays -1. A
// shake value that is not a boolean is reported and leaves the earlier 1 in place.
TEST(FightHudLoad, TimeComboAndRoundKeys) {
    const std::vector<KeyCase> cases = {
        {"time", "[Time]\npos = 160,16\ncounter.font = 1,0,-1\nbg.spr = 8,0\nframespercount = 60",
         [](auto& h) { return Values{double(h.time.pos[0]), double(h.time.pos[1]), double(h.time.counter.font[2]),
                                     double(h.time.bg.spr[0]), double(h.time.framespercount)}; },
         {160, 16, -1, 8, 60}},
        {"combo", "[Combo]\npos = 10,80\nstart.x = -40\ncounter.shake = 1\ncounter.font = 1,0,-1\n"
                  "text.text = Hits\ndisplaytime = 90",
         [](auto& h) { return Values{double(h.combo.pos[1]), double(h.combo.start_x), double(h.combo.counter_shake),
                                     double(h.combo.counter.font[2]), double(h.combo.text.text.size()),
                                     double(h.combo.displaytime)}; },
         {80, -40, 1, -1, 4, 90}},
        {"combo shake that is no boolean", "[Combo]\ncounter.shake = 1\ncounter.shake = yes",
         [](auto& h) { return Values{double(h.combo.counter_shake)}; }, {1}, {"no boolean value in yes"}},
        {"round numbers", "[Round]\nmatch.wins = 2\nmatch.maxdrawgames = 1\nstart.waittime = 30\npos = 160,100\n"
                          "over.waittime = 60\nover.hittime = 10\nover.wintime = 45\nover.time = 210",
         [](auto& h) { const HudRound& r = h.round;
                       return Values{double(r.match_wins), double(r.match_maxdrawgames), double(r.start_waittime),
                                     double(r.pos[0]), double(r.pos[1]), double(r.over_waittime),
                                     double(r.over_hittime), double(r.over_wintime), double(r.over_time)}; },
         {2, 1, 30, 160, 100, 60, 10, 45, 210}},
        {"round and round.default are two elements", "[Round]\nround.time = 10\nround.sndtime = 4\n"
                                                     "round.default.displaytime = 70\nround.default.font = 1,0,1",
         [](auto& h) { const HudRound& r = h.round;
                       return Values{double(r.round.time), double(r.round.sndtime), double(r.round.displaytime),
                                     double(r.round_default.displaytime), double(r.round_default.font[2]),
                                     double(r.round_default.time)}; },
         {10, 4, 1, 70, 1, 0}},
        {"round1 to round9", "[Round]\nround1.snd = 1,1\nround9.snd = 1,9\nround10.snd = 1,10",
         [](auto& h) { return Values{double(h.round.round_n[0].snd[1]), double(h.round.round_n[8].snd[1]),
                                     double(h.round.round.snd[1])}; },
         {1, 9, -1}},
        {"announcement elements", "[Round]\nfight.anim = 10\nctrl.time = 20\nKO.anim = 11\ndko.text = Double\n"
                                  "TO.layerno = 2\nslow.time = 30\nwin.time = 60\nwin2.offset = 1,2\ndraw.snd = 3,3",
         [](auto& h) { const HudRound& r = h.round;
                       // The lower-case dko reaches DKO, and its text "Double" counts 6
                       // characters.
                       return Values{double(r.fight.anim), double(r.ctrl.time), double(r.KO.anim),
                                     double(r.DKO.text.size()), double(r.TO.layerno), double(r.slow.time),
                                     double(r.win.time), double(r.win2.offset[1]), double(r.draw.snd[0])}; },
         {10, 20, 11, 6, 2, 30, 60, 2, 3}},
    };
    check_cases(cases);
}

// A [Files] name without a directory is put under data/, and one with a directory is kept as
// given. Font names are kept as written either way. fontN goes to font[N-1], so font2, never
// named, stays empty. The sff name is also split into its directory, base name and extension.
TEST(FightHudLoad, FilesPathsGoToDataUnlessTheyHaveADirectory) {
    auto hud = read_hud("[Files]\nsff = hud.sff\nSND = mydir/hud.snd\nfightfx.sff = fx.sff\n"
                        "fightfx.air = fx/fx.air\ncommon.snd = common.snd\nfont1 = f1.fnt\nfont9 = fonts/f9.fnt");
    const std::vector<std::pair<const FileName*, std::string>> expected = {
        {&hud->sff, "data/hud.sff"},           {&hud->snd, "mydir/hud.snd"},
        {&hud->fightfx_sff, "data/fx.sff"},    {&hud->fightfx_air, "fx/fx.air"},
        {&hud->common_snd, "data/common.snd"}, {&hud->font[0], "f1.fnt"},
        {&hud->font[8], "fonts/f9.fnt"},       {&hud->font[1], ""},
    };
    for (const auto& [file, fullname] : expected) {
        SCOPED_TRACE(fullname);
        EXPECT_EQ(file->fullname, fullname);
    }
    EXPECT_EQ(hud->sff.dir, "data/");
    EXPECT_EQ(hud->sff.name, "hud");
    EXPECT_EQ(hud->sff.ext, "sff");
}

TEST(FightHudLoad, FilesNotNamedStayEmpty) {
    auto hud = read_hud("[Files]\nsff = hud.sff");
    EXPECT_EQ(hud->snd.fullname, "");
    EXPECT_EQ(hud->fightfx_air.fullname, "");
    EXPECT_EQ(hud->common_snd.fullname, "");
}

// The third argument names the file in messages. The bad line is counted from one across the whole
// text, [Round] lines included, which makes the Clsn2 line the seventh, and the message quotes
// that line as written.
TEST(FightHudLoad, ABadActionLineNamesTheFileAndTheLine) {
    auto hud = std::make_unique<FightHudRecord>();
    DefFile file = def_file_from_text("[Round]\nfight.anim = 10\n[Begin Action 10]\n10,0, 0,0, 2\n"
                                      "[Begin Action 11]\nClsn2Default: 1\nClsn2[0] = a, 1, 2, 3\n11,0, 0,0, -1\n");
    ErrorCapture errors;
    read_fight_hud(*hud, file, "data/fight.def");
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"error: bad collision box in data/fight.def line 7: Clsn2[0] = a, 1, 2, 3"}));
}

// Action 10's two frames last 2 and 3 ticks, 5 in all, and a frame time of -1 is kept as is. A
// [Round] after the actions is still read, and the fight.anim set earlier is kept.
TEST(FightHudLoad, ActionSectionsFillTheHudActionList) {
    auto hud = read_hud("[Round]\nfight.anim = 10\n[Begin Action 10]\n10,0, 0,0, 2\n10,1, 0,0, 3\n"
                        "[Begin Action 11]\n11,0, 0,0, -1\n[Round]\nKO.anim = 11");
    const Action* a10 = find_action(hud->actions.get(), 10);
    const Action* a11 = find_action(hud->actions.get(), 11);
    ASSERT_NE(a10, nullptr);
    ASSERT_NE(a11, nullptr);
    EXPECT_EQ(a10->frame_count, 2);
    EXPECT_EQ(a10->total_time, 5);
    EXPECT_EQ(a11->frames.at(0).time, -1);
    // A section after the actions is read as usual.
    EXPECT_EQ(hud->round.KO.anim, 11);
    EXPECT_EQ(hud->round.fight.anim, 10);
}

// When the file is not found, load_fight_hud reports it by the name given and leaves the record as
// constructed: every element at its defaults, positions at 0,0, framespercount 0, no sprites and
// no action list.
TEST(FightHudLoad, MissingFileIsReportedAndEveryElementKeepsItsDefaults) {
    ErrorCapture errors;
    FightHudRecord hud;
    load_fight_hud(hud, file_name("no/such/fight.def"));
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"Can't find file: no/such/fight.def"}));
    for (const HudSide* side : {&hud.lifebar.side[0], &hud.powerbar.side[1], &hud.winicon.side[0]}) {
        for (const HudElement* e : {&side->bg0, &side->front, &side->counter, &side->perfect})
            EXPECT_EQ(members(*e), DefaultMembers);
        EXPECT_EQ(pair(side->pos), (Values{0, 0}));
    }
    EXPECT_EQ(members(hud.round.round_default), DefaultMembers);
    EXPECT_EQ(hud.time.framespercount, 0);
    EXPECT_EQ(hud.sprites.count, 0);
    EXPECT_EQ(hud.actions, nullptr);
}

// The [Files] lines are written in the reverse of the loader's order, yet the messages follow that
// order: sff, fightfx.sff, fightfx.air, snd, then common.snd. Each missing file is reported under
// its data/ path, and loading carries on to the next.
TEST(FightHudLoad, ResourcesLoadInTheirOrderAndMissingOnesAreReported) {
    ScratchDir dir("hud_resources");
    const std::string def = dir.write_text("fight.def",
                                           "[Files]\ncommon.snd = c.snd\nsnd = b.snd\nfightfx.air = fx.air\n"
                                           "fightfx.sff = fx.sff\nsff = a.sff\n");
    ErrorCapture errors;
    FightHudRecord hud;
    load_fight_hud(hud, file_name(def));
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"Can't find file: data/a.sff", "Can't find file: data/fx.sff",
                                                         "Can't find file: data/fx.air", "Can't find file: data/b.snd",
                                                         "Can't find file: data/c.snd"}));
}

// The working directory moves into the scratch directory, so the data/ paths resolve to the files
// written here.
TEST(FightHudLoad, ArchivesAreLoadedFromTheDataDirectory) {
    ScratchDir dir("hud_data_dir");
    std::filesystem::create_directories(dir.file("data"));
    dir.write("data/hud.sff", encode_sff({solid_sprite(1, 0, 4, 4, ArtRed), solid_sprite(1, 1, 4, 4, ArtBlue)}));
    dir.write("data/fx.sff", encode_sff({solid_sprite(0, 0, 2, 2, ArtGreen)}));
    dir.write_text("data/fx.air", "[Begin Action 0]\n0,0, 0,0, 4\n");
    dir.write_text("data/fight.def", "[Files]\nsff = hud.sff\nfightfx.sff = fx.sff\nfightfx.air = fx.air\n");
    WorkingDir cwd(dir.file(""));
    ASSERT_TRUE(cwd.moved);
    ErrorCapture errors;
    FightHudRecord hud;
    load_fight_hud(hud, file_name("data/fight.def"));
    // snd and common.snd are never named, and leaving them out raises no message.
    EXPECT_TRUE(errors.messages.empty());
    // Both sprites of hud.sff, fx.sff's one sprite and fx.air's action 0 land in their own
    // archives.
    EXPECT_EQ(hud.sprites.count, 2);
    EXPECT_NE(find_sprite(hud.sprites, 1, 1), nullptr);
    EXPECT_EQ(hud.fightfx_sprites.count, 1);
    EXPECT_NE(find_action(hud.fightfx_actions.get(), 0), nullptr);
}

TEST(FightHudLoad, ShippedFightFileLoadsWithoutMessages) {
    // The game directory of the source tree holds the shipped data/fight.def and the files it
    // names.
    WorkingDir cwd(std::filesystem::path(VOSTRI_SOURCE_DIR) / "game");
    ASSERT_TRUE(cwd.moved);
    ErrorCapture errors;
    FightHudRecord hud;
    load_fight_hud(hud, file_name("data/fight.def"));
    // The streamed text is built only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
    EXPECT_GT(hud.sprites.count, 0);
    EXPECT_GT(hud.sounds.count, 0);
    EXPECT_GT(hud.fightfx_sprites.count, 0);
    EXPECT_NE(hud.fightfx_actions, nullptr);
    EXPECT_GT(hud.common_sounds.count, 0);
    // What the round flow and the bars need is there.
    EXPECT_NE(find_action(hud.actions.get(), hud.round.fight.anim), nullptr);
    EXPECT_NE(find_action(hud.actions.get(), hud.round.KO.anim), nullptr);
    for (const HudSide& side : hud.lifebar.side) {
        EXPECT_NE(side.range[1], 0);
        EXPECT_NE(find_sprite(hud.sprites, side.front.spr[0], side.front.spr[1]), nullptr);
    }
    EXPECT_GT(hud.time.framespercount, 0);
    EXPECT_GT(hud.round.match_wins, 0);
}

// use_fight_hud points the globals for fight effects and common sounds at this HUD's archives and
// names the two sound archives "fight" and "common". The globals are saved first and put back at
// the end, so later tests see them as before. Every check is non-fatal, so the restore always
// runs.
TEST(FightHudLoad, UsedHudGivesTheFightsItsEffectsAndCommonSounds) {
    const Action* saved_actions = fight_effect_actions;
    const SpriteArchive* saved_sprites = fight_effect_sprites;
    const SoundArchive* saved_sounds = common_sound_archive;
    auto hud = read_hud("");
    // A fresh Action gives a non-null pointer that the global can be compared against.
    hud->fightfx_actions = std::make_unique<Action>();
    use_fight_hud(*hud);
    EXPECT_EQ(fight_effect_actions, hud->fightfx_actions.get());
    EXPECT_EQ(fight_effect_sprites, &hud->fightfx_sprites);
    EXPECT_EQ(common_sound_archive, &hud->common_sounds);
    EXPECT_EQ(sound_archive_name(&hud->sounds, 0), "fight");
    EXPECT_EQ(sound_archive_name(&hud->common_sounds, 0), "common");
    fight_effect_actions = saved_actions;
    fight_effect_sprites = saved_sprites;
    common_sound_archive = saved_sounds;
}

}  // namespace
