#pragma once
// TTif: the metadata container of one picture, RAW or movie file: its main TIFF directories, its EXIF,
// interoperability, maker-note, GPS and IPTC directories, its Photoshop image resources, its XMP packet as
// text lines, its JPEG comment and its pixel size as text. Load reads a file of any kind into it (with the
// metadata cache and the XMP sidecar); the editing, presence and camera-value operations work on what it
// holds.

#include <cstdint>
#include <string>

#include "framework/xom_object.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_budget.h"
#include "metadata/tif_tags.h"
#include "rtl/set.h"

namespace zf {

class TDataMemoryStream;
class TIPTCResources;
class TStream;
class TStringList;
class TStrings;
class TTifIFD;
class TTifIFDs;

enum TTifCacheMode { tcLoad, tcSave };
ZF_ENUM_NAMES(TTifCacheMode, "tcLoad", "tcSave")
using TTifCacheModes = Set<TTifCacheMode>;

// Tag data above this size keep a reading out of the metadata cache.
constexpr int64_t MaxCachedTagData = 4194304;

class TTif : public TXOMObject {
    ZF_CLASS(TTif, TXOMObject)
public:
    explicit TTif(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    // --- fields ---
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    // Set while the file is written in place: value blocks kept in the file are not copied.
    bool InPlaceWrite() const { return FInPlaceWrite; }
    void SetInPlaceWrite(bool value) { FInPlaceWrite = value; }
    TTifByteOrder ByteOrder() const { return FByteOrder; }
    void SetByteOrder(TTifByteOrder value) { FByteOrder = value; }
    TTifIFDs* IFDs() const { return FIFDs; }
    void SetIFDs(TTifIFDs* value);
    TTifIFD* ExifIFD() const { return FExifIFD; }
    void SetExifIFD(TTifIFD* value);
    TTifIFD* ExifInterIFD() const { return FExifInterIFD; }
    void SetExifInterIFD(TTifIFD* value);
    TTifIFD* ExifMarkerNotesIFD() const { return FMakerNotesIFD; }
    void SetExifMarkerNotesIFD(TTifIFD* value);
    TTifIFD* GPSIFD() const { return FGPSIFD; }
    void SetGPSIFD(TTifIFD* value);
    TTifIFD* IPTCIFD() const { return FIPTCIFD; }
    void SetIPTCIFD(TTifIFD* value);
    TTifIFD* Exif() const { return FExifIFD; }
    TTifIFD* MakerNotes() const { return FMakerNotesIFD; }
    TTifIFD* GPS() const { return FGPSIFD; }
    TTifIFD* IPTC() const { return FIPTCIFD; }
    TIPTCResources* IPTCResources() const { return FIPTCResources; }
    void SetIPTCResources(TIPTCResources* value);
    TStringList* XMPData() const { return FXMPData; }
    void SetXMPData(TStringList* value);
    bool FullDng() const { return FFullDng; }
    void SetFullDng(bool value) { FFullDng = value; }
    int32_t DataSizeLimit() const { return FDataSizeLimit; }
    void SetDataSizeLimit(int32_t value) { FDataSizeLimit = value; }
    bool Referenced() const { return FReferenced; }
    void SetReferenced(bool value) { FReferenced = value; }
    // A filter of tag numbers to read; owned by the caller.
    TTifTags* ReadSpecificTags() const { return FReadSpecificTags; }
    void SetReadSpecificTags(TTifTags* value) { FReadSpecificTags = value; }
    TDataMemoryStream* JpgComment() const { return FJpgComment; }
    const std::string& ImgDimensions() const { return FImgDimensions; }
    void SetImgDimensions(const std::string& value) { FImgDimensions = value; }
    TTifCacheModes UseCache() const { return FUseCache; }
    void SetUseCache(TTifCacheModes value) { FUseCache = value; }
    bool LoadX3FPreview() const { return FLoadX3FPreview; }
    void SetLoadX3FPreview(bool value) { FLoadX3FPreview = value; }
    bool WithSubIFDs() const { return FWithSubIFDs; }
    void SetWithSubIFDs(bool value) { FWithSubIFDs = value; }
    // The work budget of the current (or last) load, shared with the containers a maker note is read into.
    TTifReadBudget* ReadBudget() const { return FBudget; }

    // --- loading ---
    // ignoreErrors false: a file whose metadata cannot be read whole (cut, a broken chain, past the work
    // budget) raises; true: what could be read stays.
    void Load(bool ignoreErrors, bool quickLoad);
    // Replaces the content with the first container of a model file written by SaveToFile.
    void LoadFromFile(const std::string& fileName) override;
    void ReadJpgCommentStream(TStream* stream);

    // --- readers ---
    void ReadJpeg(TStream* stream, bool quickLoad);
    void ReadTiff(TStream* stream, bool quickLoad, int64_t baseOffset, bool checkHeader, TStream* valueStream);
    void ReadPsd(TStream* stream, bool quickLoad);
    void ReadPsp(TStream* stream, bool quickLoad);
    // Sigma X3F: the preview's EXIF block, the header's size and rotation, the property list.
    void ReadX3F(TStream* stream);
    void ReadMakerNotes(TTifTag* makerTag, TStream* stream, int64_t baseOffset);
    void ReadMovieUserData(class TQTFTParser* parser);
    void ReadNikonMovieTags(TStream* stream);
    void ReadAviMetadata(TStream* stream);
    void ReadOlympusSubIFDs(TStream* stream, TStream* dataStream, int64_t baseOffset);
    void ReadPhotoshopResources();
    void BuildPhotoshopResources(bool withXmp);

    // --- writing ---
    // Writes the metadata into the file FileName names; whether it was written (false: writing is off, or
    // the file is read-only or of a kind the writer passes over). Errors of writing raise.
    bool UpdateTags();
    // UpdateTags while metadata writing is allowed.
    void Save();
    // aStream: the bytes of the file FileName names, replaced by the result; nullptr: the file itself.
    // Whether they were written, as UpdateTags.
    bool WriteTags(TStream* aStream);
    void SaveTifHeaderToStream(TStream* stream, TTifByteOrder byteOrder);
    // Appends every directory and links them; the first-directory offset at position 4 is set last.
    void SaveTagsToStream(TStream* stream, TTifByteOrder byteOrder, bool withXmpIptc, int64_t basePosition,
                          bool withStrips);
    // A whole TIFF stream (header and directories, no image strips) appended at the stream's position.
    void SaveTifToStream(TStream* stream, TTifByteOrder byteOrder, bool withXmpIptc, int64_t basePosition);
    void RewriteJpeg(TStream* source, TStream* target);
    void RewritePsd(TStream* source, TStream* target);
    void RewriteTif(TStream* target, TTifByteOrder byteOrder);
    // Writes this metadata into another file, merged with what that file holds.
    void WriteToFile(const std::string& fileName);
    // WriteToFile for a JPEG just encoded for fileName and held in jpeg (so with no EXIF of its own): the
    // metadata go into the stream's bytes, and the file is written once, by the caller.
    void WriteToNewJpeg(TStream* jpeg, const std::string& fileName);

    // --- editing ---
    void Reset();
    TTifTag* CreateExif();
    TTifTag* FindTag(int tagNumber, int kinds = AllIFDKindFlags) const;
    bool RemoveTag(int tagNumber, int kinds = AllIFDKindFlags);
    bool RemoveExif();
    bool RemoveGps();
    bool RemoveIptc();
    bool RemoveXMP();
    bool RemoveThumbnail();
    bool RemoveMakerNotes();
    bool RemoveICM();
    void RemoveEmbeddedColorProfile();
    void RemoveOversizedTags(int64_t limit);
    void SyncToTif(TTif* target);
    int64_t TotalTagDataSize();
    TTifTag* FindEmbeddedColorProfileTag() const;
    bool HasEmbeddedColorProfile() const { return FindEmbeddedColorProfileTag() != nullptr; }
    void ExtractEmbeddedColorProfile(TStream* stream) const;
    void UpdateEmbeddedColorProfile(TStream* stream);
    std::string EmbeddedColorProfileName() const;
    std::string JPGCommentString() const;
    void SetJPGCommentString(const std::string& value);
    std::string _CacheID() const;
    void RemoveFromCache(const std::string& key = "");
    bool LoadFromCache();
    void AddToCache();
    void SaveToFile(const std::string& fileName) override;
    // Whether metadata can be written into the file itself (RAW kinds only with includeRaw).
    bool CanWriteTags(bool includeRaw) const;

    // --- file kinds, presence, thumbnails (by extension; without regard to case) ---
    bool IsJpeg() const;
    // Whether the name has a JPEG extension (.jpg, .jpeg, .jpe, .thm).
    static bool IsJpegName(const std::string& fileName);
    bool IsTif() const;
    bool IsDng() const;
    static bool IsDngFileName(const std::string& fileName);
    bool IsPsp() const;
    bool IsPsd() const;
    bool IsCrw() const;
    bool IsNef() const;
    bool IsRaw() const;
    static bool IsRawFileName(const std::string& fileName);
    bool IsMultiLayerTif() const { return FindTag(37724) != nullptr; }
    bool HasExif() const;
    bool HasIPTC() const;
    bool HasXMP() const;
    bool HasGPS() const;
    bool HasJPGComment() const;
    bool HasMetaData() const { return HasExif() || HasIPTC() || HasXMP() || HasGPS(); }
    bool HasExifThumb() const { return ThumbStream() != nullptr; }
    // The first non-empty thumbnail (EXIF directory first, then the main directories); nullptr when none.
    TDataMemoryStream* ThumbStream() const;
    TDataMemoryStream* LargestThumbStream() const;

    // --- camera values ---
    std::string CameraMake();
    std::string CameraModel();
    std::string CameraSerialNumber();
    std::string ColorSpace();
    std::string ExposureProgram();
    std::string ExposureTime();
    std::string ISOValue();
    std::string LensInformation();
    int WhiteBalanceTemp();
    std::string Dimensions();
    // The developed size of the camera's RAW pictures ("WxH") from a table by maker and model; empty for
    // other files and unknown cameras.
    void RawDynamicDimensions(std::string& dimensions);
    std::string JpegDynamicDimensions();
    void JpegDynamicDimensionsFromStream(TStream* stream, int32_t& width, int32_t& height);
    TTifTag* FindExifValue(const std::string& name) const;
    TTifTag* FindGPSValue(const std::string& name) const;
    TTifTag* FindIPTCValue(const std::string& name) const;
    TTifTag* FindValue(const std::string& name) const;
    // Label=value lines; sections: 1 main and XMP, 2 EXIF and comment, 4 IPTC, 16 GPS, 32 maker notes.
    void DumpExif(TStrings* lines, int sections, bool showUnknown);

    // --- values by name, summaries, dates ---
    std::string TagValue(int tag, int kinds = AllIFDKindFlags);
    void TagValueByName(const std::string& name, int kinds, std::string& text, bool tagOnly = false);
    std::string TagValueByName(const std::string& name, int kinds = AllIFDKindFlags, bool tagOnly = false);
    Variant TagValueRaw(int tag, int kinds = AllIFDKindFlags);
    Variant RawTagText(int tag, int kinds = AllIFDKindFlags);
    void LongExifStrings(TStrings* list, TStrings* names);
    void LongExifString(TStrings* names, std::string& text);
    void ShortExifString(const std::string& separator, bool labelled, std::string& text);
    void ShortExposureString(const std::string& separator, bool labelled, std::string& text);
    void PhotoDate(std::string& text);
    void PhotoDateOriginal(std::string& text) { PhotoDate(text); }
    void PhotoDateDigitized(std::string& text);
    TDateTime PhotoExifDate();
    TDateTime PhotoExifDateOriginal() { return PhotoExifDate(); }
    TDateTime PhotoExifDateDigitized();

protected:
    void DefineProperties(TFiler* filer) override;

private:
    TTifIFD* AddMainIFD();
    bool WriteInto(TStream* aStream);
    // This metadata whole into fileName, which holds no EXIF (stream: its bytes, as WriteTags takes them).
    void WriteWholeInto(const std::string& fileName, TStream* stream);
    void WriteInPlace(TStream* stream, TTifByteOrder order, class THandleStream* file);
    void RebuildLargeMakerNote(TTifTag* note);
    void ReadExifSegment(TDataMemoryStream* data, bool quickLoad);
    void ParseSingleIFD(TTifIFD* ifd, TStream* stream, int64_t offset, int64_t baseOffset);
    std::string MakerKey();
    std::string RecordItemValue(int tableNumber, int recordTag, int makerTable, const TTagEntry& row);
    void DumpIFD(TStrings* lines, TTifIFD* ifd, int tableNumber, bool showUnknown, bool iptcGroup);

    bool FInPlaceWrite = false;
    TTifByteOrder FByteOrder = tboUnknown;
    std::string FFileName;
    TTifIFDs* FIFDs = nullptr;
    TTifIFD* FExifIFD = nullptr;
    TTifIFD* FExifInterIFD = nullptr;
    TTifIFD* FMakerNotesIFD = nullptr;
    TTifIFD* FGPSIFD = nullptr;
    TTifIFD* FIPTCIFD = nullptr;
    TIPTCResources* FIPTCResources = nullptr;
    TStringList* FXMPData = nullptr;
    bool FFullDng = false;
    int32_t FDataSizeLimit = -1;
    bool FReferenced = false;
    TTifTags* FReadSpecificTags = nullptr;
    TDataMemoryStream* FJpgComment = nullptr;
    std::string FImgDimensions;
    TTifCacheModes FUseCache;
    bool FLoadX3FPreview = false;
    bool FWithSubIFDs = true;
    TTifReadBudget FOwnBudget;
    TTifReadBudget* FBudget = &FOwnBudget;
};

} // namespace zf
