// number_readers.cpp: decimal number readers, booleans, and number-to-text output.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "deffile/deffile.h"
#include "deffile/deffile_internal.h"

namespace {

// A zero or negative pos starts at 0 and a pos past the end starts at text.size(), so the readers'
// loops then find nothing instead of indexing out of range.
std::size_t start_at(std::string_view text, int pos) {
    return pos <= 0 ? 0 : std::min<std::size_t>(std::size_t(pos), text.size());
}

// Reads the digit run at pos (there must be one). A run beyond the 32-bit range
// saturates, so a long run of digits cannot wrap into an accepted value.
std::int32_t digits_value(std::string_view text, std::size_t pos, bool negative) {
    // The limit is 2^31, the size of the most negative 32-bit value, and the running value is
    // capped at it each step: "-99999999999" gives -2147483648 and "99999999999" is clipped once
    // more to 2147483647.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        value = std::min<std::int64_t>(value * 10 + (text[pos] - '0'), limit);
        ++pos;
    }
    if (negative) return std::int32_t(-value);
    return std::int32_t(std::min<std::int64_t>(value, limit - 1));
}

bool digit_at(std::string_view text, std::size_t pos) { return pos < text.size() && is_digit(text[pos]); }

}  // namespace

// Spaces may precede an optional '-', but the digits must follow the '-' directly; "abc", "-" and
// "- 5" all read 0.
std::int32_t read_int_at(std::string_view text, int pos) {
    std::size_t p = skip_spaces(text, start_at(text, pos));
    const bool negative = p < text.size() && text[p] == '-';
    if (negative) ++p;
    return digit_at(text, p) ? digits_value(text, p, negative) : 0;
}

// Unlike read_int_at, spaces may sit between '-' and the digits ("- 5" reads -5), and a pos at or
// past the end or a missing digit gives fallback rather than 0.
std::int32_t read_int_or(std::string_view text, int pos, std::int32_t fallback) {
    std::size_t p = start_at(text, pos);
    if (p >= text.size()) return fallback;
    p = skip_spaces(text, p);
    const bool negative = p < text.size() && text[p] == '-';
    if (negative) p = skip_spaces(text, p + 1);
    return digit_at(text, p) ? digits_value(text, p, negative) : fallback;
}

// Any mix of spaces and '=' is skipped first, so " == 7" reads 7; as in read_int_at, no space may
// follow the '-'.
std::int32_t read_int_after_equals(std::string_view text, int pos) {
    std::size_t p = start_at(text, pos);
    while (p < text.size() && (text[p] == ' ' || text[p] == '=')) ++p;
    const bool negative = p < text.size() && text[p] == '-';
    if (negative) ++p;
    return digit_at(text, p) ? digits_value(text, p, negative) : 0;
}

// Every non-digit after the first ':' is skipped, a '-' included, so "n:-3" reads 3; -1 when there
// is no ':' or no digit after it.
std::int32_t read_count_after_colon(std::string_view text) {
    std::size_t p = text.find(':');
    if (p == std::string_view::npos) return -1;
    while (p < text.size() && !is_digit(text[p])) ++p;
    return p < text.size() ? read_int_at(text, int(p)) : -1;
}

// Neither spaces nor an exponent are read; "-2.5" gives whole 2, fraction 5 and divisor 10, so
// -2.5, and a text with no digits reads 0.
float read_float_at(std::string_view text, int pos) {
    // Digits past these add nothing a float can hold, and counting them
    // further would overflow the divisor into inf / inf.
    constexpr int MaxFractionDigits = 12;
    std::size_t p = start_at(text, pos);
    const bool negative = p < text.size() && text[p] == '-';
    if (negative) ++p;
    float whole = 0.0f;
    for (; p < text.size() && is_digit(text[p]); ++p) {
        whole = std::min(whole * 10.0f + float(text[p] - '0'), FLT_MAX);
    }
    float fraction = 0.0f;
    float divisor = 1.0f;
    if (p < text.size() && text[p] == '.') {
        int counted = 0;
        for (++p; p < text.size() && is_digit(text[p]); ++p) {
            // Digits past the limit are still stepped over so p leaves the whole run behind; only
            // their value is dropped.
            if (counted == MaxFractionDigits) continue;
            ++counted;
            fraction = fraction * 10.0f + float(text[p] - '0');
            divisor *= 10.0f;
        }
    }
    const float value = whole + fraction / divisor;
    return negative ? -value : value;
}

// An optional leading '-' and at least one digit, nothing else: "", "-", "+5" and " 5" fail; the
// range is checked separately by int_text_fits.
bool is_integer_text(std::string_view text) {
    std::size_t p = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (p == text.size()) return false;
    for (; p < text.size(); ++p) {
        if (!is_digit(text[p])) return false;
    }
    return true;
}

// Expects text that passed is_integer_text; leading zeros are dropped first, so "-0002147483648"
// fits and "2147483648" does not.
bool int_text_fits(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    // Same length: decimal digit strings compare like their values.
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

// After an optional leading '-', only digits and '.' are allowed, in any number and order.
bool is_number_text(std::string_view text) {
    std::size_t p = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (p == text.size()) return false;
    for (; p < text.size(); ++p) {
        if (!is_digit(text[p]) && text[p] != '.') return false;
    }
    return true;
}

// The -1 fallback marks a missing number; any value but 0 or 1, "2" included, is reported and
// leaves target unchanged.
void read_bool(bool& target, std::string_view text) {
    switch (read_int_or(skip_equals(text), 0, -1)) {
        case 1: target = true; break;
        case 0: target = false; break;
        default: report_error(fill_message("no boolean value in %s", {text})); break;
    }
}

// Sixteen bytes hold "-2147483648" and its terminator.
std::string int_to_text(std::int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", int(value));
    return buffer;
}

std::string float_to_text(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const float magnitude = std::fabs(value);
    const float whole = std::trunc(magnitude);
    // The fraction is taken in single precision, so 1.05 (just below) gives 04.
    const int hundredths = std::min(int((magnitude - whole) * 100.0f), 99);
    char buffer[64];
    // The fraction is cut, not rounded: 2.999f prints "2.99" and -0.5f prints "-0.50"; %.0f prints
    // even FLT_MAX's 39 digits within the 64 bytes.
    std::snprintf(buffer, sizeof buffer, "%s%.0f.%02d", value < 0 ? "-" : "", double(whole), hundredths);
    return buffer;
}
