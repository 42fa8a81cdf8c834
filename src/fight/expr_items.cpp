// expr_items.cpp: reading the items of compiled pairs, comma lists and code-letter lists.
#include "fight/fight.h"

namespace {

// The items of a list node (comma list or code-letter list) and their number.
const ExprNode* list_entry(const ExprNode* list, int k) {
    const ExprNode* values = list->right.get();
    if (!values || k < 1 || k > list->code) return nullptr;
    if (static_cast<size_t>(k) > values->items.size()) return nullptr;
    return values->items[static_cast<size_t>(k - 1)].get();
}

}  // namespace

const ExprNode* list_item(int k, const ExprNode* tree) {
    if (!tree) return nullptr;
    switch (tree->kind) {
    case NodePair:
    case NodePairF:
        return k == 1 ? tree->left.get() : k == 2 ? tree->right.get() : nullptr;
    case NodeCommaList:
        return list_entry(tree, k);
    default:
        return k == 1 ? tree : nullptr;
    }
}

const ExprNode* code_item(int k, const ExprNode* tree) {
    if (!tree) return nullptr;
    if (tree->kind == NodeCodeList) return list_entry(tree, k);
    return k == 1 ? tree : nullptr;
}

int list_count(const ExprNode* tree) { return tree && tree->kind == NodeCommaList ? tree->code : 0; }

int code_count(const ExprNode* tree) { return tree && tree->kind == NodeCodeList ? tree->code : 0; }
