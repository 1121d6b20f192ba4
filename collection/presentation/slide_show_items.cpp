#include "collection/presentation/slide_show_items.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "framework/compressor.h"
#include "framework/safe_file.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "helpers/ui/font.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

void DefineMemoryStreamProperty(TFiler* filer, const std::string& name, TMemoryStream* stream);

int8_t ClampVolume(int value) { return static_cast<int8_t>(std::clamp(value, 0, 100)); }

ZF_IMPLEMENT_CLASS(TBaseSlideShowItem)

ZF_PUBLISHED(TSlideShowItem) {
    using T = TSlideShowItem;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("Effect", &T::Effect, &T::SetEffect).Default(118);
    c.Property("EffectReverse", &T::EffectReverse, &T::SetEffectReverse);
    c.Property("ShowTimeMs", &T::ShowTimeMs, &T::SetShowTimeMs).Default(2000);
    c.Property("Caption", &T::Caption, &T::SetCaption).Kind(tkWString);
    c.Property("Description", &T::Description, &T::SetDescription);
    c.Property("ImageItem", &T::ImageItem, &T::SetImageItem);
    c.Property("Compressed", &T::Compressed, &T::SetCompressed);
    c.Property("EffectSetting", &T::EffectSetting, &T::SetEffectSetting).Default(teOne);
    c.Property("Background", &T::Background, &T::SetBackground).TypeName("TColor");
    c.Property("Captions", &T::Captions, &T::SetCaptions).Default(true);
    c.Property("CaptionList", &T::CaptionList, &T::SetCaptionList);
    c.Property("PictureStreamDate", &T::PictureStreamDate, &T::SetPictureStreamDate).TypeName("TDateTime");
    c.Property("CaptionsFont", &T::CaptionsFont, &T::SetCaptionsFont);
    c.Property("CaptionsColor", &T::CaptionsColor, &T::SetCaptionsColor).TypeName("TColor").Default(0x800000);
    c.Property("CaptionsPosition", &T::CaptionsPosition, &T::SetCaptionsPosition).Default(olUpperRight);
    c.Property("CaptionsBorder", &T::CaptionsBorder, &T::SetCaptionsBorder);
    c.Property("CaptionsType", &T::CaptionsType, &T::SetCaptionsType).Default(ctNone);
    c.Property("CaptionOffsetX", &T::CaptionOffsetX, &T::SetCaptionOffsetX);
    c.Property("CaptionOffsetY", &T::CaptionOffsetY, &T::SetCaptionOffsetY);
    c.Property("CropToRatio", &T::CropToRatio, &T::SetCropToRatio);
    c.Property("CropToRatioPortrait", &T::CropToRatioPortrait, &T::SetCropToRatioPortrait);
}

TSlideShowItem::TSlideShowItem(TCollection* collection) : TBaseSlideShowItem(collection) {}

void TSlideShowItem::AfterConstruction() {
    TBaseSlideShowItem::AfterConstruction();
    FDescription = Create<TStringList>();
    FImageItem = Create<TImageItem>();
    FCaptionList = Create<TImageCaptions>();
    FCaptionsFont = NewFont("Arial", 0, TFontStyles{fsBold});
    FCaptionsFont->SetColor(0xFFFFFF);
    FPictureStream = Create<TMemoryStream>();
}

void TSlideShowItem::BeforeDestruction() {
    TBaseSlideShowItem::BeforeDestruction();
    FreeAndNil(FDescription);
    FreeAndNil(FImageItem);
    FreeAndNil(FCaptionList);
    FreeAndNil(FCaptionsFont);
    FreeAndNil(FPictureStream);
}

void TSlideShowItem::Assign(TOMObject* source) {
    TBaseSlideShowItem::Assign(source);
    auto* slide = As<TSlideShowItem>(source);
    if (!slide || slide == this) return;
    FPictureStream->Clear();
    if (slide->FPictureStream->Size() > 0) {
        slide->FPictureStream->SetPosition(0);
        FPictureStream->CopyFrom(slide->FPictureStream, slide->FPictureStream->Size());
        FPictureStream->SetPosition(0);
    }
}

void TSlideShowItem::SetDescription(TStringList* value) {
    if (value) FDescription->Assign(value);
    else FDescription->Clear();
}

void TSlideShowItem::SetImageItem(TImageItem* value) {
    // The slide owns its picture item: the one it held goes, the one given is freed with the slide.
    if (value != FImageItem) {
        if (FImageItem) FImageItem->Free();
        FImageItem = value;
    }
    FFileName.clear();
    if (value) FFileName = value->FileName();
}

void TSlideShowItem::SetCaptionList(TImageCaptions* value) {
    if (value) FCaptionList->Assign(value);
    else FCaptionList->Clear();
}

void TSlideShowItem::SetCaptionsFont(TFont* value) {
    if (value) FCaptionsFont->Assign(value);
}

bool TSlideShowItem::ContainsPicture() const { return FPictureStream->Size() > 0; }

namespace {
bool HoldsJpeg(TvxBitmap32Gr* graphic) {
    return graphic && graphic->HasBitmap() && dynamic_cast<TvxJPGBitmap*>(graphic->Bitmap()) != nullptr;
}
} // namespace

void TSlideShowItem::StoreGraphic(TvxBitmap32Gr* graphic, TDateTime date) {
    if (!graphic) return;
    Owned<TvxBitmap32Gr> made;
    TvxBitmap32Gr* jpeg = graphic;
    if (!HoldsJpeg(graphic)) {
        made.reset(NewVxBitmapGraphic("*.jpg"));
        made->SetSize(graphic->Width(), graphic->Height());
        made->Bitmap()->Assign(graphic->Bitmap());
        jpeg = made.get();
    }
    if (auto* bitmap = dynamic_cast<TvxJPGBitmap*>(jpeg->Bitmap()))
        bitmap->SetQuality(PublicOptions ? PublicOptions->JPGSaveQuality() : 90);
    FPictureStream->Clear();
    jpeg->SaveToStream(FPictureStream);
    FPictureStream->SetPosition(0);
    FPictureStreamDate = date;
}

void TSlideShowItem::ENumGraphic(TvxBitmap32Gr* graphic) {
    if (!graphic || FPictureStream->Size() == 0) return;
    TStream* source = FPictureStream;
    auto inflated = MakeOwned<TMemoryStream>();
    FPictureStream->SetPosition(0);
    if (FCompressed) {
        DecompressStream(FPictureStream, inflated.get());
        source = inflated.get();
    }
    source->SetPosition(0);
    if (HoldsJpeg(graphic)) {
        graphic->LoadFromStream(source);
    } else {
        Owned<TvxBitmap32Gr> jpeg(NewVxBitmapGraphic("*.jpg"));
        jpeg->LoadFromStream(source);
        graphic->Assign(jpeg.get());
    }
    FPictureStream->SetPosition(0);
}

void TSlideShowItem::DefineProperties(TFiler* filer) {
    TBaseSlideShowItem::DefineProperties(filer);
    DefineMemoryStreamProperty(filer, "PictureStreamData", FPictureStream);
}

ZF_IMPLEMENT_CLASS(TSlideShowItems)

TSlideShowItems::TSlideShowItems(TPersistent* owner, const std::string& name)
    : TCVAClass(TSlideShowItem::StaticClass(), owner, name) {}

TSlideShowItem* TSlideShowItems::FindFileName(const std::string& fileName) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->FileName(), fileName)) return Items(i);
    return nullptr;
}

ZF_PUBLISHED(TSlideShowSoundFile) {
    using T = TSlideShowSoundFile;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("FadeInTime", &T::FadeInTime, &T::SetFadeInTime);
    c.Property("FadeOutTime", &T::FadeOutTime, &T::SetFadeOutTime);
    c.Property("Volume", &T::Volume, [](T& o, int8_t v) { o.SetVolume(v); }).Default(50);
    c.Property("Loop", &T::Loop, &T::SetLoop);
    c.Property("LoopCount", &T::LoopCount, &T::SetLoopCount);
    c.Property("StartPosition", &T::StartPosition, &T::SetStartPosition);
}

TSlideShowSoundFile::TSlideShowSoundFile(TCollection* collection) : TBaseSlideShowItem(collection) {}

void TSlideShowSoundFile::AfterConstruction() {
    TBaseSlideShowItem::AfterConstruction();
    FSoundStream = Create<TMemoryStream>();
}

void TSlideShowSoundFile::BeforeDestruction() {
    TBaseSlideShowItem::BeforeDestruction();
    FreeAndNil(FSoundStream);
}

void TSlideShowSoundFile::Assign(TOMObject* source) {
    TBaseSlideShowItem::Assign(source);
    auto* sound = As<TSlideShowSoundFile>(source);
    if (!sound || sound == this) return;
    FSoundStream->Clear();
    if (sound->FSoundStream->Size() > 0) {
        sound->FSoundStream->SetPosition(0);
        FSoundStream->CopyFrom(sound->FSoundStream, sound->FSoundStream->Size());
        FSoundStream->SetPosition(0);
    }
}

void TSlideShowSoundFile::SetVolume(int value) { FVolume = ClampVolume(value); }

void TSlideShowSoundFile::DefineProperties(TFiler* filer) {
    TBaseSlideShowItem::DefineProperties(filer);
    DefineMemoryStreamProperty(filer, "SoundStreamData", FSoundStream);
}

ZF_IMPLEMENT_CLASS(TSlideShowSoundFiles)

TSlideShowSoundFiles::TSlideShowSoundFiles(TPersistent* owner, const std::string& name)
    : TCVAClass(TSlideShowSoundFile::StaticClass(), owner, name) {}

TSlideShowSoundFile* TSlideShowSoundFiles::AddFile(const std::string& fileName) {
    auto* sound = static_cast<TSlideShowSoundFile*>(Add());
    sound->SetFileName(fileName);
    return sound;
}

void TSlideShowSoundFiles::EnumFileNames(TStrings* strings) {
    if (!strings) return;
    for (int i = 0; i < Count(); ++i) strings->AddObject(Items(i)->FileName(), Items(i));
}

TSlideShowSoundFile* TSlideShowSoundFiles::FindFileName(const std::string& fileName) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->FileName(), fileName)) return Items(i);
    return nullptr;
}

std::string TSlideShowSoundFiles::CommaText() {
    auto names = MakeOwned<TStringList>();
    for (int i = 0; i < Count(); ++i) names->Add(Items(i)->FileName());
    return names->CommaText();
}

void TSlideShowSoundFiles::ReadFromStrings(TStrings* strings) {
    Clear();
    if (!strings) return;
    for (int i = 0; i < strings->Count(); ++i) AddFile(strings->Strings(i));
}

namespace {

constexpr int kWaveHeaderSize = 44;
// The most files one join takes.
constexpr int kMaxMergeFiles = 4096;

uint32_t LittleEndian32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

void PutLittleEndian32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A canonical WAVE file: RIFF header, a 16-byte PCM format chunk and the data chunk right after it, all sizes
// within the file. Answers the header; raises otherwise.
std::array<uint8_t, kWaveHeaderSize> ReadCanonicalWaveHeader(TStream* stream, const std::string& fileName) {
    std::array<uint8_t, kWaveHeaderSize> header{};
    const int64_t size = stream->Size();
    if (size < kWaveHeaderSize || stream->Read(header.data(), kWaveHeaderSize) != kWaveHeaderSize)
        throw Exception("Not a WAVE file: " + fileName);
    const uint8_t* h = header.data();
    const bool shape = std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0 &&
                       std::memcmp(h + 12, "fmt ", 4) == 0 && LittleEndian32(h + 16) == 16 &&
                       std::memcmp(h + 36, "data", 4) == 0;
    if (!shape || LittleEndian32(h + 40) > size - kWaveHeaderSize || LittleEndian32(h + 4) > size - 8)
        throw Exception("Not a canonical WAVE file: " + fileName);
    return header;
}

} // namespace

bool TSlideShowSoundFiles::Merge(const std::string& fileName) {
    try {
        auto names = MakeOwned<TStringList>();
        EnumFileNames(names.get());
        if (names->Count() == 0 || names->Count() > kMaxMergeFiles) return false;
        // Check every input before the target is touched: one sample format, canonical headers, a result
        // whose sizes fit the header's 32-bit fields.
        std::array<uint8_t, kWaveHeaderSize> first{};
        uint64_t dataTotal = 0;
        for (int i = 0; i < names->Count(); ++i) {
            const std::string name = Trim(names->Strings(i));
            TFileStream source(name, fmOpenRead | fmShareDenyWrite);
            const auto header = ReadCanonicalWaveHeader(&source, name);
            if (i == 0) first = header;
            else if (std::memcmp(header.data() + 20, first.data() + 20, 16) != 0)
                throw Exception("Different sample formats: " + name);
            dataTotal += LittleEndian32(header.data() + 40);
        }
        if (dataTotal > 0xFFFFFFFFull - kWaveHeaderSize) return false;
        return SafeReplaceFile(
            fileName,
            [&](TStream* target) {
                std::array<uint8_t, kWaveHeaderSize> header = first;
                PutLittleEndian32(header.data() + 4, static_cast<uint32_t>(dataTotal + kWaveHeaderSize - 8));
                PutLittleEndian32(header.data() + 40, static_cast<uint32_t>(dataTotal));
                target->WriteBuffer(header.data(), kWaveHeaderSize);
                std::vector<uint8_t> block(64 * 1024);
                for (int i = 0; i < names->Count(); ++i) {
                    const std::string name = Trim(names->Strings(i));
                    TFileStream source(name, fmOpenRead | fmShareDenyWrite);
                    const auto check = ReadCanonicalWaveHeader(&source, name);
                    int64_t left = LittleEndian32(check.data() + 40);
                    while (left > 0) {
                        const int64_t want = std::min<int64_t>(left, static_cast<int64_t>(block.size()));
                        const int64_t got = source.Read(block.data(), want);
                        if (got <= 0) throw Exception("WAVE file changed while joining: " + name);
                        target->WriteBuffer(block.data(), got);
                        left -= got;
                    }
                }
            },
            false);
    } catch (...) {
        return false;
    }
}

} // namespace zf
