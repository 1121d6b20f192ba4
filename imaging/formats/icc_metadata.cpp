#include "imaging/formats/icc_metadata.h"

#include <algorithm>
#include <mutex>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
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
    return std::make_unique<TICSPictureMetadata>();
}

void InstallEmbeddedProfileCapture() {
    SetEmbeddedProfileHandler([](TvxBitmap32*, const std::string& Profile) {
        if (CapturedProfile) *CapturedProfile = Profile;
    });
}

} // namespace zf
