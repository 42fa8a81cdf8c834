// Test entry: Allegro without any driver, so memory bitmaps work with no display.
#include <allegro.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    set_uformat(U_ASCII);  // 8-bit text, as the game's start-up sets it
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(16);
    return RUN_ALL_TESTS();
}
