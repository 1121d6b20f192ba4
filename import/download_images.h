#pragma once
// TDownloadImage: one file offered to a profile run, with its medium and the user's marks for it (rating,
// colour label, bookmark, flag, catalog labels) that travel with the file into the catalog. TDownloadImages
// lists them: the files a run is given and the files it produced.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "model/model_base.h"
#include "rtl/enum_info.h"

namespace zf {

class TCatalogItemProps;
class TImageItem;
class TMemoryStream;
class TStrings;

enum TDownloadFlag { dfNone, dfRed, dfYellow, dfGreen, dfBlue, dfPurple, dfOrange, dfGray };
ZF_ENUM_NAMES(TDownloadFlag, "dfNone", "dfRed", "dfYellow", "dfGreen", "dfBlue", "dfPurple", "dfOrange", "dfGray")

class TDownloadImage : public TXOMObject {
    ZF_CLASS(TDownloadImage, TXOMObject)
public:
    explicit TDownloadImage(TCollection* collection = nullptr);
    ~TDownloadImage() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Marked and at least one mark set.
    virtual bool HasDetails() const;
    // The marks of source, and its GUID as the Source link.
    virtual void AssignDetails(TDownloadImage* source);
    // The item takes this image's GUID, file name and medium.
    virtual void AssignToImageItem(TImageItem* item) const;
    virtual void AssignFromImageItem(TImageItem* item);

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    const std::string& MediumName() const { return FMediumName; }
    void SetMediumName(const std::string& value) { FMediumName = value; }
    TMediumType MediumType() const { return FMediumType; }
    void SetMediumType(TMediumType value) { FMediumType = value; }
    int32_t MediumSerial() const { return FMediumSerial; }
    void SetMediumSerial(int32_t value) { FMediumSerial = value; }
    // The file on a portable device (MediumName names the device).
    const std::string& MediumRef() const { return FMediumRef; }
    void SetMediumRef(const std::string& value) { FMediumRef = value; }
    int64_t FileSize() const { return FFileSize; }
    void SetFileSize(int64_t value) { FFileSize = value; }
    TMemoryStream* ThumbStream() const { return FThumbStream; }
    const std::string& ColorLabel() const { return FColorLabel; }
    void SetColorLabel(const std::string& value) { FColorLabel = value; }
    int32_t Rating() const { return FRating; }
    void SetRating(int32_t value) { FRating = value; }
    int32_t Bookmark() const { return FBookmark; }
    void SetBookmark(int32_t value) { FBookmark = value; }
    TDownloadFlag Flag() const { return FFlag; }
    void SetFlag(TDownloadFlag value) { FFlag = value; }
    TCatalogItemProps* CatalogLabels() const { return FCatalogLabels; }
    void SetCatalogLabels(TCatalogItemProps* value);
    // The image this one was made from (its Source link); its own GUID when none.
    std::string MadeFrom() const { return SourceGUID().empty() ? GUID() : SourceGUID(); }

protected:
    // The thumbnail as the binary property "ThumbStream".
    void DefineProperties(TFiler* filer) override;

private:
    std::string FFileName;
    std::string FMediumName;
    TMediumType FMediumType = mtFixed;
    int32_t FMediumSerial = 0;
    std::string FMediumRef;
    int64_t FFileSize = 0;
    TMemoryStream* FThumbStream = nullptr;
    std::string FColorLabel;
    int32_t FRating = 0;
    int32_t FBookmark = -1;
    TDownloadFlag FFlag = dfNone;
    TCatalogItemProps* FCatalogLabels = nullptr;
};

class TDownloadImages : public TXOMClass {
    ZF_CLASS(TDownloadImages, TXOMClass)
public:
    explicit TDownloadImages(TPersistent* owner = nullptr, const std::string& name = "");
    TDownloadImage* Items(int index) const override;
    using TXOMClass::Assign;
    // The inherited copy, then each image's Marked from the image at the same place in source.
    void Assign(TPersistent* source) override;

    // File names are compared exactly: the file system tells letter cases apart.
    virtual TDownloadImage* FindByFileName(const std::string& name) const;
    virtual void FileNamesToList(TStrings* list, bool onlyMarked) const;
    // GUID "=" file name, one line per image.
    virtual void ToNameValueList(TStrings* list, bool onlyMarked) const;
    virtual void FileNamesForSource(const std::string& sourceGUID, TStrings* list) const;
    // An image per name; each takes the marks of source when given.
    virtual void AddFiles(TDownloadImage* source, const TStrings* names);
    // A new image for the file, with its medium.
    virtual TDownloadImage* AddFileName(const std::string& name);
    // AddFiles in two halves: the media of the files are read first, which needs no lock on the list; the
    // images are then added from what was read.
    static std::vector<Owned<TImageItem>> DescribeFiles(const TStrings* names);
    void AddDescribedFiles(TDownloadImage* source, const std::vector<Owned<TImageItem>>& files);
};

} // namespace zf
