// reference_blocks_test.cpp: the authors' reference is filled from the engine's tables, and the
// tool refuses a document or a notes table that has drifted from them.
#include <gtest/gtest.h>

#include <string>

#include "character/controller_catalogue.h"
#include "deffile/config.h"
#include "deffile/key_table.h"
#include "expr/trigger_catalogue.h"
#include "reference.h"
#include "stage/stage.h"

namespace {

// Builds a document with every generated block, in block_names order, each holding the same body
// between its markers, with plain text before and after that must survive rendering.
std::string all_blocks(std::string_view body) {
    std::string doc = "# Title\n\nText kept as it is.\n";
    for (std::string_view name : block_names())
        doc += "<!-- generated: " + std::string(name) + " -->\n" + std::string(body) + "<!-- end generated -->\n";
    return doc + "Closing text.\n";
}

// True when any problem message contains what as a substring.
bool mentions(const std::vector<std::string>& problems, std::string_view what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

TEST(ReferenceNotes, EveryCatalogueNameHasExactlyOneMatchingNote) {
    const std::vector<std::string> problems = note_problems(TriggerCatalogue, trigger_notes());
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(ReferenceNotes, DriftBetweenCatalogueAndNotesIsNamed) {
    // The fourth field marks a name that takes an argument: Life takes none, Var takes one.
    const TriggerDef rows[] = {{"Life", 1, ExprInt, false}, {"Var", 2, ExprInt, true}};
    struct Case {
        const char* label;
        std::vector<TriggerNote> notes;
        std::vector<const char*> expected;  // words each expected message holds
    };
    // Each case expects exactly as many problems as it lists words, and each word must appear in
    // some problem.
    const Case cases[] = {
        {"agreeing", {{"Life", NoteGroup::Trigger, nullptr, "l"}, {"Var", NoteGroup::Trigger, "(n)", "v"}}, {}},
        {"row without note", {{"Life", NoteGroup::Trigger, nullptr, "l"}}, {"\"Var\" has no note"}},
        {"note without row",
         {{"Life", NoteGroup::Trigger, nullptr, "l"}, {"Var", NoteGroup::Trigger, "(n)", "v"},
          {"Lief", NoteGroup::Trigger, nullptr, "typo"}},
         {"\"Lief\" names no catalogue row"}},
        {"argument on a plain name",
         {{"Life", NoteGroup::Trigger, "(n)", "l"}, {"Var", NoteGroup::Trigger, "(n)", "v"}},
         {"\"Life\" gives an argument"}},
        {"no argument for a function",
         {{"Life", NoteGroup::Trigger, nullptr, "l"}, {"Var", NoteGroup::Trigger, nullptr, "v"}},
         {"\"Var\" gives no argument"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = note_problems(rows, c.notes);
        EXPECT_EQ(problems.size(), c.expected.size()) << c.label;
        for (const char* words : c.expected) EXPECT_TRUE(mentions(problems, words)) << c.label << ": " << words;
    }
}

TEST(ReferenceDocument, StaleBlocksAreRefilledAndTheRestKept) {
    const RenderedDocument once = render_reference(all_blocks("stale line\n"));
    ASSERT_TRUE(once.problems.empty()) << once.problems.front();
    // The stale body must be replaced, not kept beside the generated text.
    EXPECT_EQ(once.text.find("stale line"), std::string::npos);
    EXPECT_NE(once.text.find("# Title\n\nText kept as it is.\n"), std::string::npos);
    // Text after the last block must follow its end marker unchanged.
    EXPECT_TRUE(once.text.ends_with("<!-- end generated -->\nClosing text.\n"));
    // Filling a filled document changes nothing: the test of the shipped document relies on it.
    const RenderedDocument twice = render_reference(once.text);
    EXPECT_TRUE(twice.problems.empty());
    EXPECT_EQ(twice.text, once.text);
}

TEST(ReferenceDocument, BrokenOrMissingBlocksAreRefused) {
    struct Case {
        const char* label;
        std::string document;
        const char* expected;
    };
    // With empty bodies each block is exactly its two marker lines, so erasing that string removes
    // the triggers block whole.
    const std::string complete = all_blocks("");
    std::string without_triggers = complete;
    const std::string triggers_block = "<!-- generated: triggers -->\n<!-- end generated -->\n";
    without_triggers.erase(without_triggers.find(triggers_block), triggers_block.size());
    // The first two cases append a block to an otherwise complete document, so each is refused for
    // that block alone.
    const Case cases[] = {
        {"unknown name", complete + "\n<!-- generated: stage-keyz -->\nx\n<!-- end generated -->\n",
         "no generated block is named \"stage-keyz\""},
        {"unterminated", complete + "<!-- generated: symbols -->\nx\n", "has no \"<!-- end generated -->\" line"},
        {"missing block", without_triggers, "the document has no generated block \"triggers\""},
    };
    for (const Case& c : cases) {
        const RenderedDocument rendered = render_reference(c.document);
        EXPECT_TRUE(mentions(rendered.problems, c.expected)) << c.label;
    }
}

TEST(ReferenceDocument, ControllerBlockListsEveryControllerAndKey) {
    std::string block;
    ASSERT_TRUE(generated_block("controllers", block));
    for (const ControllerDef& def : controller_catalogue) {
        EXPECT_NE(block.find("#### " + std::string(def.name) + "\n"), std::string::npos) << def.name;
        // Params with a null name have no row in the block and are skipped.
        for (const ParamDef& param : def.params)
            if (param.name)
                EXPECT_NE(block.find("| `" + std::string(param.name) + "` | " + param_kind_name(param.kind) + " | " +
                                     param.absent + " |"),
                          std::string::npos)
                    << def.name << "." << param.name;
    }
    // The indexed forms of VarSet are keys too, though no row names them.
    EXPECT_NE(block.find("| `var(n) = value` | index n, then int |"), std::string::npos);
    EXPECT_NE(block.find("| `fvar(n) = value` | index n, then float |"), std::string::npos);
}

TEST(ReferenceDocument, NameBlocksFollowTheCatalogue) {
    std::string triggers, symbols, constants;
    ASSERT_TRUE(generated_block("triggers", triggers));
    ASSERT_TRUE(generated_block("symbols", symbols));
    ASSERT_TRUE(generated_block("constants", constants));
    EXPECT_NE(triggers.find("| `Var` | `(n)` | int |"), std::string::npos);
    EXPECT_NE(triggers.find("| `GetHitVar` | `(field)` | its argument's |"), std::string::npos);
    EXPECT_NE(symbols.find("| `S` | 3001 |"), std::string::npos);
    EXPECT_NE(symbols.find("| `Hit` | no value |"), std::string::npos);
    EXPECT_NE(constants.find("| `const(velocity.jump.y)` | float | the same as `const(velocity.jump.neu.y)` |"),
              std::string::npos);
    EXPECT_NE(constants.find("| `const(size.head.pos.x)` | int | [Size] `head.pos`, its x |"), std::string::npos);
    std::string unknown;
    // An unknown block name yields false rather than an empty block.
    EXPECT_FALSE(generated_block("no-such-block", unknown));
}


// Every key the loaders read from a flat table appears with the kind it is read as, under its
// section's own header.
TEST(ReferenceDocument, KeyBlocksListEveryRowOfTheLoadersTables) {
    struct Case {
        const char* block;
        std::span<const KeyRow> rows;
    };
    // Several tables feed one block: both background tables go to background-keys, and every
    // section of each family goes to that family's block.
    std::vector<Case> cases = {{"state-header-keys", StatedefKeys},
                               {"background-keys", bg_header_keys()},
                               {"background-keys", bg_element_keys()}};
    for (const ConstantSection& section : ConstantSections) cases.push_back({"constants-keys", section.keys});
    for (const StageSection& section : StageSections) cases.push_back({"stage-keys", section.keys});
    for (const ConfigSection& section : ConfigSections) cases.push_back({"config-keys", section.keys});
    for (const CharacterDefSection& section : CharacterDefSections) cases.push_back({"def-keys", section.keys});
    for (const Case& c : cases) {
        std::string block;
        ASSERT_TRUE(generated_block(c.block, block)) << c.block;
        // No section of a block may be rendered without its header.
        EXPECT_EQ(block.find("has no title"), std::string::npos) << c.block;
        for (const KeyRow& row : c.rows)
            EXPECT_NE(block.find("| `" + std::string(row.key) + "` | " + key_kind_name(row) + " |"), std::string::npos)
                << c.block << ": " << row.key;
    }
    std::string constants;
    ASSERT_TRUE(generated_block("constants-keys", constants));
    // Section headers are shown in bold brackets, e.g. **[Velocity]**.
    EXPECT_NE(constants.find("**[Velocity]**"), std::string::npos);
}

}  // namespace
