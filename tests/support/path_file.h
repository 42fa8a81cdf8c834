// path_file.h: a FileName for a path a test made, kept whole as a command-line path is.
#pragma once
#include <string_view>

#include "deffile/deffile.h"

inline FileName path_file(std::string_view path) {
    FileName file;
    set_file_name(file, path, WholePath);
    return file;
}
