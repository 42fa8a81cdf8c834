// fuzz_ai.cpp: the learning opponent's data file: read as a match start loads it, used
// for a few hundred ticks of decisions and learning against an opponent that changes
// state, distance and life, then saved and read back (the second read must give the
// same bytes as the first save).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "fight/ai.h"
#include "character/character.h"
#include "fight/player.h"
#include "harness.h"
#include "input/input.h"

namespace {

CharacterData* character = nullptr;

std::vector<uint8_t> read_scratch_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    character = new CharacterData;
    for (const char* text : {"a", "b", "~D, DF, F, a", "/$F", "/$B", "x+y"}) {
        Command command;
        command.name = text;
        command.steps = compile_command(text);
        character->commands.push_back(std::move(command));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("chars/fz/fz_vs_fz.ai", data, size);
    FileName file;
    set_file_name(file, path, WholePath);
    static Player computer;
    static Player enemy;
    for (Player* side : {&computer, &enemy}) {
        player_construct(*side);
        side->chardata = character;
    }
    computer.enemy = &enemy;
    enemy.enemy = &computer;
    computer.is_computer = 1;
    computer.life = enemy.life = 1000;

    // A file that fails to load must come through the save untouched.
    AiTree first_read;
    const AiReadResult loaded =
        ai_read_file(first_read, file, static_cast<int>(character->commands.size()));
    const bool kept = loaded != AiReadResult::Loaded && loaded != AiReadResult::NoFile;

    ai_load(computer, file);
    for (int now = 0; now < 400; ++now) {
        enemy.stateno = (now / 37) * 100 % 700 - 100;
        enemy.statetime = now % 37;
        enemy.x_pos = static_cast<float>((now * 13) % 300);
        if (now % 50 == 49) enemy.life -= 20;
        if (now % 70 == 69) computer.life -= 15;
        computer.power = (now * 7) % 3000;
        ai_step(computer, now);
        for (int i = -1; i <= static_cast<int>(character->commands.size()); ++i) ai_command_active(computer, i);
    }

    const std::vector<uint8_t> saved = ai_serialise(computer.ai_tree);
    ai_save(computer, file);
    if (kept) {
        if (read_scratch_bytes(path) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
    } else {
        AiTree reread;
        if (ai_read_file(reread, file) != AiReadResult::Loaded) __builtin_trap();
        if (ai_serialise(reread) != saved) __builtin_trap();
    }
    computer.ai_tree = AiTree{};
    ai_close_window(computer);
    return 0;
}
