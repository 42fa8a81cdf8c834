// parser.cpp: compiles trigger and parameter texts into expression trees by
// splitting at the lowest-precedence operator outside brackets.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "deffile/deffile.h"
#include "expr/expr.h"

namespace {

// Reported at most once for each parse_expression call, whether the depth comes from brackets or
// from recursion.
constexpr std::string_view TooDeepMessage = "expression trop imbriquée";
constexpr std::string_view OperatorChars = "!~-*/%+><=:&^|";

// Built at compile time. The table is indexed by the byte as unsigned char, so bytes above 127
// fall in 128 to 255 and not at negative indexes.
constexpr auto OperatorCharTable = [] {
    std::array<bool, 256> table{};
    for (char c : OperatorChars) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool is_op_char(char c) { return OperatorCharTable[static_cast<unsigned char>(c)]; }
// Round and square brackets count alike in every depth count, so "(]" balances.
bool is_open(char c) { return c == '(' || c == '['; }
bool is_close(char c) { return c == ')' || c == ']'; }

// Only the space counts as blank: a tab stays part of the text.
std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // A text made only of spaces trims to an empty view.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digit runs saturate at the 32-bit limits instead of wrapping.
int32_t clamp_to_int(int64_t value) {
    // For example, "99999999999" becomes INT32_MAX.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

// Reads an optional '-' and the digits that follow, from pos; end receives the
// index after the digits.
int64_t read_signed_digits(std::string_view text, size_t pos, size_t& end) {
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    int64_t value = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        // Growth stops once the value reaches 2^40, so a long run of digits cannot overflow int64;
        // such a value still clamps to the 32-bit limits afterwards.
        if (value < int64_t(1) << 40) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    end = pos;
    return negative ? -value : value;
}

bool is_integer_literal(std::string_view text) {
    // An optional minus and then at least one digit, with nothing else: "-" alone, "", "1 " and
    // "1.0" all fail.
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i])) return false;
    }
    return true;
}

ExprTree new_node(int kind = NodeEmpty, int value_type = ExprUnknown) {
    ExprTree node = std::make_unique<ExprNode>();
    node->kind = kind;
    node->value_type = value_type;
    return node;
}

ExprTree int_node(int32_t value) {
    ExprTree node = new_node(NodeInt, ExprInt);
    node->code = value;
    return node;
}

// A null child, such as a missing ifelse part, counts as unknown.
int type_of(const ExprTree& node) { return node ? node->value_type : ExprUnknown; }

// The text cut at the commas outside brackets; at most max_items pieces, text
// after the last allowed comma is dropped.
std::vector<std::string_view> split_top_commas(std::string_view text, size_t max_items) {
    std::vector<std::string_view> items;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_open(c)) ++depth;
        else if (is_close(c)) --depth;
        else if (c == ',' && depth == 0) {
            items.push_back(text.substr(start, i - start));
            start = i + 1;
            // Once max_items pieces are taken the rest is dropped: "a,b,c,d" with a limit of 3
            // gives "a", "b", "c".
            if (items.size() == max_items) return items;
        }
    }
    // The last piece is empty when the text ends with a comma.
    items.push_back(text.substr(start));
    return items;
}

bool has_top_comma(std::string_view text) {
    int depth = 0;
    for (char c : text) {
        if (is_open(c)) ++depth;
        else if (is_close(c)) --depth;
        else if (c == ',' && depth == 0) return true;
    }
    return false;
}

// Without spaces and brackets: two integers around one comma, the first
// optionally preceded by F, as in [1,5] or (1,5).
bool is_pair_text(std::string_view text) {
    // Spaces and every bracket are removed wherever they stand, so "[1, 5]", "(1,5)" and "F1,2"
    // all pass.
    std::string bare;
    for (char c : text) {
        if (c != ' ' && !is_open(c) && !is_close(c)) bare.push_back(c);
    }
    const size_t comma = bare.find(',');
    if (comma == std::string::npos || bare.find(',', comma + 1) != std::string::npos) return false;
    std::string_view first = std::string_view(bare).substr(0, comma);
    const std::string_view second = std::string_view(bare).substr(comma + 1);
    if (!first.empty() && first[0] == 'F') first.remove_prefix(1);
    return is_integer_literal(first) && is_integer_literal(second);
}

// The first non-space character opens a bracket that closes at the last one.
bool wholly_enclosed(std::string_view text) {
    // Only '(' counts as an opening grouping bracket. A pair such as "(1,5)" is refused here, so
    // it keeps its brackets and is later read as an interval.
    if (text.empty() || text[0] != '(' || is_pair_text(text)) return false;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (is_open(text[i])) ++depth;
        else if (is_close(text[i])) --depth;
        // The depth first returns to zero at the bracket that matches the first one: "(a)+(b)"
        // ends at index 2, which is not the last character, so it is refused.
        if (depth == 0) return i == text.size() - 1;
    }
    return false;
}

// No operator character outside brackets (a leading minus sign is allowed), or
// a comma outside brackets before any.
bool is_atom(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_open(c)) ++depth;
        else if (is_close(c)) --depth;
        else if (depth == 0) {
            // A top-level comma before any operator makes the whole text an atom, which parse_atom
            // then reads as a comma list, as in "1,-2".
            if (c == ',') return true;
            // The text is already trimmed, so a minus at index 0 is a leading sign: "-5" stays an
            // atom and "a-5" does not.
            if (c == '-' ? i > 0 : is_op_char(c)) return false;
        }
    }
    return true;
}

struct OperatorDef {
    std::string_view token;
    int level;
    int code;  // 0: "~", which has no code
};

// The rows are in rising level order, which operator_at relies on to stop early. "-" appears
// twice: at level 6 as a binary minus and at level 8 as a unary minus.
constexpr OperatorDef Operators[] = {
    {"||", 1, OpOr},
    {"^^", 2, OpXor},
    {"&&", 3, OpAnd},
    {"!=", 4, OpNotEqual},
    {"=", 4, OpEqual},
    {">=", 5, OpGreaterEqual},
    {"<=", 5, OpLessEqual},
    {">", 5, OpGreater},
    {"<", 5, OpLess},
    {"+", 6, OpAdd},
    {"-", 6, OpSub},
    {"*", 7, OpMul},
    {"/", 7, OpDiv},
    {"%", 7, OpMod},
    {"!", 8, OpNot},
    {"-", 8, OpSub},
    {"~", 8, 0},
};
constexpr int UnaryLevel = 8;

// A minus is binary only after something that ends an operand: a digit, a
// name's last letter, a closing bracket, a decimal point or a closing quote.
bool ends_operand(std::string_view text, size_t p) {
    // Spaces are skipped backwards, so "3 - x" has a binary minus. A minus with nothing before it
    // ends no operand.
    while (p > 0) {
        const char c = text[--p];
        if (c == ' ') continue;
        return is_digit(c) || is_letter(c) || is_close(c) || c == '.' || c == '"';
    }
    return false;
}

// The lowest-level operator below `below` that position p holds, or null.
const OperatorDef* operator_at(std::string_view text, size_t p, int below) {
    // A character right after another operator character is the second half of a two-character
    // token and is not read on its own.
    if (p > 0 && is_op_char(text[p - 1])) return nullptr;
    // Two operator characters in a row are read as one token, so ">=" is found; a pair that forms
    // no token, such as ">-", matches no row.
    const size_t length = (p + 1 < text.size() && is_op_char(text[p + 1])) ? 2 : 1;
    const std::string_view token = text.substr(p, length);
    for (const OperatorDef& op : Operators) {  // in level order
        // Because the rows rise in level, reaching `below` means no lower row is left to match.
        if (op.level >= below) return nullptr;
        if (op.token != token) continue;
        // A minus that follows no operand skips the binary row and falls through to the unary one,
        // so "-x" becomes a unary minus.
        if (op.level == 6 && op.code == OpSub && !ends_operand(text, p)) continue;
        return &op;
    }
    return nullptr;
}

struct Parser {
    // Counts nested parse calls, so that recursion through operators is bounded as well as bracket
    // nesting.
    int depth = 0;
    bool too_deep_reported = false;
    ParseNotes* notes = nullptr;

    void note_unread(std::string_view text) {
        if (notes) notes->unread.emplace_back(text);
    }
    void note_missing(std::string_view operand) {
        // Only an operand whose text is empty counts as missing, as in "a +".
        if (notes && operand.empty()) notes->missing_operands++;
    }

    ExprTree parse(std::string_view text);
    void split(ExprNode& node, std::string_view text, size_t p, const OperatorDef& op);
    void parse_atom(ExprNode& node, std::string_view text);
    bool parse_code_letters(ExprNode& node, std::string_view text);
    void parse_pair(ExprNode& node, std::string_view text);
    void parse_ifelse(ExprNode& node, std::string_view text);
    ExprTree value_list(std::vector<ExprTree> items);
};

ExprTree Parser::parse(std::string_view text) {
    ExprTree node = new_node();
    // A node deeper than the limit comes back empty, and parsing above it goes on.
    if (depth >= MaxExprDepth) {
        if (!too_deep_reported) report_error(TooDeepMessage);
        too_deep_reported = true;
        return node;
    }
    ++depth;
    text = trim(text);
    while (wholly_enclosed(text)) text = trim(text.substr(1, text.size() - 2));
    if (is_atom(text)) {
        parse_atom(*node, text);
    } else {
        // One pass finds the first operator of the lowest level present.
        const OperatorDef* best = nullptr;
        size_t where = 0;
        int bracket_depth = 0;
        for (size_t p = 0; p < text.size(); ++p) {
            if (is_open(text[p])) ++bracket_depth;
            else if (is_close(text[p])) --bracket_depth;
            if (bracket_depth != 0 || !is_op_char(text[p])) continue;
            // The bound is the best level found so far, so only a strictly lower level replaces
            // it. The leftmost operator of the lowest level wins, and the starting bound of 9
            // admits every level.
            if (const OperatorDef* op = operator_at(text, p, best ? best->level : UnaryLevel + 1)) {
                best = op;
                where = p;
                // Level 1 cannot be beaten, so the scan stops there.
                if (best->level == 1) break;
            }
        }
        if (best) split(*node, text, where, *best);
        else note_unread(text);
    }
    --depth;
    return node;
}

void Parser::split(ExprNode& node, std::string_view text, size_t p, const OperatorDef& op) {
    // The right side starts after the whole token and the spaces that follow it: in "a >= b" it is
    // "b".
    size_t right_start = p;
    while (right_start < text.size() && is_op_char(text[right_start])) ++right_start;
    while (right_start < text.size() && text[right_start] == ' ') ++right_start;
    node.right = parse(text.substr(right_start));
    note_missing(trim(text.substr(right_start)));

    if (op.level == UnaryLevel) {
        // The node keeps the NodeEmpty kind even though its right child was parsed.
        if (op.code == 0) {  // "~" compiles to nothing
            note_unread(text);
            return;
        }
        node.kind = NodeOperator;
        node.code = op.code;
        // A unary result has its operand's type: "-(1.5)" is a float.
        node.value_type = type_of(node.right);
        return;
    }

    size_t left_end = p;
    while (left_end > 0 && (text[left_end - 1] == ' ' || is_op_char(text[left_end - 1]))) --left_end;
    node.left = parse(text.substr(0, left_end));
    note_missing(trim(text.substr(0, left_end)));
    node.kind = NodeOperator;
    node.code = op.code;
    // Logic and comparison operators (levels 1 to 5) always give an integer.
    if (op.level <= 5) {
        node.value_type = ExprInt;
        return;
    }
    const int left = type_of(node.left);
    const int right = type_of(node.right);
    // Text wins over float, and float wins over int, so 1 + 2.0 is a float. When both sides are
    // unknown, the type stays unknown.
    if (left == ExprText || right == ExprText) {
        report_error(op.level == 6 ? "+ - sur du texte" : "* / % sur du texte");
        node.value_type = ExprText;
    } else if (left == ExprFloat || right == ExprFloat) {
        node.value_type = ExprFloat;
    } else if (left == ExprInt || right == ExprInt) {
        node.value_type = ExprInt;
    }
}

ExprTree Parser::value_list(std::vector<ExprTree> items) {
    ExprTree list = new_node(NodeValueList);
    list->items = std::move(items);
    return list;
}

void Parser::parse_atom(ExprNode& node, std::string_view text) {
    text = trim(text);
    // An empty atom stays NodeEmpty and is not noted as unread.
    if (text.empty()) return;
    // The forms are tried in this order; the first that fits the text is its meaning.

    // comma list
    if (has_top_comma(text)) {
        std::vector<ExprTree> items;
        // Every item is parsed in full, so "1, a+b" holds an integer and an operator tree; the
        // node's code is the item count.
        for (std::string_view item : split_top_commas(text, SIZE_MAX)) items.push_back(parse(item));
        node.kind = NodeCommaList;
        node.code = int32_t(items.size());
        node.right = value_list(std::move(items));
        return;
    }

    // trigger or symbol name
    if (const TriggerDef* def = find_trigger(text)) {
        node.kind = NodeName;
        node.code = def->code;
        node.trigger = def;
        node.value_type = def->value_type;
        if (def->takes_argument) {
            // The argument is whatever follows the name's length, parsed on its own; brackets
            // around it are stripped by that parse.
            node.right = parse(text.substr(std::string_view(def->name).size()));
            // A row of unknown type takes its argument's type.
            if (def->value_type == ExprUnknown) node.value_type = type_of(node.right);
        }
        return;
    }

    // const(name)
    if (starts_with_nospace(text, "const(")) {
        std::string bare;
        for (char c : text) {
            if (c != ' ') bare.push_back(c);
        }
        // Spaces are removed and the text is cut to 200 characters, so "const( size.height )"
        // still matches.
        if (bare.size() > 200) bare.resize(200);
        int type = ExprUnknown;
        if (const int code = find_constant(bare, type)) {
            node.kind = NodeConst;
            node.code = code;
            node.value_type = type;
            return;
        }
        // After this error there is no return, so the later forms are still tried on the same
        // text.
        report_error("undefined constant found loading player cns");
    }

    // quoted text
    if (text.front() == '"' && text.back() == '"') {
        node.kind = NodeText;
        node.value_type = ExprText;
        const size_t close = text.find('"', 1);
        // Only the text up to the first inner quote is kept. A lone '"' gives empty text.
        node.text = std::string(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return;
    }

    // integer
    if (is_integer_literal(text)) {
        size_t end = 0;
        node.kind = NodeInt;
        node.value_type = ExprInt;
        // Out-of-range values clamp and do not wrap.
        node.code = clamp_to_int(read_signed_digits(text, 0, end));
        return;
    }

    // decimal number, accumulated in single precision
    {
        size_t i = (text[0] == '-') ? 1 : 0;
        bool decimal = i < text.size() && (is_digit(text[i]) || text[i] == '.');
        // Only digits and dots may follow the optional minus; "-" alone and "." followed by
        // letters fail here.
        for (size_t j = i; decimal && j < text.size(); ++j) decimal = is_digit(text[j]) || text[j] == '.';
        if (decimal) {
            float value = 0.0f;
            // "12.5" gives 12 here, then adds 5 / 10; ".5" gives 0.5 and "5." gives 5.0.
            for (; i < text.size() && is_digit(text[i]); ++i) value = value * 10.0f + float(text[i] - '0');
            if (i < text.size() && text[i] == '.') {
                ++i;
                // Digits past the ninth cannot change a single-precision value.
                int64_t fraction = 0;
                float scale = 1.0f;
                for (int kept = 0; i < text.size() && is_digit(text[i]); ++i, ++kept) {
                    // Nine digits at most, so the fraction stays below 10^9 and scale stays a
                    // power of ten that float holds exactly.
                    if (kept >= 9) continue;
                    fraction = fraction * 10 + (text[i] - '0');
                    scale *= 10.0f;
                }
                value += float(fraction) / scale;
            }
            node.kind = NodeFloat;
            node.value_type = ExprFloat;
            node.fvalue = text[0] == '-' ? -value : value;
            return;
        }
    }

    // code letters
    if (parse_code_letters(node, text)) return;

    // letter prefix
    if (text[0] == 'S' || text[0] == 's' || text[0] == 'F' || text[0] == 'f') {
        const size_t noted = notes ? notes->unread.size() : 0;
        std::vector<ExprTree> items;
        items.push_back(parse(text.substr(0, 1)));
        items.push_back(parse(text.substr(1)));
        // "Statno" is a misspelt name more likely than S before "tatno".
        if (notes && notes->unread.size() > noted) {
            // Any notes the two pieces added are replaced by one note for the whole word.
            notes->unread.resize(noted);
            note_unread(text);
        }
        node.kind = NodeCodeList;
        node.code = 2;
        node.right = value_list(std::move(items));
        return;
    }

    // bracketed pair or interval
    if (is_pair_text(text)) {
        // A bracketed pair reaches this point because its comma is inside brackets and so never
        // made a comma list.
        parse_pair(node, text);
        return;
    }

    // ifelse(condition, then, else)
    if (starts_with_word(text, "ifelse", 6)) {
        parse_ifelse(node, text);
        return;
    }
    note_unread(text);
}

bool Parser::parse_code_letters(ExprNode& node, std::string_view text) {
    // Letter case matters here: only these capitals, digits, spaces, '+' and '-' are allowed, so
    // "s1" fails this form.
    constexpr std::string_view Letters = "ACDFHLMNPST";
    for (char c : text) {
        if (!is_digit(c) && c != ' ' && c != '+' && c != '-' && Letters.find(c) == std::string_view::npos) return false;
    }
    // A lone letter that is no symbol (D, M) compiles to nothing.
    if (text.size() == 1 && !is_digit(text[0])) {
        note_unread(text);
        return true;
    }
    std::vector<ExprTree> items;
    for (size_t i = 0; i < text.size();) {
        if (is_digit(text[i])) {
            size_t end = i;
            // Each run of digits becomes one integer item: "A12" gives the items A and 12.
            items.push_back(int_node(clamp_to_int(read_signed_digits(text, i, end))));
            i = end;
        } else {
            // Each allowed letter is parsed on its own as a name; spaces, '+' and '-' add no item.
            if (Letters.find(text[i]) != std::string_view::npos) items.push_back(parse(text.substr(i, 1)));
            ++i;
        }
    }
    node.kind = NodeCodeList;
    node.code = int32_t(items.size());
    node.right = value_list(std::move(items));
    return true;
}

void Parser::parse_pair(ExprNode& node, std::string_view text) {
    // The low bound is the first sign or digit, and the high bound is the first one after the
    // comma.
    const size_t low_at = text.find_first_of("-0123456789");
    size_t end = 0;
    int64_t low = read_signed_digits(text, low_at, end);
    const size_t comma = text.find(',', end);
    size_t high_at = text.find_first_not_of(' ', comma + 1);
    high_at = text.find_first_of("-0123456789", high_at);
    int64_t high = read_signed_digits(text, high_at, end);

    // Both '(' and '[' give an interval; only a leading F gives NodePairF.
    if (text[0] == '(' || text[0] == '[') node.kind = NodeInterval;
    else if (text[0] == 'F') node.kind = NodePairF;
    else node.kind = NodePair;
    // A round bracket excludes its bound: "(1,5)" gives 2 to 4, "[1,5)" gives 1 to 4, and "[1,5]"
    // gives 1 to 5. The ')' must follow the high digits directly to lower that bound.
    if (text[0] == '(') ++low;
    if (end < text.size() && text[end] == ')') --high;
    node.left = int_node(clamp_to_int(low));
    node.right = int_node(clamp_to_int(high));
}

void Parser::parse_ifelse(ExprNode& node, std::string_view text) {
    node.kind = NodeIfElse;
    node.items.resize(3);
    // The search starts after the six letters of "ifelse".
    const size_t open = text.find('(', 6);
    if (open != std::string_view::npos) {
        // The last character of the text is dropped as the closing bracket, whatever it is.
        const std::string_view args = text.substr(open + 1, text.size() - open - 2);
        const std::vector<std::string_view> parts = split_top_commas(args, 3);
        // Parts that are not given stay null, and any text after a third comma is ignored.
        for (size_t k = 0; k < parts.size() && k < 3; ++k) node.items[k] = parse(parts[k]);
    }
    // The condition's type plays no part; "ifelse(c,1,2.5)" is a float.
    const int then_type = type_of(node.items[1]);
    const int else_type = type_of(node.items[2]);
    if (then_type == ExprText || else_type == ExprText) {
        report_error("texte dans un ifelse");
        node.value_type = ExprText;
    } else if (then_type == ExprFloat || else_type == ExprFloat) {
        node.value_type = ExprFloat;
    } else if (then_type == ExprInt || else_type == ExprInt) {
        node.value_type = ExprInt;
    }
}

}  // namespace

ExprTree parse_expression(std::string_view text) { return parse_expression(text, nullptr); }

ExprTree parse_expression(std::string_view text, ParseNotes* notes) {
    // Refused before any work, so stripping thousands of parentheses one pair
    // at a time cannot take quadratic time.
    int depth = 0;
    int deepest = 0;
    for (char c : text) {
        if (is_open(c)) deepest = std::max(deepest, ++depth);
        else if (is_close(c)) --depth;
    }
    // This counts brackets anywhere in the text, including inside quotes.
    if (deepest >= MaxExprDepth) {
        report_error(TooDeepMessage);
        return new_node();
    }
    // Each call gets a fresh Parser, so the depth count and the once-only report start over.
    Parser parser;
    parser.notes = notes;
    return parser.parse(text);
}

// The children are owned through unique_ptr, so the whole tree is freed and the handle is left
// null.
void free_expression(ExprTree& node) { node.reset(); }
