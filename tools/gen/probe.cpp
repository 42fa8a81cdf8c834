// probe.cpp: "gen --probe IMAGE X Y ..." prints the colour at each point of a PCX image, one
// "r g b" line per point, so shell tests can check screenshots for what they must show.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>

int probe_main(int argc, char** argv)
{
    // argv: IMAGE X Y [X Y ...]
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: gen --probe IMAGE X Y [X Y ...]\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    BITMAP* bmp = load_bitmap(argv[0], nullptr);
    if (!bmp) {
        std::fprintf(stderr, "gen: cannot read %s\n", argv[0]);
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= bmp->w || y >= bmp->h) {
            std::printf("outside\n");
            continue;
        }
        int c = getpixel(bmp, x, y);
        std::printf("%d %d %d\n", getr32(c), getg32(c), getb32(c));
    }
    destroy_bitmap(bmp);
    return 0;
}
