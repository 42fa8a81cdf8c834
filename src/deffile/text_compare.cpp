// text_compare.cpp: ASCII case-folded comparisons and small in-place text helpers.
#include <algorithm>
#include <vector>

#include "deffile/deffile.h"

namespace {

// Only the ASCII letters a to z are raised to capitals; every other byte passes unchanged,
// including bytes above 127, so the comparisons built on fold ignore case for ASCII letters only.
constexpr char fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

// Unequal lengths fail before any character is read, so "Ctrl" never matches "Ctrl2"; two empty
// views match.
bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Compares only the first n characters of both views, so each must hold at least n. A negative n
// becomes 0, and then any two texts match because both cut pieces are empty.
bool starts_with_word(std::string_view text, std::string_view prefix, int n) {
    if (n < 0) n = 0;
    const std::size_t len = std::size_t(n);
    if (text.size() < len || prefix.size() < len) return false;
    return same_word(text.substr(0, len), prefix.substr(0, len));
}

// Spaces are skipped in both texts, so "const (x)" starts with "const(". An empty prefix, or one
// made only of spaces, matches any text.
bool starts_with_nospace(std::string_view text, std::string_view prefix) {
    std::size_t t = 0;
    for (std::size_t p = 0; p < prefix.size(); ++p) {
        if (prefix[p] == ' ') continue;
        while (t < text.size() && text[t] == ' ') ++t;
        // Reaching the end of the text while prefix letters remain fails the match.
        if (t == text.size() || fold(text[t]) != fold(prefix[p])) return false;
        ++t;
    }
    return true;
}

// Changes the string in place and returns the same object, so calls can be chained.
std::string& to_upper(std::string& text) {
    for (char& c : text) c = fold(c);
    return text;
}

// Only the space character is removed; tabs stay. A string made only of spaces becomes empty.
std::string& trim_spaces(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return text;
    }
    // The tail is cut first, so `first` still points at the same character when the head is cut.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
    return text;
}

char first_nonspace(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Gives '\0' for an empty or all-space text.
    return first == std::string_view::npos ? '\0' : text[first];
}

std::string_view skip_equals(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" =");
    // Skips any mix of spaces and '=' signs, so " = =5" gives "5"; an empty view comes back when
    // nothing else follows.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
    // Two letters swapped count as one edit, as the commonest slip of a typing hand ("lfie").
    // Three rows of the table: the one before the previous for the swaps.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    // Row 0 holds the cost of building each prefix of b from nothing: j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Column 0: turning the first i letters of a into nothing costs i deletions.
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = previous[j - 1] + (fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1);
            // The cheapest of a deletion, an insertion, or a change (free when the folded letters
            // are equal).
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, change});
            // For "lfie" against "life", at i = 3, j = 3 both crossed pairs agree, so the cell
            // becomes before[1] + 1 = 1, and the final distance is 1.
            if (i > 1 && j > 1 && fold(a[i - 1]) == fold(b[j - 2]) && fold(a[i - 2]) == fold(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // The two swaps rotate the buffers: previous takes the row just filled, before takes the
        // old previous, and row takes the oldest buffer, which the next pass overwrites.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    // When a is empty the loop never runs, and the answer is b.size() from the first row.
    return previous[b.size()];
}

// One edit allowed per three letters, never more than two: "ctrl" (4) allows 1 and "animelem" (8)
// allows 2; names under three letters allow none, so only a case-folded exact match counts.
std::size_t nearness_limit(std::string_view name) { return std::min<std::size_t>(2, name.size() / 3); }

const char* nearest_name(std::string_view name, std::span<const char* const> known) {
    const char* best = nullptr;
    // Starting one above the limit means only a distance within the limit can be taken.
    std::size_t best_distance = nearness_limit(name) + 1;
    for (const char* candidate : known) {
        // Null entries in the list are skipped.
        if (!candidate) continue;
        const std::size_t distance = edit_distance(name, candidate);
        // The strict comparison keeps the earlier candidate on a tie; the result is null when none
        // comes within the limit.
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}
