// deffile_internal.h: the whole-file read shared by the definition file loader
// and the configuration reader.
#pragma once
#include <string>
#include <string_view>

enum class ReadResult { Ok, Missing, TooLarge, OpenFailed, ReadShort, CloseFailed };

// Missing covers a size of 0: a file that does not exist or is empty.
ReadResult read_whole_file(const std::string& path, std::string& text);

// For a text that passes is_integer_text: whether its value fits 32 bits
// (read_int_at saturates, which would let a huge value pass a range check).
bool int_text_fits(std::string_view text);
