#pragma once
// TFont: the component library's font as an object that streams with its owner: face name, size in points,
// colour and style. Text drawing takes its TFontSpec.

#include <cstdint>
#include <string>

#include "helpers/colors.h"
#include "helpers/ui/text_drawing.h"
#include "rtl/persistent.h"

namespace zf {

class TFont : public TPersistent {
    ZF_CLASS(TFont, TPersistent)
public:
    // The size a new font has.
    static constexpr int DefaultSize = 10;

    TFont() = default;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& value);
    // Points; the pixel height follows from the screen's resolution.
    int Size() const { return FSize; }
    void SetSize(int value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);

    TNotifyEvent OnChange;

    void Assign(TPersistent* source) override;
    // The face, the style and the character height in pixels at pixelsPerInch.
    TFontSpec Spec(int pixelsPerInch = 96) const;

private:
    void Changed();

    std::string FName = "Default";
    int FSize = DefaultSize;
    TColor FColor = 0;
    TFontStyles FStyle;
};

// A new font of that face, size and style; the caller owns it.
TFont* NewFont(const std::string& name, int size, TFontStyles style = {});

} // namespace zf
