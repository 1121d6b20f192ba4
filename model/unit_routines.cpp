#include "model/unit_routines.h"

#include "framework/wide_file.h"
#include "helpers/stream_search.h"
#include "imaging/bitmap_formats.h"
#include "model/html_resources.h"
#include "model/model_unit.h"
#include "model/non_image_bitmap.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

bool RequestPassword(const std::string& key, const std::string& password, const std::string& caption,
                     const std::string& subText) {
    (void)caption;
    (void)subText;
    return !key.empty() && PasswordList && AnsiSameText(PasswordList->Values(key), password);
}

void RebuildSupportedExtensions() {
    if (!SupportedExtensions) return;
    SupportedExtensions->Clear();
    if (!vxBitmapFormats) return;
    for (int i = 0; i < vxBitmapFormats->Count(); ++i) {
        TvxBitmapFormat* format = vxBitmapFormats->Items(i);
        if (!SameText(format->Extension(), ".THM")) SupportedExtensions->AddObject(format->Extension(), format);
    }
}

void RegisterNonImageFormats() {
    if (!NonImageExtensions) return;
    if (!vxBitmapFormats) CreateBitmapFormats();
    bool added = false;
    for (int i = 0; i < NonImageExtensions->Count(); ++i) {
        const std::string extension = NonImageExtensions->Strings(i);
        if (vxBitmapFormats->FormatForFileName("x" + extension)) continue;
        vxBitmapFormats->RegisterFormat(Format("Supported Non Image Format (*%s)", {extension}), extension,
                                        TvxNONBitmap::StaticClass(), nullptr, NonImageFormatID);
        added = true;
    }
    if (added) RebuildSupportedExtensions();
}

void UnRegisterNonImageFormats() {
    if (vxBitmapFormats && vxBitmapFormats->UnregisterByID(NonImageFormatID)) RebuildSupportedExtensions();
}

void LogRenameRule(TStrings* list, const std::string& rule) {
    if (!list || rule.find('%') == std::string::npos) return;
    const int index = list->IndexOf(rule);
    if (index >= 0) {
        list->Move(index, 0);
    } else {
        list->Insert(0, rule);
        while (list->Count() > 19) list->Delete(19);
    }
    list->SaveToFile(WideChangeFileExt(RenameRulesFile, ".TXT"));
}

bool EnumJpegsInStream(TStream* stream, THTMLResources* resources, int32_t startPosition) {
    const int64_t kept = stream->Position();
    struct TKeepPosition {
        TStream* Stream;
        int64_t Position;
        ~TKeepPosition() { Stream->SetPosition(Position); }
    } keep{stream, kept};
    static constexpr char startOfImage[] = {'\xFF', '\xD8', '\xFF'};
    bool found = false;
    stream->SetPosition(startPosition);
    int64_t position = startPosition;
    while (true) {
        // The search begins one byte after the position it is given.
        int64_t start = position - 1;
        int64_t end = 0;
        if (!FindJpegInStream(stream, start, end, std::string_view(startOfImage, 3), 0, -1, -1, false, 0, 0,
                              nullptr))
            break;
        THTMLResource* resource = resources->Add();
        stream->SetPosition(start);
        resource->Stream()->CopyFrom(stream, end - start);
        resource->SetName(IntToStr(start));
        found = true;
        // A picture may follow right behind the one found.
        position = end;
        stream->SetPosition(position);
    }
    return found;
}

void AddWatermark(TvxBitmap32* picture, TvxBitmap32* watermark, int x, int y) {
    auto mark = MakeOwned<TvxBitmap32>();
    auto blended = MakeOwned<TvxBitmap32>();
    mark->Assign(watermark);
    blended->Assign(picture);
    mark->SetBlendMode(vxBlendNormal);
    mark->SetBlendOpacity(164.0f / 255.0f);
    mark->PutBitmapOffset(blended.get(), false, static_cast<float>(x), static_cast<float>(y), 1.0f);
    picture->Assign(blended.get());
}

std::string StoreBlankThumb(const std::string& folder, std::string& sizeText, int size, TvxColor color) {
    sizeText = "0x0";
    if (folder.empty()) return {};
    const std::string fileName = folder + "tmbBlank.png";
    if (WideFileExists(fileName)) WideDeleteFile(fileName);
    Owned<TvxBitmap32> bitmap(NewVxBitmap(fileName));
    bitmap->SetSize(size, size);
    // The colour is the transparent one, so every pixel is written transparent.
    bitmap->Clear(color & 0x00FFFFFFu);
    sizeText = IntToStr(bitmap->Width()) + "x" + IntToStr(bitmap->Height());
    bitmap->SaveToFile(fileName);
    return fileName;
}

} // namespace zf
