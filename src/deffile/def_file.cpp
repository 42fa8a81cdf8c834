// def_file.cpp: reading a text file whole and splitting it into cleaned lines.
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "deffile/deffile.h"
#include "deffile/deffile_internal.h"

FileReadWatch file_read_watch = nullptr;

std::int32_t count_lines(const char* text, std::size_t size) {
    std::int32_t count = 1;
    const char* end = text + size;
    for (const char* p = text; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!p) break;
        ++count;
    }
    return count;
}

std::vector<std::string> split_lines(const char* text, std::size_t size, std::int32_t count) {
    std::vector<std::string> lines;
    if (count <= 0) return lines;
    // Each line but the last consumes a line feed, so a larger count can only
    // add empty lines; bound it by the text before it sizes the array.
    lines.resize(std::min<std::size_t>(std::size_t(count), size + 1));

    std::size_t pos = 0;
    for (std::string& line : lines) {
        if (pos > size) break;
        const char* start = text + pos;
        const std::size_t rest = size - pos;
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', rest));
        const std::size_t physical = feed ? std::size_t(feed - start) : rest;
        // A zero byte ends the line's text; the line itself still runs to its
        // line feed so the numbering of the following lines is kept.
        const char* zero = static_cast<const char*>(std::memchr(start, '\0', physical));
        std::size_t len = zero ? std::size_t(zero - start) : physical;
        if (len > 0 && start[len - 1] == '\r') --len;
        if (const void* semi = std::memchr(start, ';', len)) len = std::size_t(static_cast<const char*>(semi) - start);
        while (len > 0 && start[len - 1] == ' ') --len;
        line.assign(start, len);
        pos += physical + 1;
    }
    return lines;
}

DefFile def_file_from_text(std::string_view text) {
    DefFile def;
    def.lines = split_lines(text.data(), text.size(), count_lines(text.data(), text.size()));
    def.count = std::int32_t(def.lines.size());
    return def;
}

void load_def_file(DefFile& out, const FileName& file) {
    out = DefFile{};
    std::string text;
    // Each message names the file, so an author knows which one to mend.
    const std::string& name = file.fullname;
    switch (read_file(name, MaxDefFileSize, text)) {
        case ReadResult::Ok:
            file_read_seen(name, text.data(), text.size());
            out = def_file_from_text(text);
            break;
        case ReadResult::Missing:
        case ReadResult::Empty:
            report_error(name.empty() ? std::string("Can't find file: no file name given")
                                      : fill_message("Can't find file: %s", {name}));
            break;
        case ReadResult::OpenFailed: report_error("Can't open file " + name); break;
        case ReadResult::TooLarge:
        case ReadResult::ReadShort: report_error("Can't read completely file " + name); break;
        case ReadResult::CloseFailed: report_error("Can't close file " + name); break;
    }
}
