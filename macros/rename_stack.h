#pragma once
// The rename counters: sequence numbers that go on across the pictures of one run ("iteration", "lastnumber"
// and "lastdate", each followed by the counter's Id), kept in "renamestack.xml" of the user-data folder.

#include <mutex>
#include <string>

#include "framework/element_tree.h"

namespace zf {

class T_RenameStack : public TcvElement {
    ZF_CLASS(T_RenameStack, TcvElement)
public:
    using TcvElement::TcvElement;
    void AfterConstruction() override;
    // Pass counters back to 0; the last number and the last date stay.
    void Reset() override;
    // Reads the file when it exists.
    void Load();
    // Writes the file (a killed write leaves the old file or the new one).
    void Save();
    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }
    // The file: the user-data folder's "renamestack.xml".
    static std::string FileName();

private:
    std::recursive_mutex FLock;
};

} // namespace zf
