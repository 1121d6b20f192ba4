#pragma once
// TCollageDesigner: a print template as stored in a .cvprintcol file: template pages, free slots, a page
// design and the print settings that go with the template (unit, orientation, copies, fit mode, borders,
// snapping and the printer set-up as key-file text).

#include <string>

#include "layout/collage/collage_page.h"

namespace zf {

class TMemoryStream;

enum TCollageUnit { cuInch, cuCM, cuMM };
ZF_ENUM_NAMES(TCollageUnit, "cuInch", "cuCM", "cuMM")
enum TDesignerQuality { qDraft, qPrint };
ZF_ENUM_NAMES(TDesignerQuality, "qDraft", "qPrint")
enum TPrinterOrientation { poPortrait, poLandscape, poReverseLandscape, poReversePortrait };
ZF_ENUM_NAMES(TPrinterOrientation, "poPortrait", "poLandscape", "poReverseLandscape", "poReversePortrait")

// How lengths of each unit are shown: symbol, decimals and units per inch.
struct TCollageUnitInfo {
    std::string Symbol;
    int Decimals;
    double Factor;
};
const TCollageUnitInfo& CollageUnitInfo(TCollageUnit unit);
// The resolution the print flow lays pages out at, at most.
inline constexpr int MaxPrintDpi = 300;

// Template files are read whole: a larger one is refused before it is read.
inline constexpr int64_t MaxTemplateFileSize = int64_t(256) << 20;

class TCollageDesigner : public TXOMModel {
    ZF_CLASS(TCollageDesigner, TXOMModel)
public:
    explicit TCollageDesigner(TComponent* owner = nullptr);
    ~TCollageDesigner() override;

    TCollageSlots* Slots() const { return FSlots; }
    void SetSlots(TCollageSlots* value);
    TCollagePages* PageTemplates() const { return FPageTemplates; }
    void SetPageTemplates(TCollagePages* value);
    TCollageUnit DesignerUnit() const { return FDesignerUnit; }
    void SetDesignerUnit(TCollageUnit value) { FDesignerUnit = value; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation value) { FOrientation = value; }
    // 1 .. 999999999.
    int32_t CopiesPerImage() const { return FCopiesPerImage; }
    void SetCopiesPerImage(int32_t value);
    bool CopiesAsSlots() const { return FCopiesAsSlots; }
    void SetCopiesAsSlots(bool value) { FCopiesAsSlots = value; }
    TCollageFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TCollageFitMode value) { FFitMode = value; }
    // At least 1.
    double DpiDivisor() const { return FDpiDivisor; }
    void SetDpiDivisor(double value) { FDpiDivisor = value < 1 ? 1.0 : value; }
    TCollagePage* PageDesign() const { return FPageDesign; }
    void SetPageDesign(TCollagePage* value);
    TDesignerQuality DesignerQuality() const { return FDesignerQuality; }
    void SetDesignerQuality(TDesignerQuality value) { FDesignerQuality = value; }
    bool Borders() const { return FBorders; }
    void SetBorders(bool value) { FBorders = value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value) { FBorderColor = value; }
    bool BordersEqual() const { return FBordersEqual; }
    void SetBordersEqual(bool value) { FBordersEqual = value; }
    int32_t BorderSize() const { return FBorderSize; }
    void SetBorderSize(int32_t value) { FBorderSize = value; }
    bool Snapping() const { return FSnapping; }
    void SetSnapping(bool value) { FSnapping = value; }

    // The printer set-up as the print dialog keeps it (key-file text), whole.
    TMemoryStream* PrinterSetup() const { return FPrinterSetup; }
    // Set by the print flow to the file the template came from.
    const std::string& TemplateFileName() const { return FTemplateFileName; }
    void SetTemplateFileName(const std::string& value) { FTemplateFileName = value; }

    void Assign(TPersistent* source) override;
    // A file larger than MaxTemplateFileSize raises EReadError and changes nothing.
    using TXOMModel::Load;
    void Load(const std::string& fileName, bool compressed) override;
    void Clear() override;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    TCollageSlots* FSlots = nullptr;
    TCollagePages* FPageTemplates = nullptr;
    TCollageUnit FDesignerUnit = cuInch;
    TPrinterOrientation FOrientation = poLandscape;
    int32_t FCopiesPerImage = 1;
    bool FCopiesAsSlots = false;
    TCollageFitMode FFitMode = cfmBestFit;
    double FDpiDivisor = 1.25;
    TCollagePage* FPageDesign = nullptr;
    TDesignerQuality FDesignerQuality = qDraft;
    bool FBorders = false;
    TColor FBorderColor = 0xD7EBFF;
    bool FBordersEqual = true;
    int32_t FBorderSize = 2;
    bool FSnapping = true;
    TMemoryStream* FPrinterSetup = nullptr;
    std::string FTemplateFileName;
};

} // namespace zf
