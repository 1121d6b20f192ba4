/*
 * Pulls picture-style metadata out of AVI files. Parse first walks the RIFF structure into
 * FAviIndex, a tree that holds ids, sizes and stream offsets but no chunk data. The readers then
 * look up an element by its id, seek to its offset in the same stream and add what they find to
 * FTags under Exif tag numbers. Dates come from the first source in a fixed order of preference,
 * with the file's own creation date and the first video frame as late resorts. The index must be
 * built before any reader runs, and each Parse clears the earlier results.
 */
#include "metadata/avi_meta.h"

#include <algorithm>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "helpers/number_ranges.h"
#include "metadata/exif_dates.h"
#include "metadata/swapped_io.h"
#include "metadata/tif_ifd.h"
#include "rtl/date_time.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TAviMetaParser)

namespace {

// Lists nested deeper than this are forged ones.
constexpr int MaxListDepth = 16;

// An empty result means fewer than four bytes were left; the walking loops use it as their end
// signal.
std::string ReadId(TStream* stream) {
    std::string id(4, '\0');
    if (stream->Read(id.data(), 4) < 4) id.clear();
    return id;
}

// Returned as signed on purpose: a stored size of 2^31 or more turns negative, which the callers
// test to stop walking.
int32_t ReadSize(TStream* stream) {
    uint32_t value = 0;
    ReadLongSwapped(stream, value, false);
    return static_cast<int32_t>(value);
}

int64_t Attr(TcvElement* e, const char* name) { return e->GetAttr(name).AsInt64(); }

// The first element whose value is text (case ignored), each element before its children.
TcvElement* FindValue(TcvElement* parent, const std::string& text) {
    // List types and chunk ids are both stored as values, so one search finds a list such as
    // "movi" and a chunk such as "avih". The search is depth first and returns nullptr when
    // nothing matches.
    for (int i = 0; i < parent->Count(); ++i) {
        TcvElement* child = parent->Elements()->Items(i);
        if (SameText(VarToStr(child->Value()), text)) return child;
        if (TcvElement* found = FindValue(child, text)) return found;
    }
    return nullptr;
}

TcvElement* AddChild(TcvElement* parent, const std::string& name, const Variant& value) {
    TcvElement* child = parent->Elements()->Add();
    child->SetName(name);
    child->SetValue(value);
    // Siblings share names such as "subchunk" and "tag", so repeats have to be allowed.
    child->SetAllowDuplicates(true);
    return child;
}

} // namespace

TAviMetaParser::TAviMetaParser() : FAviIndex(Create<TcvElement>()), FTags(Create<TcvElement>()) {
    FAviIndex->SetAllowDuplicates(true);
    FTags->SetAllowDuplicates(true);
}

TAviMetaParser::~TAviMetaParser() {
    FreeAndNil(FAviIndex);
    FreeAndNil(FTags);
}

// Keeps padding, index, stream header, uncompressed frame and audio chunks out of the tree. The
// two-letter codes follow a stream number: "01wb" is left out by its last two letters, while
// "00dc" stays in because ReadMoviDate needs it. An id shorter than four characters counts as
// indexed.
bool TAviMetaParser::IsIndexedChunk(const std::string& id) {
    const std::string up = UpperCase(id);
    if (up.size() < 4) return true;
    return !(up.compare(0, 4, "JUNK") == 0 || up.compare(0, 2, "IX") == 0 || up.compare(2, 2, "DB") == 0 ||
             up.compare(0, 3, "STR") == 0 || up.compare(2, 2, "WB") == 0);
}

void TAviMetaParser::BuildIndex(TStream* stream) {
    FAviIndex->Clear();
    FAviIndex->SetName("AVIIndex");
    stream->SetPosition(0);
    char head[12] = {};
    if (stream->Read(head, 12) < 12) return;
    if (!SameText(std::string_view(head, 4), "RIFF") || !SameText(std::string_view(head + 8, 3), "AVI")) return;
    if (!SameText(ReadId(stream), "LIST")) return;
    ReadList(stream, FAviIndex, 0);
}

// Expects the stream just after a "LIST" id. It records the list and its direct chunks, then jumps
// to the end of the list. A LIST that follows is stored beneath the current chunk by recursion, so
// depth counts successive lists too, not just nested ones. A LIST found among the direct chunks is
// noted but its contents are skipped.
void TAviMetaParser::ReadList(TStream* stream, TcvElement* parent, int depth) {
    if (depth > MaxListDepth) return;
    while (true) {
        const int32_t length = ReadSize(stream);
        if (length < 0) return;
        const std::string type = ReadId(stream);
        const int64_t start = stream->Position();
        TcvElement* chunk = nullptr;
        if (IsIndexedChunk(type)) {
            chunk = AddChild(parent, "chunk", Variant(type));
            // The list length includes the four-byte type already read, so a length of 192 leaves
            // 188 bytes of content from start.
            chunk->SetAttr("size", Variant(length - 4));
            chunk->SetAttr("offset", Variant(start));
            while (true) {
                const std::string id = ReadId(stream);
                const int32_t size = ReadSize(stream);
                if (id.empty()) break;
                if (size > 0) {
                    const int64_t data = stream->Position();
                    if (IsIndexedChunk(id)) {
                        TcvElement* sub = AddChild(chunk, "subchunk", Variant(id));
                        sub->SetAttr("size", Variant(size));
                        sub->SetAttr("offset", Variant(data));
                        if (SameText(id, "LIST")) AddChild(sub, "list", Variant(id));
                    }
                    // Chunks are padded to an even length: 5 bytes of data at 100 put the next
                    // header at 106.
                    stream->SetPosition(data + size + (size % 2));
                }
                if (size < 0) break;
                if (stream->Position() >= start + length - 4 || stream->Position() >= stream->Size() - 1) break;
            }
        }
        // Seeks from start whatever the inner loop consumed, so a damaged chunk inside does not
        // shift the next read. Even with length 0 each round moves on 8 bytes, so the loop ends.
        stream->SetPosition(start + length - 4 + (length % 2 ? 1 : 0));
        const std::string next = ReadId(stream);
        if (next.empty()) return;
        if (chunk && SameText(next, "LIST")) {
            ReadList(stream, AddChild(chunk, "list", Variant(next)), depth + 1);
            return;
        }
        if (stream->Position() >= stream->Size() - 1) return;
    }
}

void TAviMetaParser::AddTag(const Variant& value, int mapped) {
    AddChild(FTags, "tag", value)->SetAttr("mappedtagnr", Variant(mapped));
}

bool TAviMetaParser::Parse(TStream* stream) {
    FTags->Clear();
    FTags->SetName("tags");
    BuildIndex(stream);
    if (TcvElement* avih = FindValue(FAviIndex, "avih")) ReadAvih(stream, avih);
    // One branch supplies the dates. Finding ncdt, QVMI or IDIT settles the choice even if it
    // yields no date, whereas ICRD and the file dates pass on to the next source when they fail.
    if (TcvElement* ncdt = FindValue(FAviIndex, "ncdt")) ReadNcdt(stream, ncdt);
    else if (TcvElement* qvmi = FindValue(FAviIndex, "QVMI")) ReadQVMI(stream, qvmi);
    else if (TcvElement* idit = FindValue(FAviIndex, "IDIT")) ReadIDIT(stream, idit);
    else if (TcvElement* icrd = FindValue(FAviIndex, "ICRD"); icrd && ReadICRD(stream, icrd)) {
    } else if (ReadFileDates()) {
    } else if (TcvElement* movi = FindValue(FAviIndex, "movi")) ReadMoviDate(stream, movi);
    ReadInfoTexts(stream);
    return FTags->Count() > 0;
}

void TAviMetaParser::ReadAvih(TStream* stream, TcvElement* element) {
    if (Attr(element, "size") != 56) return;
    uint8_t header[56] = {};
    stream->SetPosition(Attr(element, "offset"));
    if (stream->Read(header, 56) < 56) return;
    // Little-endian: bytes 80 07 00 00 give 0x780, or 1920. The top byte is shifted as unsigned,
    // so a set high bit cannot make the result negative.
    auto number = [&](int at) {
        return static_cast<int64_t>(header[at] | (header[at + 1] << 8) | (header[at + 2] << 16) |
                                    (static_cast<uint32_t>(header[at + 3]) << 24));
    };
    try {
        AddTag(Variant(number(32)), 256);
        AddTag(Variant(number(36)), 257);
    } catch (const Exception&) {
    }
}

void TAviMetaParser::ReadNcdt(TStream* stream, TcvElement* element) {
    for (int i = 0; i < element->Count(); ++i) {
        TcvElement* child = element->Elements()->Items(i);
        const std::string id = VarToStr(child->Value());
        const int64_t size = Attr(child, "size");
        stream->SetPosition(Attr(child, "offset"));
        if (SameText(id, "ncvr") || SameText(id, "nctg")) {
            // The copy ends where the chunk ends, which is what stops ReadNikonTags; min caps a
            // size that runs past the end of the stream.
            TMemoryStream tags;
            tags.CopyFrom(stream, std::min(size, stream->Size() - stream->Position()));
            tags.SetPosition(0);
            ReadNikonTags(&tags);
        } else if (SameText(id, "ncth")) {
            TcvElement* thumb = AddChild(FTags, "tag_thumbnail", Variant());
            thumb->SetIsBinary(true);
            thumb->BinaryValue()->CopyFrom(stream, std::min(size, stream->Size() - stream->Position()));
            thumb->BinaryValue()->SetPosition(0);
        }
    }
}

// Each record is a two-byte number, a two-byte count and count bytes of text, cut at the first
// NUL. Number 19 with count 20 and a 19-character date takes 24 bytes, keeps size 20 and maps to
// 36867. Numbers without a mapping are kept with mappedtagnr 0.
void TAviMetaParser::ReadNikonTags(TStream* stream) {
    do {
        uint32_t number = 0, count = 0;
        ReadWordSwapped(stream, number, false);
        ReadWordSwapped(stream, count, false);
        std::string bytes(count, '\0');
        bytes.resize(static_cast<size_t>(std::max<int64_t>(0, stream->Read(bytes.data(), count))));
        const std::string text = bytes.substr(0, bytes.find('\0'));
        TcvElement* tag = AddChild(FTags, "tag", Variant(text));
        tag->SetAttr("tagnr", Variant(static_cast<int>(number)));
        tag->SetAttr("size", Variant(static_cast<int>(count)));
        tag->SetAttr("mappedtagnr", Variant(NikonTagToExif(static_cast<int>(number))));
    } while (stream->Position() < stream->Size() - 1);
}

int TAviMetaParser::NikonTagToExif(int number) {
    switch (number) {
    case 3: return 271;
    case 4: return 272;
    case 19: return 36867;
    case 20: return 36868;
    default: return 0;
    }
}

void TAviMetaParser::ReadQVMI(TStream* stream, TcvElement* element) {
    TMemoryStream data;
    stream->SetPosition(Attr(element, "offset"));
    data.CopyFrom(stream, std::min(Attr(element, "size"), stream->Size() - stream->Position()));
    // The directory starts after six leading bytes, so a chunk of six or fewer has nothing to
    // parse.
    if (data.Size() <= 6) return;
    data.SetPosition(6);
    auto ifd = MakeOwned<TTifIFD>();
    ifd->ParseFromStream("", &data, tboMotorola, false, -4, false, nullptr, false, -1, false, nullptr);
    for (int i = 0; i < ifd->Tags()->Count(); ++i) {
        TTifTag* tag = ifd->Tags()->Items(i);
        const std::string value = VarToStr(tag->Value());
        AddTag(Variant(value), tag->TagNumber());
        // Tag 306 also fills in for 36867 and 36868, but not where the directory has its own.
        if (tag->TagNumber() == 306)
            for (int number : {36867, 36868})
                if (!ifd->Tags()->FindTag(number)) AddTag(Variant(value), number);
    }
}

// "Mar" is index 2 and gives "03"; "Oct" is index 9 and gives "10" without the extra zero. An
// unknown name counts as January.
std::string TAviMetaParser::MonthNumber(const std::string& text) {
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::string up = UpperCase(text);
    for (int i = 0; i < 12; ++i)
        if (up == months[i]) return (i < 9 ? "0" : "") + std::to_string(i + 1);
    return "01";
}

// Cuts at the first NUL, then trims blanks and control characters from both ends. The unsigned
// casts keep bytes above 127, which could otherwise compare as negative and be trimmed. A 26-byte
// date ending in newline and NUL comes out as the 24 characters CLibraryDate requires.
std::string TAviMetaParser::ChunkText(TStream* stream, TcvElement* element) {
    // Texts of a header list are short; a forged size reads no more than this.
    const int64_t size = std::clamp<int64_t>(Attr(element, "size"), 0, 65536);
    std::string text(static_cast<size_t>(size), '\0');
    stream->SetPosition(Attr(element, "offset"));
    text.resize(static_cast<size_t>(std::max<int64_t>(0, stream->Read(text.data(), static_cast<int64_t>(text.size())))));
    text = text.substr(0, text.find('\0'));
    size_t a = 0, b = text.size();
    while (a < b && static_cast<unsigned char>(text[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ') --b;
    return text.substr(a, b - a);
}

// "2003-03-03" becomes "2003:03:03 00:00:00"; a time is taken when at least 19 characters are
// present. A date of 0 means unreadable, and returning false lets Parse try the next source.
bool TAviMetaParser::ReadICRD(TStream* stream, TcvElement* element) {
    const std::string text = ChunkText(stream, element);
    TDateTime date = 0;
    try {
        // "2003-03-03", "2003-03-03 14:05:09" (or with "T"), "2003:03:03 14:05:09", or a C-library date.
        if (text.size() >= 10 && (text[4] == '-' || text[4] == ':') && text[7] == text[4]) {
            std::string exif = text.substr(0, 4) + ":" + text.substr(5, 2) + ":" + text.substr(8, 2) + " ";
            exif += text.size() >= 19 && (text[10] == ' ' || text[10] == 'T') ? text.substr(11, 8) : "00:00:00";
            date = ExifDateToDateTime(exif);
        } else {
            date = CLibraryDate(text);
        }
    } catch (const Exception&) {
        date = 0;
    }
    if (date == 0) return false;
    for (int number : {36867, 36868}) AddTag(Variant(DateTimeToExifDate(date)), number);
    return true;
}

void TAviMetaParser::ReadInfoTexts(TStream* stream) {
    static constexpr std::pair<const char*, int> texts[] = {{"INAM", 270}, {"IART", 315}, {"ICOP", 33432}, {"ICMT", 37510}};
    for (const auto& [id, number] : texts)
        if (TcvElement* element = FindValue(FAviIndex, id)) {
            const std::string text = ChunkText(stream, element);
            if (!text.empty()) AddTag(Variant(text), number);
        }
}

// The layout is fixed by position: "Mon Mar  3 14:05:09 2003" becomes "2003:03:03 14:05:09", with
// the blank-padded day given a leading zero. Other lengths return 0, meaning no date.
TDateTime TAviMetaParser::CLibraryDate(const std::string& text) {
    if (text.size() != 24 || text[3] != ' ') return 0;
    std::string day = Trim(text.substr(8, 2));
    if (day.size() < 2) day = "0" + day;
    return ExifDateToDateTime(text.substr(20, 4) + ":" + MonthNumber(text.substr(4, 3)) + ":" + day + " " +
                              text.substr(11, 8));
}

// Accepts three layouts, told apart by the character after the year or by total length. The slash
// form ignores the character at index 10 and has no seconds, so "2003/03/03/ 14:05" becomes
// "2003:03:03 14:05:00". Anything else adds no tag.
void TAviMetaParser::ReadIDIT(TStream* stream, TcvElement* element) {
    const std::string text = ChunkText(stream, element);
    TDateTime date = 0;
    try {
        if (text.size() >= 5 && text[4] == ':') {
            date = ExifDateToDateTime(text);
        } else if (text.size() == 24 && text[3] == ' ') {
            date = CLibraryDate(text);
        } else if (text.size() >= 17 && text[4] == '/' && text[11] == ' ') {
            date = ExifDateToDateTime(text.substr(0, 4) + ":" + text.substr(5, 2) + ":" + text.substr(8, 2) + " " +
                                      text.substr(12, 5) + ":00");
        }
    } catch (const Exception&) {
        date = 0;
    }
    if (date == 0) return;
    for (int number : {36867, 36868}) AddTag(Variant(DateTimeToExifDate(date)), number);
}

// Works from FFileName, not the stream. Without a name or an existing file it returns false, and
// Parse goes on to the video frame.
bool TAviMetaParser::ReadFileDates() {
    try {
        if (FFileName.empty() || !WideFileExists(FFileName)) return false;
        const TDateTime date = FileCreated(FFileName, true);
        for (int number : {36867, 36868}) AddTag(Variant(DateTimeToExifDate(date)), number);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void TAviMetaParser::ReadMoviDate(TStream* stream, TcvElement* element) {
    TcvElement* frame = nullptr;
    for (int i = 0; i < element->Count() && !frame; ++i)
        if (SameText(VarToStr(element->Elements()->Items(i)->Value()), "00dc")) frame = element->Elements()->Items(i);
    if (!frame) return;
    const int64_t at = Attr(frame, "offset");
    // The two five-byte fields end at 458 + 5 + 5 = 468. This check comes first because the reads
    // below stand outside the try block.
    if (stream->Size() < at + 468) return;
    uint8_t d[5] = {}, t[5] = {};
    stream->SetPosition(at + 458);
    stream->ReadBuffer(d, 5);
    stream->SetPosition(at + 463);
    stream->ReadBuffer(t, 5);
    try {
        // The masks drop the bits above the BCD digits: a month byte of 0x92 becomes 0x12, month
        // 12. Clamping cannot rule out a date such as 31 February, so an exception from the
        // encoding is caught and no tag is added.
        const TDateTime date =
            EncodeDate(ConstrainInt(BcdToInt(d[4]) + 2000, -99999, 99999), ConstrainInt(BcdToInt(d[3] & 0x1F), 1, 12),
                       ConstrainInt(BcdToInt(d[2] & 0x3F), 1, 31)) +
            EncodeTime(ConstrainInt(BcdToInt(t[4] & 0x3F), 0, 23), ConstrainInt(BcdToInt(t[3] & 0x7F), 0, 59),
                       ConstrainInt(BcdToInt(t[2] & 0x7F), 0, 59), 0);
        for (int number : {36867, 36868}) AddTag(Variant(DateTimeToExifDate(date)), number);
    } catch (const Exception&) {
    }
}

} // namespace zf
