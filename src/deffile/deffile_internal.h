// deffile_internal.h: the whole-file read shared by the definition file loader
// and the configuration reader.
#pragma once
#include <string>

enum class ReadResult { Ok, Missing, TooLarge, OpenFailed, ReadShort, CloseFailed };

// Missing covers a size of 0: a file that does not exist or is empty.
ReadResult read_whole_file(const std::string& path, std::string& text);
