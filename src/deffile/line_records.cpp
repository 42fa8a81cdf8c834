// line_records.cpp: key = value lines, comma lists, paths and quoted texts.
#include "deffile/deffile.h"

namespace {

// The first width characters of text: what fits a field of that width.
std::string_view fit(std::string_view text, std::size_t width) { return text.substr(0, width); }

}  // namespace

void split_key_value(KeyLine& key_line, std::string_view line) {
    std::size_t pos = line.find_first_of(" =");
    if (pos == std::string_view::npos) pos = line.size();
    key_line.mot1.assign(fit(line.substr(0, pos), KeyWordWidth));
    pos = skip_spaces(line, pos);
    key_line.equals = pos < line.size() && line[pos] == '=';
    if (key_line.equals) ++pos;
    pos = skip_spaces(line, pos);
    key_line.mot2.assign(fit(line.substr(pos), KeyWordWidth));
}

void split_params(ligne& params, std::string_view line) {
    std::size_t pos = 0;
    for (std::string& field : params.param) {
        if (pos >= line.size()) {
            field.clear();
            continue;
        }
        std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) comma = line.size();
        field.assign(line.substr(pos, comma - pos));
        // Trim before cutting so leading blanks do not use up the width.
        trim_spaces(field);
        if (field.size() > ParamWidth) field.resize(ParamWidth);
        pos = comma + 1;
    }
}

void set_file_name(FileName& file, std::string_view path, std::size_t width) {
    const std::string_view p = fit(path, width);
    file.fullname.assign(p);

    // The extension dot is searched from the end down to the second character,
    // so a leading dot ('.cfg') is part of the name.
    std::size_t name_end = p.size();
    file.ext.clear();
    for (std::size_t i = p.size(); i-- > 1;) {
        if (p[i] == '/') break;
        if (p[i] == '.') {
            file.ext.assign(fit(p.substr(i + 1), ExtWidth));
            name_end = i;
            break;
        }
    }

    const std::size_t slash = p.rfind('/');
    const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    file.dir.assign(p.substr(0, name_start));
    if (name_start < name_end) {
        file.name.assign(p.substr(name_start, name_end - name_start));
    } else {
        file.name.clear();
    }
}

bool read_quoted(std::string& dest, std::string_view text, std::size_t width) {
    if (text.empty() || text[0] != '"') return false;
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) {
        dest.clear();
        return false;
    }
    dest.assign(fit(text.substr(1, close - 1), width));
    return true;
}

void read_quoted_text(QuotedText& quoted, std::string_view text) {
    quoted.text.clear();
    quoted.present = false;
    const std::string_view value = skip_equals(text);
    std::string inside;
    if (read_quoted(inside, value, QuotedWidth) && !inside.empty()) {
        quoted.text = std::move(inside);
        quoted.present = true;
    }
}

bool unquote(std::string& text) {
    // A lone '"' both starts and ends the text but encloses nothing.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    text = text.substr(1, text.size() - 2);
    return true;
}
