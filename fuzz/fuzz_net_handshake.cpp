// fuzz_net_handshake.cpp: two Hello messages from one input (each as the decoder would give it),
// compared from both sides: a side agrees with itself, the two sides agree on whether they
// match, and when they do not they name the same thing.
#include <cstdint>
#include <string>

#include "harness.h"
#include "net/handshake.h"

namespace {

// What the other side's message says, with "here" and "there" swapped back.
std::string swapped(const std::string& text) {
    if (text.ends_with(" only here")) return text.substr(0, text.size() - 4) + "there";
    if (text.ends_with(" only there")) return text.substr(0, text.size() - 5) + "here";
    return text;
}

// One Hello from the input, small enough for names to collide often.
HelloMessage read_hello(InputCursor& in) {
    HelloMessage hello;
    hello.protocol = in.byte() % 3;
    hello.engine_version.assign(std::size_t(in.byte() % 3), char('a' + in.byte() % 2));
    const int files = in.byte() % 6;
    for (int i = 0; i < files; ++i) {
        ContentHash file;
        file.name.assign(std::size_t(in.byte() % 4), char('a' + in.byte() % 3));
        file.hash = in.byte() % 3;
        hello.content.push_back(file);
    }
    hello.config_hash = in.byte() % 2;
    hello.seed = in.byte();
    return hello;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputCursor in{data, size};
    const HelloMessage a = read_hello(in);
    const HelloMessage b = read_hello(in);
    if (!hello_mismatch(a, a).empty() || !hello_mismatch(b, b).empty()) __builtin_trap();
    const std::string here = hello_mismatch(a, b);
    const std::string there = hello_mismatch(b, a);
    if (here.empty() != there.empty()) __builtin_trap();
    // Versions name both values in swapped places; content and configuration name the same thing.
    if (here.starts_with("content") || here.starts_with("configuration")) {
        if (swapped(here) != there) __builtin_trap();
    } else if (!here.empty()) {
        if (here.substr(0, here.find(" version")) != there.substr(0, there.find(" version"))) __builtin_trap();
    }
    return 0;
}
