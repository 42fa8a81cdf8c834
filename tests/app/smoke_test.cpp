/*
 * Checks that a memory bitmap can be created, filled with one colour and read back without opening
 * a display.
 */
#include <allegro.h>
#include <gtest/gtest.h>

TEST(Smoke, MemoryBitmapWithoutDisplay) {
    BITMAP* b = create_bitmap(8, 8);
    ASSERT_NE(b, nullptr);
    clear_to_color(b, makecol(255, 0, 255));
    EXPECT_EQ(getpixel(b, 3, 3), makecol(255, 0, 255));
    destroy_bitmap(b);
}
