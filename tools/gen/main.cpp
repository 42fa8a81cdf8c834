// main.cpp: the content generator: draws and synthesizes every image and sound of the shipped
// game's screens, HUD, effects and stages into the game folder. tools/gen/regen.sh runs it.
#include "gen.h"
#include "fighter.h"

#include <cstdio>
#include <cstring>
#include <string>

// Writes a PNG of the canvas, quantised with the default dither, as preview_dir/name.png. An empty
// preview_dir turns previews off, and a failed write is only reported, not returned.
void preview(const GenContext& g, const std::string& name, const Canvas& c)
{
    if (g.preview_dir.empty())
        return;
    write_png(g.preview_dir + "/" + name + ".png", quantise(c));
}

int probe_main(int argc, char** argv);
int png_main(int argc, char** argv);

int main(int argc, char** argv)
{
    // The --probe and --png tools are recognised only as the first argument; they get the
    // remaining arguments with the program name and flag stripped.
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0)
        return probe_main(argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "--png") == 0)
        return png_main(argc - 2, argv + 2);
    GenContext g;
    bool fighters_only = false;
    // The first argument not starting with a dash is the game folder. An unknown flag, a second
    // folder or a flag missing its value prints usage and exits 2. --test-fighter runs at once and
    // ignores any later arguments.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--voices" && i + 1 < argc)
            g.voices_dir = argv[++i];
        else if (a == "--preview" && i + 1 < argc)
            g.preview_dir = argv[++i];
        else if (a == "--fighters")
            fighters_only = true;
        else if (a == "--test-fighter" && i + 1 < argc)
            return gen_test_fighter(argv[++i]) ? 0 : 1;
        else if (a[0] != '-' && g.game_dir.empty())
            g.game_dir = a;
        else {
            std::fprintf(stderr, "usage: gen GAME_DIR [--voices DIR] [--preview DIR] [--fighters] | gen --test-fighter DIR | gen --probe IMAGE X Y ... | gen --png IMAGE OUT\n");
            return 2;
        }
    }
    // The game folder is needed even with --fighters.
    if (g.game_dir.empty()) {
        std::fprintf(stderr, "usage: gen GAME_DIR [--voices DIR] [--preview DIR] [--fighters] | gen --test-fighter DIR | gen --probe IMAGE X Y ... | gen --png IMAGE OUT\n");
        return 2;
    }
    struct Step {
        const char* what;
        bool (*run)(const GenContext&);
    };
    // Steps run in this order, and the first one to fail ends the run with status 1, skipping the
    // rest.
    const Step steps[] = {
        {"motif", gen_motif},           {"fight HUD", gen_fight_hud},         {"fight effects", gen_fightfx},
        {"common sounds", gen_common_sounds}, {"harbour stage", gen_stage_harbour}, {"temple stage", gen_stage_temple},
        {"fighters", gen_fighters},     {"music", gen_music},
    };
    for (const Step& s : steps) {
        // --fighters remakes only the fighters: it needs no announcer recordings.
        if (fighters_only && s.run != gen_fighters)
            continue;
        std::printf("gen: %s\n", s.what);
        if (!s.run(g)) {
            std::fprintf(stderr, "gen: %s failed\n", s.what);
            return 1;
        }
    }
    return 0;
}
