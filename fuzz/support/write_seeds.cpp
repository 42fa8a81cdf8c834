// write_seeds.cpp: vostri_fuzz_seeds OUTDIR writes small, well-formed binary seeds (a sprite
// archive with links, shared palettes and a 24-bit image; its PCX images; a sound archive
// with cut sounds; 8- and 16-bit WAV files; a replay of two matches; one online message of each
// kind) into OUTDIR/<harness>/.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/replay.h"
#include "input/input.h"
#include "net/messages.h"
#include "sample_content.h"

namespace fs = std::filesystem;

namespace {

// Two matches: the first with files, learning data and runs of keys, the second a single tick.
Replay sample_replay() {
    Replay replay;
    replay.seed = 7;
    replay.config_hash = 0x1234;
    ReplayMatch first;
    first.character[0] = "kestra";
    first.character[1] = "chars/gorran/gorran.def";
    first.palette[1] = 4;
    first.is_computer[1] = 1;
    first.stage = "stages/harbour.def";
    first.files = {{"data/fight.def", 1, 42}, {"chars/kestra/kestra.act", 0, 0}};
    ReplayLearning learning;
    learning.side = 1;
    learning.replaced = 1;
    learning.data = {'V', 'o', 's', 't', 'r', 'i', '6', '0', '7', '0', '1', '.', 'e', 'x', 'e', 0};
    learning.data.resize(AiHeaderSize, 0);
    first.learning = {learning, ReplayLearning{}};
    ReplayTick tick;
    for (int t = 0; t < 40; ++t) {
        tick.side[0].key[KeyRight] = t >= 10;
        tick.side[0].key[KeyX] = t == 20;
        tick.fight_keys = t == 3 ? FightKeyShiftF2 : 0;
        replay_add_tick(first, tick);
    }
    ReplayMatch second = first;
    second.runs.clear();
    second.tick_count = 0;
    second.learning.clear();
    replay_add_tick(second, ReplayTick{});
    replay.matches = {first, second};
    return replay;
}

bool put(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    fs::create_directories(dir);
    return write_file((dir / name).string(), bytes);
}

// One message of each kind, as a session sends them.
bool put_net_messages(const fs::path& dir) {
    const NetMessage messages[] = {
        InputsMessage{.first_tick = 120, .words = {0, 0x11, 0x8000}, .ack = 118},
        HelloMessage{.engine_version = "1.0",
                     .content = {{"chars/kfm/kfm.def", 0x1122334455667788ull}, {"stages/dojo.def", 9}},
                     .config_hash = 0xabcdef,
                     .seed = 7},
        WelcomeMessage{},
        RefuseMessage{"configuration differs"},
        ChoiceMessage{.character = {"kfm", "kfm"}, .palette = {1, 2}, .stage = "stages/dojo.def", .kind = 1},
        ChecksumMessage{.tick = 60, .value = 0x0102030405060708ull},
        ByeMessage{"quit"},
    };
    bool ok = true;
    for (const NetMessage& message : messages) {
        std::vector<uint8_t> bytes;
        ok = encode_message(message, bytes) && ok;
        ok = put(dir, "type" + std::to_string(int(message_type(message))) + ".bin", bytes) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vostri_fuzz_seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    bool ok = put(out / "sprite_archive", "sample.sff", sample_sprite_archive(2, 6));
    ok = put(out / "sound_archive", "sample.snd", sample_sound_archive()) && ok;

    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 5);
    uint8_t pixels[7 * 5];
    for (int i = 0; i < 7 * 5; ++i) pixels[i] = static_cast<uint8_t>(i % 3 == 0 ? 0xC5 : i);
    uint8_t rgb[5 * 4 * 3];
    for (int i = 0; i < 5 * 4 * 3; ++i) rgb[i] = static_cast<uint8_t>(i * 11);
    ok = put(out / "pcx", "indexed.pcx", encode_pcx8(7, 5, pixels, palette)) && ok;
    ok = put(out / "pcx", "truecolour.pcx", encode_pcx24(5, 4, rgb)) && ok;

    ok = put(out / "replay", "sample.vrp", replay_encode(sample_replay())) && ok;
    ok = put_net_messages(out / "net_messages") && ok;

    ok = put(out / "wav", "mono8.wav", encode_wav(8, 1, 11025, Bytes(24, 0x90))) && ok;
    ok = put(out / "wav", "stereo16.wav", encode_wav16(2, 44100, {100, -100, 2000, -2000, 32767, -32768})) && ok;
    return ok ? 0 : 1;
}
