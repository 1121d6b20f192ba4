#pragma once
// TvxImageDisplay: the information panel of a picture, its camera and file facts as caption and value rows
// ("Camera  NIKON D750", "Exposure  1/250 s" ...). Rows that do not fit scroll with the wheel or the arrow
// keys; Clear empties the panel.

#include <string>
#include <utility>
#include <vector>

#include "vector/scene/shapes.h"

namespace zf {

class TvxImageDisplay : public TvxRectangle {
    ZF_CLASS(TvxImageDisplay, TvxRectangle)
public:
    using TInfoRow = std::pair<std::string, std::string>; // caption, value

    explicit TvxImageDisplay(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;

    // No rows, back to the top.
    virtual void Clear();
    // Rows with an empty value are left out; at most MaxRows are kept.
    void SetInfo(const std::vector<TInfoRow>& Rows);
    const std::vector<TInfoRow>& Info() const { return FRows; }
    // The first row shown.
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    int VisibleRows() const;

    static constexpr float RowHeight = 16;
    static constexpr size_t MaxRows = 200;

private:
    std::vector<TInfoRow> FRows;
    int FTopRow = 0;
};

} // namespace zf
