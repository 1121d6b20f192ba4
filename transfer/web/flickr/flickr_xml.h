#pragma once
// The answer objects of the Flickr client. Every answer of the service is scanned once into a flat row of
// parts (start tags with their attributes, and text contents with the name of the element around them);
// each class walks that row in its Parse and keeps what it knows. CheckResponse is the one entry: it turns
// a failure answer into EFlickrError (message "code=message") after filling the error record, and refuses
// what is not XML at all, so a broken answer is never read as an empty success.
//
// Answers are outside input: at most kMaxFlickrAnswer bytes, read by libxml2 without entity expansion,
// DTD loading or network access.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "transfer/framework/api_error.h"

namespace zf {

ZF_DECLARE_EXCEPTION(EFlickrError, Exception)

inline constexpr size_t kMaxFlickrAnswer = 4 * 1024 * 1024;

class TFlickr;

// One part of a scanned answer.
struct TFlickrXmlPart {
    bool StartTag = false;  // else a text content
    std::string Name;       // the element's name; for a content, that of the enclosing element
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Content;    // white space trimmed and runs of it made one blank
};

class TFlickrXml {
public:
    TFlickrXml() = default;
    virtual ~TFlickrXml();
    TFlickrXml(const TFlickrXml&) = delete;
    TFlickrXml& operator=(const TFlickrXml&) = delete;

    // Scans text; false (with no parts) when it is not well-formed XML or larger than kMaxFlickrAnswer.
    bool LoadXml(const std::string& text);
    void FreeParser();
    // Each part in turn is the current one while Parse runs.
    virtual void Parse() {}
    // Before the first part.
    virtual void BeginParse() {}
    virtual void Assign(const TFlickrXml& source);

    // From the current start tag; Value stays as it was when there is no such attribute.
    void AttrText(const std::string& name, std::string& value) const;
    // -1 for a value that is not a number.
    void AttrInt(const std::string& name, int32_t& value) const;
    // The current part (valid inside Parse).
    const TFlickrXmlPart& Part() const { return FParts[FCurrent]; }
    bool IsStart(const char* name) const { return Part().StartTag && Part().Name == name; }
    bool IsStartWithAttributes(const char* name) const { return IsStart(name) && !Part().Attributes.empty(); }
    bool IsContent(const char* name) const { return !Part().StartTag && Part().Name == name; }
    // The elements "title" and "description": a start tag empties its field, the content fills it. True
    // when the current part was one of them.
    bool TitleAndDescription(std::string& title, std::string& description) const;

    // Parses text into this object; raises EFlickrError for a failure answer or a text that is not XML.
    void CheckResponse(const std::string& text, TAPIError& error);
    // The content of the (last) element "photoid"; "" when none.
    std::string ParsePhotoID(const std::string& text);

    // Objects this one owns, freed with it (last first).
    void Own(std::unique_ptr<TFlickrXml> object) { Objects.push_back(std::move(object)); }
    std::vector<std::unique_ptr<TFlickrXml>> Objects;
    std::string XmlText;

protected:
    // Runs Parse over every scanned part.
    void Walk();

private:
    std::vector<TFlickrXmlPart> FParts;
    size_t FCurrent = 0;
};

class TFlickrAuth : public TFlickrXml {
public:
    explicit TFlickrAuth(TFlickr* owner) : Owner(owner) {}
    void Parse() override;
    TFlickr* Owner;
};

class TFlickrPeople : public TFlickrXml {
public:
    explicit TFlickrPeople(TFlickr* owner) : Owner(owner) {}
    void Parse() override;
    void Assign(const TFlickrXml& source) override;
    std::string NSID, IsAdmin, IsPro;
    int32_t IconServer = -2;
    std::string UserName, RealName, Location, FirstDate, FirstDateTaken;
    int32_t Count = -2;
    TFlickr* Owner;
};

struct TFlickrNote {
    std::string ID, Author, AuthorName;
    int32_t X = 0, Y = 0, W = 0, H = 0;
    std::string Text;
};
struct TFlickrTag {
    std::string ID, Author, Raw;
    int32_t Count = 0;
};
struct TFlickrUrl {
    std::string Type, Url;
};
struct TFlickrSize {
    std::string Label, Source, Url;
    int32_t Width = 0, Height = 0;
};

class TFlickrSizeList : public TFlickrXml {
public:
    explicit TFlickrSizeList(TFlickr* owner) : Owner(owner) {}
    void Parse() override;
    int Count() const { return static_cast<int>(Sizes.size()); }
    const TFlickrSize& Items(int index) const { return Sizes.at(static_cast<size_t>(index)); }
    std::vector<TFlickrSize> Sizes;
    TFlickr* Owner;
};

class TFlickrPhoto : public TFlickrXml {
public:
    explicit TFlickrPhoto(TFlickr* owner) : Owner(owner) {}
    // The answer of flickr.photos.getInfo; the ID stays. Notes, tags and addresses start empty.
    void BeginParse() override;
    void Parse() override;

    // Ask the service (getInfo / getSizes) when the field is not known yet.
    std::string GetTitle();
    std::string GetDescription();
    const std::vector<TFlickrTag>* GetTags();
    TFlickrSizeList* GetSizes();
    // Unix seconds of datePosted, "yyyy-mm-dd hh:nn:ss" of dateTaken; a 0 date is not sent.
    bool SetDates(double datePosted, double dateTaken);
    bool SetTags(const std::string& tags);
    bool SetPerms(bool isPublic, bool isFriend, bool isFamily, int permComment, int permAddMeta);

    std::string ID, OwnerNSID, OwnerUserName, OwnerRealName, OwnerLocation, Secret, Server, Title, Description,
        IsPublic, IsFriend, IsFamily, IsFavorite, License, Rotation, DatePosted, DateTaken, TakenGranularity;
    int32_t LastUpdate = -2;
    std::string PermComment, PermAddMeta, CanComment, CanAddMeta;
    int32_t Comments = -2;
    std::string IsPrimary;
    std::unique_ptr<std::vector<TFlickrNote>> Notes;
    std::unique_ptr<std::vector<TFlickrTag>> Tags;
    std::unique_ptr<TFlickrSizeList> Sizes;
    std::unique_ptr<std::vector<TFlickrUrl>> Urls;
    TFlickr* Owner;
};

class TFlickrPhotoList : public TFlickrXml {
public:
    explicit TFlickrPhotoList(TFlickr* owner) : Owner(owner) {}
    void Parse() override;
    int Count() const { return static_cast<int>(Photos.size()); }
    TFlickrPhoto* Items(int index) const { return Photos.at(static_cast<size_t>(index)).get(); }
    int32_t Page = 0, Pages = 0, PerPage = 0, Total = 0;
    std::vector<std::unique_ptr<TFlickrPhoto>> Photos;
    TFlickr* Owner;
};

class TFlickrPhotoset : public TFlickrXml {
public:
    explicit TFlickrPhotoset(TFlickr* owner) : Owner(owner) {}
    void Parse() override;
    void Assign(const TFlickrXml& source) override;
    virtual void CopyTo(TFlickrPhotoset& dest) const;
    std::string GetTitle();
    std::string GetDescription();
    std::string ID, Title, Description, Url, Primary, OwnerNSID, CountPhotos, CountVideos, Photos;
    TFlickr* Owner;
};

class TFlickrPhotosetList : public TFlickrXml {
public:
    explicit TFlickrPhotosetList(TFlickr* owner) : Owner(owner) {}
    void Parse() override;
    int Count() const { return static_cast<int>(Sets.size()); }
    TFlickrPhotoset* Items(int index) const { return Sets.at(static_cast<size_t>(index)).get(); }
    std::vector<std::unique_ptr<TFlickrPhotoset>> Sets;
    TFlickr* Owner;
};

class TFlickrCollection : public TFlickrXml {
public:
    explicit TFlickrCollection(TFlickr* owner) : Owner(owner) {}
    void Parse() override;
    virtual void CopyTo(TFlickrCollection& dest) const;
    std::string ID, Title, Description, Url;
    TFlickr* Owner;
};

} // namespace zf
