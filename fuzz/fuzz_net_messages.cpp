// fuzz_net_messages.cpp: a packet from the other side, as the session decodes it: what is
// accepted must encode back to the very same bytes, and what is refused must say why.
#include <cstdint>
#include <vector>

#include "harness.h"
#include "net/messages.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const NetDecodeResult result = decode_message({data, size});
    if (result.error != NetDecodeError::None) {
        if (size > 0 && size <= MaxNetMessageBytes && data[0] >= NetInputs && data[0] <= NetBye &&
            result.error == NetDecodeError::UnknownType)
            __builtin_trap();
        return 0;
    }
    std::vector<uint8_t> again;
    if (!encode_message(result.message, again)) __builtin_trap();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    if (again[0] != message_type(result.message)) __builtin_trap();
    return 0;
}
