#pragma once
// TEffectProcessor: edits one picture at a time. Each effect is one method that records the picture as an
// undo step before it changes the pixels; undo and redo swap whole-picture step files kept in a folder
// private to the process (mode 0700, removed at exit). Geometry (turns, lossless JPEG turns, crops,
// resizes, canvas sizes) is in effect_geometry.cpp.

#include <cstdint>
#include <functional>
#include <string>

#include "effects/effect_kinds.h"
#include "imaging/adjust/transform.h"
#include "imaging/geometry/geometry_transforms.h"
#include "rtl/object.h"
#include "rtl/object_link.h"
#include "rtl/point_rect.h"
#include "vector/core/blend_modes.h"
#include "vector/core/types.h"

namespace zf {

class TAutoLevelColorValues;
class TcvElement;
class TEffectCatalog;
class TcvPath;
class TFrameDesign;
class TICSSettings;
class TImageCaption;
class TImageCaptions;
class TImageTitle;
class TImageWatermarks;
class TGPXs;
class TImageCollection;
class TImageDetail;
class TImageModel;
class TXMP;
class TImageItem;
class TOptions;
class TRecipe;
struct TGPSDeltaTime;
class TRedateSettings;
class TRenameSettings;
class TResizeSettings;
class TSaveSettings;
class TStrings;
class TToneCurve;
class TvxBitmap32;
class TvxBitmap32Gr;

// The extension of undo step files and the whole ending of their names.
inline constexpr char UndoExtension[] = ".tif";
inline constexpr char UndoFileExtension[] = ".cvatemp.tif";

// What a command does when its target name is taken by another file: ask the user (only on the main
// thread; elsewhere this counts as never), never replace it, or replace it.
enum TOverwritePolicy { opAsk, opNever, opAlways };

// The folder of this process's undo step files, with a trailing "/": made private on first use and removed
// with everything in it when the process ends.
std::string UndoStepFolder();

class TEffectProcessor : public TObject {
    ZF_CLASS(TEffectProcessor, TObject)
public:
    // A throw-away processor (no model, no undo) is TEffectProcessor(nullptr, false). A model that is not a
    // portfolio counts as none.
    TEffectProcessor(TObject* model = nullptr, bool useUndo = false);
    void AfterConstruction() override;
    // Deletes every step file.
    void BeforeDestruction() override;

    // --- settings and events ---
    const TvxProgressEvent& OnProgress() const { return FOnProgress; }
    void SetOnProgress(TvxProgressEvent value) { FOnProgress = std::move(value); }
    // Whether the work the steps run for was cancelled: a script step stops when it answers true. Asked
    // on another thread while a script runs, so it only reads (a progress item's Cancel, say).
    void SetCancelQuery(std::function<bool()> value) { FCancelQuery = std::move(value); }
    const TNotifyEvent& OnAfterSave() const { return FOnAfterSave; }
    void SetOnAfterSave(TNotifyEvent value) { FOnAfterSave = std::move(value); }
    const TNotifyEvent& OnAfterEffect() const { return FOnAfterEffect; }
    void SetOnAfterEffect(TNotifyEvent value) { FOnAfterEffect = std::move(value); }
    bool CreateUndoThumbs() const { return FCreateUndoThumbs; }
    void SetCreateUndoThumbs(bool value) { FCreateUndoThumbs = value; }
    bool UseUndo() const { return FUseUndo; }
    void SetUseUndo(bool value) { FUseUndo = value; }
    // The portfolio the processor works for; not owned.
    // Watched: nil once the model goes.
    TImageModel* Model() const;
    void SetModel(TImageModel* value);
    // The program's options, else the processor's own.
    TOptions* Options() const;
    // The calling thread's catalog; nullptr skips every catalog step.
    virtual TObject* Catalog() const;
    // What the catalog answers for the processor's steps; nullptr without a catalog.
    TEffectCatalog* CatalogSteps() const;
    TGPXs* GPXTracks() const { return FGPXTracks; }
    TOverwritePolicy OverwritePolicy() const { return FOverwritePolicy; }
    void SetOverwritePolicy(TOverwritePolicy value) { FOverwritePolicy = value; }
    const std::string& InstanceGUID() const { return FInstanceGUID; }

    // --- undo and redo ---
    TImageCollection* UndoCollection() const { return FUndoCollection; }
    int UndoLevel() const { return FUndoLevel; }
    bool CanUndo() const { return FUndoLevel >= 0; }
    bool CanRedo() const;
    std::string UndoHint() const;
    std::string RedoHint() const;
    // Next to undo first; the list is not cleared.
    void EnumUndoSteps(TStrings* list) const;
    // Next to redo last.
    void EnumRedoSteps(TStrings* list) const;
    // Drops every step and its file.
    void Reset();
    // Drops the redo steps, then records graphic as a new step with hint (nothing without UseUndo or for an
    // empty picture). Errors of writing the file reach the caller.
    void AddUndoGraphic(TvxBitmap32Gr* graphic, const std::string& hint);
    // Undoes one step (level -1: the current one). The level moves only once the picture was restored; an
    // error of reading or writing a step file reaches the caller with level, steps and picture unchanged.
    void EffectUndo(TImageItem* image, int level = -1);
    void EffectRedo(TImageItem* image);
    // The file of the step at level.
    std::string UndoFileName(int level) const;

    // --- adjustment effects (effect_adjustments.cpp); virtual so that a caller can watch what reaches them ---
    virtual void EffectBrightness(TImageItem* image, int percent);
    virtual void EffectContrast(TImageItem* image, int percent);
    virtual void EffectLighten(TImageItem* image, int percent);
    virtual void EffectGamma(TImageItem* image, int percent);
    virtual void EffectSaturate(TImageItem* image, int percent);
    virtual void EffectFillFlash(TImageItem* image, int level);
    virtual void EffectDarkenBackground(TImageItem* image, int level);
    virtual void EffectClarity(TImageItem* image, int level);
    virtual void EffectExposure(TImageItem* image, int level, int brightness);
    virtual void EffectHue(TImageItem* image, int value);
    virtual void EffectHSL(TImageItem* image, int hue, int saturation, int luminance);
    virtual void EffectEnhContrast(TImageItem* image);
    virtual void EffectAutoFix(TImageItem* image);
    virtual void EffectNegative(TImageItem* image);
    virtual void EffectAutoLevels(TImageItem* image, int level, TAutoLevelColorValues* colorLevels);
    virtual void EffectAutoColorCorrection(TImageItem* image, int level, int filterColor);
    virtual void EffectColorCorrection(TImageItem* image, TAutoLevelColorValues* colorLevels);
    virtual void EffectDuotone(TImageItem* image, TAutoLevelColorValues* colorLevels);
    virtual void EffectColorFilter(TImageItem* image, uint8_t level, TvxColor filterColor, bool mono, bool psMode);
    virtual void EffectGray(TImageItem* image, int opacityScale);
    virtual void EffectMono(TImageItem* image, int value);
    virtual void EffectBW(TImageItem* image, int filterPerc, uint8_t filterColor, int grayValue, int filmGrainPerc);
    virtual void EffectSepia(TImageItem* image, int contrast, int temperature);
    virtual void EffectEnrichShadow(TImageItem* image, uint8_t factor);
    virtual void EffectHighKey(TImageItem* image, uint8_t factor);
    virtual void EffectHighlightShadow(TImageItem* image, int shadows, int mids, int highlights, int whites, int blacks);
    virtual void EffectWhiteBalance(TImageItem* image, int temperature, int tint, int whitepointTemp);
    virtual void EffectTones(TImageItem* image, TToneCurve* curves, int temperature);
    virtual void EffectHueMixer(TImageItem* image, TToneCurve* hueCurve);
    virtual void EffectSharpen(TImageItem* image, int factor);
    virtual void EffectDynamicSharpen(TImageItem* image, int factor);
    virtual void EffectAdvancedSharpen(TImageItem* image, int factor);
    virtual void EffectSmooth(TImageItem* image, uint8_t factor);
    virtual void EffectGaussianBlur(TImageItem* image, uint8_t unused, double radius, int unused2);
    virtual void EffectSoftFocus(TImageItem* image, uint8_t percent);
    virtual void EffectAddNoise(TImageItem* image, int level);
    virtual void EffectFilmGrain(TImageItem* image, uint8_t percent);
    virtual void EffectEmboss(TImageItem* image);
    virtual void EffectMask(TImageItem* image, uint8_t clipUpper);
    virtual void EffectSpotHealing(TImageItem* image, TcvPath* path);
    virtual void EffectPolarize(TImageItem* image, int position);
    virtual void EffectPolarizeAdv(TImageItem* image, int position);
    virtual void EffectGlamour(TImageItem* image, uint8_t glamour, uint8_t softFocus, int saturation, int maskLevel);
    virtual void EffectDynamicRange(TImageItem* image, TImageItem* darkImage, TImageItem* lightImage, uint8_t maskValue,
                            double blur, bool reversed);
    virtual void EffectDynamicRangeQuick(TImageItem* image, int amount);
    virtual void EffectRedEye(TImageItem* image, TcvElement* areas);
    // Lays bitmap over the picture; records no step.
    virtual void EffectBlend(TImageItem* image, TvxBitmap32* bitmap, TvxBlendMode blendMode, uint8_t opacity);
    // Colour look-ups that change nothing and record nothing: the mean or the most frequent colour of a copy of
    // the graphic's picture; 0 for no graphic.
    virtual TvxColor FindAvgImageColor(TvxBitmap32Gr* graphic);
    virtual TvxColor FindDominantImageColor(TvxBitmap32Gr* graphic);

    // --- geometry (effect_geometry.cpp); angles in degrees, clockwise positive ---
    virtual void EffectRotate(TImageItem* image, bool lossless, double angle, uint32_t color, bool crop);
    // Turns the picture's file: losslessly for a JPEG where it can, else through its pixels and a save.
    // Without a catalog the orientation-only turn is a file turn as well. Errors are shown, not raised.
    virtual bool EffectQuickRotate(TImageItem* image, bool lossless, double angle);
    virtual void EffectFlip(TImageItem* image, bool horizontal, bool vertical);
    // area: fractions of the picture's width and height.
    virtual void EffectCrop(TImageItem* image, const TvxRect& area, float angle);
    // The centred rectangle of the ratio widthPart : heightPart (turned for a portrait with orient).
    static TRect RatioRect(TvxBitmap32Gr* graphic, bool orient, double widthPart, double heightPart);
    virtual void EffectCropToRatio(TImageItem* image, bool orient, double widthPart, double heightPart);
    virtual void EffectResize(TImageItem* image, TResizeSettings* settings);
    virtual void EffectResizeRelative(TImageItem* image, TResizeSettings* settings, double widthFactor, double heightFactor);
    // The picture on a canvas of width x height; the rectangle it takes on it.
    virtual TRect EffectCanvasSize(TImageItem* image, int width, int height, uint32_t color, uint8_t anchor,
                           bool proportional, bool forceResize, bool landscape);
    virtual TRect EffectCanvasSizeRelative(TImageItem* image, uint32_t color, double widthFactor, double heightFactor,
                                   uint8_t anchor, bool proportional, bool forceResize, bool landscape);

    // --- what other objects paint onto the picture (effect_overlays.cpp); options nullptr: Options() ---
    virtual void EffectFrame(TImageItem* image, TFrameDesign* design, TOptions* options);
    virtual void EffectCaption(TImageItem* image, TImageCaption* caption, TOptions* options);
    // values nullptr: an empty value list for the masks.
    virtual void EffectCaptions(TImageItem* image, TImageCaptions* captions, TOptions* options, TStrings* values,
                                TObject* scriptObjects);
    virtual void EffectTitle(TImageItem* image, TImageTitle* title, TOptions* options);
    // Records the step also for an empty list.
    virtual void EffectWatermarks(TImageItem* image, TImageWatermarks* watermarks);
    // Runs recipe as one step (through the installed TRecipeRunner). Nothing without a recipe or pixels; a
    // disabled or empty recipe records the step, fires nothing and, with updateCatalog, removes the picture's
    // stored recipe in the catalog.
    virtual void EffectRecipe(TImageItem* image, TRecipe* recipe, bool updateCatalog);
    // Records the step: the picture item supplies no recipe of its own (it has no stored-recipe reader), so
    // there is nothing to flatten.
    virtual void EffectFlattenRecipe(TImageItem* image);
    // Nothing at all (no step) for an empty graphic.
    virtual void EffectDrawGraphic(TImageItem* image, TvxBitmap32Gr* graphic, TvxDrawStyle drawStyle,
                                   uint8_t opacity);
    // Outlines the catalog's areas of the picture (faces and other regions) in color, with a one-pixel
    // shadow in the inverted colour, and with drawCaptions writes each area's caption below it. The step is
    // recorded also without a catalog, which changes nothing.
    virtual void EffectApplyAreas(TImageItem* image, TvxColor color, bool drawCaptions);
    // Converts the picture between the settings' profiles (the source profile from the picture's file with
    // AutoInputProfile; reverse swaps source and target), one conversion at a time in the process; the
    // profile files used are handed back.
    virtual void EffectICSColors(TImageItem* image, TICSSettings* settings, std::string& sourceFile,
                                 std::string& targetFile, std::string& proofFile, bool reverse);

    // --- commands on the picture's file (effect_commands.cpp); none records an undo step ---
    // Writes the picture to its FileName (converting first when the format changes); a successful save
    // clears the undo list and fires OnAfterSave. Whether it was saved.
    virtual bool EffectSave(TImageItem* image, TSaveSettings* settings, bool updateCatalog);
    // Renames the picture for the settings' output format (the letter case of its extension kept); with
    // UseICM, converts the loaded pixels' colours first, recording no undo step.
    virtual void CommandConvert(TImageItem* image, TSaveSettings* settings);
    // Saves under the settings' file name or mask: a relative name lies below the picture's folder, and values
    // from the picture's metadata lose "/", "\" and ".." so that they cannot leave it. The written name is
    // left in the picture's Remark.
    virtual void CommandSave(TImageItem* image, TSaveSettings* settings);
    // The pixels of fileName under the picture's own name.
    virtual void CommandLoad(TImageItem* image, const std::string& fileName, bool fast, bool autoRotate);
    // Renames the picture's file by the rule, within its folder; the rule's values carry to the next call.
    virtual void CommandRename(TImageItem* image, TRenameSettings* settings, TStrings* values,
                               TObject* scriptObjects);
    virtual bool CommandRemoveExif(TImageItem* image);
    virtual void CommandUpdateExifThumb(TImageItem* image);
    // Runs the script file through the script host with the host's objects and a marked copy of the picture
    // as "Selected" (a list of one). The picture itself is not changed. Raises ENotImplemented when no host
    // is installed; the script's own errors leave here.
    virtual void CommandScript(TImageItem* image, const std::string& scriptFile, const std::string& name);
    // --- commands on the picture's metadata (effect_metadata.cpp) ---
    // Writes an image-details set into the picture (its packet and simple fields). With multiple, only
    // filled fields and the parameters the dialog edited count; with output, the merged packet goes there
    // and nothing is written; a packet given as xmp is filled for the caller to write.
    virtual void CommandProperties(TImageItem* image, TImageDetail* detail, TXMP* xmp, bool multiple, bool unused,
                                   TStrings* output, bool syncKeywords, TStrings* values, TObject* scriptObjects,
                                   const std::string& preservedFileName, bool keepTechnical);
    // The picture's dates by the rule; offsets carries the cumulative shift from picture to picture.
    virtual void CommandRedate(TImageItem* image, TRedateSettings* settings, double (&offsets)[3]);
    // A GPS position ("Latitude", "Longitude", "Altitude") and place names ("Location", "City", "State",
    // "CountryCode", "Country", "Headline", "Description") from the element's properties into the packet.
    virtual void CommandGEOTag(TImageItem* image, TcvElement* geoSettings);
    // The position of the picture's time on a GPX track (shifted by correction); a track set is read once.
    virtual void CommandGEOGPXTag(TImageItem* image, const std::string& gpxFile, const TGPSDeltaTime& correction);
    virtual void CommandGEOReverseLookup(TImageItem* image);
    virtual void CommandGEOLookupAltitude(TImageItem* image);
    virtual void CommandGEORemove(TImageItem* image);
    // Merges the XMP file that fileNameMask names for the picture into its packet. Only the mask is expanded:
    // the file's own text is taken as it stands.
    virtual void CommandImportXMP(TImageItem* image, const std::string& fileNameMask, TStrings* values,
                                  TObject* scriptObjects);
    // Writes the picture's packet as a sidecar named by the rule's mask (values from the picture cannot leave
    // the folder the mask names).
    virtual void CommandExportXMP(TImageItem* image, TRenameSettings* settings, TStrings* values,
                                  TObject* scriptObjects);
    // Face detection belongs elsewhere; the step does nothing.
    virtual void CommandDetectFaces(TImageItem* image) { (void)image; }

protected:
    // Whether an existing file that is not the picture's own may be replaced.
    bool MayOverwrite(const std::string& fileName) const;
    // Fires OnAfterEffect.
    void AfterEffect(TImageItem* image);
    // Records the step, runs the transform made by T on the picture, fires OnAfterEffect.
    template <class T, class Setup>
    void RunTransform(TImageItem* image, TEffect hint, Setup setup);

private:
    // Turns the JPEG file by a right angle without decoding it, rebuilds its EXIF thumbnail, fires
    // OnAfterSave and drops the loaded pixels; false (nothing changed) where edge blocks would be lost.
    bool RotateFileLossless(TImageItem* image, int angle);
    // EffectQuickRotate's turn of the file (losslessly where it can) and its turn by orientation tags only.
    bool RotateFile(TImageItem* image, bool lossless, double angle);
    bool RotateByOrientation(TImageItem* image, bool lossless, double angle);
    // The catalog steps (effect_catalog.cpp): thumbnails after a save, versions after a rename or redate.
    void RefreshCatalogThumbs(TImageItem* image);
    void RenameCatalogVersions(TImageItem* image, TRenameSettings* settings, TStrings* values, TObject* scriptObjects);
    void RedateCatalogVersions(TImageItem* image, TRedateSettings* settings, double (&offsets)[3]);
    // Redates one picture file without its versions.
    void RedateItem(TImageItem* image, TRedateSettings* settings, double (&offsets)[3]);
    // Writes graphic as the step at UndoLevel + 1; nullptr when nothing is recorded. Work given runs meanwhile
    // and may only read the picture: the file is written on a worker, and the step listed once both are done
    // (a failed write raises and the step is not listed; an error of the work is raised after the listing).
    TImageItem* StoreUndoStep(TvxBitmap32Gr* graphic, const std::string& hint,
                              const std::function<void()>& meanwhile = {});
    void ClearUndoFrom(int index);
    // The picture into a step file, through a temporary name so that a failed write leaves the old step:
    // WriteStepPart writes the temporary file (and removes it when it fails), PlaceStep puts it in place.
    void WriteStep(TvxBitmap32* bitmap, const std::string& fileName);
    static void WriteStepPart(TvxBitmap32* bitmap, const std::string& fileName);
    void PlaceStep(const std::string& fileName);
    // Swaps the picture with the step at index: reads it, stores the picture in its place, shows it.
    void SwapWithStep(TImageItem* image, int readIndex, int writeIndex);

    std::string FInstanceGUID;
    mutable std::string FTempFolder; // made on the first step, so throw-away processors make no folder
    int FUndoLevel = -1;
    uint64_t FReplacedCount = 0; // names the replaced step files moved aside
    uint64_t FRemovalTicket = 0; // the last of them queued for deletion; waited for before the end
    TvxProgressEvent FOnProgress;
    std::function<bool()> FCancelQuery;
    TObjectLink<TImageModel> FModel; // not owned
    TNotifyEvent FOnAfterSave;
    bool FUseUndo = false;
    TOptions* FLocalOptions = nullptr;
    TNotifyEvent FOnAfterEffect;
    TGPXs* FGPXTracks = nullptr;
    TImageCollection* FUndoCollection = nullptr;
    bool FCreateUndoThumbs = false;
    TOverwritePolicy FOverwritePolicy = opAsk;
};

} // namespace zf
