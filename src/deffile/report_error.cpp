// report_error.cpp: the error reporter and its replaceable sink.
#include <allegro.h>

#include <cstdio>

#include "deffile/deffile.h"

namespace {

ErrorSink& current_sink() {
    static ErrorSink sink = message_box_sink;
    return sink;
}

}  // namespace

void message_box_sink(const std::string& message) {
    // Through "%s": a message may carry a value from a file, and a '%' in it
    // must not be taken as a format.
    allegro_message("%s", message.c_str());
}

void headless_sink(const std::string& message) {
    // Exactly one line, whatever line breaks a value from a file carried.
    std::string line = message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "vostri: %s\n", line.c_str());
    std::fflush(stderr);
}

ErrorSink set_error_sink(ErrorSink sink) {
    ErrorSink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

void report_error(std::string_view text) {
    // A copy, so a sink that installs another sink is not destroyed mid-call.
    ErrorSink sink = current_sink();
    if (sink) sink(std::string(text));
}

std::string fill_message(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size());
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != values.end()) {
            out.append(*next++);
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}
