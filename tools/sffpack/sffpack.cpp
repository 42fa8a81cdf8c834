// sffpack: builds a sprite archive from a list file, or lists an archive.
#include "toolkit.h"

int main(int argc, char** argv) {
    return run_pack_tool(argc, argv,
                         "usage: sffpack LIST ARCHIVE      build ARCHIVE from the sprites named in LIST\n"
                         "       sffpack --list ARCHIVE    print each sprite of ARCHIVE\n"
                         "LIST lines: group, number, axis x, axis y, file.pcx [, sharedpal]\n"
                         "        or: group, number, axis x, axis y, link=INDEX  (shows earlier sprite INDEX)\n",
                         pack_sprite_list, list_sprite_archive);
}
