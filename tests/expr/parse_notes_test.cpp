// parse_notes_test.cpp: what the parser notes it could not read, for --check; the tree is the
// same with notes or without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/expr.h"

namespace {

// Compares two trees recursively: kind, value_type and code, then the left and right children,
// then the items in order. The ASSERTs stop this call on a null mismatch or a different item
// count, before any pointer or index is used.
void expect_same_tree(const ExprNode* a, const ExprNode* b, const std::string& text) {
    ASSERT_EQ(a == nullptr, b == nullptr) << text;
    if (!a) return;
    EXPECT_EQ(a->kind, b->kind) << text;
    EXPECT_EQ(a->value_type, b->value_type) << text;
    EXPECT_EQ(a->code, b->code) << text;
    expect_same_tree(a->left.get(), b->left.get(), text);
    expect_same_tree(a->right.get(), b->right.get(), text);
    ASSERT_EQ(a->items.size(), b->items.size()) << text;
    for (size_t i = 0; i < a->items.size(); ++i) expect_same_tree(a->items[i].get(), b->items[i].get(), text);
}

// unread lists each text that compiled to nothing, and a whole token such as "AnimElem=-2" is
// listed as one entry. missing_operands counts operators lacking a side. Code-letter lists and an
// empty text note nothing. Every tree is compared with a parse made without notes, so the notes
// must not change the result.
TEST(ParseNotes, NameTheTextsThatReadAsNothing) {
    const struct {
        const char* text;
        std::vector<std::string> unread;
        int missing;
    } cases[] = {
        {"AnimElem = 2 && Random < 350", {}, 0},
        {"AnimElemt = 2", {"AnimElemt"}, 0},
        {"Var(x) + 1", {"x"}, 0},
        {"AnimElem=-2", {"AnimElem=-2"}, 0},
        {"Time = 3 || Foo", {"Foo"}, 0},
        {"Statno = 200", {"Statno"}, 0},
        {"S7000", {}, 0},
        {"Time =", {}, 1},
        {"&& Time", {}, 1},
        {"D", {"D"}, 0},
        {"~Time", {"~Time"}, 0},
        {"ifelse(Time > 1, Bar, 2)", {"Bar"}, 0},
        {"S, NA", {}, 0},
        {"F3, 0", {}, 0},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        ParseNotes notes;
        ExprTree noted = parse_expression(c.text, &notes);
        ExprTree plain = parse_expression(c.text);
        EXPECT_EQ(notes.unread, c.unread) << c.text;
        EXPECT_EQ(notes.missing_operands, c.missing) << c.text;
        expect_same_tree(noted.get(), plain.get(), c.text);
    }
}

}  // namespace
