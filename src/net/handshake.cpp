// handshake.cpp: the comparison of two Hello messages into a refusal text.
#include "net/handshake.h"

#include <algorithm>
#include <vector>

namespace {

// Holds pointers into `files`, not copies, so the result is valid only while `files` lives
// unchanged; the stable sort keeps entries with the same name in their listed order.
std::vector<const ContentHash*> sorted_by_name(const std::vector<ContentHash>& files) {
    std::vector<const ContentHash*> sorted;
    sorted.reserve(files.size());
    for (const ContentHash& file : files) sorted.push_back(&file);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ContentHash* a, const ContentHash* b) { return a->name < b->name; });
    return sorted;
}

// Walks both lists in name order; a name listed twice on one side is compared entry by entry.
std::string content_mismatch(const std::vector<ContentHash>& local, const std::vector<ContentHash>& remote) {
    const std::vector<const ContentHash*> here = sorted_by_name(local);
    const std::vector<const ContentHash*> there = sorted_by_name(remote);
    std::size_t i = 0;
    std::size_t j = 0;
    // Both lists advance together while names match; when they differ, the smaller name exists on
    // one side only. For example, here {a, c} and there {a, b}: the a entries match, then b sorts
    // before c, so the result is "content file b only there".
    while (i < here.size() || j < there.size()) {
        // Once `there` is used up, every entry left in `here` is only here; the loop condition
        // guarantees `here[i]` exists at that point.
        if (j == there.size() || (i < here.size() && here[i]->name < there[j]->name))
            return "content file " + here[i]->name + " only here";
        if (i == here.size() || there[j]->name < here[i]->name)
            return "content file " + there[j]->name + " only there";
        // The names are equal here, so only the hashes can differ.
        if (here[i]->hash != there[j]->hash) return "content file " + here[i]->name + " differs";
        ++i;
        ++j;
    }
    return {};
}

}  // namespace

// The checks run in a fixed order and return the first difference found, so a protocol mismatch
// hides every later one. The configuration is compared only once the content matches. An empty
// result means the two sides match.
std::string hello_mismatch(const HelloMessage& local, const HelloMessage& remote) {
    if (local.protocol != remote.protocol)
        return "protocol version " + std::to_string(local.protocol) + " here, " + std::to_string(remote.protocol) +
               " there";
    if (local.engine_version != remote.engine_version)
        return "engine version " + local.engine_version + " here, " + remote.engine_version + " there";
    std::string content = content_mismatch(local.content, remote.content);
    if (!content.empty()) return content;
    if (local.config_hash != remote.config_hash) return "configuration differs";
    return {};
}
