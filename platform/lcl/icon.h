#pragma once
// TIcon: a small picture for a window's title bar and the desktop's task list. Straight (not premultiplied)
// ARGB words, $AARRGGBB, rows top-down; a pixel of alpha 0 is the mask's transparent part.

#include <cstdint>
#include <vector>

#include "rtl/object.h"
#include "rtl/persistent.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace zf {

class TCustomForm;

class TIcon : public TPersistent {
    ZF_CLASS(TIcon, TPersistent)
public:
    TIcon() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FPixels.empty(); }
    // Takes the pixels (Width x Height words); a count that does not match raises EInvalidOperation.
    void SetPixels(int AWidth, int AHeight, std::vector<uint32_t> APixels);
    const std::vector<uint32_t>& Pixels() const { return FPixels; }
    // 0 outside the icon.
    uint32_t Pixel(int X, int Y) const;
    // Another icon's pixels; nullptr empties.
    void Assign(TPersistent* Source) override;

    // A new RGBA picture of the icon (the caller unrefs it); nullptr when empty.
    GdkPixbuf* CreatePixbuf() const;
    // The picture's pixels (8 bits per sample, with or without alpha); nullptr empties.
    void AssignPixbuf(GdkPixbuf* APixbuf);

    TNotifyEvent OnChange;

private:
    void Changed();

    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint32_t> FPixels;
};

// The form's window shows Icon in its title bar and the desktop's task list (its window is made when needed);
// nullptr or an empty icon gives the desktop's default back. The window keeps a copy.
void SetFormIcon(TCustomForm* Form, TIcon* Icon);
// A new icon with the picture the form's window shows (empty when none); the caller owns it.
TIcon* FormIcon(TCustomForm* Form);

} // namespace zf
