// Program entry: start-up, the main loop, then Allegro's exit.
#include <allegro.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    return 0;
}
