/*
 * Gives each kind of catalog glyph its outline, its copying and, where it has one, its
 * state-dependent look. TvxCatalogGlyph does the common part: it sets up path and stroke from the
 * virtual Outline, and its Assign hands the kind's own fields to AssignGlyph. Folders, portfolios
 * and collections work out their look in Realign, which their setters and AssignGlyph call.
 * TvxBookmarkItem stands apart and takes the shared bookmark path.
 */
#include "catalog/views/catalog_glyphs.h"

#include "controls/unit_services.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_PUBLISHED(TvxBookmarkItem) {}
ZF_PUBLISHED(TvxMetaDataItem) {}
ZF_PUBLISHED(TvxFileTypeItem) {}
ZF_PUBLISHED(TvxStateItem) {}
ZF_PUBLISHED(TvxRelationItem) {}
ZF_PUBLISHED(TvxPeriodItem) {}
ZF_PUBLISHED(TvxFilePathItem) {}
ZF_PUBLISHED(TvxPortfolioItem) {}
ZF_PUBLISHED(TvxCatCollectionItem) {}

namespace {
constexpr const char* kGlyphColor = "#FFD0D0D0";
// A padlock drawn over a glyph's lower right quarter.
constexpr const char* kLock = " M 11,10 L 16,10 L 16,16 L 11,16 Z M 12,10 L 12,8 L 15,8 L 15,10";
} // namespace

void TvxCatalogGlyph::AfterConstruction() {
    TvxMacPath::AfterConstruction();
    // Outline is pure virtual in this class, so it is asked for here, once the object is complete,
    // and not in a constructor.
    Data()->SetData(Outline());
    Fill()->SetStyle(vxBrushNone);
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor(kGlyphColor);
    SetStrokeThickness(1);
    SetHitTest(false);
}

void TvxCatalogGlyph::Assign(TPersistent* Source) {
    auto* glyph = dynamic_cast<TvxCatalogGlyph*>(Source);
    // The class must match exactly, because each AssignGlyph casts the source to its own class
    // without a check. Other sources go to the inherited Assign. For a match that one is skipped,
    // so path and stroke aren't copied; a look that depends on state has to be worked out again by
    // AssignGlyph.
    if (!glyph || Source->ClassType() != ClassType()) {
        TvxMacPath::Assign(Source);
        return;
    }
    FGUID = glyph->FGUID;
    AssignGlyph(glyph);
    Repaint();
}

// --- the bookmark -------------------------------------------------------------------------------------------

void TvxBookmarkItem::AfterConstruction() {
    TvxMacPath::AfterConstruction();
    if (gBookmarkPath) Data()->Assign(gBookmarkPath);
    Stroke()->SetColor(kGlyphColor);
    SetIsOn(false);
    Fill()->SetStyle(vxBrushNone);
    SetHitTest(false);
}

// There is no early return for an unchanged value: AfterConstruction calls this with false, which
// FIsOn already is, to have the brush set up. The colour is set in both states, and the style
// alone decides whether it shows.
void TvxBookmarkItem::SetIsOn(bool Value) {
    FIsOn = Value;
    Fill()->SetStyle(Value ? vxBrushSolid : vxBrushNone);
    Fill()->SetColor("#FF3C8CDC");
    Repaint();
}

// --- the kinds ----------------------------------------------------------------------------------------------

// A tag with a hole.
const char* TvxMetaDataItem::Outline() const { return "M 1,8 L 8,1 L 15,1 L 15,8 L 8,15 Z M 11,4 L 12,4 L 12,5 L 11,5 Z"; }
void TvxMetaDataItem::AssignGlyph(TvxCatalogGlyph* Source) {
    // The cast relies on the class check in Assign. The copied links refer to the same objects as
    // the source's.
    auto* s = static_cast<TvxMetaDataItem*>(Source);
    FGroup = s->FGroup;
    FItem = s->FItem;
    FMetaProperty = s->FMetaProperty;
}

// A page with a folded corner.
const char* TvxFileTypeItem::Outline() const { return "M 3,1 L 10,1 L 14,5 L 14,15 L 3,15 Z M 10,1 L 10,5 L 14,5"; }
void TvxFileTypeItem::AssignGlyph(TvxCatalogGlyph* Source) {
    FFileType = static_cast<TvxFileTypeItem*>(Source)->FFileType;
}

// A diamond.
const char* TvxStateItem::Outline() const { return "M 8,1 L 15,8 L 8,15 L 1,8 Z"; }
void TvxStateItem::AssignGlyph(TvxCatalogGlyph* Source) { FState = static_cast<TvxStateItem*>(Source)->FState; }

// Two links of a chain.
const char* TvxRelationItem::Outline() const {
    return "M 1,6 L 9,6 L 9,10 L 1,10 Z M 7,8 L 7,4 L 15,4 L 15,8 Z";
}
void TvxRelationItem::AssignGlyph(TvxCatalogGlyph* Source) {
    auto* s = static_cast<TvxRelationItem*>(Source);
    FRelatedGUID = s->FRelatedGUID;
    FRule = s->FRule;
}

// A calendar sheet.
const char* TvxPeriodItem::Outline() const { return "M 1,3 L 15,3 L 15,15 L 1,15 Z M 1,6 L 15,6 M 4,1 L 4,4 M 12,1 L 12,4"; }
void TvxPeriodItem::AssignGlyph(TvxCatalogGlyph* Source) {
    auto* s = static_cast<TvxPeriodItem*>(Source);
    FPeriod = s->FPeriod;
    FPeriodLevel = s->FPeriodLevel;
}

// A folder.
const char* TvxFilePathItem::Outline() const { return "M 1,3 L 6,3 L 8,5 L 15,5 L 15,14 L 1,14 Z"; }
void TvxFilePathItem::AssignGlyph(TvxCatalogGlyph* Source) {
    auto* s = static_cast<TvxFilePathItem*>(Source);
    FFilePath = s->FFilePath;
    FPathName = s->FPathName;
    FPathState = s->FPathState;
    FIsRootItem = s->FIsRootItem;
    FOnlineState = s->FOnlineState;
    // The fields were set directly, past the setters, so the look is brought up to date once here.
    Realign();
}
void TvxFilePathItem::BeforeDestruction() {
    // Only the link is dropped; the folder object belongs to someone else.
    FFilePath = nullptr;
    TvxMacPath::BeforeDestruction();
}
void TvxFilePathItem::Realign() {
    TvxMacPath::Realign();
    // A root folder gets a stroke of 2 instead of 1. Offline lowers the alpha from FF to 80, about
    // half, and keeps the grey. With the default flags this gives the same stroke as
    // AfterConstruction.
    SetStrokeThickness(FIsRootItem ? 2 : 1);
    Stroke()->SetColor(FOnlineState ? kGlyphColor : "#80D0D0D0");
}
void TvxFilePathItem::SetIsRootItem(bool Value) {
    FIsRootItem = Value;
    Realign();
}
void TvxFilePathItem::SetOnlineState(bool Value) {
    FOnlineState = Value;
    Realign();
}

// A briefcase.
const char* TvxPortfolioItem::Outline() const { return "M 1,5 L 15,5 L 15,14 L 1,14 Z M 6,5 L 6,2 L 10,2 L 10,5"; }
void TvxPortfolioItem::AssignGlyph(TvxCatalogGlyph* Source) {
    auto* s = static_cast<TvxPortfolioItem*>(Source);
    FPortfolio = s->FPortfolio;
    FIsProtected = s->FIsProtected;
    FIsLocked = s->FIsLocked;
    Realign();
}
void TvxPortfolioItem::BeforeDestruction() {
    FPortfolio = nullptr;
    TvxMacPath::BeforeDestruction();
}
void TvxPortfolioItem::Realign() {
    TvxMacPath::Realign();
    // The path is built from the bare outline each time, so unlocking removes the padlock and
    // repeated calls don't pile up several. One padlock stands for either flag: a protected
    // portfolio keeps it after being unlocked. The space at the start of kLock parts it from the
    // outline's last number.
    Data()->SetData(std::string(Outline()) + (FIsLocked || FIsProtected ? kLock : ""));
}
void TvxPortfolioItem::SetIsProtected(bool Value) {
    FIsProtected = Value;
    Realign();
}
void TvxPortfolioItem::SetIsLocked(bool Value) {
    FIsLocked = Value;
    Realign();
}

// A stack of three sheets.
const char* TvxCatCollectionItem::Outline() const {
    return "M 1,5 L 12,5 L 12,15 L 1,15 Z M 3,5 L 3,3 L 14,3 L 14,13 L 12,13 M 5,3 L 5,1 L 15,1 L 15,11 L 14,11";
}
void TvxCatCollectionItem::AssignGlyph(TvxCatalogGlyph* Source) {
    auto* s = static_cast<TvxCatCollectionItem*>(Source);
    FCollection = s->FCollection;
    FIsLocked = s->FIsLocked;
    Realign();
}
void TvxCatCollectionItem::BeforeDestruction() {
    FCollection = nullptr;
    TvxMacPath::BeforeDestruction();
}
void TvxCatCollectionItem::Realign() {
    TvxMacPath::Realign();
    // Built afresh as for a portfolio, but a collection has only the locked flag to look at.
    Data()->SetData(std::string(Outline()) + (FIsLocked ? kLock : ""));
}
void TvxCatCollectionItem::SetIsLocked(bool Value) {
    FIsLocked = Value;
    Realign();
}

} // namespace zf
