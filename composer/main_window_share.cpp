// Sharing on Facebook and printing: the merged picture is written as a JPEG into a private temporary folder
// of its own (mode 0700, an unpredictable name), then handed to the transfer flow or the print job.
#include <filesystem>

#include "collection/commands/print_images.h"
#include "collection/commands/transfer_images.h"
#include "composer/main_window.h"
#include "effects/resize_settings.h"
#include "framework/safe_file.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "layout/collage/collage_designer.h"
#include "model/image_item.h"
#include "rtl/lists.h"
#include "transfer/framework/transfer_profile.h"
#include "vector/controls/buttons.h"
#include "vector/core/bitmap.h"

namespace zf {

namespace {

// The picture item for File holding Picture in the format File's extension names (a JPEG with quality 90);
// nullptr when the file could not be written.
TImageItem* WritePictureItem(TvxBitmap* Picture, const std::string& File) {
    Owned<TImageItem> item = MakeOwned<TImageItem>();
    item->_FileName(File);
    item->Graphic()->SetBitmap(NewVxBitmap(std::filesystem::path(File).extension().string().insert(0, 1, '*')));
    item->Graphic()->Bitmap()->Assign(Picture);
    item->Save(90, 0, "", false, false, false, 0);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(File, ec)) return nullptr;
    return item.release();
}

std::string Stem(const std::string& Name) {
    return std::filesystem::path(Name).stem().string();
}

} // namespace

void TfrmZuffalo::ShareOnFacebook() {
    if (!HasPicture()) return;
    ShowFeedback(TranslateText("Uploading to Facebook..."));
    struct TCleanUp {
        TfrmZuffalo* Self;
        ~TCleanUp() {
            Self->coSave->SetVisible(false);
            Self->HideFeedback();
        }
    } cleanUp{this};
    auto merged = MakeOwned<TvxBitmap>();
    RenderMergedBitmap(merged.get(), 960);
    // Always 960 on the longest side, also for a small picture.
    merged->ResizeLongest(960, false);
    // The transfer makes the JPEG it uploads from this lossless copy in a folder of its own, and deletes
    // that JPEG once it is uploaded; the copy goes when the transfer has its JPEG.
    const std::string folder = MakePrivateTempFolder("zuffalo-share-");
    struct TRemoveFolder {
        std::string Folder;
        ~TRemoveFolder() {
            std::error_code ec;
            std::filesystem::remove_all(Folder, ec);
        }
    } removeFolder{folder};
    Owned<TImageItem> item(WritePictureItem(merged.get(), folder + "PhotoZuff_" + Stem(FCurrentFile) + ".png"));
    if (!item) return;
    auto list = MakeOwned<TList>();
    list->Add(item.get());
    Owned<TTransferProfile> profile = MakeOwned<TTransferProfile>();
    const std::string profileFile = DefaultAppDataDir() + "fb_profile.cvzuff";
    if (std::filesystem::exists(profileFile)) profile->LoadProfile(profileFile);
    profile->SetMailMethod(tmFacebook);
    profile->SetRenameMask("%FileName.jpg");
    // The album chosen once is kept in the profile.
    profile->SetAskAlbum(false);
    profile->SetUseICM(false);
    profile->ResizeOptions()->InitializeFromImage(item.get());
    profile->ResizeOptions()->SetEnabled(false);
    TransferImages(list.get(), profile.get(), 1);
    std::error_code ec;
    std::filesystem::create_directories(DefaultAppDataDir(), ec);
    if (!ec) profile->StoreProfile(profileFile);
}

void TfrmZuffalo::PrintImage() {
    if (!HasPicture()) return;
    auto merged = MakeOwned<TvxBitmap>();
    RenderMergedBitmap(merged.get(), -1);
    const std::string folder = MakePrivateTempFolder("zuffalo-print-");
    const std::string file = folder + "Zuff_Print" + std::filesystem::path(FCurrentFile).filename().string() +
                             (FCurrentFile.empty() ? ".jpg" : "");
    // A picture of another format is printed from a JPEG of it.
    const std::string jpeg = std::filesystem::path(file).replace_extension(".jpg").string();
    Owned<TImageItem> item(WritePictureItem(merged.get(), jpeg));
    if (item) {
        auto list = MakeOwned<TList>();
        list->Add(item.get());
        try {
            auto designer = MakeOwned<TCollageDesigner>();
            designer->Load(DefaultResourceDir() + "PrintTemplates/FullPage.cvprintcol", false);
            PrintImages(list.get(), designer.get(), "", true);
        } catch (...) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            throw;
        }
    }
    // The job has the picture on its pages now: the file and its folder go.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace zf
