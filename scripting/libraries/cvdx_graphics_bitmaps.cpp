// cvdxGraphics: the picture bitmap, the graphic that holds one, the registry of picture formats and the
// undo list of a bitmap. Objects the program holds in fields are never replaced by a script's own: a
// written bitmap is copied into the one already held.

#include <functional>
#include <string>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/bitmap_undo.h"
#include "imaging/formats/picture_metadata.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "platform/script/gui/binding_kit.h"
#include "rtl/string_list.h"
#include "vector/core/canvas.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/cvdx_graphics_parts.h"
#include "scripting/libraries/model_binding_kit.h"

namespace zf::cvdx_graphics {

using namespace model_binding;
using bindlib::BindSetUpTearDown;

namespace {

// A plain bitmap reads and writes files through the format registry, as a bitmap of the class registered
// for the file's extension would; a format's own class reads and writes its format itself.
void LoadBitmapFile(TvxBitmap32* self, const std::string& fileName) {
    // Compares the exact class, not the ancestry: an object of any descendant class takes this
    // early way out and uses its own LoadFromFile.
    if (self->ClassType() != TvxBitmap32::StaticClass()) return self->LoadFromFile(fileName);
    // NewVxBitmap chooses the class from the file name. The owner frees the helper bitmap on every
    // way out, a failed load included.
    Owned<TvxBitmap32> reader(NewVxBitmap(fileName));
    // A plain bitmap back means that no special class stands for this name. The helper would have
    // no advantage then, so self loads the file directly.
    if (reader->ClassType() == TvxBitmap32::StaticClass()) return self->LoadFromFile(fileName);
    reader->LoadFromFile(fileName);
    // self is changed only after the file was read in full. If the reader's load throws, self
    // still has the picture it had before.
    self->Assign(reader.get());
}

void WriteBitmapFile(TvxBitmap32* self, const std::string& fileName) {
    // The same choice as in LoadBitmapFile, the other way round: descendant classes write their
    // own format, and a name without a special class is written by self.
    if (self->ClassType() != TvxBitmap32::StaticClass()) return self->SaveToFile(fileName);
    Owned<TvxBitmap32> writer(NewVxBitmap(fileName));
    if (writer->ClassType() == TvxBitmap32::StaticClass()) return self->SaveToFile(fileName);
    // The picture is first copied into a bitmap of the target format, which then writes the file.
    // Any conversion the format needs happens in that copy, and self keeps its pixels.
    writer->Assign(self);
    writer->SaveToFile(fileName);
}

// A script's save replaces the file only with a whole new one, and says so when it wrote nothing.
void SaveSafely(const std::string& fileName, const std::function<void(const std::string& file)>& write) {
    // The write callback must use the name it is given and not fileName, because the helper
    // decides which file is written before the target is replaced. A false result becomes a script
    // error, so a save that wrote nothing does not pass unnoticed.
    if (!SavePictureFileSafely(fileName, write)) RaiseScriptError("Nothing was written to " + fileName);
}

void SaveBitmapFile(TvxBitmap32* self, const std::string& fileName) {
    // WriteBitmapFile picks the format from the name handed to the callback. That name therefore
    // has to keep the extension of fileName, or the picture would be written in another format.
    SaveSafely(fileName, [self](const std::string& file) { WriteBitmapFile(self, file); });
}

void BindBitmap32(TatClass* c) {
    using T = TvxBitmap32;
    Constructor<T>(c);
    BindSetUpTearDown(c);
    Method(c, "Assign", [](T* self, TPersistent* source) { self->Assign(source); });
    bindlib::BindScriptLock<T, &T::Lock, &T::Unlock>(c, "Lock", "Unlock");
    Method(c, "TextExtent", OutResult<&T::TextExtent>());
    // Scripts give the position first and the text last, while the C++ method wants the text
    // first: TextOut(10, 20, 'Hi') becomes TextOut("Hi", 10, 20).
    Method(c, "TextOut", [](T* self, float x, float y, const std::string& text) { self->TextOut(text, x, y); });
    Method(c, "LoadFromFile", &LoadBitmapFile);
    Method(c, "SaveToFile", &SaveBitmapFile);
    // A script may pass nil where a stream is expected, and the method itself takes the stream for
    // granted. The stream methods of this class are wrapped in NotNil for that reason.
    Method(c, "LoadFromStream", NotNil<&T::LoadFromStream>());
    Method(c, "SaveToStream", NotNil<&T::SaveToStream>());
    Method<&T::LoadFromBase64>(c, "LoadFromBase64");
    Method<&T::SaveAsBase64>(c, "SaveAsBase64");
    Method(c, "LoadPixelsFromStream", NotNil<&T::LoadPixelsFromStream>());
    Method(c, "SavePixelsToStream", NotNil<&T::SavePixelsToStream>());
    Method<&T::LoadPixelsFromFile>(c, "LoadPixelsFromFile");
    Method<&T::SavePixelsToFile>(c, "SavePixelsToFile");
    Method<&T::SavePixelsToString>(c, "SavePixelsToString");
    Method<&T::LoadPixelsFromString>(c, "LoadPixelsFromString");
    Method<&T::BeginUpdate>(c, "BeginUpdate");
    Method<&T::EndUpdate>(c, "EndUpdate");
    Method<&T::Updating>(c, "Updating");
    Method(c, "FillCheckerBoard", [](T* self, int32_t cell, int32_t color1, int32_t color2) {
        // Scripts pass colours as signed 32-bit numbers, so a colour with its top bit set arrives
        // negative, $FFFFFFFF as -1. The casts bring the number back into the colour type.
        self->FillCheckerBoard(cell, static_cast<TvxColor>(color1), static_cast<TvxColor>(color2));
    });
    Method(c, "FillCheckerBoardRect", [](T* self, TvxRect area, int32_t cell, int32_t color1, int32_t color2) {
        self->FillCheckerBoardRect(area, cell, static_cast<TvxColor>(color1), static_cast<TvxColor>(color2));
    });
    Property<&T::Empty>(c, "Empty");
    Property<&T::Size>(c, "Size");
    Property<&T::XDotsPerInch, &T::SetXDotsPerInch>(c, "XDotsPerInch");
    Property<&T::YDotsPerInch, &T::SetYDotsPerInch>(c, "YDotsPerInch");
}

// The held bitmap takes a copy of what the script writes: the graphic owns its bitmap, and a bitmap the
// script made stays the script's.
void CopyIntoGraphic(TvxBitmap32Gr* self, const Variant& v, bool nilEmpties) {
    auto* bitmap = FromScript<TvxBitmap32*>(v);
    if (!bitmap) {
        // The two properties differ here. Writing nil to Bitmap is an error, while writing nil to
        // _Bitmap means that the graphic shall hold no bitmap and ends in Delete.
        if (!nilEmpties) RaiseScriptError("Object expected but nil found");
        self->Delete();
        return;
    }
    // Writing back the bitmap the graphic already holds would be a copy onto itself, so it is left
    // out. HasBitmap is asked first so that the comparison does not call Bitmap() on a graphic
    // without one.
    if (self->HasBitmap() && self->Bitmap() == bitmap) return;
    // Also reached when no bitmap is held yet, so this counts on Bitmap() returning an object in
    // that state too.
    self->Bitmap()->Assign(bitmap);
}

void BindBitmapGraphic(TatClass* c) {
    using T = TvxBitmap32Gr;
    Constructor<T>(c);
    BindSetUpTearDown(c);
    Method(c, "Assign", [](T* self, TPersistent* source) { self->Assign(source); });
    // Copying into another object is that object's Assign from this graphic.
    Method(c, "AssignTo", [](T* self, TPersistent* dest) {
        // The nil test must come first, as the next line calls a method on dest.
        RefuseNil(dest);
        dest->Assign(self);
    });
    bindlib::Proc(c, "Draw", 2, [](VM&) {});
    Method(c, "CopyToClipboard", [](T* self) {
        // The check stands before the clipboard call, so a script on a thread it refuses does not
        // get as far as the clipboard. PasteFromClipboard does the same.
        script_gui::CheckThread();
        self->CopyToClipboard();
    });
    Method(c, "PasteFromClipboard", [](T* self) {
        script_gui::CheckThread();
        self->PasteFromClipboard();
    });
    Method(c, "SetSize", [](T* self, int32_t width, int32_t height) {
        // Script numbers are checked before the graphic sees them: 100000 by 100000 would be ten
        // thousand million pixels, or 40 GB at four bytes each. NewImage needs the same check, as
        // would any further method that takes a size.
        CheckBitmapSize(width, height);
        self->SetSize(width, height);
    });
    Method(c, "NewImage", [](T* self, int32_t width, int32_t height) {
        CheckBitmapSize(width, height);
        self->NewImage(width, height);
    });
    Method(c, "IsEmpty", [](T* self) { return self->IsEmpty(); });
    // On the graphic Empty is a method, called through GetEmpty, whereas on TvxBitmap32 the same
    // name is bound as a property.
    Method(c, "Empty", [](T* self) { return self->GetEmpty(); });
    Method(c, "Clear", [](T* self) { self->Clear(); });
    Method(c, "Delete", [](T* self) { self->Delete(); });
    Method<&T::LoadFromFile>(c, "LoadFromFile");
    Method(c, "SaveToFile", [](T* self, const std::string& fileName) {
        // The graphic writes its format itself, so WriteBitmapFile is not involved. The lambda
        // uses file, the name SaveSafely passes in, and not the script's fileName.
        SaveSafely(fileName, [self](const std::string& file) { self->SaveToFile(file); });
    });
    Method(c, "LoadFromStream", NotNil<&T::LoadFromStream>());
    Method(c, "SaveToStream", NotNil<&T::SaveToStream>());
    PropOf<T>(c, "Bitmap", [](T* o) { return VarFromObject(o->Bitmap()); },
              [](T* o, const Variant& v) { CopyIntoGraphic(o, v, false); });
    // Reading _Bitmap shows whether a bitmap is held and gives nil if not, without calling
    // Bitmap(). Reading Bitmap goes to Bitmap() in any case.
    PropOf<T>(c, "_Bitmap", [](T* o) { return VarFromObject(o->HasBitmap() ? o->Bitmap() : nullptr); },
              [](T* o, const Variant& v) { CopyIntoGraphic(o, v, true); });
    // Goes through Bitmap() without asking HasBitmap, so it relies on an object being there in the
    // same way as reading the Bitmap property does.
    PropOf<T>(c, "Canvas", [](T* o) { return VarFromObject(o->Bitmap()->Canvas()); });
    Property<&T::XDotsPerInch, &T::SetXDotsPerInch>(c, "XDotsPerInch");
    Property<&T::YDotsPerInch, &T::SetYDotsPerInch>(c, "YDotsPerInch");
}

// Binds one format entry and the registry that lists them. The entry's properties are written
// through setters; the registry gives access by file name, by extension, by position and by ID.
void BindFormats(TatClass* format, TatClass* formats) {
    using F = TvxBitmapFormat;
    bindlib::BindSetUp(format);
    Property<&F::Title, &F::SetTitle>(format, "Title");
    Property<&F::Extension, &F::SetExtension>(format, "Extension");
    Property<&F::ID, &F::SetID>(format, "ID");
    Property<&F::Visible, &F::SetVisible>(format, "Visible");

    using L = TvxBitmapFormats;
    BindSetUpTearDown(formats);
    bindlib::BindScriptLock<L, &L::Lock, &L::Unlock>(formats, "Lock", "Unlock");
    Method<&L::FormatForFileName>(formats, "FormatForFileName");
    Method<&L::FindExtension>(formats, "FindExtension");
    Method<&L::FileFilterString>(formats, "FileFilterString");
    Method<&L::UnregisterByID>(formats, "UnregisterByID");
    BindItems<L, F>(formats);
}

void BindUndo(TatClass* item, TatClass* list) {
    using I = TvxBitmapUndoItem;
    BindSetUpTearDown(item);
    Property<&I::GUID>(item, "GUID");
    // Property supplies the getter, and the setter is put in by hand. A setter bound the usual way
    // would pass nil on to SetBitmap, and this one refuses it first.
    Property<&I::Bitmap>(item, "Bitmap").Setter = [](TObject* o, const Variant& v) {
        auto* bitmap = FromScript<TvxBitmap*>(v);
        RefuseNil(bitmap);
        static_cast<I*>(o)->SetBitmap(bitmap);
    };
    Property<&I::Title, &I::SetTitle>(item, "Title");
    // Read-only for scripts: the item deletes its file when it goes, so a script must not point it at another.
    Property<&I::FileName>(item, "FileName");

    using L = TvxBitmapUndoList;
    // Scripts can make an undo list but get no constructor for an item here: steps come into being
    // through AddUndoBitmap.
    Constructor<L>(list);
    BindSetUpTearDown(list);
    bindlib::BindScriptLock<L, &L::LockList, &L::UnLockList>(list, "LockList", "UnLockList");
    Method<&L::CanUndo>(list, "CanUndo");
    Method<&L::CanRedo>(list, "CanRedo");
    // Each of the wrapped methods works on an object the script passes in, so nil is stopped
    // before the list is touched. CanUndo, CanRedo and Reset are bound without the wrapper.
    Method(list, "EnumUndoSteps", NotNil<&L::EnumUndoSteps>());
    Method(list, "AddUndoBitmap", NotNil<&L::AddUndoBitmap>());
    Method(list, "Undo", NotNil<&L::Undo>());
    Method(list, "UndoToStep", NotNil<&L::UndoToStep>());
    Method(list, "Redo", NotNil<&L::Redo>());
    Method<&L::Reset>(list, "Reset");
    BindItems<L, I>(list);
    Property<&L::Enabled, &L::SetEnabled>(list, "Enabled");
    Property<&L::ActiveItem>(list, "ActiveItem");
    Property<&L::MaxUndoCount, &L::SetMaxUndoCount>(list, "MaxUndoCount");
    Property<&L::UndoHint>(list, "UndoHint");
    Property<&L::RedoHint>(list, "RedoHint");
    PropOf<L>(list, "StoreType", [](L* o) { return o->StoreType(); },
              [](L* o, const Variant& v) { o->SetStoreType(ValueAsInteger(v) & 0xFF); });
    Property<&L::StorageFolder, &L::SetStorageFolder>(list, "StorageFolder");
}

} // namespace

// Binds the classes of this part of the library, each without a parent class given. An item class
// is bound ahead of the list that returns its objects.
void BindBitmaps(TatLibrary& lib) {
    BindBitmap32(lib.BindClass("TvxBitmap32", nullptr, TvxBitmap32::StaticClass()));
    BindBitmapGraphic(lib.BindClass("TvxBitmap32Gr", nullptr, TvxBitmap32Gr::StaticClass()));
    // Bound in a statement of its own because C++ does not fix the order in which call arguments
    // are evaluated. Nested in the call below, the list could be bound before its format class;
    // the undo item further down is handled the same way.
    TatClass* format = lib.BindClass("TvxBitmapFormat", nullptr, TvxBitmapFormat::StaticClass());
    BindFormats(format, lib.BindClass("TvxBitmapFormats", nullptr, TvxBitmapFormats::StaticClass()));
    TatClass* item = lib.BindClass("TvxBitmapUndoItem", nullptr, TvxBitmapUndoItem::StaticClass());
    BindUndo(item, lib.BindClass("TvxBitmapUndoList", nullptr, TvxBitmapUndoList::StaticClass()));
}

} // namespace zf::cvdx_graphics
