#pragma once
// The picture macros: one picture (a TImageItem, the context of the expansion) as text — identity, sequence
// number, size and shape, GPS position, file name parts, sizes and dates, catalog marks, conditional block
// pairs, and per-name look-ups of EXIF, maker-note, IPTC, GPS and XMP values ("%exif:Model",
// "%xmp:dc:title"). The tag data and the XMP of the last picture asked for are cached.

#include <mutex>
#include <string>

#include "rtl/date_time.h"
#include "xmp/params/macro_values.h"

namespace zf {

class TImageItem;
class TTif;
class TXMP;
class TMacroParam;

class TImageItemMacroHandler : public TMacroHandler {
    ZF_CLASS(TImageItemMacroHandler, TMacroHandler)
public:
    ~TImageItemMacroHandler() override;

    // The 87 fixed macros, then "%exif:", "%exifmakernote:", "%iptc:", "%gps:" and "%xmp:" per name.
    void Initialize(TMacroValues* values) override;
    // The XMP names were registered (the schema model existed).
    bool Initialised() const { return FInitialised; }

    std::string SequenceText;
    TObject* Options = nullptr;

    void ResetTifForUID(const std::string& key);
    void ResetXMPForUID(const std::string& key);
    // The file the file-name macros describe: the picture's "ParserFileName" line "FileName=...", else its
    // own file.
    std::string GetFileName(TImageItem* item);
    // The photo date: EXIF DateTimeOriginal, DateTimeDigitized or DateTime, else the file's stamp.
    TDateTime PhotoDate(TImageItem* item);
    // The dimension text "WxH": the loaded graphic, else the stored size, else the tag data; "-1x-1" unknown.
    std::string DimensionText(TImageItem* item);
    // Whether the macro yields a block marker rather than data.
    static bool IsBlockMacro(const std::string& name);

private:
    // Brings the caches to item and returns them (never none); callers hold FLock.
    TTif* TifFor(TImageItem* item);
    TXMP* XMPFor(TImageItem* item);
    bool XMPPosition(TImageItem* item, double& latitude, double& longitude, double& altitude);
    bool HasGPSPosition(TImageItem* item);
    std::string SequenceNumber(TImageItem* item, const std::string& parameters);
    std::string AspectRatio(TImageItem* item, const std::string& parameters);
    std::string TagLookup(TImageItem* item, const std::string& command, int kinds, int presence, bool needsMedium);
    std::string XMPLookup(TMacroValue* macro, TImageItem* item, const std::string& command);
    // The QUALIFIER and ELEMENT choices of an XMP look-up, applied to the property p.
    std::string XMPParameters(TMacroValue* macro, TMacroParam* p, const std::string& content);
    void RegisterXMP(TMacroValues* values);

    std::recursive_mutex FLock;
    TTif* FCachedTif = nullptr;
    std::string FCachedTifUID;
    TXMP* FCachedXMP = nullptr;
    bool FInitialised = false;
};

} // namespace zf
