// lint_report.cpp: the lint's findings, its silent re-reading of files, and its reading of
// expressions: each value compiled again as the loaders compile it, with the parser's notes
// on what it could not read.
#include <filesystem>

#include "app/lint.h"
#include "expr/trigger_catalogue.h"
#include "input/input.h"

// Counted by lint_error and lint_warning; nothing here resets the counts.
LintCounts lint_counts;

namespace {

void lint_line(std::string_view file, int32_t line, std::string_view kind, std::string_view message) {
    std::string text(file);
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    text += kind;
    text += message;
    headless_sink(text);
}


const std::vector<const char*>& trigger_names() {
    // Built once, at the first call, from the catalogue's own name pointers.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> list;
        for (const TriggerDef& def : TriggerCatalogue) list.push_back(def.name);
        return list;
    }();
    return names;
}

// A piece that reads as a name, maybe with an argument in brackets: "AnimElemt", "Anim(2)".
bool looks_like_name(std::string_view text, std::string_view& name) {
    // Letters, digits, '.', '_' and blanks make up the name, which must end the piece or stop at
    // '('. "Anim(2)" gives "Anim"; "Anim+1" gives false.
    if (text.empty() || !is_letter(text[0])) return false;
    size_t end = 0;
    while (end < text.size() && (is_letter(text[end]) || is_digit(text[end]) || text[end] == '.' ||
                                 text[end] == '_' || text[end] == ' '))
        ++end;
    if (end < text.size() && text[end] != '(') return false;
    name = text.substr(0, end);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return true;
}

const TriggerDef* exact_trigger(std::string_view name) {
    for (const TriggerDef& def : TriggerCatalogue)
        if (same_word(name, def.name)) return &def;
    return nullptr;
}

// fault stays true once any finding is reported, and lint_expression then returns null.
struct TreeCheck {
    const ExprContext& at;
    std::string_view text;
    bool fault = false;

    void error(std::string_view message) {
        lint_error(at.file, at.line, message);
        fault = true;
    }

    void command_name(const ExprNode& name_side, const ExprNode& text_side) {
        if (name_side.kind != NodeName || name_side.code != TrigCommand || text_side.kind != NodeText) return;
        // Hold commands are left out because lint_commands tells of their absence once; a
        // character with no commands is not checked at all.
        if (!at.character || at.character->commands.empty() || is_hold_command(text_side.text)) return;
        std::vector<const char*> names;
        for (const Command& command : at.character->commands) {
            if (same_word(command.name, text_side.text)) return;
            names.push_back(command.name.c_str());
        }
        error("unknown command \"" + text_side.text + "\"" + did_you_mean(text_side.text, names) +
              ": the trigger never holds");
    }

    void walk(const ExprNode* node) {
        if (!node) return;
        if (node->kind == NodeName && node->trigger && node->trigger->takes_argument) {
            const ExprNode* argument = node->right.get();
            const std::string name = node->trigger->name;
            // Empty brackets are reported only while nothing else has faulted; for a comma list,
            // the message gives argument->code as the count.
            if (!argument || (argument->kind == NodeEmpty && !fault))
                error(name + " needs one argument, in brackets: " + std::string(text));
            else if (argument->kind == NodeCommaList)
                error(name + " takes one argument, not " + std::to_string(argument->code) + ": " + std::string(text));
            else if (argument->kind == NodeInterval || argument->kind == NodePair || argument->kind == NodePairF)
                error(name + " takes one argument, not 2: " + std::string(text));
        }
        if (node->kind == NodeOperator && (node->code == OpEqual || node->code == OpNotEqual) && node->left &&
            node->right) {
            // Both orders are checked, so "text" = Command is caught as well as Command = "text".
            command_name(*node->left, *node->right);
            command_name(*node->right, *node->left);
        }
        // Left, right and list items are all visited, so triggers nested inside arguments are
        // checked too.
        walk(node->left.get());
        walk(node->right.get());
        for (const ExprTree& item : node->items) walk(item.get());
    }
};

}  // namespace

void lint_error(std::string_view file, int32_t line, std::string_view message) {
    lint_counts.errors++;
    lint_line(file, line, "", message);
}

void lint_warning(std::string_view file, int32_t line, std::string_view message) {
    lint_counts.warnings++;
    lint_line(file, line, "warning: ", message);
}

std::string did_you_mean(std::string_view name, const std::vector<const char*>& known) {
    // An empty string when no name is near, so callers can always append the result.
    const char* nearest = nearest_name(name, known);
    return nearest ? std::string(" (did you mean ") + nearest + "?)" : std::string();
}

void lint_read(DefFile& out, const FileName& file) {
    // The loader's messages are muted only until the function returns, when QuietReports restores
    // the previous sink.
    QuietReports quiet;
    load_def_file(out, file);
}

bool lint_file_present(const FileName& file) {
    std::error_code ec;
    // The error_code overloads report failure instead of throwing; file_size is asked only of a
    // regular file.
    return !file.fullname.empty() && std::filesystem::is_regular_file(file.fullname, ec) &&
           std::filesystem::file_size(file.fullname, ec) > 0;
}

ExprTree lint_expression(const ExprContext& at, std::string_view text) {
    ParseNotes notes;
    ExprTree tree;
    {
        QuietReports quiet;
        tree = parse_expression(text, &notes);
        // When the parser spoke, the loader has already told it, so nothing more is said. The
        // block ends the silence before any finding is reported.
        if (quiet.spoke) return nullptr;
    }
    TreeCheck check{at, text};
    bool told_text = false;
    for (const std::string& piece : notes.unread) {
        std::string_view name;
        if (looks_like_name(piece, name)) {
            const TriggerDef* known = exact_trigger(name);
            // A known argument-free trigger followed by brackets is reported as taking no
            // argument: "Name(3)" gives a name of 4 characters against a piece of 7.
            if (known && !known->takes_argument && name.size() < piece.size())
                check.error(std::string(known->name) + " takes no argument: " + std::string(text));
            else
                check.error("unknown name " + std::string(name) + did_you_mean(name, trigger_names()));
        } else if (!told_text) {
            check.error("expression does not compile: " + std::string(text));
            told_text = true;
        }
    }
    // Reported only when nothing else has faulted, so one text does not get two compile messages.
    if (notes.missing_operands > 0 && !check.fault)
        check.error("expression does not compile, an operator lacks a value: " + std::string(text));
    check.walk(tree.get());
    if (check.fault) return nullptr;
    return tree;
}

bool constant_int(const ExprNode* tree, int32_t& value) {
    if (!tree) return false;
    if (tree->kind == NodeInt) {
        value = tree->code;
        return true;
    }
    // Unary minus parses as OpSub with no left side: "-1" gives -1, while "2-1" and "200+0" give
    // false.
    if (tree->kind == NodeOperator && tree->code == OpSub && !tree->left && tree->right &&
        tree->right->kind == NodeInt) {
        value = -tree->right->code;
        return true;
    }
    return false;
}
