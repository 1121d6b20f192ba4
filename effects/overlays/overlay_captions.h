#pragma once
// Captions painted onto a picture item with their macros expanded for that picture: the caption steps of
// the effect processor and the captions of frame designs share this.

namespace zf {

class TImageCaption;
class TImageCaptions;
class TImageItem;
class TObject;
class TStrings;

// A copy of Caption with its text expanded for Image is drawn onto Image's bitmap.
void PaintImageCaption(TImageItem* Image, TImageCaption* Caption, TObject* Options, TStrings* Values = nullptr,
                       TObject* ScriptObjects = nullptr);
// Every enabled caption in list order; Values nil expands with an empty value list.
void PaintImageCaptions(TImageItem* Image, TImageCaptions* Captions, TObject* Options, TStrings* Values = nullptr,
                        TObject* ScriptObjects = nullptr);

} // namespace zf
