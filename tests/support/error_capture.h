// error_capture.h: collects every message given to report_error while alive.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "deffile/deffile.h"

// RAII: installs a collecting sink on construction and puts the previous sink
// back on destruction.
//   ErrorCapture errors;
//   load_something();
//   EXPECT_EQ(errors.messages, (std::vector<std::string>{"Can't find file"}));
class ErrorCapture {
public:
    ErrorCapture() {
        previous_ = set_error_sink([this](const std::string& message) { messages.push_back(message); });
    }
    ~ErrorCapture() { set_error_sink(std::move(previous_)); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::vector<std::string> messages;

private:
    ErrorSink previous_;
};
