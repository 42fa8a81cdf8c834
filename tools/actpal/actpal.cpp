// actpal: writes the palette of an 8-bit PCX image as a palette file, or lists one.
#include "toolkit.h"

int main(int argc, char** argv) {
    return run_pack_tool(argc, argv,
                         "usage: actpal IMAGE.pcx PALETTE.act   write the image's 256 colours as a palette file\n"
                         "       actpal --list PALETTE.act      print the 256 colours of a palette file\n",
                         pack_palette_file, list_palette_file);
}
