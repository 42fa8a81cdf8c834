// The motif file: defaults, every value form, prefix matching of first words, whole members,
// letter case, the fields several sections share, [Files] paths, the messages of bad values, and
// the backgrounds and actions taken whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../stage/sprite_fixture.h"
#include "error_capture.h"
#include "screens/screens.h"

namespace {

// Parses the text as a def file and reads it into the record; `dir` is the motif's directory that
// bare [Files] names are joined to, so with the default "data/", "SPR = screens.sff" becomes
// "data/screens.sff", as the [Files] key case below expects.
void read_text(MotifRecord& motif, const std::string& text, const std::string& dir = "data/") {
    DefFile file = def_file_from_text(text);
    read_motif(motif, file, dir);
}

// Two empty known sections must read silently and change nothing, so these checks pin the
// constructed defaults. Counts, shared switch times and wait cycles start at 1, while sprite and
// sound numbers start at -1 for none. A font's number is -1 while its bank is 0. The per-side
// random.switchtime starts at 0, unlike the shared ones. Cases below that expect an unchanged
// value rely on these.
TEST(MotifDefaults, FreshRecordHoldsTheFileDefaults) {
    MotifRecord m;
    ErrorCapture errors;
    read_text(m, "[Title Info]\n[Select Info]\n");
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(m.select.rows, 1);
    EXPECT_EQ(m.select.columns, 1);
    EXPECT_EQ(m.select.random.switchtime, 1);
    EXPECT_EQ(m.select.cell_random.switchtime, 1);
    EXPECT_EQ(m.select.p[0].random.switchtime, 0);
    EXPECT_EQ(m.files.intro_waitcycles, 1);
    EXPECT_EQ(m.demo.intro_waitcycles, 1);
    EXPECT_EQ(m.title_shared.waittime, 900);
    EXPECT_EQ(m.demo.fight_endtime, 1500);
    EXPECT_EQ(m.select.cell_bg_spr.group, -1);
    EXPECT_EQ(m.select.cell_bg_spr.number, -1);
    EXPECT_EQ(m.title.cursor.move_snd.group, -1);
    EXPECT_EQ(m.title.menu_item.font.number, -1);
    EXPECT_EQ(m.title.menu_item.font.bank, 0);
    EXPECT_EQ(m.vs.time, 0);
    EXPECT_EQ(m.title.menu_window_visibleitems, 0);
    EXPECT_EQ(m.title.menu_boxcursor_visible, 0);
    // No menu item name counts as present until a quoted line sets it.
    for (const QuotedText& item : m.title.menu_itemname) EXPECT_FALSE(item.present);
}

// One table row: a whole file's text, a predicate over the record it produces, and the exact
// messages, in order, that reading it must print; an empty list means the read must be silent.
struct ValueCase {
    const char* name;
    const char* text;  // a whole file
    // A plain function pointer, so every lambda in the tables must capture nothing.
    bool (*holds)(const MotifRecord&);
    std::vector<std::string> messages;
};

// Each case is read into a fresh record.
void check_cases(const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
        // A fresh record and a fresh capture for each case, so one row's values or messages cannot
        // leak into the next.
        MotifRecord m;
        ErrorCapture errors;
        read_text(m, c.text);
        EXPECT_TRUE(c.holds(m)) << c.name;
        // Comparing whole vectors checks count and order, so an extra warning fails as surely as a
        // missing one; the case name tells which row broke.
        EXPECT_EQ(errors.messages, c.messages) << c.name;
    }
}

// Missing parts of a pair, spr or font take 0, except a font whose first part is empty, which
// keeps -1. Rejected values print their message and leave the field as it was. That is the
// default, or 1 when an earlier line set the box cursor flag. Below-range visibleitems is dropped
// without a message.
TEST(MotifValues, EachFormReadsItsValue) {
    const std::vector<ValueCase> cases = {
        {"pair", "[Title Info]\nmenu.pos = 160, 142", [](const MotifRecord& m) {
             return m.title.menu_pos.x == 160 && m.title.menu_pos.y == 142; }, {}},
        {"pair without comma", "[Select Info]\npos = 98", [](const MotifRecord& m) {
             return m.select.pos.x == 98 && m.select.pos.y == 0; }, {}},
        {"scale", "[Select Info]\np1.face.scale = 1.5,  -0.25", [](const MotifRecord& m) {
             return m.select.p[0].face_scale.x == 1.5f && m.select.p[0].face_scale.y == -0.25f; }, {}},
        {"spr", "[Select Info]\ncell.bg.spr = 9,3", [](const MotifRecord& m) {
             return m.select.cell_bg_spr.group == 9 && m.select.cell_bg_spr.number == 3; }, {}},
        {"spr without number", "[Select Info]\ncell.bg.spr = 5", [](const MotifRecord& m) {
             return m.select.cell_bg_spr.group == 5 && m.select.cell_bg_spr.number == 0; }, {}},
        {"snd", "[Title Info]\ncursor.move.snd = 1,2", [](const MotifRecord& m) {
             return m.title.cursor.move_snd.group == 1 && m.title.cursor.move_snd.number == 2; }, {}},
        {"snd.cancel", "[Title Info]\ncursor.move.snd.cancel = 1", [](const MotifRecord& m) {
             return m.title.cursor.move_snd.cancel == 1 && m.title.cursor.move_snd.group == -1; }, {}},
        {"snd.cancel out of range", "[Title Info]\ncursor.move.snd.cancel = 2", [](const MotifRecord& m) {
             // snd.cancel takes only 0 or 1 here: 2 prints one message and leaves the default 0.
             return m.title.cursor.move_snd.cancel == 0; }, {"incorrect value for snd.cancel"}},
        {"font, all three", "[Select Info]\np2.name.font = 2, 1, -1", [](const MotifRecord& m) {
             const MotifFont& f = m.select.p[1].name_font;
             return f.number == 2 && f.bank == 1 && f.align == -1; }, {}},
        {"font, number only", "[Select Info]\ntitle.font = 3", [](const MotifRecord& m) {
             const MotifFont& f = m.title_shared.font;
             return f.number == 3 && f.bank == 0 && f.align == 0; }, {}},
        {"font without number", "[Select Info]\ntitle.font = ,4,1", [](const MotifRecord& m) {
             const MotifFont& f = m.title_shared.font;
             return f.number == -1 && f.bank == 4 && f.align == 1; }, {}},
        {"bgm path as written", "[Music]\nvs.bgm = sound/vs.mid", [](const MotifRecord& m) {
             return m.music.vs_bgm.file.fullname == "sound/vs.mid" && m.music.vs_bgm.file.ext == "mid"; }, {}},
        {"bgm.loop", "[Music]\ntitle.bgm.loop = 1", [](const MotifRecord& m) {
             return m.title_shared.bgm.loop == 1 && m.title_shared.bgm.file.fullname.empty(); }, {}},
        {"bgm.loop out of range", "[Music]\nselect.bgm.loop = 3", [](const MotifRecord& m) {
             return m.select_shared.bgm.loop == 0; }, {"invalid value for bgm.loop"}},
        {"fade time", "[Select Info]\nfadein.time = 12", [](const MotifRecord& m) {
             return m.select.fadein_time == 12; }, {}},
        {"negative fade time keeps 0", "[Title Info]\nfadein.time = -1", [](const MotifRecord& m) {
             // A negative fade time keeps 0 and prints the message spelled exactly as listed.
             return m.title.fadein_time == 0; }, {"incorrect value for fade**.time"}},
        {"quoted item name", "[Title Info]\nmenu.itemname.arcade = \"ARCADE\"", [](const MotifRecord& m) {
             return m.title.menu_itemname[ItemArcade].present && m.title.menu_itemname[ItemArcade].text == "ARCADE"; }, {}},
        {"item name without quotes is absent", "[Title Info]\nmenu.itemname.arcade = ARCADE",
         [](const MotifRecord& m) { return !m.title.menu_itemname[ItemArcade].present; }, {}},
        {"empty item name is absent", "[Title Info]\nmenu.itemname.exit = \"\"",
         [](const MotifRecord& m) { return !m.title.menu_itemname[ItemExit].present; }, {}},
        {"flag", "[Title Info]\nmenu.boxcursor.visible = 1", [](const MotifRecord& m) {
             return m.title.menu_boxcursor_visible == 1; }, {}},
        {"flag out of range keeps its value", "[Title Info]\nmenu.boxcursor.visible = 1\nmenu.boxcursor.visible = 2",
         [](const MotifRecord& m) { return m.title.menu_boxcursor_visible == 1; }, {"Invalid value for boxcursor.visible"}},
        {"cursor flag messages", "[Select Info]\np1.cursor.blink = 5\np1.cursor.move.wrapping = 9\np1.cursor.anim = -2",
         [](const MotifRecord& m) { return m.select.p[0].cursor.blink == 0 && m.select.p[0].cursor.anim == 0; },
         {"invalid value for cursor.blink", "invalid value for move.wrapping", "invalid value for cursor.anim"}},
        {"random.switchtime below 1", "[Select Info]\nrandom.switchtime = 0", [](const MotifRecord& m) {
             // A switch time of 0 is rejected, and the field stays at its default 1.
             return m.select.random.switchtime == 1; }, {"invalid value for random.switchtime"}},
        {"intro.waitcycles from -1", "[Files]\nintro.waitcycles = -1\n[Demo Mode]\nintro.waitcycles = -2",
         [](const MotifRecord& m) { return m.files.intro_waitcycles == -1 && m.demo.intro_waitcycles == 1; },
         {"invalid value for intro.waitcycles"}},
        {"visible items below 0 ignored silently", "[Title Info]\nmenu.window.visibleitems = 4\nmenu.window.visibleitems = -3",
         [](const MotifRecord& m) { return m.title.menu_window_visibleitems == 4; }, {}},
        {"box cursor coordinates", "[Title Info]\nmenu.boxcursor.coords = -58,-10, 58,2", [](const MotifRecord& m) {
             const int32_t* c = m.title.menu_boxcursor_coords;
             // Four signed values, with spaces after the commas allowed, land in coords[0..3] in
             // file order.
             return c[0] == -58 && c[1] == -10 && c[2] == 58 && c[3] == 2; }, {}},
        {"rows 0 accepted", "[Select Info]\nrows = 0\ncolumns=7", [](const MotifRecord& m) {
             return m.select.rows == 0 && m.select.columns == 7; }, {}},
        {"startcell", "[Select Info]\np2.cursor.startcell = 1, 3", [](const MotifRecord& m) {
             return m.select.p[1].cursor.startcell.x == 1 && m.select.p[1].cursor.startcell.y == 3; }, {}},
        {"team menu text after '='", "[Select Info]\np1.teammenu.selftitle.text =Team 1\np1.teammenu.enemytitle.text Nope",
         [](const MotifRecord& m) {
             // The text is whatever follows '=', here "Team 1"; a line with no '=' sets nothing,
             // so the enemy title stays empty.
             return m.select.p[0].teammenu.selftitle_text == "Team 1" && m.select.p[0].teammenu.enemytitle_text.empty(); }, {}},
        {"team menu item cursor", "[Select Info]\nteammenu.item.cursor.done.snd = 4,5", [](const MotifRecord& m) {
             return m.select.teammenu.item.cursor.done_snd.group == 4 && m.select.teammenu.item.cursor.done_snd.number == 5; }, {}},
        {"versus sides", "[VS Screen]\ntime = 150\np2.pos = 216,70\np2.facing = -1\np1.name.pos = 64,214",
         [](const MotifRecord& m) {
             // p1 and p2 prefixes write side 0 and side 1 of the versus screen, while time has no
             // side.
             return m.vs.time == 150 && m.vs.p[1].pos.x == 216 && m.vs.p[1].facing == -1 && m.vs.p[0].name_pos.y == 214; }, {}},
        {"win text", "[Win Screen]\nwintext.text = \"Well done\"\nwintext.displaytime = -2", [](const MotifRecord& m) {
             return m.win.wintext.text.text == "Well done" && m.win.wintext.displaytime == 0; },
         {"invalid value for wintext.displaytime"}},
        {"kept-only sections", "[Demo Mode]\nenabled = 1\nfight.endtime = 30\n[Continue Screen]\nenabled = 4\n"
                               "[Survival Results Screen]\nroundstowin = 3\n[Option Info]\ncancel.snd = 7,1",
         [](const MotifRecord& m) {
             // Only one message is expected: continue's enabled = 4 is rejected and keeps 0, while
             // the other three kept-only sections take their values.
             return m.demo.enabled == 1 && m.demo.fight_endtime == 30 && m.continue_enabled == 0 &&
                    m.survival_results.roundstowin == 3 && m.option.cancel_snd.group == 7; },
         {"invalid value for enabled"}},
        {"unknown sections and keys are ignored", "[Nowhere]\nrows = 9\n[Select Info]\nfoo.bar = 3\n",
         [](const MotifRecord& m) { return m.select.rows == 1; }, {}},
    };
    check_cases(cases);
}

TEST(MotifKeys, LetterCaseAndLongerWordsStillMatch) {
    const std::vector<ValueCase> cases = {
        {"capitals", "[TITLE INFO]\nMENU.POS = 10, 20\nMenu.Item.Spacing = 0,12", [](const MotifRecord& m) {
             return m.title.menu_pos.x == 10 && m.title.menu_pos.y == 20 && m.title.menu_item.spacing.y == 12; }, {}},
        {"a longer first word", "[Title Info]\nmenus.pos = 3,4", [](const MotifRecord& m) {
             return m.title.menu_pos.x == 3; }, {}},
        {"active and active2 stay apart", "[Title Info]\nmenu.item.active2.font = 3,4,1\nmenu.item.active.font = 5",
         [](const MotifRecord& m) {
             return m.title.menu_item.active2_font.number == 3 && m.title.menu_item.active2_font.align == 1 &&
                    m.title.menu_item.active_font.number == 5; }, {}},
        {"menu.item does not swallow menu.itemname", "[Title Info]\nmenu.itemname.exit = \"EXIT\"",
         [](const MotifRecord& m) { return m.title.menu_itemname[ItemExit].text == "EXIT"; }, {}},
        {"stage.active2 after stage.active", "[Select Info]\nstage.active2.spr = 8,1\nstage.active.spr = 7,1",
         [](const MotifRecord& m) {
             return m.select.stage_active2.spr.group == 8 && m.select.stage_active.spr.group == 7; }, {}},
        {"[Info] words compare whole", "[Info]\nnames = \"No\"\nNAME = \"Vostri\"", [](const MotifRecord& m) {
             return m.info.name.text == "Vostri"; }, {}},
        {"[Files] words compare whole", "[Files]\nsprite = other.sff\nSPR = screens.sff", [](const MotifRecord& m) {
             // The default dir "data/" is prepended to the bare name from the SPR line read last.
             return m.files.spr.fullname == "data/screens.sff"; }, {}},
    };
    check_cases(cases);
}

// The eleven names, each with the item it names; survival is a prefix of survivalcoop and
// team of teamarcade, teamversus and teamcoop.
struct ItemNameKey {
    // The word after "menu.itemname." in the line.
    const char* key;
    // Index into menu_itemname that this word must set, and no other.
    int item;
};
// The prefix pairs here are what the test guards: were a key to match by prefix, "survival" or
// "team" would claim a longer item's line, and then the forward and backward files below would
// disagree.
constexpr ItemNameKey ItemNameKeys[] = {
    {"arcade", ItemArcade},         {"versus", ItemVersus},     {"teamarcade", ItemTeamArcade},
    {"teamversus", ItemTeamVersus}, {"teamcoop", ItemTeamCoop}, {"survival", ItemSurvival},
    {"survivalcoop", ItemSurvivalCoop}, {"training", ItemTraining}, {"watch", ItemWatch},
    {"options", ItemOptions},       {"exit", ItemExit},
};

// Each single-line file must set only its own item, leaving the other MenuItemCount - 1 absent;
// the name's text is the key itself, so a line landing in the wrong slot also fails the text
// check.
TEST(MotifKeys, EachMenuItemNameTakesOnlyItsOwnLine) {
    for (const ItemNameKey& k : ItemNameKeys) {
        MotifRecord m;
        read_text(m, std::string("[Title Info]\nmenu.itemname.") + k.key + " = \"" + k.key + "\"");
        for (int item = 0; item < MenuItemCount; ++item) {
            EXPECT_EQ(m.title.menu_itemname[item].present, item == k.item) << k.key << " item " << item;
        }
        EXPECT_EQ(m.title.menu_itemname[k.item].text, k.key);
    }
    // All eleven, in both orders: each keeps its own name.
    std::string forward = "[Title Info]\n", backward;
    // Appending builds forward while prepending builds backward, so backward holds the same eleven
    // lines in reverse order; its section header is added at the loop below.
    for (const ItemNameKey& k : ItemNameKeys) {
        const std::string line = std::string("menu.itemname.") + k.key + " = \"" + k.key + "\"\n";
        forward += line;
        backward = line + backward;
    }
    for (const std::string& text : {forward, "[Title Info]\n" + backward}) {
        MotifRecord m;
        read_text(m, text);
        for (const ItemNameKey& k : ItemNameKeys) {
            EXPECT_TRUE(m.title.menu_itemname[k.item].present) << k.key;
            EXPECT_EQ(m.title.menu_itemname[k.item].text, k.key);
        }
    }
}

// Several sections write one shared field, and the line read last wins. title.waittime 5 from
// [Music] is overwritten by 7 in [Select Info], while title.offset, set only in [Music], stays
// 1,1. [VS Screen] time = 10 is read after [Demo Mode] vsscreen.time = 40 and gives 10; the second
// file reverses the order and gets 40.
TEST(MotifKeys, SharedFieldsTakeTheLineReadLast) {
    MotifRecord m;
    read_text(m, "[Music]\ntitle.waittime = 5\ntitle.offset = 1,1\n[Select Info]\ntitle.waittime = 7\n"
                 "[Demo Mode]\nvsscreen.time = 40\nselect.enabled = 1\n[VS Screen]\ntime = 10\n");
    EXPECT_EQ(m.title_shared.waittime, 7);
    EXPECT_EQ(m.title_shared.offset.x, 1);
    EXPECT_EQ(m.vs.time, 10);
    EXPECT_EQ(m.select_shared.enabled, 1);
    MotifRecord later;
    read_text(later, "[VS Screen]\ntime = 10\n[Demo Mode]\nvsscreen.time = 40\n");
    EXPECT_EQ(later.vs.time, 40);
}

// A bare name is joined to the motif's directory, while a name containing a directory is kept as
// written, with the spaces after '=' dropped.
TEST(MotifFiles, BareNamesSitBesideTheMotif) {
    struct Case {
        const char* line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"spr = screens.sff", "data/mymotif/screens.sff"},
        {"spr = data/screens.sff", "data/screens.sff"},
        {"spr=  other/dir/x.sff", "other/dir/x.sff"},
    };
    for (const Case& c : cases) {
        MotifRecord m;
        read_text(m, std::string("[Files]\n") + c.line, "data/mymotif/");
        EXPECT_EQ(m.files.spr.fullname, c.expected) << c.line;
    }
    MotifRecord m;
    // Other [Files] keys join bare names the same way; font3 fills font[2], the file's one-based
    // numbers mapping onto a zero-based array.
    read_text(m, "[Files]\nselect = select.def\nfight=fight.def\nfont3 = f3.fnt\n"
                 "logo.storyboard = logo.def\nintro.storyboard  intro.def\n", "data/mymotif/");
    EXPECT_EQ(m.files.select.fullname, "data/mymotif/select.def");
    EXPECT_EQ(m.files.fight.fullname, "data/mymotif/fight.def");
    EXPECT_EQ(m.files.font[2].fullname, "data/mymotif/f3.fnt");
    EXPECT_EQ(m.files.logo_storyboard.fullname, "data/mymotif/logo.def");
    // Without '=' after the member the storyboard is not read.
    EXPECT_TRUE(m.files.intro_storyboard.fullname.empty());
}

// The [TitleBGDef], [TitleBG ...], [VersusBG ...] and [Begin Action] blocks go to their own
// backgrounds and action list. [Select Info] appears twice, before and after them, and both parts
// are read: rows 2 from the first and columns 3 from the second.
TEST(MotifSections, BackgroundsAndActionsAreTakenWhole) {
    MotifRecord m;
    read_text(m, "[Select Info]\nrows = 2\n"
                 "[TitleBGDef]\nbgclearcolor = 0,0,64\n[TitleBG Sky]\ntype = normal\nspriteno = 1,0\n"
                 "[TitleBG Stars]\ntype = anim\nactionno = 40\n"
                 "[Begin Action 40]\n1,0, 0,0, 5\n"
                 "[VersusBGDef]\n[VersusBG Logo]\nspriteno = 2,0\nlayerno = 1\n"
                 "[Select Info]\ncolumns = 3\n");
    ASSERT_EQ(m.title_bg.elements.size(), 2u);
    EXPECT_EQ(m.title_bg.elements[0].spriteno.x, 1);
    EXPECT_EQ(m.title_bg.elements[1].type, BgAnim);
    // bgclearcolor's three parts are red, green and blue, so 64 lands in b.
    EXPECT_EQ(m.title_bg.clear_colour.b, 64);
    ASSERT_EQ(m.versus_bg.elements.size(), 1u);
    EXPECT_EQ(m.versus_bg.elements[0].layerno, 1);
    // No [SelectBG ...] section appears, so the select background stays empty.
    EXPECT_TRUE(m.select_bg.elements.empty());
    ASSERT_NE(find_action(m.actions.get(), 40), nullptr);
    // Key sections on either side of them are still read.
    EXPECT_EQ(m.select.rows, 2);
    EXPECT_EQ(m.select.columns, 3);
}

TEST(MotifSections, ABadActionLineNamesTheMotifAndTheLine) {
    MotifRecord m;
    ErrorCapture errors;
    DefFile file = def_file_from_text("[Select Info]\nrows = 2\n\n[Begin Action 40]\nClsn1: 1\nClsn1[0] = 1,2\n1,0, 0,0, 5\n");
    read_motif(m, file, "data/", "data/system.def");
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"error: bad collision box in data/system.def line 6: Clsn1[0] = 1,2"}));
    ASSERT_NE(find_action(m.actions.get(), 40), nullptr);
}

class MotifFile : public testing::Test {
protected:
    // A scratch directory under the build tree, named with the process id so that separate test
    // processes never share it.
    std::string dir = std::string(VOSTRI_BINARY_DIR) + "/scratch-motif-" + std::to_string(getpid());
    void SetUp() override { std::filesystem::create_directories(dir); }
    // Removes the directory and everything written into it, whatever the test's outcome.
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        // A failed open ends only this helper, not the calling test, so the test goes on and its
        // later checks report the absent file.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void write(const std::string& name, const std::string& text) { write(name, std::vector<uint8_t>(text.begin(), text.end())); }
    // Builds the FileName for a path inside the scratch directory.
    FileName file(const std::string& name) {
        FileName f;
        set_file_name(f, dir + "/" + name);
        return f;
    }
};

// A missing file prints one message, reads nothing and leaves the defaults.
TEST_F(MotifFile, MissingFileLeavesTheDefaults) {
    MotifRecord m;
    ErrorCapture errors;
    load_motif(m, file("absent.def"));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Can't find motif file"});
    EXPECT_EQ(m.select.rows, 1);
    EXPECT_TRUE(m.files.select.fullname.empty());
}

// motif.sff holds one sprite, so count is 1. The title and versus backgrounds name no archive and
// draw from the motif's own. The select background's spr is an absolute path, so it loads its own
// archive. All four backgrounds share the motif's action list.
TEST_F(MotifFile, BackgroundsWithoutArchiveDrawFromTheMotifs) {
    write("motif.sff", fixture_sff({solid_image(5, 0, 4, 4, PixRed)}));
    write("own.sff", fixture_sff({solid_image(6, 0, 4, 4, PixBlue)}));
    // The select background names its own archive (a directory keeps it from "stages/").
    write("motif.def", "[Files]\nspr = motif.sff\n[TitleBGDef]\n[TitleBG A]\nspriteno = 5,0\n"
                       "[SelectBGDef]\nspr = " + dir + "/own.sff\n[SelectBG A]\nspriteno = 6,0\n"
                       "[Begin Action 3]\n5,0, 0,0, 4\n");
    MotifRecord m;
    ErrorCapture errors;
    load_motif(m, file("motif.def"));
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
    EXPECT_EQ(m.sprites.count, 1);
    EXPECT_EQ(&bg_sprites(m.title_bg), &m.sprites);
    EXPECT_EQ(&bg_sprites(m.select_bg), &m.select_bg.archive);
    EXPECT_EQ(&bg_sprites(m.versus_bg), &m.sprites);
    for (const Background* bg : {&m.title_bg, &m.select_bg, &m.versus_bg, &m.option_bg})
        EXPECT_EQ(bg->actions, m.actions.get());
    // bg_link resolves sprite 5,0 of the title element from the motif's archive, so its pointer is
    // set afterwards.
    bg_link(m.title_bg);
    EXPECT_NE(m.title_bg.elements[0].sprite, nullptr);
}

}  // namespace
