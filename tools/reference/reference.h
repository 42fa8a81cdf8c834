// reference.h: the authors' reference (docs/reference.md) and the blocks of it that are made from
// the engine's own tables, so the document cannot drift from what the engine reads.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expr.h"

// Where a catalogue name is listed in the document.
enum class NoteGroup { Trigger, Field, Symbol };

// What the catalogue cannot say about one of its names: the argument it takes and what it means.
struct TriggerNote {
    const char* name;      // the catalogue row's name, exactly as the catalogue writes it
    NoteGroup group;
    const char* argument;  // null for a name that takes none
    const char* meaning;
};

// trigger_notes.cpp: one note per catalogue row.
std::span<const TriggerNote> trigger_notes();

// Each catalogue row without a note, each note that names no row, and each note whose argument
// disagrees with the row, as one message naming it; empty when the two tables agree.
std::vector<std::string> note_problems(std::span<const TriggerDef> rows, std::span<const TriggerNote> notes);

// The document with every generated block (between "<!-- generated: NAME -->" and
// "<!-- end generated -->") filled with its current content. A block the tool does not know, an
// unterminated one, a known block the document lacks and any note problem go to `problems`.
struct RenderedDocument {
    std::string text;
    std::vector<std::string> problems;
};
RenderedDocument render_reference(std::string_view document);

// The current content of one named block, or false when the name is not a block.
bool generated_block(std::string_view name, std::string& out);

// Every block name, in the order the document shows them.
std::span<const std::string_view> block_names();
