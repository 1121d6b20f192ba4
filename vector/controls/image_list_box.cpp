#include "vector/controls/image_list_box.h"

#include <cmath>
#include <filesystem>

#include "rtl/string_utils.h"
#include "vector/controls/align_guard.h"
#include "vector/controls/published.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/picture_filter.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/image_object.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImageListBoxItem)
ZF_PUBLISHED(TvxImageListBox) {
    using C = TvxImageListBox;
    c.Property("ShowFileName", &C::ShowFileName, &C::SetShowFileName).Default(false);
    c.Property("UseThumbnails", &C::UseThumbnails, &C::SetUseThumbnails).Default(true);
    c.Property("ItemHeight", &C::ImageItemHeight, &C::SetImageItemHeight);
}
ZF_IMPLEMENT_CLASS(TvxHorzImageListBox)
ZF_IMPLEMENT_CLASS(TvxHudImageListBox)
ZF_IMPLEMENT_CLASS(TvxHudHorzImageListBox)
ZF_IMPLEMENT_CLASS(TvxImageThread)

namespace {
// Whether the codec reads files of this name: its lower-cased extension is one of the codec's "*.ext" types.
bool CodecReads(const std::string& FileName) {
    const std::string ext = AnsiLowerCase(std::filesystem::path(FileName).extension().string());
    if (ext.size() < 2 || !DefaultFilterClass) return false;
    auto filter = Owned<TvxFilter>(As<TvxFilter>(CreateInstance(DefaultFilterClass, nullptr)));
    if (!filter) return false;
    const std::string types = ";" + AnsiLowerCase(filter->GetFileTypes()) + ";";
    return types.find(";*" + ext + ";") != std::string::npos;
}
} // namespace

// --- TvxImageListBoxItem ----------------------------------------------------------------------------------

TvxImageListBoxItem::TvxImageListBoxItem(TComponent* AOwner) : TvxListBoxItem(AOwner) {}

TvxObject* TvxImageListBoxItem::TextObject() { return FindResource("text"); }

void TvxImageListBoxItem::ApplyStyle() {
    TvxListBoxItem::ApplyStyle();
    auto* list = dynamic_cast<TvxImageListBox*>(ListBox());
    if (!list) return;
    if (TvxObject* border = FindResource("textborder"); border && border->Visual())
        border->Visual()->SetVisible(list->ShowFileName());
    if (auto* text = dynamic_cast<TvxText*>(TextObject()))
        text->SetText(std::filesystem::path(TagString()).filename().string());
}

// --- TvxImageListBox --------------------------------------------------------------------------------------

TvxImageListBox::TvxImageListBox(TComponent* AOwner) : TvxListBox(AOwner) {
    FImageItemHeight = std::trunc(Width());
    SetResource("listboxstyle");
}

TvxImageListBoxItem* TvxImageListBox::MakeItem(const std::string& FileName) {
    auto* item = Create<TvxImageListBoxItem>(this);
    AddObject(item);
    item->SetHeight(FImageItemHeight);
    item->SetStored(false);
    auto* image = Create<TvxImage>(item);
    item->AddObject(image);
    image->Padding()->SetRect({4, 4, 4, FShowFileName ? 20.0f : 4.0f});
    image->SetAlign(vaClient);
    image->SetStored(false);
    image->SetLocked(true);
    image->SetHitTest(false);
    item->SetTagString(FileName);
    item->SetTagObject(image);
    return item;
}

void TvxImageListBox::AddFile(const std::string& FileName) {
    if (!CodecReads(FileName)) return;
    TvxImageListBoxItem* item = MakeItem(FileName);
    item->SetOnApplyResource([this, item](TObject*) { StartLoad(item); });
    item->SetTag(1);
    if (Count() == 1) SetItemIndex(0);
}

void TvxImageListBox::AddBitmap(const std::string& FileName, TvxBitmap* Bitmap) {
    TvxImageListBoxItem* item = MakeItem(FileName);
    item->SetTag(0);
    if (Count() == 1) SetItemIndex(0);
    auto* image = static_cast<TvxImage*>(item->TagObject());
    if (Bitmap) {
        if (FUseThumbnails) {
            TvxRect r{0, 0, static_cast<float>(Bitmap->Width()), static_cast<float>(Bitmap->Height())};
            vxFitRect(r, {0, 0, Height(), Height()});
            TvxBitmap* target = image->Bitmap();
            target->SetSize(static_cast<int>(std::nearbyint(r.Right - r.Left)),
                            static_cast<int>(std::nearbyint(r.Bottom - r.Top)));
            if (TvxCanvas* canvas = target->Canvas(); canvas && canvas->BeginScene()) {
                canvas->DrawBitmap(Bitmap, {0, 0, float(Bitmap->Width()), float(Bitmap->Height())},
                                   {0, 0, float(target->Width()), float(target->Height())}, 1, false, 0);
                canvas->EndScene();
                target->BitmapChanged();
            }
        } else {
            image->Bitmap()->Assign(Bitmap);
        }
    }
    Realign();
}

void TvxImageListBox::AddFolder(const std::string& Path) {
    std::string folder = Path;
    for (char& ch : folder)
        if (ch == '\\') ch = '/';
    if (!folder.empty() && folder.back() != '/') folder += '/';
    BeginUpdate();
    try {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
            if (entry.is_directory(ec)) continue;
            AddFile(folder + entry.path().filename().string());
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (Count() > 0) SetItemIndex(0);
}

void TvxImageListBox::StartLoad(TvxImageListBoxItem* Item) {
    if (Item->Tag() != 1 || Item->TagString().empty()) return;
    auto* image = dynamic_cast<TvxImage*>(Item->TagObject());
    if (!image) return;
    auto* thread = new TvxImageThread(image, FUseThumbnails, Item->TagString());
    thread->AfterConstruction();
    Item->SetTag(0);
    thread->Start();
}

void TvxImageListBox::Clear() {
    for (int i = 0; i < Count(); ++i)
        if (TvxListBoxItem* item = ItemByIndex(i)) item->SetTag(0);
    TvxListBox::Clear();
}

void TvxImageListBox::BeginAutoDrag() {
    if (TvxImage* image = SelectedImage(); image && FScene) FScene->BeginDragWithBitmap(image, image->Bitmap());
}

TvxImage* TvxImageListBox::Images(int Index) {
    TvxListBoxItem* item = ItemByIndex(Index);
    return item ? dynamic_cast<TvxImage*>(item->TagObject()) : nullptr;
}

std::string TvxImageListBox::SelectedFileName() {
    TvxListBoxItem* item = Selected();
    return item ? item->TagString() : std::string();
}

TvxImage* TvxImageListBox::SelectedImage() { return Images(FItemIndex); }

void TvxImageListBox::SetImageItemHeight(float Value) {
    if (FImageItemHeight == Value) return;
    FImageItemHeight = Value;
    WithOwnAlignDisabled(FDisableAlign, [&] {
        for (int i = 0; i < Count(); ++i)
            if (TvxListBoxItem* item = ItemByIndex(i)) item->SetHeight(Value);
    });
    Realign();
}

TvxHorzImageListBox::TvxHorzImageListBox(TComponent* AOwner) : TvxImageListBox(AOwner) {
    FImageItemHeight = 0;
    SetItemWidth(std::trunc(Height() + 10));
    FListStyle = vxListHorizontal;
    SetResource("ListBoxStyle");
}

TvxHudImageListBox::TvxHudImageListBox(TComponent* AOwner) : TvxImageListBox(AOwner) {
    SetResource("HudListBoxStyle");
}

TvxHudHorzImageListBox::TvxHudHorzImageListBox(TComponent* AOwner) : TvxHorzImageListBox(AOwner) {
    SetResource("HudListBoxStyle");
}

// --- TvxImageThread ---------------------------------------------------------------------------------------

TvxImageThread::TvxImageThread(TvxImage* AImage, bool AUseThumbnail, const std::string& AFileName)
    : TThread(true), FLink(std::make_shared<TvxImageLink>()), FFileName(AFileName), FUseThumbnail(AUseThumbnail) {
    ++FAlive;
    FLink->Image = AImage;
    if (AImage) {
        FWidth = AImage->Width();
        FHeight = AImage->Height();
        std::shared_ptr<TvxImageLink> link = FLink;
        AImage->AddFreeNotify(this, [link](TvxObject*) { link->Image = nullptr; });
    }
    SetPriority(tpIdle);
    SetFreeOnTerminate(true);
}

TvxImageThread::~TvxImageThread() {
    FreeAndNil(FBitmap);
    --FAlive;
}

void TvxImageThread::Execute() {
    ++FStarted;
    FBitmap = Create<TvxBitmap>(0, 0);
    try {
        if (FUseThumbnail) FBitmap->LoadThumbnailFromFile(FFileName, FWidth, FHeight, true);
        else FBitmap->LoadFromFile(FFileName, 0);
    } catch (const Exception&) {
        // A file that cannot be read leaves the image empty.
    }
    Synchronize([this] {
        if (FLink->Image) FLink->Image->Bitmap()->Assign(FBitmap);
    });
    FreeAndNil(FBitmap);
}

} // namespace zf
