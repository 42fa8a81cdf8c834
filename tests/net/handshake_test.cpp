// Whether two sides may play: the refusal names the first thing that differs, and the two sides
// name the same thing whatever order their content lists come in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/handshake.h"

namespace {

// Every case starts both sides from this hello. Protocol is left at its default, which the
// expected texts below read as 2.
HelloMessage base_hello() {
    HelloMessage hello;
    hello.engine_version = "1.2";
    hello.content = {{"chars/kfm/kfm.def", 1}, {"chars/kfm/kfm.sff", 2}, {"stages/dojo.def", 3}};
    hello.config_hash = 99;
    hello.seed = 1234;
    return hello;
}

// The expected texts show the order of the checks: protocol, then engine version, then content,
// then configuration. An empty text means the two sides may play. The seed is never compared, and
// content files are matched by name, so list order alone changes nothing.
TEST(HelloMismatch, NamesTheFirstDifferenceFromEachSide) {
    struct Case {
        const char* what;
        std::function<void(HelloMessage&)> change;  // made to the remote side's hello
        std::string here;                           // as the local side words it
        std::string there;                          // as the remote side words it
    };
    const std::vector<Case> cases = {
        {"nothing", [](HelloMessage&) {}, "", ""},
        {"only the seed", [](HelloMessage& h) { h.seed = 1; }, "", ""},
        {"content listed in another order",
         [](HelloMessage& h) { std::swap(h.content[0], h.content[2]); }, "", ""},
        {"protocol", [](HelloMessage& h) { h.protocol = 7; },
         "protocol version 2 here, 7 there", "protocol version 7 here, 2 there"},
        {"protocol before anything else",
         [](HelloMessage& h) {
             // Protocol 1 against 2 is reported, although the engine version and configuration
             // also differ.
             h.protocol = 1;
             h.engine_version = "2.0";
             h.config_hash = 0;
         },
         "protocol version 2 here, 1 there", "protocol version 1 here, 2 there"},
        {"engine version", [](HelloMessage& h) { h.engine_version = "1.3"; },
         "engine version 1.2 here, 1.3 there", "engine version 1.3 here, 1.2 there"},
        {"engine before content",
         [](HelloMessage& h) {
             // The empty version prints as nothing between the two spaces. The cleared content,
             // which alone would read as a file only here, is never reached.
             h.engine_version = "";
             h.content.clear();
         },
         "engine version 1.2 here,  there", "engine version  here, 1.2 there"},
        {"one file's bytes", [](HelloMessage& h) { h.content[1].hash = 20; },
         "content file chars/kfm/kfm.sff differs", "content file chars/kfm/kfm.sff differs"},
        {"the first differing file by name, not by list order",
         [](HelloMessage& h) {
             // After the swap the remote list reads dojo.def (30), kfm.sff, kfm.def (10). Dojo.def
             // differs first in list order, but kfm.def is named because it sorts first by name.
             h.content[2].hash = 30;
             h.content[0].hash = 10;
             std::swap(h.content[0], h.content[2]);
         },
         "content file chars/kfm/kfm.def differs", "content file chars/kfm/kfm.def differs"},
        {"a file only here", [](HelloMessage& h) { h.content.erase(h.content.begin() + 1); },
         "content file chars/kfm/kfm.sff only here", "content file chars/kfm/kfm.sff only there"},
        {"a file only there, at the end", [](HelloMessage& h) { h.content.push_back({"stages/zz.def", 4}); },
         "content file stages/zz.def only there", "content file stages/zz.def only here"},
        {"no content on one side", [](HelloMessage& h) { h.content.clear(); },
         "content file chars/kfm/kfm.def only here", "content file chars/kfm/kfm.def only there"},
        {"content before configuration",
         [](HelloMessage& h) {
             // Content and configuration both differ; only the content is reported.
             h.content[2].hash = 0;
             h.config_hash = 1;
         },
         "content file stages/dojo.def differs", "content file stages/dojo.def differs"},
        {"configuration", [](HelloMessage& h) { h.config_hash = 98; }, "configuration differs",
         "configuration differs"},
    };
    // Each case gets a fresh pair of hellos, so no change leaks into the next case. The second
    // call swaps the roles, which flips the here and there wording.
    for (const Case& c : cases) {
        const HelloMessage local = base_hello();
        HelloMessage remote = base_hello();
        c.change(remote);
        EXPECT_EQ(hello_mismatch(local, remote), c.here) << c.what;
        EXPECT_EQ(hello_mismatch(remote, local), c.there) << c.what;
    }
}

}  // namespace
