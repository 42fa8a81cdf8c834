// config_write.cpp: writing changed values back into the configuration file, leaving every
// other byte of it as the player wrote it, and replacing the file in one rename.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "deffile/deffile.h"

namespace {

// The headers a section missing from the file is added with.
struct SectionHeader {
    SectionCode code;
    std::string_view header;
};
constexpr SectionHeader SectionHeaders[] = {
    {SectionOptions, "[Options]"},       {SectionRules, "[Rules]"},
    {SectionConfig, "[Config]"},         {SectionDebug, "[Debug]"},
    {SectionVideo, "[Video]"},           {SectionSound, "[Sound]"},
    {SectionMisc, "[Misc]"},             {SectionArcade, "[Arcade]"},
    {SectionInput, "[Input]"},           {SectionP1Keys, "[P1 Keys]"},
    {SectionP2Keys, "[P2 Keys]"},        {SectionP1Joystick, "[P1 Joystick]"},
    {SectionP2Joystick, "[P2 Joystick]"}, {SectionNetplay, "[Netplay]"},
};

std::string_view section_header(SectionCode code) {
    for (const SectionHeader& row : SectionHeaders)
        if (row.code == code) return row.header;
    return {};
}

// One line of the file as written: its text and the line feed (with its CR) that ended it.
struct RawLine {
    std::string body;
    std::string ending;  // "\n", "\r\n", or empty for the last line
};

std::vector<RawLine> raw_lines(std::string_view text) {
    std::vector<RawLine> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back({std::string(text.substr(start)), ""});
            return lines;
        }
        std::size_t end = feed;
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back({std::string(text.substr(start, end - start)), std::string(text.substr(end, feed + 1 - end))});
        start = feed + 1;
    }
}

// The key of a cleaned line, as the reader takes it: up to the first space or '='.
std::string_view line_key(std::string_view cleaned) { return cleaned.substr(0, cleaned.find_first_of(" =")); }

// Where the reader's value starts: every space and '=' after the key skipped.
std::size_t value_start(std::string_view cleaned) {
    std::size_t pos = line_key(cleaned).size();
    while (pos < cleaned.size() && (cleaned[pos] == ' ' || cleaned[pos] == '=')) ++pos;
    return pos;
}

// The value [start, end) of body becomes value. A comment after it keeps its column while the
// blanks before it allow, and always one blank.
void replace_value(std::string& body, std::size_t start, std::size_t end, std::string_view value) {
    std::size_t comment = end;
    while (comment < body.size() && body[comment] == ' ') ++comment;
    if (comment < body.size() && body[comment] == ';' && comment > end) {
        const std::ptrdiff_t room = std::ptrdiff_t(comment - start) - std::ptrdiff_t(value.size());
        const std::size_t blanks = std::size_t(room > 1 ? room : 1);
        body = body.substr(0, start) + std::string(value) + std::string(blanks, ' ') + body.substr(comment);
        return;
    }
    body = body.substr(0, start) + std::string(value) + body.substr(end);
}

std::string added_line(const ConfigChange& change) { return change.key + " = " + change.value; }

}  // namespace

std::string rewrite_config_text(std::string_view text, std::span<const ConfigChange> changes) {
    std::vector<RawLine> lines = raw_lines(text);
    const std::int32_t count = std::int32_t(lines.size());
    const std::vector<std::string> cleaned = split_lines(text.data(), text.size(), count);
    // New lines end as the file's first line does.
    const std::string eol = lines.front().ending.empty() ? "\n" : lines.front().ending;

    struct Range {
        SectionCode code;
        std::int32_t first, last;
    };
    std::vector<Range> ranges;
    walk_sections(cleaned, count, [&](std::int32_t first, std::int32_t last) {
        ranges.push_back({section_code(cleaned[std::size_t(first)]), first, last});
        return true;
    });

    std::vector<std::vector<std::string>> inserted(lines.size());  // after each line
    std::vector<SectionCode> new_sections;
    std::vector<std::vector<std::string>> new_section_lines;
    for (const ConfigChange& change : changes) {
        // The reader keeps the last value of a key over every section of that name, so that
        // is the line to change.
        std::int32_t found = -1, end_of_section = -1;
        for (const Range& range : ranges) {
            if (range.code != change.section) continue;
            end_of_section = range.first;
            for (std::int32_t i = range.first + 1; i <= range.last; ++i) {
                const std::string_view line = cleaned[std::size_t(i)];
                if (line.empty()) continue;
                end_of_section = i;
                if (same_word(line_key(line), change.key)) found = i;
            }
        }
        if (found >= 0) {
            const std::string_view line = cleaned[std::size_t(found)];
            const std::size_t start = value_start(line);
            // A key written without a value gets its separator too.
            const std::string lead = start < line.size() ? "" : line.find('=') == std::string_view::npos ? " = " : " ";
            replace_value(lines[std::size_t(found)].body, start, line.size(), lead + change.value);
        } else if (end_of_section >= 0) {
            inserted[std::size_t(end_of_section)].push_back(added_line(change));
        } else {
            std::size_t at = 0;
            while (at < new_sections.size() && new_sections[at] != change.section) ++at;
            if (at == new_sections.size()) {
                new_sections.push_back(change.section);
                new_section_lines.push_back({std::string(section_header(change.section))});
            }
            new_section_lines[at].push_back(added_line(change));
        }
    }

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].body;
        std::string ending = lines[i].ending;
        for (const std::string& line : inserted[i]) {
            out += ending.empty() ? eol : ending;
            out += line;
            if (ending.empty()) continue;  // the file had no last line feed, and still has none
            ending = eol;
        }
        out += ending;
    }
    for (const std::vector<std::string>& section : new_section_lines) {
        if (!out.empty()) {
            if (out.back() != '\n') out += eol;
            // A blank line before the new header, unless the file already ends with one.
            std::string_view body(out);
            body.remove_suffix(1);
            const std::size_t feed = body.rfind('\n');
            const std::string_view last = feed == std::string_view::npos ? body : body.substr(feed + 1);
            if (last.find_first_not_of(" \t\r") != std::string_view::npos) out += eol;
        }
        for (const std::string& line : section) out += line + eol;
    }
    return out;
}

std::vector<ConfigChange> config_changes(const ConfigRecord& before, const ConfigRecord& after) {
    std::vector<ConfigChange> changes;
    for (const ConfigSection& section : ConfigSections) {
        for (const KeyRow& row : section.keys) {
            // Only plain numbers are written back: they read again as they were.
            if (row.kind != KeyKind::CheckedInt && row.kind != KeyKind::CheckedByte) continue;
            std::string was = key_value_text(row, const_cast<ConfigRecord*>(&before));
            std::string now = key_value_text(row, const_cast<ConfigRecord*>(&after));
            if (was != now) changes.push_back({section.code, std::string(row.key), std::move(now)});
        }
    }
    return changes;
}

bool save_config_changes(const std::string& path, std::span<const ConfigChange> changes, std::string& error) {
    error.clear();
    if (changes.empty()) return true;
    // A file the player made read-only is not to be changed, though a rename could replace it.
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (exists && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        error = "the file is read-only";
        return false;
    }
    std::string text;
    const ReadResult read = read_file(path, MaxDefFileSize, text);
    if (read != ReadResult::Ok && read != ReadResult::Missing && read != ReadResult::Empty) {
        error = read == ReadResult::TooLarge ? "the file is too large" : std::strerror(errno);
        return false;
    }
    const std::string out = rewrite_config_text(text, changes);

    const std::string temp = path + ".new";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    int saved_errno = errno;
    if (std::fflush(file) != 0 && written) {
        written = false;
        saved_errno = errno;
    }
    if (std::fclose(file) != 0 && written) {
        written = false;
        saved_errno = errno;
    }
    // The new file is the player's file: it keeps the old one's permissions.
    if (written && exists && chmod(temp.c_str(), status.st_mode & 07777) != 0) {
        written = false;
        saved_errno = errno;
    }
    if (written && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (written) saved_errno = errno;
    error = std::strerror(saved_errno);
    std::remove(temp.c_str());
    return false;
}
