#pragma once
// The two swatch exchange formats between files or streams and a TCVPalettes list: .ase (palettes as groups
// of named colours, float channels) and .aco (one palette; a version-1 section of unnamed colours, usually
// followed by a version-2 section of the same colours with names). Both are big-endian. Swatch files come
// from outside: every count and length is checked against the bytes that remain before anything is made,
// and a file that is cut short or claims more than it holds raises EReadError with a message saying so.

#include <string>

#include "rtl/object.h"

namespace zf {

class TCVPalettes;
class TStream;

enum TASESaveType { astRGB, astRGBA };
ZF_ENUM_NAMES(TASESaveType, "astRGB", "astRGBA")

class TCVASEParser : public TObject {
    ZF_CLASS(TCVASEParser, TObject)
public:
    // Works on a list of its own, or on palettes when given (which it does not free).
    explicit TCVASEParser(TCVPalettes* palettes = nullptr);
    ~TCVASEParser() override;

    TCVPalettes* Palettes() const { return FPalettes; }
    TASESaveType SaveType() const { return FSaveType; }
    void SetSaveType(TASESaveType value) { FSaveType = value; }

    // Empties Palettes first. A bad signature or version raises Exception with "Invalid ASE signature",
    // "Unsupported ASE version (<>1)" or "Unsupported ASE sub version (<>0)".
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToStream(TStream* stream);
    virtual void LoadFromFile(const std::string& fileName);
    virtual void SaveToFile(const std::string& fileName);

private:
    TCVPalettes* FPalettes;
    bool FOwnsPalettes;
    TASESaveType FSaveType = astRGB;
};

class TCVACOParser : public TObject {
    ZF_CLASS(TCVACOParser, TObject)
public:
    TCVACOParser();
    ~TCVACOParser() override;

    TCVPalettes* Palettes() const { return FPalettes; }

    // Palettes becomes one palette with the file's colours: the named version-2 ones when the file has them.
    virtual void LoadFromStream(TStream* stream);
    // Every colour of every palette, once per section; alpha is not written.
    virtual void SaveToStream(TStream* stream);
    // The palette is named after the file (without folder and extension).
    virtual void LoadFromFile(const std::string& fileName);
    virtual void SaveToFile(const std::string& fileName);

private:
    TCVPalettes* FPalettes;
};

// At most this many blocks in an .ase file.
constexpr uint32_t ASEMaxBlocks = 1 << 20;

} // namespace zf
