#pragma once
// Small helpers shared by the element tree, XML and JSON tests.

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"

namespace zf::elementtest {

inline Owned<TcvElement> NewElement(const std::string& name = "") {
    auto e = MakeOwned<TcvElement>(nullptr);
    e->SetName(name);
    return e;
}

inline std::vector<std::string> ChildNames(TcvElement* e) {
    std::vector<std::string> names;
    for (int i = 0; i < e->Count(); ++i) names.push_back(e->Elements()->Items(i)->Name());
    return names;
}

inline void SetBytes(TcvElement* e, const std::string& bytes) {
    e->SetIsBinary(true);
    e->BinaryValue()->Clear();
    e->BinaryValue()->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

inline std::string Bytes(TcvElement* e) {
    if (!e->IsBinary()) return "<not binary>";
    std::string bytes(static_cast<size_t>(e->BinaryValue()->Size()), '\0');
    std::copy_n(static_cast<const char*>(e->BinaryValue()->Memory()), bytes.size(), bytes.data());
    return bytes;
}

// text with one to four random edits: a byte overwritten, up to maxErase bytes erased, or one of
// inserts put in.
inline std::string Damaged(std::string text, std::mt19937& random, size_t maxErase,
                           std::string_view inserts) {
    int edits = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < edits && !text.empty(); ++k) {
        size_t pos = random() % text.size();
        switch (random() % 3) {
        case 0: text[pos] = static_cast<char>(random() % 256); break;
        case 1: text.erase(pos, 1 + random() % maxErase); break;
        default: text.insert(pos, 1, inserts[random() % inserts.size()]); break;
        }
    }
    return text;
}

} // namespace zf::elementtest
