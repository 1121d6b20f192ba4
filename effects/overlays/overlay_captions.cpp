/*
 * Expands a caption's macros for one picture and draws the result into that picture's bitmap.
 * PaintImageCaptions walks the list and hands each enabled caption to PaintImageCaption, which
 * works on a copy so that the stored text keeps its macros for the next picture.
 */
#include "effects/overlays/overlay_captions.h"

#include "imaging/bitmap_graphic.h"
#include "layout/collage/image_caption.h"
#include "macros/item_parse_mask.h"
#include "model/image_item.h"
#include "rtl/string_list.h"

namespace zf {

void PaintImageCaption(TImageItem* Image, TImageCaption* Caption, TObject* Options, TStrings* Values,
                       TObject* ScriptObjects) {
    if (!Image || !Caption || !Image->Graphic()->HasBitmap()) return;
    auto work = MakeOwned<TImageCaption>();
    work->Assign(Caption);
    std::string text;
    ParseMask(Image, Caption->CaptionText()->Text(), Options, text, nullptr, nullptr, ScriptObjects, Values);
    work->CaptionText()->SetText(text);
    work->Draw(Image->Graphic()->Bitmap(), {});
}

void PaintImageCaptions(TImageItem* Image, TImageCaptions* Captions, TObject* Options, TStrings* Values,
                        TObject* ScriptObjects) {
    if (!Image || !Captions || Captions->Count() == 0) return;
    // Declared outside the if so that the substitute list outlives the loop that passes it on.
    Owned<TStringList> empty;
    if (!Values) {
        empty = MakeOwned<TStringList>();
        Values = empty.get();
    }
    for (int i = 0; i < Captions->Count(); ++i)
        if (Captions->Items(i)->Enabled()) PaintImageCaption(Image, Captions->Items(i), Options, Values, ScriptObjects);
}

} // namespace zf
