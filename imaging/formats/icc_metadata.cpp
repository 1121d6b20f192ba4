#include "imaging/formats/icc_metadata.h"

#include <algorithm>
#include <mutex>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "framework/stream_classes.h"
#include "metadata/tif.h"
#include "rtl/string_utils.h"
#include "rtl/exceptions.h"
#include "rtl/streams.h"

namespace zf {

namespace {

constexpr int kICCProfileTag = 34675;

std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}

TICSMetadataFactory& Factory() {
    static TICSMetadataFactory factory;
    return factory;
}

// Where the profile of the picture this thread is decoding goes; none outside such a read.
thread_local std::string* CapturedProfile = nullptr;

// Decodes the whole picture to learn its profile: costly, and only until the metadata readers take over.
class TICSPictureMetadata : public TICSMetadata {
public:
    void Load(const std::string& FileName, int, bool, bool, const std::vector<int>& Tags) override {
        FProfile.clear();
        if (!Tags.empty() && std::find(Tags.begin(), Tags.end(), kICCProfileTag) == Tags.end()) return;
        struct TCapture {
            explicit TCapture(std::string* target) { CapturedProfile = target; }
            ~TCapture() { CapturedProfile = nullptr; }
        };
        try {
            Owned<TvxBitmap32> bitmap(NewVxBitmap(FileName));
            TCapture capture(&FProfile);
            bitmap->LoadFromFile(FileName);
        } catch (const Exception&) {
            // A file no plug-in reads carries no profile we could find.
            FProfile.clear();
        }
    }
    std::optional<std::string> TagValue(int) override { return std::nullopt; }
    bool HasEmbeddedColorProfile() override { return !FProfile.empty(); }
    void ExtractEmbeddedColorProfile(TStream* Target) override {
        Target->WriteBuffer(FProfile.data(), int64_t(FProfile.size()));
    }
    std::string CameraMake() override { return {}; }
    std::string ColorSpace() override { return {}; }

private:
    std::string FProfile;
};

// The metadata container reads the tags; the picture reader still finds the profiles of kinds the
// container does not read (PNG and the other picture formats).
class TICSTifMetadata : public TICSMetadata {
public:
    void Load(const std::string& FileName, int ReadLimit, bool AllKinds, bool SecondOption,
              const std::vector<int>& Tags) override {
        FTif = MakeOwned<TTif>();
        FTif->SetFileName(FileName);
        if (ReadLimit > 0) FTif->SetDataSizeLimit(ReadLimit);
        auto filter = MakeOwned<TTifTags>();
        for (int tag : Tags) filter->Add()->SetTagNumber(tag);
        if (!Tags.empty()) FTif->SetReadSpecificTags(filter.get());
        try {
            FTif->Load(AllKinds, SecondOption);
        } catch (const Exception&) {
            // What could not be read tells nothing.
        }
        FTif->SetReadSpecificTags(nullptr);
        FPicture.reset();
        if (!FTif->HasEmbeddedColorProfile() && !FTif->IsJpeg() && !FTif->IsTif() && !FTif->IsRaw() &&
            !FTif->IsPsd()) {
            FPicture = std::make_unique<TICSPictureMetadata>();
            FPicture->Load(FileName, ReadLimit, AllKinds, SecondOption, Tags);
        }
    }
    std::optional<std::string> TagValue(int Tag) override {
        TTifTag* tag = FTif ? FTif->FindTag(Tag) : nullptr;
        if (!tag) return std::nullopt;
        return VarToStr(tag->Value());
    }
    bool HasEmbeddedColorProfile() override {
        return (FTif && FTif->HasEmbeddedColorProfile()) || (FPicture && FPicture->HasEmbeddedColorProfile());
    }
    void ExtractEmbeddedColorProfile(TStream* Target) override {
        if (FTif && FTif->HasEmbeddedColorProfile()) {
            FTif->ExtractEmbeddedColorProfile(Target);
        } else if (FPicture) {
            FPicture->ExtractEmbeddedColorProfile(Target);
        }
    }
    std::string CameraMake() override { return FTif ? FTif->CameraMake() : std::string(); }
    std::string ColorSpace() override {
        // Without a colour space tag or a maker's own mark the file names none.
        if (!FTif || (!FTif->FindTag(40961, 3) && !StartsText("NIKON", FTif->CameraMake()))) return {};
        return FTif->ColorSpace();
    }

private:
    Owned<TTif> FTif;
    std::unique_ptr<TICSPictureMetadata> FPicture;
};

} // namespace

void SetICSMetadataFactory(TICSMetadataFactory value) {
    std::lock_guard guard(FactoryLock());
    Factory() = std::move(value);
}

std::unique_ptr<TICSMetadata> NewICSMetadata() {
    TICSMetadataFactory factory;
    {
        std::lock_guard guard(FactoryLock());
        factory = Factory();
    }
    if (factory) return factory();
    return std::make_unique<TICSTifMetadata>();
}

void InstallEmbeddedProfileCapture() {
    SetEmbeddedProfileHandler([](TvxBitmap32*, const std::string& Profile) {
        if (CapturedProfile) *CapturedProfile = Profile;
    });
}

} // namespace zf
