#pragma once
// TImageItem: one picture file (or a movie or other catalogued non-picture file) with the medium that holds
// it and its catalog state. Writers of catalog columns record the new value in the bound catalog row (see
// TDBXOMObject::StoreDataValue); names, medium and type tests are derived from FileName.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/model_base.h"
#include "rtl/date_time.h"
#include "vector/core/types.h"

namespace zf {

class TcvElement;
struct TVolumeInfo;
class TTif;
class TXMP;
class Variant;
class TIPTCTags;
class TImageItems;
class TImageCollection;
class TMemoryStream;
class TImageModel;
class TOptions;
class TICSSettings;
class TResizeSettings;
class TStream;
class TvxBitmap32;
class TStrings;
class TvxBitmap32Gr;
class TxomCriticalSection;
struct TXOMSearchRec;

class TImageItem : public TCVAObject {
    ZF_CLASS(TImageItem, TCVAObject)
public:
    explicit TImageItem(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- copying and identity ---
    using TCVAObject::Assign;
    // The inherited copy, then the thumbnail stream and the extra data element.
    void Assign(TOMObject* source) override;
    // The published properties, then the catalog state that is not published.
    void BaseAssign(TOMObject* source, bool withObjects) override;
    // A hash of the UNC-free file name, the medium type, name and serial, in lower case.
    std::string GetUIDText() const override;
    // The GUID text the thumbnail is stored under, from the file name and the medium.
    std::string ThumbGUID() const;
    // The row's "GUID" column becomes the GUID.
    void PreFillFromDataSet(TDBXOMDataSet* dataSet) override;
    bool IsSameItemAs(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                      int32_t mediumSerial) const;

    // --- names ---
    const std::string& FileName() const { return FFileName; }
    // Records "FullFileName", "FileName" and "FilePath" when the name changes outside loading and filling.
    void SetFileName(const std::string& value);
    // Raw write: clears the caches derived from the name, records nothing.
    void _FileName(const std::string& value);
    std::string GetImageName() const;
    void SetImageName(const std::string& value);
    std::string FileNameOnly() const;
    std::string FileNamePath() const;
    std::string FileNameDrive() const;
    std::string FileNameExtension() const;
    std::string FileNameExtensionOnly() const;
    // The name part or the whole name, shortened to maxLength (0 or less: 50) with "...".
    std::string FileNameOnScreen(int maxLength, bool nameOnly) const;

    // --- medium ---
    bool MediumLoaded() const;
    bool MediumAvailable() const;
    bool MediumReadOnly() const;
    std::string MediumSerialHex() const;
    void UpdateFileInfoBase();

    // --- file information ---
    // File size and stamp of the file (when its medium is there) and the medium fields.
    void _UpdateFileInfo(bool skipExif, bool resetPhotoDate);
    void UpdateFileInfo(bool skipExif) { _UpdateFileInfo(skipExif, true); }
    // The stamp of the XMP sidecar when the item has one apart from its file, else the file's.
    TDateTime FileInfoFileStamp(bool useSearchRecord, const TXOMSearchRec* searchRecord) const;
    std::string ImageFileSize() const;
    void CheckExpired();
    // The catalog state counts as not read again.
    void Invalidate();

    // --- type tests ---
    bool IsRaw() const;
    bool IsCrw() const;
    bool IsDng() const;
    bool IsPng() const;
    bool IsJpeg() const;
    bool IsVideo() const;
    bool IsNonImage() const;
    bool IsPlugIn() const { return false; }
    bool IsSaveable() const;
    bool IsReadOnly() const;
    bool IsLandscape(double& ratio);

    // --- metadata file names ---
    // The file whose metadata stands for the picture: the file itself while its medium is there; for a RAW
    // file or a movie, a companion ".THM" that carries metadata, else for a movie a companion ".JPG".
    std::string ExifFileName();
    // Whether metadata can be written into the file's type (JPEG, TIFF, DNG; RAW only when allowed) or
    // into a companion ".THM".
    bool _CanUpdateExif() const;
    // Whether the metadata of the picture may be written now: its medium is there and writable, the file
    // that holds its metadata is not read-only, and _CanUpdateExif allows the file type.
    bool CanUpdateExif();
    // The file the XMP is read from, the one it is written to (empty: none), and the one whose stamp tells
    // the synchronisation that metadata changed.
    std::string XMPFileName();
    std::string XMPFileNameSave();
    std::string XMPSyncFileName();
    // Adds every existing sidecar file of the picture; EnumSidecarFiles is the same.
    void EnumPhantomFiles(TStrings* list);
    void EnumSidecarFiles(TStrings* list) { EnumPhantomFiles(list); }

    // --- the metadata reader ---
    // A new reader in tif that has read ExifFileName: at most blockSize bytes of each value (-1: all), mode
    // the use of the metadata cache (bit 1 read from it, bit 2 store into it), flag the whole DNG; with tags
    // only those tag numbers (and the EXIF directory that holds them). Reading errors are not raised; the
    // caller frees the reader with DeInitExif.
    void InitExif(TTif*& tif, int blockSize, uint8_t mode, bool flag, std::vector<int> tags = {});
    static void DeInitExif(TTif*& tif);

    // --- the decoded picture ---
    TvxBitmap32Gr* Graphic() const { return FGraphic; }
    // Decodes the file (or the preview another program keeps beside it) into Graphic when it is empty;
    // errorText tells why nothing was decoded. A reduced picture is welcome with scaled or a maxSize of 1 or
    // more (the larger side wished for): a JPEG decodes at the smallest reduction that still covers
    // maxSize, a RAW file converts at half size only where that still meets the wish (fast: its previews
    // first). A file that does not decode leaves a crossed picture that tells why (PlaceholderText). The
    // picture takes the file's resolution and, with autoRotate and the options' auto-rotation on, stands
    // upright by its stored orientation. With applyRecipe, pixels decoded here get the item's own recipe
    // (ApplyRecipeFrom with the item itself, or for a working copy with its OriginItem); a picture already
    // held and the crossed picture get none.
    void _Load(bool scaled, bool fast, bool autoRotate, int maxSize, bool applyRecipe, std::string& errorText);
    void Load(bool scaled, bool fast, bool applyRecipe);
    // While Graphic holds the crossed picture a failed decode left: why it failed; empty otherwise. Such a
    // picture is shown, never sent, saved, printed or set as the picture (Unload and the next load forget it).
    const std::string& PlaceholderText() const { return FPlaceholderText; }
    // Graphic holds the decoded picture: not empty and no placeholder.
    bool PictureLoaded() const;
    // For a step that changes or writes the picture: Load in full when Graphic is empty (true when loaded
    // here: the caller unloads). Raises with PlaceholderText when the file does not decode, unloading it.
    bool LoadToChange();
    // --- other raw converters' edits (item_raw_edits.cpp, through the installed importer) ---
    // The crs settings of the picture's XMP, its ".dop" sidecar and its Capture One ".cos" file, each at the
    // options' level, applied to Graphic; each true when settings were found and applied. ApplyRAWEdits runs
    // all three and answers ApplyCOS's result.
    bool ApplyRAWEdits();
    bool ApplyCRS();
    bool ApplyDOP();
    bool ApplyCOS();
    // Applies recipe (a TRecipe) to the picture through the recipe layer (model/raw_edits.h).
    void ApplyRecipe(TObject* recipe, bool flag);
    // Fills recipe with the item's own recipe; the picture object keeps none and answers false.
    virtual bool LoadRecipe(TObject* recipe);
    // source's recipe (this item's for nullptr), without the steps named in the comma text exclude, applied
    // to this picture; false when there is none or it fails.
    bool ApplyRecipeFrom(TImageItem* source, const std::string& exclude);
    // Writes Graphic to FileName in the format its extension names (loading the file first when Graphic is
    // empty); quality below 1 takes the options' JPEG save quality. The EXIF (copyExif), IPTC and XMP
    // (copyXMP) of sourceFileName are carried over. The file is written beside FileName and renamed over it
    // (over the file a link names, keeping its mode): false, with FileName as it was, when any step fails,
    // for a read-only target or a folder that cannot be made.
    bool SaveBase(const std::string& sourceFileName, const std::string& colorProfile, int quality,
                  int maxFileSize, bool copyExif, bool copyXMP, bool notify, int tiffCompression, bool keepRecipe,
                  bool embedXMP);
    bool Save(int quality, int maxFileSize, const std::string& colorProfile, bool copyExif, bool copyXMP,
              bool notify, int tiffCompression);
    void Unload();
    TMemoryStream* ThumbStream() const { return FThumbStream; }
    void LockThumbnail();
    void UnlockThumbnail();
    TcvElement* DataElement();

    // --- file operations (item_file_ops.cpp) ---
    // The picture file with its sidecars (the patterns' Operate switches choose which go along). Each answers
    // whether the picture file itself was handled and broadcasts what it did; FileName stays as it was.
    // The underscore forms take the list of pictures the outer call has handled, so each is handled once.
    bool CopyFile(const std::string& target, bool silent, bool useShell, bool withSidecars, bool verify);
    bool _CopyFile(const std::string& target, bool silent, bool useShell, TStrings* doneList, bool withSidecars,
                   bool verify);
    // overwrite: an existing target is replaced unasked; else the main thread asks and other threads keep it.
    bool MoveFile(const std::string& target, bool overwrite, bool useShell, bool withSidecars);
    bool _MoveFile(const std::string& target, bool overwrite, TStrings* doneList, bool useShell, bool withSidecars);
    // Another picture type converts the picture, carrying its metadata.
    bool RenameFile(const std::string& newName, bool withSidecars);
    bool _RenameFile(const std::string& newName, TStrings* doneList, bool withSidecars);
    bool DeleteFile(bool confirm, bool toRecycleBin, bool withSidecars);
    bool _DeleteFile(bool confirm, bool toRecycleBin, bool withSidecars, TStrings* doneList);
    // Sidecars named ".xmp" stay writable and keep their state.
    bool FileReadOnly(bool readOnly, bool withSidecars);
    void UpdateMediumInfo();

    // --- EXIF access, photo date and dimensions (item_exif.cpp) ---
    // Forgets the cached metadata of ExifFileName.
    void CleanExifCache();
    // The value of a tag by name in the directories of kind (63 all, 16 GPS, 4 IPTC, 32 maker notes);
    // empty when the medium is not there or the tag is missing.
    void ExifValueTyped(const std::string& tagName, uint8_t kind, std::string& result);
    void ExifValue(const std::string& tagName, std::string& result) { ExifValueTyped(tagName, 63, result); }
    void GPSValue(const std::string& tagName, std::string& result) { ExifValueTyped(tagName, 16, result); }
    // The metadata dump into lines, the long summary of names into values and the embedded thumbnail into
    // thumbnail (when given); false when the file carries no metadata. EnumExif reads the whole file.
    bool EnumExifTif(TTif* tif, TStrings* lines, bool flag, TStrings* names, TvxBitmap32Gr* thumbnail,
                     TStrings* values);
    bool EnumExif(TStrings* lines, TStrings* values, TvxBitmap32Gr* thumbnail, TStrings* names);
    // Expands the macros of a text the user wrote for this item, with the custom script objects, through
    // the installed expander (item_macros.h); a text without macros, or no expander, leaves it as it is.
    void ParseMacros(const std::string& text, TObject* ignored, std::string& result);
    // The one-line summary, cached until Load or a new file name.
    void ShortExif(std::string& result);
    bool HasExif();
    bool HasGPS() const { return FLatitude != 90.0 || FLongitude != 90.0 || FAltitude != 0.0; }
    bool IsGEOTagged() const { return HasGPS(); }
    // "WxH", from the JPEG frame header or the metadata, else from the loaded picture.
    std::string ImageDimensions();
    // Writes the three EXIF dates with the photo date.
    bool CreateExif();
    // Writes the dates which selects (1 DateTime, 2 DateTimeOriginal, 4 DateTimeDigitized), their XMP
    // twins (with the zone offset unless it is -99) and the IPTC date and time the file already has. False
    // when nothing was written into the file.
    bool WriteExifDateTime(uint8_t which, bool flag, TDateTime date, double offset, TXMP* xmp);
    // The user comment, at most 255 characters, with the ASCII character-code prefix.
    bool WriteExifComment(const std::string& comment);
    // Removes EXIF, IPTC, XMP and GPS from the file; whether anything was removed.
    bool RemoveExifAndIPTC();
    // The EXIF colour space for the profile (Adobe RGB: uncalibrated, else sRGB), the profile embedded on
    // request.
    void AdjustColorSpaceFlag(const std::string& profileFileName, bool embedProfile);
    // Graphic's dots per inch (both ways) from the resolution the file states, to the nearest whole number.
    void RetrieveResolution();
    // The date the picture was taken (its EXIF dates, else the file's last-write time); cached once found.
    TDateTime GetPhotoDate();
    void SetPhotoDate(TDateTime value);

    // --- orientation (item_orientation.cpp) ---
    // The orientation code after turning the picture by angle degrees (counter-clockwise positive; relative:
    // from its present code, else from upright keeping its mirror state), written into the file's tag 274
    // and its XMP "tiff:Orientation"; the new code. A given packet is used and kept by the caller.
    uint8_t UpdateExifRotationOrientation(bool relative, bool updateThumbs, float angle, TXMP* xmp);
    // Turns (and mirrors) Graphic upright by the stored orientation (XMP before EXIF unless exifOnly);
    // whether it changed anything. With writeBack only a writable, saveable file is turned.
    bool AutoRotateOnTifExif(TTif* tif, bool writeBack, int quality, bool keepLoaded, bool angleConvention,
                             bool exifOnly);
    bool AutoRotateOnExif(bool writeBack, int quality, bool keepLoaded, bool angleConvention, bool exifOnly);
    // Whether Graphic's pixels were already turned upright by the stored orientation (so are not turned
    // again); Unload and every fresh load forget it. Working copies of the picture take it over.
    bool PixelsUpright() const { return FPixelsUpright; }
    void SetPixelsUpright(bool value) { FPixelsUpright = value; }

    // --- IPTC values (iptc_tags.cpp) ---
    // Sets (or removes) one data set in the file's IPTC record; false when the file may not be written.
    bool AddIPTCValue(const std::string& name, const std::string& value);
    bool RemoveIPTCValue(const std::string& name);
    // Reads the file's IPTC record into the mapped properties (only the empty ones with onlyIfEmpty).
    bool ReadFromIPTC(bool onlyIfEmpty);
    void MapFromIPTC(TIPTCTags* tags, bool onlyIfEmpty);
    // The program, its version and the mapped properties into tags (skipping empty texts with skipEmpty).
    void MapToIPTC(TIPTCTags* tags, bool skipEmpty);

    // --- queries of the thumbnail, IPTC, audio and identity (item_queries.cpp) ---
    bool HasThumb() const;
    // The thumbnail (a JPEG stream) into graphic: straight into a JPEG bitmap it holds, else as a copy;
    // nothing for no graphic or no thumbnail.
    void EnumThumbnail(TvxBitmap32Gr* graphic);
    // False unless the medium is there and the metadata may be updated; then whether the file carries IPTC.
    bool HasIPTC();
    // The text of the IPTC data set name of ExifFileName; empty when missing.
    void IPTCValue(const std::string& name, std::string& value);
    // The mapped properties into the file's IPTC record; whether it was written.
    bool WriteIPTC();
    // The medium is there and a ".WAV" of the picture's name (its audio comment) exists.
    bool HasWave();
    // A ".THM" beside the file, a NEF, or an EXIF thumbnail in the file; the flag is not used.
    bool HasExifThumb(bool flag);
    // The audio comment is not played here.
    void PlayEmbeddedWav() {}
    bool IsNef() const;
    // Same medium type, name (exactly) and serial, and the same file name in any letter case.
    bool IsSameFileAs(const TImageItem* other) const;
    // The collection whose Items hold the item; none for an item outside a collection's list.
    TImageCollection* ImageCollection() const;
    // The portfolio whose galleries hold the item's collection; nullptr outside one.
    TImageModel* ImageModel() const;
    // Deletes the file with its sidecars (asking first with confirm) when its medium is there; whether the
    // file was deleted.
    bool DeleteFromDisk(bool confirm);

    // --- XMP mapping and values (item_xmp.cpp) ---
    // Value into every mapped property of metaField (and of nameSpace unless it is empty).
    void MapFromXMPValue(const std::string& nameSpace, const std::string& metaField, const std::string& value,
                         bool onlyIfEmpty);
    void MapFromXMP(TXMP* xmp, bool flag, bool withRatingAndLabel);
    void ReadFromXMP(bool flag);
    // The mapped properties into xmp (leaving out empty texts with skipEmpty).
    void MapToXMP(TXMP* xmp, bool skipEmpty);
    // Writes the mapped properties into the item's XMP; true once saved.
    bool WriteXMP();
    // One value of the item's packet by property name (empty when missing).
    void XMPValue(const std::string& name, std::string& result);
    void XMPValueRaw(const std::string& name, Variant& result);
    bool HasXMP();
    bool _HasXMP();
    bool _LoadRawXMP(TStrings* strings);

    // --- loading and saving the picture (item_io.cpp) ---
    // Reads fileName into graphic with up to retries failed attempts (at least one attempt); false with
    // errorText and a crossed-out picture when nothing of non-zero size was read (a missing or unreadable
    // file leaves graphic empty).
    bool LoadGraphic(TvxBitmap32Gr* graphic, const std::string& fileName, int retries,
                     std::string& errorText);
    // Writes graphic to fileName in the format its extension names, carrying over the EXIF (copyExif) and
    // the IPTC and XMP (copyIPTCXMP) of sourceFileName. quality -1 is 90; maxFileSize above 1 bounds a
    // JPEG's size (the XMP then goes into the file, no sidecar). The file is written beside fileName and
    // renamed over it once whole. False for an empty fileName; raises for a type that cannot be saved and
    // once retries + 1 attempts failed (a failed metadata write is a failed attempt). resetOrientation: the
    // pixels stand upright, so the orientation written is 1; otherwise the source's orientation stays.
    bool SaveGraphic(TvxBitmap32Gr* graphic, const std::string& sourceFileName, const std::string& fileName,
                     bool copyExif, bool copyIPTCXMP, int quality, int maxFileSize, int retries,
                     bool notifyShell, uint8_t tiffCompression, bool embedXMP, TStrings* removeProperties,
                     bool keepRecipe, bool resetOrientation);
    // Graphic gets an empty bitmap of the class registered for fileName's extension.
    void NewGraphic(const std::string& fileName);
    // Writes the item's picture (loaded for this when forceLoad or when it is not loaded) into fileName with
    // this file's metadata; false on any failure.
    virtual bool ConvertTo(const std::string& fileName, bool forceLoad, const std::string& colorProfile,
                           int quality, int maxFileSize, bool copyExif, bool copyIPTCXMP,
                           uint8_t tiffCompression);
    // Copying from a portable device: false until devices are served.
    bool SaveMTPFile(const std::string& localFileName, bool force);
    // Replaces the embedded EXIF thumbnail (or the companion ".THM") by graphic as JPEG.
    void UpdateExifThumbFromGraphic(TvxBitmap32Gr* graphic);
    bool IsTif() const;
    std::string StatusBarHintText() const;

    // --- plain properties ---
    const std::string& ImageDescription() const { return FImageDescription; }
    void SetImageDescription(const std::string& value) { FImageDescription = value; }
    const std::string& PathGUID() const { return FPathGUID; }
    void SetPathGUID(const std::string& value);
    TDateTime FileStamp() const { return FFileStamp; }
    void SetFileStamp(TDateTime value);
    int64_t FileSize() const { return FFileSize; }
    void SetFileSize(int64_t value) { FFileSize = value; }
    const std::string& ImageSize() const { return FImageSize; }
    void SetImageSize(const std::string& value) { FImageSize = value; }
    const std::string& Remark() const { return FRemark; }
    void SetRemark(const std::string& value) { FRemark = value; }
    bool Expired() const { return FExpired; }
    void SetExpired(bool value) { FExpired = value; }
    TDateTime CleanExifPhotoDate() const { return FCleanExifPhotoDate; }
    TDateTime _ExifPhotoDate() const { return FCleanExifPhotoDate; }
    void Set_ExifPhotoDate(TDateTime value) { FCleanExifPhotoDate = value; }
    const std::string& UDF(int index) const { return FUDF[index]; }
    void SetUDF(int index, const std::string& value) { FUDF[index] = value; }
    const std::string& UserGUID() const { return FUserGUID; }
    void SetUserGUID(const std::string& value) { FUserGUID = value; }
    TMediumType MediumType() const { return FMediumType; }
    void SetMediumType(TMediumType value);
    const std::string& MediumName() const { return FMediumName; }
    void SetMediumName(const std::string& value);
    int32_t MediumSerial() const { return FMediumSerial; }
    void SetMediumSerial(int32_t value);
    const std::string& MediumRef() const { return FMediumRef; }
    void SetMediumRef(const std::string& value) { FMediumRef = value; }
    bool EmbedsWav() const { return FEmbedsWav; }
    void SetEmbedsWav(bool value) { FEmbedsWav = value; }
    const std::string& GroupGUID() const { return FGroupGUID; }
    void SetGroupGUID(const std::string& value) { FGroupGUID = value; }
    int32_t GroupOrder() const { return FGroupOrder; }
    void SetGroupOrder(int32_t value) { FGroupOrder = value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    // When the picture's record last changed, and when it was catalogued (0: never).
    TDateTime LastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(TDateTime value) { FLastUpdate = value; }
    TDateTime ImportDate() const { return FImportDate; }
    void SetImportDate(TDateTime value) { FImportDate = value; }
    const std::string& _Signature() const { return FSignature; }
    void Set_Signature(const std::string& value) { FSignature = value; }
    const std::string& _SimilarityCode() const { return FSimilarityCode; }
    void Set_SimilarityCode(const std::string& value) { FSimilarityCode = value; }
    double _Latitude() const { return FLatitude; }
    void Set_Latitude(double value) { FLatitude = value; }
    double _Longitude() const { return FLongitude; }
    void Set_Longitude(double value) { FLongitude = value; }
    double _Altitude() const { return FAltitude; }
    void Set_Altitude(double value) { FAltitude = value; }
    bool _HasRecipe() const { return FHasRecipe; }
    void Set_HasRecipe(bool value) { FHasRecipe = value; }
    // A number the caller keeps with the item.
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }
    // The picture a working copy stands for (not owned; it outlives the copy): its name in save masks and
    // the recipe the copy's load applies. Only the load asks it: steps that flatten the recipe on the copy
    // find none, so that no picture gets its recipe twice.
    TImageItem* OriginItem() const { return FOriginItem; }
    void SetOriginItem(TImageItem* value) { FOriginItem = value; }
    // A caller's object carried with the item (lists of file names take it along); not owned.
    TObject* AttachedObject() const { return FAttachedObject; }
    void SetAttachedObject(TObject* value) { FAttachedObject = value; }
    // The stack the item heads (script name StackGroup); none unless made. Owned, freed with the item.
    TImageItems* StackGroup() const { return FStackGroup; }
    TImageItems* NeedStackGroup();

    // --- thumbnails, previews and exported copies (item_thumb.cpp, item_exports.cpp) ---
    // The thumbnail size of the options, 120 without options.
    int ThumbWidth() const;
    void ClearThumb();
    // Whether the thumbnail must be made again; reason 1 missing or outdated, 2 the file or its sidecar
    // changed since.
    bool MustUpdateThumb(uint8_t& reason);
    // Remakes ThumbStream (options nil: PublicOptions); with useExifThumb the stream is emptied afterwards.
    void UpdateThumb(TOptions* options, bool useExifThumb);
    // Binds the item to fileName (empty: its own) when it is a picture and makes its thumbnail.
    bool DefineImage(const std::string& fileName, bool makeThumb, int thumbSize, int thumbQuality, bool flagA,
                     bool flagB, bool flagC, int smallSize, int smallQuality, TStream* smallTarget);
    bool DefineThumb(bool makeThumb, int thumbSize, int thumbQuality, bool flagA, bool flagB, bool flagC,
                     int smallSize, int smallQuality, TStream* smallTarget);
    // The preview into smallTarget and the thumbnail into ThumbStream from one read; flag2 lets the EXIF
    // thumbnail serve and asks for a scaled decode. False when neither was made.
    bool CreateThumb(TResizeSettings* thumbSettings, TResizeSettings* smallSettings, TStream* smallTarget,
                     int thumbQuality, int smallQuality, bool flag1, bool flag2, bool flag3, bool flag4);
    // A JPEG of graphic sized by settings into target (quality clamped to 50..100), its colours converted by
    // colorSettings when given; graphic is kept, unless consume lets the work take its picture (left empty).
    void StoreResizedJpeg(TvxBitmap32Gr* graphic, TResizeSettings* settings, TStream* target, int quality,
                          bool squareCrop, bool autoRotate, TICSSettings* colorSettings = nullptr,
                          bool consume = false);
    // The ".THM" companion, a NEF's quick picture or the file's EXIF thumbnail into target.
    bool EnumExifThumb(TvxBitmap32Gr* target);
    // Writes a new EXIF thumbnail into the file: from the picture, turned back into the stored orientation,
    // or the present one again.
    void UpdateExifThumb(bool fromPicture);
    // The file copied unchanged, with its sidecars, into folder.
    void StoreImage(const std::string& folder);
    // A thumbnail file in folder: centred on decoration (when given), cornerPicture 5 pixels from the
    // bottom-right corner, then framed by every design of frameDesigns (a list of frame designs, painted
    // through item_export_steps.h); the written name or empty. dimensions receives "WxH" of the canvas.
    std::string StoreThumb(const std::string& folder, int quality, std::string& dimensions,
                           TResizeSettings* settings, TvxBitmap32* decoration, bool squareCrop, bool unique,
                           bool autoRotate, TvxColor backgroundColor, TvxBitmap32* cornerPicture,
                           TObject* frameDesigns = nullptr);
    // A processed copy for export in folder (see item_exports.cpp), its colours converted by colorSettings,
    // with framer (a frame design) and captions (a caption list) painted and effects (a step list, run by a
    // batch for effectContext, a portfolio or nullptr) applied through item_export_steps.h; the written
    // name or empty. A renameMask other than "%Filename.%FileExtension" names the copy (through the item
    // macro expander); uniqueName keeps an existing file by numbering the new name.
    std::string StoreSmallImage(const std::string& folder, std::string& dimensions, TResizeSettings* settings,
                                TvxBitmap32* overlay, bool overlayAsWatermark, int overlayMarginX,
                                int overlayMarginY, uint8_t overlayPosition, bool copyMetadata, bool autoRotate,
                                TOptions* options, bool sharpen, TStrings* removeProperties,
                                const std::function<void(TvxBitmap32*)>& pictureReceiver, bool useImageFileName,
                                bool resetOrientation, uint8_t extensionMode, TObject* framer = nullptr,
                                TObject* captions = nullptr, TICSSettings* colorSettings = nullptr,
                                TObject* effects = nullptr, TObject* effectContext = nullptr,
                                const std::string& renameMask = "", bool uniqueName = false);
    void _BuildImageFileName(const std::string& folder, std::string& result);
    void _BuildThumbFileName(const std::string& folder, bool unique, std::string& result);

    // --- the catalog's picture definition (item_define.cpp) ---
    // Thumbnail, preview, recipe preview, dimensions and similarity code from one read of the file.
    void __ReaderDefineImage(const std::string& fileName, bool define, int thumbSize, int smallSize, bool scaled,
                             bool fast, bool autoRotate, bool reserved, bool keepLoaded, TStream* smallTarget,
                             TStream* smallRecipeTarget, bool useColorManagement, std::string& errorText);
    // One scaled JPEG into target, from the embedded thumbnail when flag2 allows and it is large enough;
    // answers whether the embedded thumbnail or the loaded picture served.
    bool CreateSmall(TStream* target, TResizeSettings* settings, int quality, bool flag1, bool flag2, bool flag3,
                     bool flag4, TICSSettings* colorSettings = nullptr);

    // --- audio notes and wallpaper (item_audio.cpp, item_wallpaper.cpp) ---
    // The note is FileName with ".WAV" (any letter case).
    bool ExtractWav(TStream* stream);
    void AddWavToFile(TStream* stream);
    void RemoveWav();
    void StoreWavToFile(const std::string& fileName);
    // Renders the picture for the screen into the user's data folder and makes it the desktop background;
    // raises when the desktop keeps no background picture setting.
    bool SetAsWallpaper(int32_t width, int32_t height, bool keepRatio, bool fillScreen);
    // A new pseudo-random number from 1 to 9999998 on every read.
    int32_t __RandomSeed() const;

    // --- catalog state ---
    int32_t __Rating() const { return FRating; }
    // -1 resets the catalog state and records nothing; any other value records "Rating".
    void _Rating(int32_t value);
    const std::string& __Label() const { return FLabel; }
    void _Label(const std::string& value);
    TSyncState __InSync() const { return FInSync; }
    void _InSync(TSyncState value);
    bool _Bookmark() const { return FBookmark; }
    void Set_Bookmark(bool value);
    const std::string& _MainVersionGUID() const { return FMainVersionGUID; }
    void Set_MainVersionGUID(const std::string& value) { FMainVersionGUID = value; }
    bool __Cataloged() const { return FCataloged; }
    void Set__Cataloged(bool value) { FCataloged = value; }
    int32_t __PropCount() const { return FPropCount; }
    int32_t _PropCount() const { return FPropCount; }
    void Set_PropCount(int32_t value) { FPropCount = value; }
    int32_t _VersionCount() const { return FVersionCount; }
    void Set_VersionCount(int32_t value) { FVersionCount = value; }
    bool _IsVersion() const { return FIsVersion; }
    void Set_IsVersion(bool value) { FIsVersion = value; }
    int32_t CatalogMarker() const { return FCatalogMarker; }
    void SetCatalogMarker(int32_t value) { FCatalogMarker = value; }
    bool _IsMainVersion() const { return !FIsVersion && FVersionCount >= 1; }
    bool _IsPropped() const { return FPropCount > 0; }

    // --- hints ---
    std::string GetHintText() const { return {}; }
    std::string HintText() const { return {}; }
    // Keeps the text; an empty text also forgets ImageSize (outside preview and travel mode).
    void SetHintText(const std::string& value);

private:
    // MediumLoaded, with the volume reading it made (read: whether that reading succeeded).
    bool MediumLoadedReading(TVolumeInfo& info, bool& read) const;
    // _Load's last step for a freshly decoded picture: its resolution, then upright when asked and allowed.
    void TurnLoadedPicture(bool fast, bool autoRotate);
    // _Load's picture from a portable device: copied to a private temporary file and decoded from there.
    void LoadDeviceCopy(std::string& errorText);
    // _Load's JPEG decode at the reduction maxSize allows; a failure leaves the 160 x 160 crossed picture.
    void LoadScaledJpeg(int maxSize, std::string& errorText);
    // _Load's picture from a preview file another program keeps beside the picture.
    void LoadPreviewFile(const std::string& preview, std::string& errorText);
    // EnumExifTif's last step: the summary lines that names' templates made, expanded for this item.
    void ExpandSummaryTemplates(TStrings* values, TStrings* names);
    // Clears the short EXIF cache, both file name caches and the UID.
    void ForgetNameCaches();
    // The stamp of the picture file itself.
    TDateTime PictureFileStamp(bool useSearchRecord, const TXOMSearchRec* searchRecord) const;

    std::string FMediumRef;
    std::string FXMPFileNameCache;
    std::string FExifFileNameCache;
    std::string FFileName;
    TMemoryStream* FThumbStream = nullptr;
    TxomCriticalSection* FThumbLock = nullptr;
    std::string FImageDescription;
    std::string FImageName;
    std::string FRemark;
    TDateTime FFileStamp = 0.0;
    TvxBitmap32Gr* FGraphic = nullptr;
    bool FExpired = false;
    int64_t FFileSize = 0;
    std::string FImageSize;
    bool FPixelsUpright = false;
    std::string FPlaceholderText;
    TDateTime FCleanExifPhotoDate = -1.0;
    std::string FHintCache;
    TImageItem* FOriginItem = nullptr;
    int32_t FTag = 0;
    TObject* FAttachedObject = nullptr;
    TImageItems* FStackGroup = nullptr;
    std::string FUDF[5];
    bool FEmbedsWav = false;
    std::string FMediumName;
    int32_t FMediumSerial = 0;
    TMediumType FMediumType = mtFixed;
    int32_t FVersionCount = 0;
    bool FIsVersion = false;
    int32_t FRating = -1;
    int32_t FPropCount = 0;
    std::string FUserGUID;
    std::string FLabel;
    TSyncState FInSync;
    bool FBookmark = false;
    bool FCataloged = false;
    int32_t FCatalogMarker = 0;
    std::string FPathGUID;
    std::string FMainVersionGUID;
    bool FChecked = false;
    TDateTime FLastUpdate = 0.0;
    TDateTime FImportDate = 0.0;
    std::string FGroupGUID;
    int32_t FGroupOrder = 0;
    double FLongitude = 90.0;
    double FLatitude = 90.0;
    double FAltitude = 0.0;
    bool FHasRecipe = false;
    std::string FSignature;
    std::string FSimilarityCode;
    TcvElement* FDataElement = nullptr;
    std::string FShortExifCache;
};

// Writes graphic into fileName through a temporary file beside it that is renamed over it once whole;
// nothing for a nil graphic.
void SaveGraphicToFile(TvxBitmap32Gr* graphic, const std::string& fileName);

// The orientation code (1..8) after a turn by angle degrees, counter-clockwise positive: relative from
// current, else from upright keeping current's mirror state. A fractional angle keeps current; a current
// outside 1..8 counts as 1.
uint8_t ExifOrientationAfterTurn(int current, float angle, bool relative);

// The picture within 160 x 160 on a black canvas of 160 x 120 (wide) or 120 x 160, as EXIF thumbnails are.
void DrawExifThumbnail(TvxBitmap32* picture, TvxBitmap32* thumbnail);

// The file SetAsWallpaper renders the desktop background into, in the user's data folder.
std::string WallpaperFileName();

} // namespace zf
