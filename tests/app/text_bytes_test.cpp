// Start-up sets Allegro to read the engine's 8-bit text byte by byte, so names from data files
// end at their terminating zero whatever bytes they hold.
#include <allegro.h>
#include <gtest/gtest.h>

#include "app/app.h"
#include "deffile/deffile.h"

namespace {

struct Case {
    const char* what;
    const char* bytes;  // a name, its zero, then what lies after it in memory
    int length;         // of the name alone
};

// In UTF-8 a byte from 0xC0 up starts a two- to eight-byte character: the last byte of each
// name below would carry the walk over the zero onto the '#' of Allegro's "file#object" syntax.
const Case cases[] = {
    {"Latin-1 letter last", "caf\xe9\0Z#obj", 4},
    {"two-byte lead last", "ab\xc3\0#obj", 3},
    {"0xFF last", "x\xff\0ZZZZZZ#obj", 2},
};

}  // namespace

TEST(TextBytes, StartUpMakesNamesEndAtTheirZeroWhateverTheirBytes) {
    set_uformat(U_UTF8);  // the library's own default
    RunOptions options;
    options.headless = true;
    ErrorSink previous = set_error_sink(ErrorSink{});
    ASSERT_TRUE(install_shell(options));
    set_error_sink(previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ustrlen(c.bytes), c.length);
        EXPECT_EQ(ustrchr(c.bytes, '#'), nullptr);
        EXPECT_EQ(file_size_ex(c.bytes), 0u);  // no such file, and no datafile object either
    }
}
