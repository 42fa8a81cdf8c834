// run_log.cpp: the text logs of a headless run (state and sound), whose every write is checked:
// a test that reads a log cut short would see a different match, so a log that cannot be
// written in full ends the run with a message and exit code 1.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "audio/audio.h"

namespace {

bool any_log_failed = false;
void (*failure_action)() = nullptr;

void fail(RunLog& log, int error_number) {
    if (!log.failed)
        std::fprintf(stderr, "vostri: can't write the %s %s: %s\n", log.what, log.path.c_str(),
                     std::strerror(error_number));
    log.failed = true;
    any_log_failed = true;
    if (failure_action) failure_action();
}

}  // namespace

bool run_log_open(RunLog& log, const std::string& path, std::string& error) {
    // Past a file-size limit a write should fail and be reported, not kill the process.
    signal(SIGXFSZ, SIG_IGN);
    log.path = path;
    log.failed = false;
    log.file.reset(std::fopen(path.c_str(), "w"));
    if (log.file) return true;
    error = std::string("can't write the ") + log.what + " " + path;
    return false;
}

void run_log_write(RunLog& log, const std::string& line, bool flush) {
    if (!log.file || log.failed) return;
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), log.file.get()) == line.size() &&
                         std::fputc('\n', log.file.get()) != EOF && (!flush || std::fflush(log.file.get()) == 0);
    if (!written) fail(log, errno ? errno : EIO);
}

void run_log_close(RunLog& log) {
    if (!log.file) return;
    errno = 0;
    const bool closed = std::fclose(log.file.release()) == 0;
    if (!closed && !log.failed) fail(log, errno ? errno : EIO);
}

bool run_logs_complete() { return !any_log_failed; }

void set_run_log_failure_action(void (*action)()) { failure_action = action; }
