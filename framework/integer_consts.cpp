#include "framework/integer_consts.h"

#include <mutex>
#include <optional>

#include "rtl/string_utils.h"

namespace zf {

namespace {

struct TIntConst {
    std::string TypeName;
    TIdentToInt IdentToInt;
    TIntToIdent IntToIdent;
};

std::mutex& ConstsLock() {
    static std::mutex lock;
    return lock;
}
std::vector<TIntConst>& Consts() {
    static std::vector<TIntConst> consts;
    return consts;
}

} // namespace

bool IdentToInt(const std::string& ident, int64_t& value, const std::vector<TIdentMapEntry>& map) {
    for (const TIdentMapEntry& e : map)
        if (SameText(e.Name, ident)) {
            value = e.Value;
            return true;
        }
    return false;
}

bool IntToIdent(int64_t value, std::string& ident, const std::vector<TIdentMapEntry>& map) {
    for (const TIdentMapEntry& e : map)
        if (e.Value == value) {
            ident = e.Name;
            return true;
        }
    return false;
}

void RegisterIntegerConsts(const std::string& typeName, TIdentToInt identToInt, TIntToIdent intToIdent) {
    std::lock_guard lock(ConstsLock());
    Consts().push_back({typeName, std::move(identToInt), std::move(intToIdent)});
}

void UnregisterIntegerConsts(const std::string& typeName) {
    std::lock_guard lock(ConstsLock());
    std::erase_if(Consts(), [&](const TIntConst& c) { return SameText(c.TypeName, typeName); });
}

namespace {

// The latest registration of a type name, copied out of the lock; nullopt when there is none.
std::optional<TIntConst> FindConst(std::string_view typeName) {
    std::lock_guard lock(ConstsLock());
    const auto& consts = Consts();
    for (auto it = consts.rbegin(); it != consts.rend(); ++it)
        if (SameText(it->TypeName, typeName)) return *it;
    return std::nullopt;
}

} // namespace

TIntToIdent FindIntToIdent(std::string_view typeName) {
    std::optional<TIntConst> c = FindConst(typeName);
    return c ? c->IntToIdent : TIntToIdent();
}

TIdentToInt FindIdentToInt(std::string_view typeName) {
    std::optional<TIntConst> c = FindConst(typeName);
    return c ? c->IdentToInt : TIdentToInt();
}

bool GlobalIdentToInt(const std::string& ident, int64_t& value) {
    std::vector<TIdentToInt> all;
    {
        std::lock_guard lock(ConstsLock());
        for (auto it = Consts().rbegin(); it != Consts().rend(); ++it)
            all.push_back(it->IdentToInt);
    }
    for (const TIdentToInt& f : all)
        if (f && f(ident, value)) return true;
    return false;
}

} // namespace zf
