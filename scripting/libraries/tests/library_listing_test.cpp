// Each library's classes against the members its documentation lists for them: every listed member is
// registered (a method, a constructor, or a property the class's scope answers, published ones included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace {

// One class and the member names expected of it, spelled as documented. An empty Members list
// still checks something: the class itself has to exist, as with TvxLanczosKernel. The pointers
// refer to string literals, so nothing here owns or frees text.
struct TListedClass {
    const char* Class;
    std::vector<const char*> Members;
};

// One library and its expected classes. Library is passed to LoadScripterLibrary exactly as
// written, while class and member names are lowercased before they are looked up, so the spelling
// of the library name matters more than the casing of the names under it.
struct TLibraryListing {
    const char* Library;
    std::vector<TListedClass> Classes;
};

// Takes its argument by value and changes that copy in place, so callers can pass a literal. Only
// A to Z are moved, by the ASCII distance of 32: 'T' is 84 and becomes 116, 't'. Digits and
// underscores pass through, so "__Enumerated" becomes "__enumerated". Unlike tolower, the result
// does not depend on the locale, and a negative char value does no harm.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// What of the listing the library does not answer, as "Class.Member" ("Class" for a missing class).
std::vector<std::string> Unanswered(const TLibraryListing& listing) {
    // Names are collected in listing order instead of stopping at the first gap, so a single run
    // shows everything a library still lacks.
    std::vector<std::string> missing;
    const TatLibrary* lib = LoadScripterLibrary(listing.Library);
    // Without a library there is nothing to search, and going on would dereference a null pointer.
    // The single entry, for example "no library DBXOM", makes the result non-empty, so a library
    // that fails to load cannot pass as one with every member present.
    if (!lib) return {std::string("no library ") + listing.Library};
    for (const TListedClass& c : listing.Classes) {
        // The lookups here and below are given lowercase keys, which lets the listing keep the
        // readable casing of the documentation: "TvxBoxKernel" is searched as "tvxboxkernel".
        const TatClass* cls = lib->FindClass(Lower(c.Class));
        // A missing class is reported once under its bare name and its members are skipped. They
        // could not be looked up through a null class, and listing each of them would bury the
        // real cause: a missing TvxCustomScene would otherwise add dozens of lines.
        if (!cls) {
            missing.push_back(c.Class);
            continue;
        }
        // A member counts as missing only when both lookups fail, so the listing need not say
        // which names are methods and which are properties. "Filter" and "Width" of
        // TvxWindowedSincKernel go through the same test. Only the name is compared, so a wrong
        // parameter list or property type goes unnoticed here. The report uses the listing's own
        // casing, as in "TvxBoxKernel.GetWidth".
        for (const char* m : c.Members)
            if (!cls->FindMethod(Lower(m)) && !cls->FindProperty(Lower(m)))
                missing.push_back(std::string(c.Class) + "." + m);
    }
    // Empty means that every listed name was found. The check runs one way: members a library
    // registers beyond the listing are not reported, so adding to a library does not break the
    // test, while removing or renaming a listed member does.
    return missing;
}

// The expected names as data, kept apart from the check so that a new library, class or member
// needs only a new entry here. The returned reference stays valid until the program ends, because
// it refers to a static object.
const std::vector<TLibraryListing>& Listings() {
    // Built on the first call and reused afterwards. The braces nest in three levels: a library
    // with its classes, a class with its members, then the names. So {"TvxBoxKernel", {"Filter",
    // "GetWidth"}} inside the "cvdxGraphics" entry asks for two members of one class. When a class
    // has no members to check, write {} for the list and keep the entry, since dropping it would
    // also drop the check that the class exists. A member must stand under the class that is
    // expected to answer it, because each lookup starts from that class.
    static const std::vector<TLibraryListing> listings = {
        {"cvdxGraphics",
         {
            {"TvxCustomKernel", {"Create", "DoChanged", "Filter", "GetWidth", "Observer"}},
            {"TvxBoxKernel", {"Filter", "GetWidth"}},
            {"TvxLinearKernel", {"Filter", "GetWidth"}},
            {"TvxCosineKernel", {"Filter", "GetWidth"}},
            {"TvxSplineKernel", {"Filter", "GetWidth"}},
            {"TvxMitchellKernel", {"Filter", "GetWidth"}},
            {"TvxCubicKernel", {"Create", "Filter", "GetWidth", "Coeff"}},
            {"TvxHermiteKernel", {"Create", "Filter", "GetWidth", "Bias", "Tension"}},
            {"TvxWindowedSincKernel", {"Create", "Filter", "SetWidth", "GetWidth", "WidthReciprocal", "Width"}},
            {"TvxAlbrechtKernel", {"Create", "Terms"}},
            {"TvxLanczosKernel", {}},
            {"TvxGaussianKernel", {"Create", "Sigma"}},
            {"TvxBlackmanKernel", {}},
            {"TvxHannKernel", {}},
            {"TvxHammingKernel", {}},
            {"TvxSinshKernel", {"Create", "SetWidth", "GetWidth", "Filter", "Coeff", "Width"}},
            {"TvxCustomMap", {"Delete", "Empty", "Resized", "SetSizeFrom", "SetSize", "Height", "Width"}},
            {"TvxIntegerMap", {"Destroy", "Empty", "Clear", "Value"}},
            {"TvxCustomSampler", {"GetSampleInt", "GetSampleFloat", "PrepareSampling", "FinalizeSampling", "HasBounds", "GetSampleBounds"}},
            {"TvxCustomResampler", {"PrepareSampling", "HasBounds", "GetSampleBounds", "Bitmap", "Width", "PixelAccessMode"}},
            {"TvxNearestResampler", {"GetSampleInt", "GetSampleFloat", "PrepareSampling"}},
            {"TvxLinearResampler", {"Create", "Destroy", "GetSampleInt", "GetSampleFloat", "PrepareSampling"}},
            {"TvxKernelResampler", {"Create", "Destroy", "GetSampleFloat", "PrepareSampling", "FinalizeSampling", "KernelClassName", "Kernel", "KernelMode", "TableSize"}},
            {"TvxRasterizer", {"Create", "Assign", "Sampler"}},
            {"TvxRegularRasterizer", {"Create", "UpdateRowCount"}},
            {"TvxProgressiveRasterizer", {"Create", "Steps", "UpdateRows"}},
            {"ESamplerException", {}},
            {"TvxTransformationSampler", {"Create", "PrepareSampling", "FinalizeSampling", "GetSampleInt", "GetSampleFloat", "HasBounds", "GetSampleBounds", "Sampler", "Transformation"}},
            {"ETransformationNotImplemented", {}},
            {"TvxTransformation", {"AfterConstruction", "HasTransformedBounds"}},
            {"TvxTransformationAccess", {}},
            {"TvxPerspectiveTransformation", {"AfterConstruction", "GetTransformedBounds", "P0", "P1", "P2", "P3"}},
            {"TvxAffineTransformation", {"Create", "GetTransformedBounds", "Clear", "Skew", "Translate"}},
            {"TvxTwirlTransformation", {"Create", "GetTransformedBounds", "Twirl"}},
            {"TvxBloatTransformation", {"Create", "BloatPower"}},
            {"TvxDisturbanceTransformation", {"Create", "GetTransformedBounds", "Disturbance"}},
            {"TvxFishEyeTransformation", {"Create", "FishEye"}},
            {"TvxCustomWarpTransformation", {}},
            {"TvxSqrRadialWarpTransformation", {}},
            {"TvxInvSinRadialWarpTransformation", {}},
            {"TvxSinRadialWarpTransformation", {}},
            {"TvxPowerWarpTransformation", {"Create", "Param"}},
            {"TvxSinWarpTransformation", {}},
            {"TvxSquareWarpTransformation", {}},
            {"TvxInvSinCartesianWarpTransformation", {}},
            {"TvxModestLensWarpTransformation", {"Create", "Param"}},
            {"TvxWideLensWarpTransformation", {"Create", "Param"}},
            {"TvxCylindricalHWarpTransformation", {"Create", "Param"}},
            {"TvxCylindricalVWarpTransformation", {"Create", "Param"}},
         }},
        {"DBXOM",
         {
            {"TDBXOMHashStringList", {}},
            {"TDBXOMBufBlobStream", {"Create"}},
            {"TDBXOMBufDataSet", {"AfterConstruction", "BeforeDestruction", "CreateBlobStream", "FindBlobDataStream"}},
            {"TDBXOMDataSet", {"AfterConstruction", "BeforeDestruction", "FieldExists", "CustomSort", "ReadBlobFieldToStream", "DataSet", "RecordCount", "Sql", "CustomDataSort", "FieldValues"}},
            {"TDBXOMDataSets", {"AddDBXOMDataset", "AddDBXOMDatasets", "FindDataSet", "Items"}},
            {"TDBXOMDeleteRange", {"AfterConstruction", "CanContain", "Contains", "FromRec", "ToRec"}},
            {"TDBXOMDeleteRanges", {"FindIndex", "AddIndex", "OffsetFor", "Items"}},
            {"TDBXOMObject", {"AfterConstruction", "BeforeDestruction", "OMClass", "StoreDataValue", "EnumDataValue", "Mark", "UnMark", "StoreToDataSet", "FillFromDataSet", "FillFromDataQuick", "Enumerated", "__Enumerated", "AbsoluteIndex", "Index", "Collection", "Enumerating", "OriginalIndex", "Marked"}},
            {"TDBXOMClass", {"AfterConstruction", "BeforeDestruction", "CopyTo", "BeginUIDIndex", "EndUIDIndex", "CountMarked", "CountUnMarked", "MarkAll", "UnMarkAll", "QuotedGuidList", "HasMarked", "HasUnMarked", "Clear", "FindItem", "FindCleanItem", "FindAllCleanItem", "FindOriginal", "DataSort", "StoreDataValue", "EnumDataValue", "DeEnumerateAll", "EnumerateAll", "Disconnect", "Add", "MoveTo", "AddDataSet", "AddDBXOMDataSet", "RemoveDataSet", "ReQuery", "Filter", "DataSets", "Filtered", "CleanItems", "Items", "UnfilteredItems", "AllCleanItems", "Count", "CountAll"}},
            {"TDBXOMModel", {}},
            {"TcvCustomSQLQuery", {"Create"}},
            {"TDBXOMClientDataSet", {"Create", "AfterConstruction", "BeforeDestruction", "Lock", "UnLock", "SaveAsXML", "LoadFromXML", "UpdateBatch", "FieldValue", "UpdateFieldValue", "FieldByName", "Run", "OpenSet", "CloseSet", "EndOfSet", "NextInSet", "PriorInSet", "FirstInSet", "LastInSet", "RecordsInSet", "CustomSort", "Provider", "DataSetConnection", "CommandText", "LockType", "Parameters", "ParamCheck", "CommandTimeout", "UpdateTableName"}},
         }},
        {"uResources",
         {
            {"THTMLResource", {"AfterConstruction", "BeforeDestruction", "Store", "Load", "Save", "Paste", "Assign", "EnumPicture", "ResourceStream", "Data", "OwnedData", "StringValue"}},
            {"THTMLResources", {"Store", "FindResource", "Items"}},
         }},
        {"cvMacroParser",
         {
            {"TcvMacroParser", {"ParseScript", "ParseProgramScript", "ParseAskValues", "ParseUserValues", "ParseImageValues", "ParseXMPValues", "ParseExifTagValues", "ParseExifMakerNoteValues", "ParseExifToolValues", "Scripter"}},
         }},
        {"uCaptions",
         {
            {"TPositionedObject", {"AfterConstruction"}},
            {"TImageCaption", {"AfterConstruction", "BeforeDestruction", "Description", "Tag", "BorderRect"}},
            {"TImageCaptions", {"HasRelevantCaptions", "EnableAll", "DisableAll", "ToggleEnableStateAll", "Items"}},
            {"TImageCaptionModel", {"AfterConstruction", "BeforeDestruction"}},
         }},
        {"cvDXscene",
         {
            {"TvxMacPaletteItem", {"AfterConstruction", "BeforeDestruction", "Color", "LinkedObject"}},
            {"TvxMacPalette", {"AfterConstruction", "BeforeDestruction", "RemoveObject", "Clear", "RestoreAngles", "ItemClass", "ItemClassCreate", "AddItem", "RefreshContent", "Selected", "CountItems", "Items"}},
            {"TvxMacColorWheel", {"AfterConstruction", "BeforeDestruction", "RefreshContent", "WheelCenter"}},
            {"TvxColorMarker", {"AfterConstruction", "ColorRec", "ColorString", "HTMLString", "Rect", "Tag"}},
            {"TvxColorMarkers", {"AddColor", "PointOverMarker", "MarkerAtPoint", "Items"}},
            {"TvxMacColorMap", {"AfterConstruction", "BeforeDestruction", "RefreshContent", "Paint", "ColorAtPoint", "Markers"}},
            {"TvxMacColorDial", {"AfterConstruction", "BeforeDestruction", "RefreshContent", "Color", "Wheel"}},
            {"TvxGradientItem", {"AfterConstruction", "BeforeDestruction"}},
            {"TvxGradientItems", {"AfterConstruction", "Add", "AddGradient", "SaveToFile", "LoadFromFile", "Items", "FileName"}},
            {"TvxComboGradientBox", {"Create", "Destroy", "DropDown", "GradientAngle"}},
            {"TvxBevelSettings", {"AfterConstruction", "Assign", "Action"}},
            {"TvxGlowSettings", {"AfterConstruction", "Assign", "Action"}},
            {"TvxShadowSettings", {"AfterConstruction", "Assign", "Action"}},
            {"TvxOverlaySettings", {"AfterConstruction", "Assign", "Action"}},
            {"TvxStrokeSettings", {"AfterConstruction", "Assign", "Action"}},
            {"TvxLayerFX", {"Create", "BeforeDestruction", "Assign", "Refresh", "Bitmap", "BitmapRect", "Action"}},
         }},
        {"xomThreadService",
         {
            {"TxomThreadItemHandler", {"AfterConstruction", "ThreadID", "Cached"}},
            {"TxomThreadHandlerCache", {}},
            {"TxomThreadDataObject", {"AfterConstruction", "BeforeDestruction", "Assign", "Service", "DataOwned", "Data", "DosIndex", "HasData", "Caption"}},
            {"TxomThreadDataObjects", {"Destroy", "Clear", "QueueSize", "Items", "ErrorLog"}},
            {"TxomThreadItemThread", {"AfterConstruction", "BeforeDestruction", "Data", "Item"}},
            {"TxomThreadItem", {"Create", "CreateForService", "Destroy", "AfterConstruction", "BeforeDestruction", "Execute", "Finish", "Error", "IsRunning", "UpdatePosition", "UseCoInitialize", "ThreadPriority"}},
            {"TxomThreadItems", {"AfterConstruction", "IsRunning", "Items"}},
            {"TxomThreadService", {"AfterConstruction", "BeforeDestruction", "Lock", "Unlock", "FindDataObject", "FindNamedDataObject", "DeleteElementFromQueue", "Clear", "Pause", "Resume", "Stall", "Unstall", "SaveToStream", "LoadFromStream", "SaveToFile", "LoadFromFile", "StartElement", "QueueSize", "Running", "Paused", "Stalled", "GUID", "Title", "ThreadCount", "ShowProgress", "ShowProgressCounter", "CanCancel", "CanPause", "UseCoInitialize", "Synchronized", "ThreadPriority", "ErrorHandling", "OnStarted", "OnStopped", "OnPauseChanged", "OnElementAdded", "OnElementHandled", "OnElementCancelled", "OnElementError", "OnQueueCleared", "OnQueueHandled"}},
            {"TxomSynchronizedThreadService", {"AfterConstruction"}},
         }},
        {"dx_vxcore",
         {
            {"TvxBrushObject", {"Create", "Destroy"}},
            {"TvxPathObject", {"Create", "Destroy"}},
            {"TvxBitmapObject", {"Create", "Destroy"}},
            {"TvxControlActionLink", {}},
            {"TvxControl", {"Create", "Destroy", "FindResource", "Paint", "ApplyResource", "UpdateResource", "UpdateHotDisplay", "BindingSource", "AutoTranslate", "Action"}},
            {"TvxBackground", {"Create", "Destroy", "Paint"}},
            {"TvxContent", {"Create", "Destroy", "Realign", "Paint"}},
            {"TvxResources", {"Create", "Destroy", "FillStrings", "UpdateScenes", "Root"}},
            {"TvxLang", {"Create", "Destroy", "AddLang", "LoadFromFile", "SaveToFile", "Original", "Resources", "LangStr"}},
            {"TvxDesigner", {"Modified", "UniqueName", "IsSelected", "EditStyle", "AddObject", "DeleteObject", "AddMethod", "GetMethodName"}},
            {"TvxFrame", {"Create", "Destroy"}},
            {"TvxTimer", {"AfterConstruction", "TagObject", "TagFloat", "TagString", "TagBool"}},
            {"TvxCustomDragControl", {"AfterConstruction", "BeforeDestruction", "DragBitmap", "DragObject", "DragImageSize"}},
            {"TvxCustomScene", {"Create", "Destroy", "DeleteChildren", "SetBounds", "UpdateBuffer", "UpdateResource", "SetFocus", "SetCaptured", "AddObject", "RemoveObject", "RealignRoot", "ObjectByPoint", "ObjectAtMousePos", "BeginDrag", "BeginResize", "AddUpdateRect", "OpenDesignPopup", "InsertObject", "GetMousePos", "EmbeddedMouseDown", "EmbeddedMouseMove", "EmbeddedMouseUp", "EmbeddedMouseWheel", "EmbeddedKeyUp", "EmbeddedKeyDown", "Canvas", "DesignTime", "ShowUpdateRects", "Count", "Root", "Children", "Selected", "Captured", "Hovered", "Focused", "DisableUpdate", "IsDragging", "IsDrawing", "DesignPopupEnabled", "DesignSnapGridShow", "DesignSnapToGrid", "DesignSnapToLines", "AllowDrag", "AnimatedCaret", "ActiveControl", "DesignSnapGridSize", "Fill", "Transparency", "Style"}},
            {"TvxScene", {}},
            {"TvxPopup", {"Create", "Destroy", "PopupModal", "Popup", "ClosePopup", "IsAutoClosing", "ModalResult", "PlacementScene", "Shift", "PopupScene", "PopupForm"}},
            {"TvxPopupItem", {"Create", "Destroy", "AddObject", "Realign"}},
            {"TvxMessagePopup", {"Create", "Destroy", "PopupModal"}},
         }},
    };
    // Returned by reference, so the loop in the test walks the one table without copying its
    // nested vectors.
    return listings;
}

// One test covers all libraries. To extend it, add to the table; the body needs no change, as it
// takes whatever Listings() holds.
TEST(LibraryListing, EveryListedMemberIsRegistered) {
    // Registration comes before the first lookup, because Unanswered finds each library by name
    // alone and would report an unregistered one as "no library" followed by its name.
    RegisterProgramLibraries();
    for (const TLibraryListing& listing : Listings()) {
        // The reported names have the form "Class.Member" and do not say which library they belong
        // to, so the trace adds that to a failure. It is scoped to the loop body and is replaced
        // on each pass, so a failure carries only its own library's name.
        SCOPED_TRACE(listing.Library);
        // Comparing with an empty vector, rather than testing empty(), makes a failure print the
        // missing names themselves. EXPECT rather than ASSERT lets the loop go on to the remaining
        // libraries after one fails. GoogleTest shortens long containers when printing, so after a
        // large breakage the list shown may not be complete, and more names can appear once the
        // first ones are registered.
        EXPECT_EQ(Unanswered(listing), std::vector<std::string>{});
    }
}

} // namespace
} // namespace zf
