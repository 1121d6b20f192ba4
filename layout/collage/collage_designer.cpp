/*
 * Keeps a print template's content and settings, and reads and writes them through the property
 * streaming of its base class. Most of the state is published as properties, while the printer
 * set-up is an opaque block of bytes that has to be streamed and assigned separately. The object
 * owns its lists, page design and set-up stream for its whole life, so the setters copy content
 * into them and the pointers handed out stay the same.
 */
#include "layout/collage/collage_designer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/filer.h"
#include "framework/translation.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"

namespace zf {

const TCollageUnitInfo& CollageUnitInfo(TCollageUnit unit) {
    // The rows follow the order of TCollageUnit. The table is built on the first call, with the
    // translations in force then. Factor is units per inch, so 2 inches show as 5.08 cm.
    static const TCollageUnitInfo units[] = {
        {"\"", 2, 1.0},
        {TranslateText("cm"), 2, 2.54},
        {TranslateText("mm"), 0, 25.4},
    };
    // A value outside the enumeration falls back to the nearest row.
    return units[std::clamp(int(unit), 0, 2)];
}

// Templates store every property, defaults included: no property declares a default.
ZF_PUBLISHED(TCollageDesigner) {
    using T = TCollageDesigner;
    c.Property("Slots", &T::Slots, &T::SetSlots);
    c.Property("PageTemplates", &T::PageTemplates, &T::SetPageTemplates);
    c.Property("DesignerUnit", &T::DesignerUnit, &T::SetDesignerUnit);
    c.Property("Orientation", &T::Orientation, &T::SetOrientation);
    c.Property("CopiesPerImage", &T::CopiesPerImage, &T::SetCopiesPerImage);
    c.Property("CopiesAsSlots", &T::CopiesAsSlots, &T::SetCopiesAsSlots);
    c.Property("FitMode", &T::FitMode, &T::SetFitMode);
    c.Property("DpiDivisor", &T::DpiDivisor, &T::SetDpiDivisor);
    c.Property("PageDesign", &T::PageDesign, &T::SetPageDesign);
    c.Property("DesignerQuality", &T::DesignerQuality, &T::SetDesignerQuality);
    c.Property("Borders", &T::Borders, &T::SetBorders);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor);
    c.Property("BordersEqual", &T::BordersEqual, &T::SetBordersEqual);
    c.Property("BorderSize", &T::BorderSize, &T::SetBorderSize);
    c.Property("Snapping", &T::Snapping, &T::SetSnapping);
}

// The lists and the page design are the model's content, streamed as its properties.
TCollageDesigner::TCollageDesigner(TComponent* owner) : TXOMModel(owner) {
    // Made with plain new, so AfterConstruction is called by hand.
    FSlots = new TCollageSlots();
    FSlots->AfterConstruction();
    FPageTemplates = new TCollagePages();
    FPageTemplates->AfterConstruction();
    FPageDesign = Create<TCollagePage>();
    FPrinterSetup = Create<TMemoryStream>();
}

TCollageDesigner::~TCollageDesigner() {
    FreeAndNil(FSlots);
    FreeAndNil(FPageTemplates);
    FreeAndNil(FPageDesign);
    FreeAndNil(FPrinterSetup);
}

// Copies the content and leaves value with the caller; null and the own list are ignored. The next
// two setters work the same way.
void TCollageDesigner::SetSlots(TCollageSlots* value) {
    if (value && value != FSlots) FSlots->Assign(value);
}

void TCollageDesigner::SetPageTemplates(TCollagePages* value) {
    if (value && value != FPageTemplates) FPageTemplates->Assign(value);
}

void TCollageDesigner::SetPageDesign(TCollagePage* value) {
    if (value && value != FPageDesign) FPageDesign->Assign(value);
}

void TCollageDesigner::SetCopiesPerImage(int32_t value) {
    FCopiesPerImage = std::clamp(value, 1, 999999999);
}

void TCollageDesigner::Assign(TPersistent* source) {
    TXOMModel::Assign(source);
    auto* designer = dynamic_cast<TCollageDesigner*>(source);
    // Assigning to itself must stop here, since clearing the set-up would also clear its source.
    if (!designer || designer == this) return;
    FPrinterSetup->Clear();
    // A count of 0 copies the whole source stream from its start.
    FPrinterSetup->CopyFrom(designer->FPrinterSetup, 0);
}

void TCollageDesigner::Load(const std::string& fileName, bool compressed) {
    std::error_code error;
    const auto size = std::filesystem::file_size(fileName, error);
    // A file of exactly the limit passes. If the size cannot be read, the base class goes on and
    // meets the problem itself.
    if (!error && size > uint64_t(MaxTemplateFileSize))
        throw EReadError("The template " + fileName + " is larger than a template can be");
    TXOMModel::Load(fileName, compressed);
}

void TCollageDesigner::Clear() {
    TXOMModel::Clear();
    FSlots->Clear();
    FPageTemplates->Clear();
}

void TCollageDesigner::DefineProperties(TFiler* filer) {
    TXOMModel::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "PrinterSetupData",
        [this](TStream* stream) {
            FPrinterSetup->Clear();
            FPrinterSetup->CopyFrom(stream, 0);
        },
        [this](TStream* stream) {
            // The property is written even when the set-up is empty, so reading it back clears an
            // older one.
            if (FPrinterSetup->Size() > 0) stream->CopyFrom(FPrinterSetup, 0);
        },
        true);
}

} // namespace zf
