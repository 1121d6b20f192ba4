/*
 * Paints one collage page onto a bitmap from back to front: the texture, the header, the footer
 * and then the slots. Each slot picture is composed on a bitmap of its own, turned there if
 * needed, and then set into the page by its centre. The scale is in pixels per inch and sizes both
 * the text and the slot rectangles. Clipping to the page margins begins after the texture and is
 * widened to the whole target at the end.
 */
#include "collection/collage/page_rendering.h"

#include <algorithm>
#include <cmath>

#include "collection/collage/collage_page.h"
#include "collection/collage/slot_composition.h"
#include "collection/graphics/font32.h"
#include "collection/layoutbitmap/layout_graphic.h"
#include "collection/layoutbitmap/transforms.h"
#include "helpers/ui/font.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Lines of text drawn downwards from (x, y) in a font of the given pixel size; answers the block's height.
int DrawTextBlock(TcvBitmap32* target, TFont* font, int pixelSize, const std::string& text, int x, int y,
                  bool measureOnly = false) {
    auto font32 = MakeOwned<TFont32>();
    TFontSpec spec = font->Spec();
    spec.Height = -std::max(1, pixelSize);
    font32->SetSpec(spec);
    font32->SetColor(font->Color());
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    int height = 0;
    for (int i = 0; i < lines->Count(); ++i) {
        // An empty line is measured as a space, so that blank lines keep their height in the
        // block.
        const std::string line = lines->Strings(i).empty() ? " " : lines->Strings(i);
        int w = 0, h = 0;
        font32->MeasureText(line, w, h);
        if (!measureOnly) font32->RenderText(target, x, y + height, line);
        height += h;
    }
    return height;
}

int PixelSize(TFont* font, float scale) {
    // Points become pixels, cut down to a whole number: 36 points at a scale of 150 give 36 / 72 *
    // 150 = 75. Tiny results are raised to 1.
    return std::max(1, int(font->Size() / 72.0f * scale));
}

void DrawSlot(TCollageSlot* slot, TcvBitmap32* target, float scale, float pageWidth, float pageHeight) {
    TvxRect d;
    slot->GetSlotRect(d, scale, pageWidth, pageHeight);
    // True when the picture was not in memory and is loaded just for this drawing. Only then is it
    // unloaded again; a picture that was already there stays.
    const bool loaded = !slot->Bitmap();
    if (loaded) slot->LoadBitmap();
    try {
        if (!slot->Bitmap()) return;
        if (slot->ShowSubText()) {
            std::string text;
            slot->ParseText(slot->SubText()->Text(), text);
            text = Trim(text);
            const int size = PixelSize(slot->SubTextFont(), scale);
            // The caption hangs from the bottom edge, so its height is measured before it is
            // drawn. With Bottom 400 and a height of 30 the text starts at 369 and the picture's
            // area ends at 370.
            const int cy = DrawTextBlock(target, slot->SubTextFont(), size, text, 0, 0, true);
            DrawTextBlock(target, slot->SubTextFont(), size, text, int(d.Left), int(d.Bottom) - 1 - cy);
            d.Bottom -= float(cy);
        }
        const int w = int(std::lround(d.Right - d.Left)), h = int(std::lround(d.Bottom - d.Top));
        // A tall caption or a tiny scale can leave no room for the picture; the caption drawn
        // above stays.
        if (w <= 0 || h <= 0) {
            if (loaded) slot->UnloadBitmap();
            return;
        }
        auto t = MakeOwned<TcvBitmap32>();
        t->SetSize(w, h);
        t->Clear(0);
        TSlotDrawingSpace space;
        space.Scale = scale;
        space.PicturePixelsPerInch = SlotPicturePixelsPerInch(slot);
        space.OrientationMatches = SlotOrientationMatches(slot, w, h);
        TFloatRect picRect, drawnRect;
        DrawSlotPicture(slot, space, t.get(), picRect, drawnRect, true);
        // The picture is now rendered into t, so its memory can go before the blending and
        // turning.
        if (loaded) slot->UnloadBitmap();
        if (slot->Opacity() != 255) {
            t->SetDrawMode(dmBlend);
            if (slot->BackColor() != clNone) {
                // The drawn rectangle is relative to the slot's bitmap; adding d.Left and d.Top
                // moves it onto the page. The opaque fill lies beneath the translucent picture,
                // which then blends with the back colour and not with the page.
                const TRect back{
                    int(std::lround(drawnRect.Left + d.Left)), int(std::lround(drawnRect.Top + d.Top)),
                    int(std::lround(drawnRect.Right + d.Left)), int(std::lround(drawnRect.Bottom + d.Top))};
                target->FillRectS(back, ColorWithAlpha(slot->BackColor(), 255));
            }
        }
        if (slot->RotateAngle() != 0) {
            t->SetDrawMode(dmBlend);
            auto rotate = MakeOwned<TcvRotateTransform>();
            rotate->SetAngle(slot->RotateAngle());
            if (TCollagePage* page = slot->GetPage()) rotate->SetBackgroundColor(page->PageColor());
            // The corners uncovered by turning get zero alpha, and the blend mode set above lets
            // the page show through them.
            rotate->SetBackgroundAlpha(0);
            rotate->Apply(t.get());
        }
        // Turning can change the bitmap's size, so it is placed by its centre: a slot from 100 to
        // 300 and a bitmap 260 wide give 200 - 130 = 70 as the left edge.
        const double cx = (d.Left + d.Right) / 2.0, cy = (d.Top + d.Bottom) / 2.0;
        t->DrawTo(target, int(std::lround(cx - t->Width() * 0.5)), int(std::lround(cy - t->Height() * 0.5)));
    } catch (...) {
        if (loaded) slot->UnloadBitmap();
        throw;
    }
}

} // namespace

void RenderCollagePage(TCollagePage* page, TcvBitmap32* Target, float scale, float pageWidth,
                       float pageHeight) {
    if (!page || !Target || Target->Empty()) return;
    const TRect all = Target->BoundsRect();
    if (!page->Texture()->IsEmpty()) {
        auto tiles = MakeOwned<TcvDrawBitmapTransform>();
        tiles->SetGraphicBmp(page->Texture()->Bitmap());
        tiles->SetDrawStyle(page->TexturePosition());
        tiles->Apply(Target);
    }
    const double w = all.Right, h = all.Bottom;
    // Margins are percentages of the target: at a width of 2000, left and right margins of 5 give
    // a content area from 100 to 1900.
    const TRect content{int(std::lround(w / 100 * page->MarginLeft())),
                        int(std::lround(h / 100 * page->MarginTop())),
                        int(std::lround(w - w / 100 * page->MarginRight())),
                        int(std::lround(h - h / 100 * page->MarginBottom()))};
    Target->SetClipRect(content);
    if (page->ShowHeader()) {
        std::string text;
        page->ParseText(page->Header()->Text(), text);
        DrawTextBlock(Target, page->HeaderFont(), PixelSize(page->HeaderFont(), scale), Trim(text),
                      content.Left, content.Top);
    }
    if (page->ShowFooter()) {
        std::string text;
        page->ParseText(page->Footer()->Text(), text);
        text = Trim(text);
        const int size = PixelSize(page->FooterFont(), scale);
        const int cy = DrawTextBlock(Target, page->FooterFont(), size, text, 0, 0, true);
        DrawTextBlock(Target, page->FooterFont(), size, text, content.Left, content.Bottom - cy - 3);
    }
    // Slots are drawn in list order, so a later one covers an earlier one where they overlap.
    for (int i = 0; i < page->Slots()->Count(); ++i)
        DrawSlot(page->Slots()->Items(i), Target, scale, pageWidth, pageHeight);
    Target->SetClipRect(all);
}

} // namespace zf
