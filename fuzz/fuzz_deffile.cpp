// fuzz_deffile.cpp: the definition file reader: line splitting, both section
// walks, key lines, comma lists, paths, quoted texts and the number readers.
#include <cstdint>
#include <string>

#include "deffile/deffile.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

// The whole input is the file text, split into lines once; each line then goes through every
// reader in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    DefFile file = def_file_from_text(text);
    // The count must match the line vector, because both walks below take it as their bound.
    if (file.count != static_cast<std::int32_t>(file.lines.size())) __builtin_trap();

    // Every section's range must lie inside the file, and each line is visited at most once
    // by the streaming walk.
    walk_sections(file.lines, file.count, [&](std::int32_t first, std::int32_t last) {
        if (first < 0 || last < first || last >= file.count) __builtin_trap();
        // Returning true keeps the walk going, so every section range gets checked.
        return true;
    });
    std::int32_t previous = -1;
    stream_sections(file.lines, file.count, [&](SectionCode, std::int32_t index) {
        // Indices must strictly rise, which rules out both repeats and going backwards; previous
        // starts at -1 so an index of 0 passes.
        if (index <= previous || index >= file.count) __builtin_trap();
        previous = index;
    });

    for (const std::string& line : file.lines) {
        section_code(line);
        KeyLine key_line;
        split_key_value(key_line, line);
        // Each reader's output is held to its declared width, however long the input line is.
        if (key_line.mot1.size() > KeyWordWidth || key_line.mot2.size() > KeyWordWidth) __builtin_trap();
        ligne params;
        split_params(params, key_line.mot2);
        for (const std::string& p : params.param)
            if (p.size() > ParamWidth) __builtin_trap();
        FileName path;
        set_file_name(path, key_line.mot2);
        if (path.fullname.size() > PathWidth || path.name.size() > PathWidth || path.dir.size() > PathWidth ||
            path.ext.size() > ExtWidth)
            __builtin_trap();
        QuotedText quoted;
        read_quoted_text(quoted, key_line.mot2);
        if (quoted.text.size() > QuotedWidth) __builtin_trap();
        std::string unquoted = key_line.mot2;
        unquote(unquoted);

        // The positions cover the start, the last character, one past the end, far past the end
        // and a negative one; for an empty line size() - 1 is also -1. Results are thrown away, so
        // only a crash is caught.
        for (int pos : {0, 1, static_cast<int>(line.size()) - 1, static_cast<int>(line.size()), 100000, -1}) {
            read_int_at(line, pos);
            read_int_or(line, pos, 7);
            read_int_after_equals(line, pos);
            read_float_at(line, pos);
        }
        read_count_after_colon(line);
        is_integer_text(key_line.mot2);
        is_number_text(key_line.mot2);
        bool flag = false;
        read_bool(flag, key_line.mot2);
        // Each number reader's result is fed back into the matching text writer.
        float_to_text(read_float_at(key_line.mot2, 0));
        int_to_text(read_int_at(key_line.mot2, 0));
        std::string upper = line;
        to_upper(upper);
        trim_spaces(upper);
        first_nonspace(line);
        skip_equals(line);
        starts_with_word(line, "[StateDef", 9);
        fill_message("%s: %s %s", {line, key_line.mot1});
    }
    return 0;
}
