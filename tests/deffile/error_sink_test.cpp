// The error reporter: its sinks, the test capture and placeholder filling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deffile/deffile.h"
#include "error_capture.h"

using Messages = std::vector<std::string>;

// A capture catches messages while it lives and hands the previous sink back when it ends. So the
// inner capture sees only "second", and the outer one gets "first" and "third".
TEST(ReportError, CaptureCollectsAndRestoresThePreviousSink) {
    ErrorCapture outer;
    report_error("first");
    {
        ErrorCapture inner;
        report_error("second");
        EXPECT_EQ(inner.messages, Messages{"second"});
    }
    report_error("third");
    EXPECT_EQ(outer.messages, (Messages{"first", "third"}));
}

TEST(ReportError, EmptySinkDropsMessages) {
    ErrorCapture capture;
    // set_error_sink returns the sink it replaces. A null sink drops the message, and putting the
    // returned sink back resumes capture.
    const ErrorSink previous = set_error_sink(nullptr);
    report_error("nowhere");
    set_error_sink(previous);
    report_error("here");
    EXPECT_EQ(capture.messages, Messages{"here"});
}

TEST(ReportError, SinkMayReplaceItselfWhileReporting) {
    ErrorCapture capture;
    ErrorSink previous;
    // On its first call the lambda puts the capture back and re-reports from inside itself, so
    // that message reaches the capture with a prefix. From then on the capture is the sink, so
    // "twice" arrives as it is.
    previous = set_error_sink([&](const std::string& message) {
        set_error_sink(previous);  // destroys the running sink's stored copy
        report_error("relayed " + message);
    });
    report_error("once");
    report_error("twice");
    EXPECT_EQ(capture.messages, (Messages{"relayed once", "twice"}));
}

// Each message becomes exactly one line: a fixed prefix, the text with each LF or CR turned into a
// blank, and one final LF. An empty message still gives the prefix and LF, and '%' is printed
// literally.
TEST(HeadlessSink, WritesExactlyOneLineToStandardError) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Can't find file", "vostri: Can't find file\n"},
        {"value 100% done", "vostri: value 100% done\n"},
        {"two\nlines\r", "vostri: two lines \n"},
        {"", "vostri: \n"},
    };
    for (const auto& [message, line] : cases) {
        testing::internal::CaptureStderr();
        headless_sink(message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    }
}

// Each %s takes the next argument in order. An inserted argument is not scanned again, so "%s%d"
// stays as it is. A %s with no argument left, and a lone or trailing '%', are copied unchanged.
TEST(FillMessage, ReplacesPlaceholdersInOrder) {
    EXPECT_EQ(fill_message("invalid trigger : %s = %s", {"trigger1", "time > 5"}), "invalid trigger : trigger1 = time > 5");
    EXPECT_EQ(fill_message("no boolean value in %s", {"%s%d"}), "no boolean value in %s%d");
    EXPECT_EQ(fill_message("a %s b %s", {"x"}), "a x b %s");
    EXPECT_EQ(fill_message("100% %s", {"sure"}), "100% sure");
    EXPECT_EQ(fill_message("ends with %", {"x"}), "ends with %");
}
