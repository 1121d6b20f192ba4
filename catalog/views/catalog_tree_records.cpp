/*
 * Turns catalog records into tree items, filling each one before it is added to the tree. Layout
 * waits until all records are in: the loop runs between BeginUpdate and EndUpdate, and
 * RefreshContent follows once.
 */
#include "catalog/views/catalog_tree_records.h"

#include <filesystem>

#include "catalog/catalog_items.h"
#include "catalog/views/catalog_tree.h"
#include "rtl/streams.h"
#include "vector/core/bitmap.h"

namespace zf {

std::vector<TvxCatalogItem*> AddCatalogRecords(TvxCatalogTree* Tree, TvxCatalogItem* Parent, TCatalogItems* Records) {
    std::vector<TvxCatalogItem*> made;
    if (!Tree || !Records) return made;
    Tree->BeginUpdate();
    try {
        for (int i = 0; i < Records->Count(); ++i) {
            TCatalogItem* record = Records->Items(i);
            auto* item = Create<TvxCatalogItem>(Tree);
            made.push_back(item);
            item->SetGUID(record->GUID());
            // A record without a picture name shows its file name without the folder:
            // "pics/2020/a.jpg" becomes "a.jpg".
            item->SetText(record->ImageName().empty() ? std::filesystem::path(record->FileName()).filename().string()
                                                      : record->ImageName());
            TMemoryStream thumb;
            if (record->LoadThumb(&thumb) && thumb.Size() > 0) {
                // Back to the start, so that the bitmap is read from its first byte.
                thumb.SetPosition(0);
                TvxBitmap picture;
                picture.LoadBmpFromStream(&thumb);
                item->SetThumbnail(&picture);
            }
            if (Parent) Parent->AddObject(item);
            else Tree->AddObject(item);
        }
    } catch (...) {
        // Ends the update before passing the error on; items already added stay in the tree.
        Tree->EndUpdate();
        throw;
    }
    Tree->EndUpdate();
    Tree->RefreshContent();
    return made;
}

} // namespace zf
