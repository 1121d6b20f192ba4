/*
 * Keeps registered resources in one process-wide table and lets streams read them in place.
 * Registering copies the bytes into a shared block, and each stream holds its own reference to the
 * block it found, so the table is locked only for the lookup or the swap and not while a stream
 * reads.
 */
#include "rtl/resource_stream.h"

#include <map>
#include <mutex>

namespace zf {

ZF_IMPLEMENT_CLASS(TResourceStream)

namespace {

struct ResourceTable {
    std::mutex Lock;
    std::map<std::string, std::shared_ptr<const std::string>> Entries;
};

ResourceTable& Resources() {
    static ResourceTable* table = new ResourceTable; // outlives streams freed during static destruction
    return *table;
}

// The zero byte keeps type and name apart: without it, type "A" with name "BC" and type "AB" with
// name "C" would share a key.
std::string Key(const std::string& name, const std::string& type) {
    std::string key = type + '\0' + name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

std::shared_ptr<const std::string> FindResourceData(const std::string& name, const std::string& type) {
    ResourceTable& t = Resources();
    std::lock_guard lock(t.Lock);
    auto it = t.Entries.find(Key(name, type));
    return it == t.Entries.end() ? nullptr : it->second;
}

} // namespace

void RegisterResource(const std::string& name, const std::string& type, std::string_view bytes) {
    auto data = std::make_shared<const std::string>(bytes);
    ResourceTable& t = Resources();
    std::lock_guard lock(t.Lock);
    t.Entries[Key(name, type)] = std::move(data);
}

bool ResourceExists(const std::string& name, const std::string& type) {
    return FindResourceData(name, type) != nullptr;
}

TResourceStream::TResourceStream(const std::string& name, const std::string& type)
    : FData(FindResourceData(name, type)) {
    if (!FData) throw EResNotFound("Resource \"" + name + "\" not found");
    SetPointer(const_cast<char*>(FData->data()), static_cast<int64_t>(FData->size()));
}

} // namespace zf
