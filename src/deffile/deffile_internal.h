// deffile_internal.h: number readers shared inside the definition-file folder.
#pragma once
#include <string>
#include <string_view>

// For a text that passes is_integer_text: whether its value fits 32 bits
// (read_int_at saturates, which would let a huge value pass a range check).
bool int_text_fits(std::string_view text);
