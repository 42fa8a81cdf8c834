// sndpack: builds a sound archive from a list file, or lists an archive.
#include "toolkit.h"

int main(int argc, char** argv) {
    return run_pack_tool(argc, argv,
                         "usage: sndpack LIST ARCHIVE      build ARCHIVE from the sounds named in LIST\n"
                         "       sndpack --list ARCHIVE    print each sound of ARCHIVE\n"
                         "LIST lines: group, number, file.wav\n",
                         pack_sound_list, list_sound_archive);
}
