/*
 * Keeps a list of catalog items and turns it into component text and back. AsString writes one
 * unindented block for each item; FromString cuts such text up with Blocks and reads an item from
 * each. Items read this way are also held in FOwned, which decides what Clear and RemoveWhere
 * free; other items merely leave the list.
 */
#include "catalog/views/catalog_item_list.h"

#include <algorithm>

#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/enum_info.h"
#include "rtl/string_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxCatalogItems)

namespace {

// Clipboard texts and pasted ones are outside input.
constexpr size_t kMaxItemsText = 16u << 20;
// Checked before each item is made, so a text with 100001 blocks throws at the last one and the
// list ends up empty.
constexpr int kMaxItems = 100000;

// A text value of the component text form: printable ASCII and UTF-8 bytes quoted, control characters as #n.
std::string QuotedText(const std::string& text) {
    std::string out;
    bool quoted = false;
    // Unsigned, so that UTF-8 bytes from 128 up cannot turn into negative values below 32. The
    // text It's, a line feed and ok comes out as 'It''s'#10'ok'.
    for (unsigned char ch : text) {
        if (ch < 32) {
            if (quoted) out += '\'';
            quoted = false;
            out += '#' + std::to_string(ch);
            continue;
        }
        if (!quoted) out += '\'';
        quoted = true;
        out += ch;
        if (ch == '\'') out += '\'';
    }
    if (quoted) out += '\'';
    return out.empty() ? "''" : out;
}

// The top-level "object ... end" blocks of the text, by their unindented first and last lines.
std::vector<std::string> Blocks(const std::string& text) {
    std::vector<std::string> blocks;
    size_t start = std::string::npos, at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines of nested objects are indented, so they match neither test and stay inside the
        // outer block.
        if (start == std::string::npos && line.rfind("object ", 0) == 0) start = at;
        else if (start != std::string::npos && line == "end") {
            blocks.push_back(text.substr(start, end - start));
            start = std::string::npos;
        } else if (start == std::string::npos && line.find_first_not_of(" \t") != std::string::npos)
            throw EParserError("Invalid catalog item text");
        at = end + 1;
    }
    if (start != std::string::npos) throw EParserError("Unterminated catalog item block");
    return blocks;
}

} // namespace

TvxCatalogItems::~TvxCatalogItems() { Clear(); }

void TvxCatalogItems::FreeOwned() {
    std::vector<TvxCatalogItem*> owned;
    // When an item goes, the watch's callback erases it from FOwned, so the loop runs over a
    // swapped-out vector that nothing else changes.
    owned.swap(FOwned);
    for (TvxCatalogItem* item : owned) item->Free();
}

void TvxCatalogItems::Clear() {
    // The list is emptied before the items are freed, so no entry is left pointing at a freed one.
    TList::Clear();
    FreeOwned();
}

TvxCatalogItem* TvxCatalogItems::Items(int Index) const {
    return As<TvxCatalogItem>(static_cast<TObject*>(TList::Items(Index)));
}

std::string TvxCatalogItems::AsString() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        TvxCatalogItem* item = Items(i);
        text += "object TvxCatalogItem\r\n";
        text += "  ItemType = " + GetEnumName(item->ItemType()) + "\r\n";
        // Quoting turns a line break into #13#10, so a value cannot upset the line layout that
        // Blocks relies on.
        text += "  GUID = " + QuotedText(item->GUID()) + "\r\n";
        text += "  Text = " + QuotedText(item->Text()) + "\r\n";
        if (item->MarkForCut()) text += "  MarkForCut = True\r\n";
        text += "end\r\n";
    }
    return text;
}

void TvxCatalogItems::FromString(const std::string& AText) {
    Clear();
    if (AText.size() > kMaxItemsText) throw EParserError("Catalog item text too large");
    try {
        for (const std::string& block : Blocks(AText)) {
            if (Count() >= kMaxItems) throw EParserError("Too many catalog items");
            TStringStream input(block);
            TMemoryStream binary;
            ComponentTextToBinary(&input, &binary);
            binary.SetPosition(0);
            auto* item = Create<TvxCatalogItem>();
            // Owned before it is read: if ReadComponent throws, Clear frees this item too. It
            // joins the list only once it is complete.
            FOwned.push_back(item);
            ReadComponent(&binary, item);
            Add(item);
        }
    } catch (...) {
        Clear();
        throw;
    }
}

std::string TvxCatalogItems::GUIDList() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) text += Items(i)->GUID() + "\r\n";
    return text;
}

int TvxCatalogItems::CountTypes(TvxCatalogItemTypes Types) const {
    int n = 0;
    // With Types at 8, the bit of citRating, a list of rating, meta, rating gives 2.
    for (int i = 0; i < Count(); ++i) n += HasItemType(Types, Items(i)->ItemType());
    return n;
}

int TvxCatalogItems::RemoveWhere(TvxCatalogItemTypes Types, bool InSet) {
    int removed = 0;
    // Runs from the end because Delete moves later entries down. Entries are counted, not items,
    // so one listed twice adds 2.
    for (int i = Count() - 1; i >= 0; --i) {
        TvxCatalogItem* item = Items(i);
        if (HasItemType(Types, item->ItemType()) != InSet) continue;
        Delete(i);
        ++removed;
        // An owned item is freed only when its last entry is gone. Taking it out of FOwned first
        // keeps Clear from freeing it again.
        if (auto it = std::find(FOwned.begin(), FOwned.end(), item); it != FOwned.end() && IndexOf(item) < 0) {
            FOwned.erase(it);
            item->Free();
        }
    }
    return removed;
}

int TvxCatalogItems::DeleteTypes(TvxCatalogItemTypes Types) { return RemoveWhere(Types, true); }
int TvxCatalogItems::KeepTypes(TvxCatalogItemTypes Types) { return RemoveWhere(Types, false); }

} // namespace zf
