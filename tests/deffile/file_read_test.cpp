// The one whole-file reader every loader uses: what it returns for each kind of file, and that a
// pipe, whose size is not known in advance, is read as far as it goes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "deffile/deffile.h"
#include "temp_files.h"

// Every case runs through both read_file overloads, the string one and the byte-vector one, and
// both must agree. The outputs start non-empty ("left over" and {1,2,3}), so a non-Ok result must
// clear them. The cap includes its own value: 4 bytes under a cap of 4 is Ok, and 5 bytes is
// TooLarge. An empty file gives Empty, a missing file or empty name gives Missing, and a directory
// gives ReadShort.
TEST(FileRead, EachKindOfFileGivesItsResult) {
    const std::string big(70000, 'x');  // more than one read chunk
    struct Case {
        const char* name;
        std::string path;
        std::uint64_t cap;
        ReadResult result;
        std::string bytes;
    } cases[] = {
        {"regular", write_scratch_file("regular.txt", "a\nb\n"), 100, ReadResult::Ok, "a\nb\n"},
        {"exactly the cap", write_scratch_file("cap.txt", "abcd"), 4, ReadResult::Ok, "abcd"},
        {"one byte over the cap", write_scratch_file("over.txt", "abcde"), 4, ReadResult::TooLarge, ""},
        {"several chunks", write_scratch_file("big.txt", big), big.size(), ReadResult::Ok, big},
        {"several chunks, over", write_scratch_file("big2.txt", big), big.size() - 1, ReadResult::TooLarge, ""},
        {"empty", write_scratch_file("empty.txt", ""), 100, ReadResult::Empty, ""},
        {"missing", scratch_dir() + "/absent.txt", 100, ReadResult::Missing, ""},
        {"no name", "", 100, ReadResult::Missing, ""},
        {"a folder", scratch_dir(), 100, ReadResult::ReadShort, ""},
    };
    for (const Case& c : cases) {
        std::string text = "left over";
        EXPECT_EQ(read_file(c.path, c.cap, text), c.result) << c.name;
        EXPECT_EQ(text, c.bytes) << c.name;
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(read_file(c.path, c.cap, bytes), c.result) << c.name << " (bytes)";
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.name << " (bytes)";
    }
}

// Opening a FIFO blocks until both ends are open, so the writer thread opens it from its own side.
// Closing it gives the reader end-of-file after all 100000 bytes, which is well under the 1 << 20
// (1048576) cap. unlink removes the FIFO from the scratch directory.
TEST(FileRead, APipeIsReadAsFarAsItGoes) {
    const std::string path = scratch_dir() + "/pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string sent(100000, 'p');
    std::thread writer([&] {
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(sent.data(), 1, sent.size(), f);
            std::fclose(f);
        }
    });
    std::string text;
    const ReadResult result = read_file(path, 1u << 20, text);
    writer.join();
    EXPECT_EQ(result, ReadResult::Ok);
    EXPECT_EQ(text.size(), sent.size());
    unlink(path.c_str());
}
