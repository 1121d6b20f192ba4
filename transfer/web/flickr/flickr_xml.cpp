/*
 * Turns the text of a Flickr answer into typed objects with the pull reader of libxml2.
 * CheckResponse looks for the two failure forms first, then LoadXml flattens the text into parts,
 * and Walk makes each part current in turn and calls the virtual Parse of the concrete class. The
 * parts live only until the walk ends, while XmlText stays, which is how Assign can rebuild an
 * object by parsing again. Photos and sets also hold an Owner, through which their getters fetch
 * what is still empty and the photo's setters send changes.
 */
#include "transfer/web/flickr/flickr_xml.h"

#include <libxml/xmlreader.h>

#include <charconv>
#include <cmath>

#include "rtl/date_format.h"
#include "rtl/string_utils.h"
#include "transfer/web/flickr/flickr_api.h"

namespace zf {

namespace {

// Trims the text and makes every run of white space one blank.
std::string Normalised(const char* text) {
    // A blank is only remembered here and written before the next visible character, so trailing
    // white space never gets out; leading white space is dropped because out is still empty. "  a
    // \n b " becomes "a b".
    std::string out;
    bool blank = false;
    for (const char* p = text; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(ch);
    }
    return out;
}

// libxml2 hands out unsigned characters and may return null for a missing name or value; null
// becomes the empty string, since building a std::string from null is undefined.
std::string Text(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// A whole decimal number (an optional sign and digits, nothing else).
bool DecimalValue(const std::string& text, int32_t& value) {
    const std::string trimmed = Trim(text);
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over. A lone
    // "+" is left in place and then fails to parse.
    const char* first = trimmed.data() + (trimmed.size() > 1 && trimmed[0] == '+' ? 1 : 0);
    const char* last = trimmed.data() + trimmed.size();
    int32_t parsed = 0;
    const auto result = std::from_chars(first, last, parsed);
    // All of the text must be used up: "12" passes, while "12px", an empty text and a number
    // beyond 32 bits fail. The caller's value is written only on success.
    if (result.ec != std::errc() || result.ptr != last || first == last) return false;
    value = parsed;
    return true;
}

// The failure record's code as the decimal number it holds, "-1" when it is none.
std::string CodeText(const std::string& text) {
    // Going through the number gives one spelling per code: "007" comes out as "7", and "abc" as
    // "-1".
    int32_t code = 0;
    return DecimalValue(text, code) ? std::to_string(code) : std::string("-1");
}

} // namespace

TFlickrXml::~TFlickrXml() {
    // The owned objects go last first, as they were made.
    while (!Objects.empty())
        Objects.pop_back();
}

// XmlText takes the new text even when the scan fails; the parts are then empty. The size test
// comes before the reader is made, which also keeps the cast of the length to int in range.
bool TFlickrXml::LoadXml(const std::string& text) {
    XmlText = text;
    FParts.clear();
    FCurrent = 0;
    if (text.empty() || text.size() > kMaxFlickrAnswer) return false;
    // No entity substitution, no DTD, no network: the answer comes from outside.
    xmlTextReaderPtr reader = xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader) return false;
    // Names of the elements still open, innermost last. A text node has no element name of its
    // own, so it takes the one on top.
    std::vector<std::string> open;
    int status;
    // The reader returns 1 for each node, 0 at the proper end and a negative value on an error, so
    // status tells after the loop whether the text was complete.
    while ((status = xmlTextReaderRead(reader)) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        if (type == XML_READER_TYPE_ELEMENT) {
            TFlickrXmlPart part;
            part.StartTag = true;
            part.Name = Text(xmlTextReaderConstName(reader));
            if (xmlTextReaderHasAttributes(reader) == 1) {
                while (xmlTextReaderMoveToNextAttribute(reader) == 1)
                    part.Attributes.emplace_back(Text(xmlTextReaderConstName(reader)),
                                                 Text(xmlTextReaderConstValue(reader)));
                // The reader must go back from the last attribute to its element, or the test for
                // an empty element below would be asked of the attribute.
                xmlTextReaderMoveToElement(reader);
            }
            // An element such as <tag id="1"/> gets no end event. Pushing its name would leave it
            // on the stack and give later texts the wrong element.
            if (!xmlTextReaderIsEmptyElement(reader)) open.push_back(part.Name);
            FParts.push_back(std::move(part));
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            if (!open.empty()) open.pop_back();
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) {
            // White space between elements is reported as another node type, so mere indentation
            // makes no part.
            TFlickrXmlPart part;
            part.Name = open.empty() ? std::string() : open.back();
            const xmlChar* value = xmlTextReaderConstValue(reader);
            part.Content = Normalised(value ? reinterpret_cast<const char*>(value) : "");
            FParts.push_back(std::move(part));
        }
    }
    xmlFreeTextReader(reader);
    // Parts read before the error are dropped too, so nobody can walk the first half of a cut
    // answer.
    if (status != 0) {
        FParts.clear();
        return false;
    }
    return true;
}

// After this Part() must not be called until another LoadXml has succeeded, as there is no current
// part. XmlText is kept.
void TFlickrXml::FreeParser() {
    FParts.clear();
    FCurrent = 0;
}

// The loop counts in the member FCurrent because Part() and the Is and Attr helpers read it. The
// parts are freed at the end, so each walk needs a LoadXml before it.
void TFlickrXml::Walk() {
    BeginParse();
    for (FCurrent = 0; FCurrent < FParts.size(); ++FCurrent)
        Parse();
    FreeParser();
}

// Parses the source's text again with this object's own Parse, so the two classes may differ. A
// source without text only empties XmlText here; overrides copy the fields afterwards.
void TFlickrXml::Assign(const TFlickrXml& source) {
    XmlText = source.XmlText;
    if (XmlText.empty()) return;
    if (LoadXml(XmlText)) Walk();
}

void TFlickrXml::AttrText(const std::string& name, std::string& value) const {
    for (const auto& [attr, text] : Part().Attributes)
        if (attr == name) {
            value = text;
            return;
        }
}

// Together with a start value of -2, as in Count or LastUpdate, this separates three cases: -2
// when the attribute is absent, -1 when it holds no number, otherwise the number.
void TFlickrXml::AttrInt(const std::string& name, int32_t& value) const {
    for (const auto& [attr, text] : Part().Attributes)
        if (attr == name) {
            if (!DecimalValue(text, value)) value = -1;
            return;
        }
}

// Emptying at the start tag matters when an object is parsed again: <title/> has no content part,
// and without this the old title would survive.
bool TFlickrXml::TitleAndDescription(std::string& title, std::string& description) const {
    std::string* field = Part().Name == "title" ? &title : Part().Name == "description" ? &description : nullptr;
    if (!field) return false;
    *field = Part().StartTag ? std::string() : Part().Content;
    return true;
}

// A failure is recognised by searching the raw text, before any parsing, so it is reported even
// when the rest is malformed. The error record is complete before the exception leaves.
void TFlickrXml::CheckResponse(const std::string& text, TAPIError& error) {
    ClearAPIError(error);
    const bool failed = text.find("<rsp stat=\"fail\">") != std::string::npos;
    if (failed || text.find("<status>fail") != std::string::npos) {
        error.Response = StringReplace(text, "\n", "\r\n", {rfReplaceAll});
        // A separate object does the scanning, so the parsed fields and XmlText of this one stay
        // as they were after a failure answer.
        TFlickrXml scan;
        scan.LoadXml(text);
        for (scan.FCurrent = 0; scan.FCurrent < scan.FParts.size(); ++scan.FCurrent) {
            // The first form carries both values as attributes: <err code="1" msg="Not found"/>
            // raises "1=Not found". The second form holds them in the elements "error" and
            // "verbose", and its code is taken over as text.
            if (failed && scan.IsStartWithAttributes("err")) {
                std::string code;
                scan.AttrText("code", code);
                error.Code = CodeText(code);
                scan.AttrText("msg", error.Message);
            } else if (!failed && scan.IsContent("error")) {
                error.Code = scan.Part().Content;
            } else if (!failed && scan.IsContent("verbose")) {
                error.Message = scan.Part().Content;
            }
        }
        // No usable "err" element was found, perhaps because the scan gave no parts; the code
        // before the "=" is still a number then.
        if (failed && error.Code.empty()) error.Code = "-1";
        throw EFlickrError(error.Code + "=" + error.Message);
    }
    // Empty, malformed and oversized texts all end here. Nothing has been walked yet, so the
    // parsed fields keep their values.
    if (!LoadXml(text)) {
        // An empty, cut or non-XML answer is no success with empty results.
        error.Response = text.substr(0, 4096);
        error.Code = "-1";
        error.Message = text.empty() ? "Flickr sent an empty answer" : "Flickr sent an answer that is not XML";
        throw EFlickrError(error.Code + "=" + error.Message);
    }
    Walk();
}

// Scans with an object of its own and leaves this one untouched. It doesn't look for failure
// answers: such a text, like one that can't be parsed, simply gives an empty id.
std::string TFlickrXml::ParsePhotoID(const std::string& text) {
    std::string id;
    TFlickrXml scan;
    if (!scan.LoadXml(text)) return id;
    for (scan.FCurrent = 0; scan.FCurrent < scan.FParts.size(); ++scan.FCurrent)
        if (scan.IsContent("photoid")) id = scan.Part().Content;
    return id;
}

// --- the family -------------------------------------------------------------------------------------------

void TFlickrAuth::Parse() {
    if (IsStartWithAttributes("user")) {
        AttrText("nsid", Owner->UserNSID);
        AttrText("username", Owner->UserName);
        AttrText("fullname", Owner->FullName);
    } else if (IsContent("frob") && Owner->Frob.empty()) {
        Owner->Frob = Part().Content;
    } else if (IsContent("token") && Owner->Token.empty()) {
        Owner->Token = Part().Content;
    } else if (IsContent("perms") && Owner->Perms.empty()) {
        Owner->Perms = Part().Content;
    }
}

void TFlickrPeople::Parse() {
    // The two arrays are read by the same index and must keep the same order and length; the loop
    // bound of 5 has to change with them.
    static const char* const kFields[] = {"username", "realname", "location", "firstdate", "firstdatetaken"};
    std::string* const fields[] = {&UserName, &RealName, &Location, &FirstDate, &FirstDateTaken};
    if (IsStartWithAttributes("user")) {
        AttrText("nsid", NSID);
        return;
    }
    if (IsStartWithAttributes("person")) {
        AttrText("nsid", NSID);
        AttrText("isadmin", IsAdmin);
        AttrText("ispro", IsPro);
        AttrInt("iconserver", IconServer);
        return;
    }
    for (size_t i = 0; i < 5; ++i) {
        if (IsStart(kFields[i])) fields[i]->clear();
        if (IsContent(kFields[i])) *fields[i] = Part().Content;
    }
    // <count>42</count> sets -1 and then 42; an element without text stays at -1, and an answer
    // without the element leaves Count alone.
    if (IsStart("count")) Count = -1;
    if (IsContent("count") && !DecimalValue(Part().Content, Count)) Count = -1;
}

// The base class parses the text again, then the direct copy has the last word, so values set
// without any text come across too. Owner is not copied.
void TFlickrPeople::Assign(const TFlickrXml& source) {
    TFlickrXml::Assign(source);
    if (auto* people = dynamic_cast<const TFlickrPeople*>(&source)) {
        NSID = people->NSID;
        IsAdmin = people->IsAdmin;
        IsPro = people->IsPro;
        IconServer = people->IconServer;
        UserName = people->UserName;
        RealName = people->RealName;
        Location = people->Location;
        FirstDate = people->FirstDate;
        FirstDateTaken = people->FirstDateTaken;
        Count = people->Count;
    }
}

void TFlickrSizeList::Parse() {
    if (!IsStartWithAttributes("size")) return;
    // Entries are added to those already there, so parsing a second answer into the same list
    // extends it.
    TFlickrSize& size = Sizes.emplace_back();
    AttrText("label", size.Label);
    AttrText("source", size.Source);
    AttrText("url", size.Url);
    AttrInt("width", size.Width);
    AttrInt("height", size.Height);
}

// After a parse these are never null, only possibly empty. GetTags relies on that: null means not
// asked yet, empty means the photo has no tags. Pointers handed out earlier become invalid here.
void TFlickrPhoto::BeginParse() {
    Notes = std::make_unique<std::vector<TFlickrNote>>();
    Tags = std::make_unique<std::vector<TFlickrTag>>();
    Urls = std::make_unique<std::vector<TFlickrUrl>>();
}

void TFlickrPhoto::Parse() {
    const TFlickrXmlPart& part = Part();
    if (TitleAndDescription(Title, Description)) return;
    if (part.StartTag) {
        const bool attrs = !part.Attributes.empty();
        if (part.Name == "photo" && attrs) {
            AttrText("secret", Secret);
            AttrText("server", Server);
            AttrText("isfavorite", IsFavorite);
            AttrText("license", License);
            AttrText("rotation", Rotation);
        } else if (part.Name == "owner" && attrs) {
            AttrText("nsid", OwnerNSID);
            AttrText("username", OwnerUserName);
            AttrText("realname", OwnerRealName);
            AttrText("location", OwnerLocation);
        } else if (part.Name == "visibility" && attrs) {
            AttrText("ispublic", IsPublic);
            AttrText("isfriend", IsFriend);
            AttrText("isfamily", IsFamily);
        } else if (part.Name == "dates" && attrs) {
            AttrText("posted", DatePosted);
            AttrText("taken", DateTaken);
            AttrText("takengranularity", TakenGranularity);
            AttrInt("lastupdate", LastUpdate);
        } else if (part.Name == "permissions" && attrs) {
            AttrText("permcomment", PermComment);
            AttrText("permaddmeta", PermAddMeta);
        } else if (part.Name == "editability" && attrs) {
            AttrText("cancomment", CanComment);
            AttrText("canaddmeta", CanAddMeta);
        } else if (part.Name == "note" && attrs) {
            TFlickrNote& note = Notes->emplace_back();
            AttrText("id", note.ID);
            AttrText("author", note.Author);
            AttrText("authorname", note.AuthorName);
            AttrInt("x", note.X);
            AttrInt("y", note.Y);
            AttrInt("w", note.W);
            AttrInt("h", note.H);
        } else if (part.Name == "tag" && attrs) {
            TFlickrTag& tag = Tags->emplace_back();
            AttrText("id", tag.ID);
            AttrText("author", tag.Author);
            AttrText("raw", tag.Raw);
        } else if (part.Name == "url" && attrs) {
            AttrText("type", Urls->emplace_back().Type);
        } else if (part.Name == "comments") {
            // Set at the start tag so that a "comments" element without text gives -1 instead of a
            // count from an earlier parse.
            Comments = -1;
        }
        return;
    }
    if (part.Name == "comments") {
        if (!DecimalValue(part.Content, Comments)) Comments = -1;
    } else if (part.Name == "note" && !Notes->empty()) {
        // A content part follows its start tag in the row, so the entry added last is the one it
        // belongs to; the emptiness test guards back().
        Notes->back().Text = part.Content;
    } else if (part.Name == "tag" && !Tags->empty() && Tags->back().Raw.empty()) {
        // The "raw" attribute wins; the element's text is used only when the attribute was missing
        // or empty.
        Tags->back().Raw = part.Content;
    } else if (part.Name == "url" && !Urls->empty() && Urls->back().Url.empty()) {
        Urls->back().Url = part.Content;
    }
}

std::string TFlickrPhoto::GetTitle() {
    // Empty counts as unknown, so a photo that really has no title asks the service again on each
    // call.
    if (Title.empty() && Owner) Owner->PhotosGetInfo(*this);
    return Title;
}

std::string TFlickrPhoto::GetDescription() {
    if (Description.empty() && Owner) Owner->PhotosGetInfo(*this);
    return Description;
}

const std::vector<TFlickrTag>* TFlickrPhoto::GetTags() {
    if (!Tags && Owner) Owner->PhotosGetInfo(*this);
    return Tags.get();
}

TFlickrSizeList* TFlickrPhoto::GetSizes() {
    if (!Sizes && Owner) Owner->PhotosGetSizes(*this);
    return Sizes.get();
}

// Dates count days, and 25569 is the day number of 1970-01-01. For 25570.5 the sum is 1.5 * 86400
// = 129600 seconds; rounding absorbs the small error of the floating-point fraction. No time zone
// is applied. Owner must be set.
bool TFlickrPhoto::SetDates(double datePosted, double dateTaken) {
    std::string posted, taken;
    if (datePosted != 0) posted = std::to_string(std::llround((datePosted - 25569.0) * 86400.0));
    if (dateTaken != 0) taken = FormatDateTime("yyyy-mm-dd hh:nn:ss", dateTaken);
    return Owner->PhotosSetDates(ID, posted, taken, "");
}

bool TFlickrPhoto::SetTags(const std::string& tags) {
    // Dropped before the call, whatever its result, so the next GetTags fetches the list again
    // instead of showing the old one.
    Tags.reset();
    return Owner->PhotosSetTags(ID, tags);
}

bool TFlickrPhoto::SetPerms(bool isPublic, bool isFriend, bool isFamily, int permComment, int permAddMeta) {
    // The stored texts would no longer match what is sent, so they are emptied and stay so until
    // another parse fills them.
    IsPublic.clear();
    IsFriend.clear();
    IsFamily.clear();
    PermComment.clear();
    PermAddMeta.clear();
    // The two levels go out one higher than the caller gives them: 0 is passed as 1, 2 as 3.
    return Owner->PhotosSetPerms(ID, isPublic, isFriend, isFamily, permComment + 1, permAddMeta + 1);
}

void TFlickrPhotoList::Parse() {
    if (IsStartWithAttributes("photos")) {
        AttrInt("page", Page);
        AttrInt("pages", Pages);
        AttrInt("perpage", PerPage);
        AttrInt("total", Total);
    } else if (IsStartWithAttributes("photo")) {
        // Each photo gets the list's Owner so that its getters can fetch details later. Here the
        // title comes as an attribute, and Tags stays null until it is asked for.
        auto photo = std::make_unique<TFlickrPhoto>(Owner);
        AttrText("id", photo->ID);
        AttrText("owner", photo->OwnerNSID);
        AttrText("secret", photo->Secret);
        AttrText("server", photo->Server);
        AttrText("title", photo->Title);
        AttrText("ispublic", photo->IsPublic);
        AttrText("isfriend", photo->IsFriend);
        AttrText("isfamily", photo->IsFamily);
        AttrText("isprimary", photo->IsPrimary);
        AttrText("license", photo->License);
        AttrText("date_upload", photo->DatePosted);
        AttrText("date_taken", photo->DateTaken);
        AttrText("owner_name", photo->OwnerUserName);
        Photos.push_back(std::move(photo));
    }
}

void TFlickrPhotoset::Parse() {
    if (IsStartWithAttributes("photoset")) {
        AttrText("id", ID);
        AttrText("url", Url);
        AttrText("owner", OwnerNSID);
        AttrText("primary", Primary);
        AttrText("photos", Photos);
        AttrText("count_photos", CountPhotos);
        AttrText("count_videos", CountVideos);
    } else {
        TitleAndDescription(Title, Description);
    }
}

// CopyTo runs after the second parse and so decides the final values; being virtual, it lets a
// derived set add its own fields. The target keeps its own Owner.
void TFlickrPhotoset::Assign(const TFlickrXml& source) {
    TFlickrXml::Assign(source);
    if (auto* set = dynamic_cast<const TFlickrPhotoset*>(&source)) set->CopyTo(*this);
}

void TFlickrPhotoset::CopyTo(TFlickrPhotoset& dest) const {
    dest.ID = ID;
    dest.Title = Title;
    dest.Description = Description;
    dest.Url = Url;
    dest.CountPhotos = CountPhotos;
    dest.CountVideos = CountVideos;
    dest.Photos = Photos;
    dest.Primary = Primary;
    dest.OwnerNSID = OwnerNSID;
}

std::string TFlickrPhotoset::GetTitle() {
    // As with photos, an empty title is taken as not loaded yet and leads to a request whenever an
    // Owner is set.
    if (Title.empty() && Owner) Owner->PhotosetsGetInfo(*this);
    return Title;
}

std::string TFlickrPhotoset::GetDescription() {
    if (Description.empty() && Owner) Owner->PhotosetsGetInfo(*this);
    return Description;
}

void TFlickrPhotosetList::Parse() {
    if (IsStartWithAttributes("photoset")) {
        auto set = std::make_unique<TFlickrPhotoset>(Owner);
        AttrText("id", set->ID);
        AttrText("primary", set->Primary);
        // The set is stored before its title and description arrive, as these come as later parts
        // and go to the last set in the list. Texts of these names before the first set are
        // ignored.
        Sets.push_back(std::move(set));
    } else if (IsContent("title") && !Sets.empty()) {
        Sets.back()->Title = Part().Content;
    } else if (IsContent("description") && !Sets.empty()) {
        Sets.back()->Description = Part().Content;
    }
}

void TFlickrCollection::Parse() {
    if (IsStartWithAttributes("collection")) {
        AttrText("id", ID);
        AttrText("url", Url);
    } else {
        TitleAndDescription(Title, Description);
    }
}

void TFlickrCollection::CopyTo(TFlickrCollection& dest) const {
    dest.ID = ID;
    dest.Title = Title;
    dest.Description = Description;
}

} // namespace zf
