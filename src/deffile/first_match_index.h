// first_match_index.h: lookups by number over the linked lists of numbered records that the
// loaders build (actions, states), giving the record a walk from the head would find first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// Node has `std::unique_ptr<Node> next` and a 32-bit `number`; a record numbered FreeMark holds
// nothing yet and is the one the loader fills next (the first such in list order), a new one
// being appended when there is none. The loader keeps the index on the list's head and makes
// every change through it. Only lookups by key are made, so the map's order matters nowhere.
template <typename Node, int32_t FreeMark>
struct FirstMatchIndex {
    static constexpr size_t None = SIZE_MAX;

    std::vector<Node*> nodes;                    // the list, in order
    std::unordered_map<int32_t, size_t> first;  // number -> where its first record is
    size_t free_at = None;                       // where the first free record is

    // Indexes the list as it stands.
    explicit FirstMatchIndex(Node& head) {
        for (Node* node = &head; node; node = node->next.get()) {
            if (node->number == FreeMark) {
                if (free_at == None) free_at = nodes.size();
            } else {
                first.try_emplace(node->number, nodes.size());
            }
            nodes.push_back(node);
        }
    }

    Node* find(int32_t number) const {
        if (number == FreeMark) return free_at == None ? nullptr : nodes[free_at];
        const auto found = first.find(number);
        return found == first.end() ? nullptr : nodes[found->second];
    }

    // The first free record, appended at the end when there is none.
    Node& free_record() {
        if (free_at == None) {
            Node* last = nodes.back();
            last->next = std::make_unique<Node>();
            free_at = nodes.size();
            nodes.push_back(last->next.get());
        }
        return *nodes[free_at];
    }

    // To be called once the free record may have been given a number.
    void update_free() {
        if (free_at == None || nodes[free_at]->number == FreeMark) return;
        const auto [found, added] = first.try_emplace(nodes[free_at]->number, free_at);
        if (!added && found->second > free_at) found->second = free_at;
        while (free_at < nodes.size() && nodes[free_at]->number != FreeMark) ++free_at;
        if (free_at == nodes.size()) free_at = None;
    }
};
