// netplay_record.cpp: an online run's replay and its desync reports.
#include "app/netplay_record.h"

#include <cinttypes>
#include <cstdio>

#include "app/app.h"
#include "app/replay.h"
#include "net/rollback_fight.h"

void online_record_start(const RunOptions& options) { replay_start_online(options); }

void online_record_tick(const std::array<uint32_t, 2>& inputs) {
    // Each side's packed key word is unpacked into key state before it goes into the replay.
    replay_record_online_tick(unpack_keys(inputs[0]), unpack_keys(inputs[1]));
}

void online_record_match_end(const std::array<uint32_t, 2>& inputs) {
    // The last tick goes in with the sides' keys only, as the fight's ticks do: the shell's own
    // keys of it are this machine's alone, and the two files must be the same.
    online_record_tick(inputs);
    // The match's end is marked only after its last tick's keys are in, so a replay ends on the
    // tick that ended the match.
    replay_record_online_match_end();
}

void desync_keep(DesyncWitness& witness, uint32_t tick, int64_t shown_tick, const std::string& line,
                 uint64_t& checksum) {
    // Assigning into the map replaces any line kept earlier for the same tick, such as one written
    // before a rollback replayed that tick.
    witness.lines[tick] = line;
    // The checksum is spoilt at most once a run, because `perturbed` stays set, and never when no
    // test tick was given (negative). With a test tick of 300 and checksum ticks at 240 and 360,
    // only the one at 360 has its lowest bit flipped.
    if (run_options.net_test_desync < 0 || witness.perturbed || shown_tick < run_options.net_test_desync) return;
    witness.perturbed = true;
    checksum ^= 1;
}

void desync_forget(DesyncWitness& witness, uint32_t tick) { witness.lines.erase(tick); }

namespace {

std::string hex(uint64_t value) {
    char text[24];
    // The sum is written as 16 zero-padded hex digits, which with the terminator fit in the
    // 24-byte buffer.
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

bool write_text(const std::string& path, const std::string& text, std::string& reason) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        reason = "cannot open it";
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The result of fclose counts too, because data still buffered is written on close and can
    // fail there.
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    reason = "cannot write it";
    return false;
}

}  // namespace

std::string desync_report(const DesyncWitness& witness, uint32_t tick, int64_t shown_tick, bool hosting,
                          uint64_t here, uint64_t there) {
    // A desync at tick 512 on the host gives the stem "desync-512-host", so the two sides' reports
    // never share a name.
    const std::string stem = "desync-" + std::to_string(shown_tick) + (hosting ? "-host" : "-join");
    const std::string message = "desync at tick " + std::to_string(shown_tick);
    const auto line = witness.lines.find(tick);
    std::string text = message + "\n";
    text += std::string("side: ") + (hosting ? "host (player 1)" : "joining side (player 2)") + "\n";
    text += "checksum here: " + hex(here) + "\n";
    text += "checksum there: " + hex(there) + "\n";
    text += "replay: " + stem + ".vrp\n";
    text += std::string(StateLogHeader) + "\n";
    text += (line != witness.lines.end() ? line->second : std::string("(no line kept)")) + "\n";
    std::string reason;
    // The report is written before the replay, and if it cannot be written the replay is not
    // tried. Every message starts with "desync at tick N".
    if (!write_text(stem + ".txt", text, reason)) return message + " (can't write " + stem + ".txt: " + reason + ")";
    if (!replay_write_so_far(stem + ".vrp", reason))
        return message + " (see " + stem + ".txt; can't write " + stem + ".vrp: " + reason + ")";
    return message + " (see " + stem + ".txt and " + stem + ".vrp)";
}
