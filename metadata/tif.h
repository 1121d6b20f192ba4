#pragma once
// TTif: the metadata container of one file. This is its core so far: the file name, the in-place writing
// flag and the file kinds the directory writer asks about.

#include <string>

#include "framework/xom_object.h"

namespace zf {

class TTif : public TXOMObject {
    ZF_CLASS(TTif, TXOMObject)
public:
    explicit TTif(TCollection* collection = nullptr);

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    // Set while the file is written in place: value blocks kept in the file are not copied.
    bool InPlaceWrite() const { return FInPlaceWrite; }
    void SetInPlaceWrite(bool value) { FInPlaceWrite = value; }

    // By extension, without regard to case.
    bool IsTif() const;
    bool IsDng() const;
    bool IsRaw() const;

private:
    std::string FFileName;
    bool FInPlaceWrite = false;
};

} // namespace zf
