// TXMP into a picture's tags: IPTC by the mapping model, the IPTC date, urgency and program, and the main
// and EXIF tags that mirror descriptive properties, dates, orientation and rating.

#include <filesystem>
#include <functional>
#include <tuple>

#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "helpers/app_identity.h"
#include "helpers/files/file_times.h"
#include "helpers/iso_dates.h"
#include "metadata/exif_dates.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {

constexpr int IptcKinds = 4;
constexpr int MainKinds = 3;

// Finds the tag, or makes it (ASCII unless told) in ifd; ifd none makes nothing.
TTifTag* EnsureTag(TTif* tif, int number, int kinds, TTifIFD* ifd, TTifTagDataFormat format = tdfAsciiString) {
    // A tag that is found keeps its format and its directory; ifd and format matter only for a new
    // one. Setting the value is left to the caller.
    if (TTifTag* tag = tif->FindTag(number, kinds)) return tag;
    if (!ifd) return nullptr;
    TTifTag* tag = ifd->Tags()->Add();
    tag->SetOwnerIFD(ifd);
    tag->SetTagNumber(number);
    tag->SetDataFormat(format);
    return tag;
}

// Removes repeated tags as well. The loop relies on Free taking the tag out of its directory, or
// FindTag would return it again.
void DeleteTags(TTif* tif, int number, int kinds) {
    while (TTifTag* tag = tif->FindTag(number, kinds)) tag->Free();
}

// Null for a picture without directories, which callers have to allow for.
TTifIFD* FirstMain(TTif* tif) {
    return tif->IFDs()->Count() > 0 ? tif->IFDs()->Items(0) : nullptr;
}

TTifIFD* EnsureIptc(TTif* tif) {
    if (!tif->IPTCIFD()) tif->SetIPTCIFD(Create<TTifIFD>());
    return tif->IPTCIFD();
}

} // namespace

// Changes the tags in memory only; WriteTagsToImageFile calls UpdateTags afterwards. An exception
// anywhere in the five steps ends the mapping with false, and the tags changed up to then stay
// changed.
bool TXMP::MapToTif(TTif* tif) {
    if (!tif) return false;
    auto find = [&](const std::string& name) -> TMacroParam* {
        // A name such as "dc:subject" is searched under the id "dc"; one without a colon is
        // searched by the name alone.
        size_t colon = name.find(':');
        return colon == std::string::npos ? FXMPDesign->FindCommand(name, true)
                                          : FXMPDesign->FindIdCommand(name.substr(0, colon), name, true);
    };
    auto setIptc = [&](int number, const std::string& text) {
        // EnsureIptc runs before the tag is looked up, so the first call gives a picture without
        // IPTC its directory. The program tags in step 4 are set unconditionally, so that happens
        // even for an otherwise empty packet.
        if (TTifTag* tag = EnsureTag(tif, number, IptcKinds, EnsureIptc(tif))) tag->SetValue(text);
    };
    try {
        // 1. IPTC by mapping.
        if (MetaMappingModel) {
            TImageMetaMappings* mappings = MetaMappingModel->Mappings();
            for (int i = 0; i < mappings->Count(); ++i) {
                TImageMetaMapping* m = mappings->Items(i);
                // The mapping holds the IPTC number as text. Text that does not begin with a
                // number makes stoi throw, which ends the whole mapping and not just this entry.
                int number = std::stoi(m->ImageField());
                TTagEntry entry;
                // Numbers unknown to the IPTC table are neither written nor deleted.
                if (!FindIptcTagEntry(number, entry)) continue;
                if (TMacroParam* p = find(m->MetaField())) {
                    std::string text;
                    // A throwaway tag that never joins the picture: it exists to ask whether this
                    // number may repeat.
                    auto probe = MakeOwned<TTifTag>();
                    probe->SetTagNumber(number);
                    if (TMacroParam::IsArrayKind(p->ParamType()) && probe->IsIPTCMultiTag()) {
                        // Repeated values travel as one comma text, the form the picture's tags are read in.
                        Owned<TStringList> values(Create<TStringList>());
                        // With the strict delimiter, spaces do not separate values, and a value
                        // holding a comma is quoted: sea and Bath, UK become sea,"Bath, UK".
                        values->SetStrictDelimiter(true);
                        values->SetDelimiter(',');
                        values->SetQuoteChar('"');
                        for (int j = 0; p->HasArrayContent() && j < p->ArrayContent()->Count(); ++j)
                            values->Add(p->ArrayContent()->Items(j)->StrContent());
                        text = values->DelimitedText();
                    } else {
                        text = p->StrContent();
                    }
                    // A property that is present but empty deletes the tag, whatever
                    // AllowIPTCDeleting says. An array without content ends here too, with empty
                    // text.
                    if (!text.empty()) setIptc(number, text);
                    else DeleteTags(tif, number, IptcKinds);
                } else if (AllowIPTCDeleting || m->MetaField() == "dc:subject") {
                    DeleteTags(tif, number, IptcKinds);
                }
            }
        }
        // 2. IPTC date and time.
        if (TMacroParam* created = FindDesignProperty(xmpns::Photoshop, "photoshop:DateCreated")) {
            const Variant& c = created->Content();
            double zone = created->DateTimeZone();
            // Null is written as day 0, a string is taken as it stands, and other content is
            // formatted with the property's own zone.
            std::string text = VarIsNull(c)  ? DateTimeToISODateString(0, zone)
                               : VarIsStr(c) ? VarToStr(c)
                                             : DateTimeToISODateString(c.AsDateTime(), zone);
            size_t t = text.find('T');
            std::string date = StringReplace(text.substr(0, t), "-", "", {rfReplaceAll});
            std::string time = t == std::string::npos ? std::string() : StringReplace(text.substr(t + 1), ":", "", {rfReplaceAll});
            // IPTC time has no fractions, so they are cut while the zone is kept.
            // "2024-05-03T14:07:09.25+02:00" gives the date 20240503 and the time 140709.25+0200,
            // which becomes 140709+0200. Text without a "T" is all date and leaves the time empty.
            if (size_t dot = time.find('.'); dot != std::string::npos) {
                size_t sign = time.find('+', dot);
                if (sign == std::string::npos) sign = time.find('-', dot);
                time = sign == std::string::npos ? time.substr(0, dot) : time.substr(0, dot) + time.substr(sign);
            }
            setIptc(55, date);
            setIptc(60, time);
        }
        // 3. Urgency.
        if (AllowRatingUrgency) {
            if (TMacroParam* rating = find("xap:Rating")) setIptc(10, rating->StrContent());
        } else if (AllowColorUrgency) {
            if (TMacroParam* label = find("xap:Label")) {
                std::string text = VarToStr(label->Content());
                if (text.empty()) {
                    setIptc(10, "0");
                } else {
                    Owned<TcvElement> request(Create<TcvElement>());
                    request->SetData(static_cast<void*>(this));
                    request->SetProp("ColorValue", text);
                    // The index belonging to a label is known to whoever answers this broadcast.
                    // With no answer, or an answer without an index (turned into 255), tag 10
                    // stays as it was.
                    if (PublicBroadcastRequest(this, "RequestColorLabelIndex", request.get())) {
                        Variant index = request->GetProp("ColorIndex");
                        int value = VarIsNull(index) || VarIsEmpty(index) ? 255 : index.AsInteger();
                        if (value != 255) setIptc(10, std::to_string(value));
                    }
                }
            }
        }
        // 4. Program.
        setIptc(65, xomProductName);
        setIptc(70, xomProductVersion);
        // 5. Main tags.
        TTifIFD* main = FirstMain(tif);
        // Without a main directory the texts go to the Exif one. If that is missing too, EnsureTag
        // can still find existing tags but makes no new ones.
        TTifIFD* textHome = main ? main : tif->ExifIFD();
        struct TextTag {
            const char* id;
            const char* name;
            int number;
            TTifTagDataFormat format;
        };
        for (const TextTag& m : {TextTag{"dc", "dc:description", 270, tdfAsciiString},
                                 TextTag{"dc", "dc:title", 269, tdfAsciiString},
                                 TextTag{"dc", "dc:creator", 315, tdfAsciiString},
                                 TextTag{"dc", "dc:rights", 33432, tdfAsciiString},
                                 TextTag{"photoshop", "photoshop:Headline", 37510, tdfUndefined}}) {
            // For the four dc texts, absent and empty come to the same: without dc:title, tag 269
            // is deleted.
            TMacroParam* p = FXMPDesign->FindIdCommand(m.id, m.name, true);
            std::string text = p ? p->StrContent() : std::string();
            if (!text.empty()) {
                if (TTifTag* tag = EnsureTag(tif, m.number, MainKinds, textHome, m.format)) tag->SetValue(text);
            } else if (p || m.number != 37510) {
                // A packet without a headline leaves the camera's own user comment alone.
                DeleteTags(tif, m.number, MainKinds);
            }
        }
        // Dates, orientation and ratings need a main directory; without one they are skipped and
        // the result is still true.
        if (main) {
            // Content that is null or of another kind falls back on the picture's own Exif date.
            // If the date is still 0, the file's stamp is used, provided the tif has a file name.
            auto exifDate = [&](TMacroParam* p) {
                const Variant& c = p->Content();
                TDateTime d;
                if (VarIsNull(c)) d = tif->PhotoExifDate();
                else if (VarIsStr(c)) {
                    double zone = p->DateTimeZone();
                    d = ISODateStringToDateTime(VarToStr(c), zone);
                } else if (VarType(c) == varDate || VarIsNumeric(c)) d = c.AsDateTime();
                else d = tif->PhotoExifDate();
                if (d == 0 && !tif->FileName().empty()) d = FileStamp(tif->FileName());
                return DateTimeToExifDate(d);
            };
            if (TMacroParam* p = FXMPDesign->FindIdCommand("photoshop", "photoshop:DateCreated", true))
                if (TTifTag* tag = EnsureTag(tif, 306, MainKinds, main)) tag->SetValue(exifDate(p));
            for (const auto& [name, number] : {std::pair<const char*, int>{"exif:DateTimeOriginal", 36867},
                                               std::pair<const char*, int>{"exif:DateTimeDigitized", 36868}})
                if (TMacroParam* p = FXMPDesign->FindIdCommand("exif", name, true)) {
                    TTifIFD* exif = tif->ExifIFD();
                    // The Exif directory is made only when the packet has a date to put there, so
                    // other pictures gain no empty one.
                    if (!exif) {
                        tif->CreateExif();
                        exif = tif->ExifIFD();
                    }
                    if (TTifTag* tag = EnsureTag(tif, number, 2, exif)) tag->SetValue(exifDate(p));
                }
            for (const auto& [id, name, number] :
                 {std::tuple<const char*, const char*, int>{"tiff", "tiff:Orientation", 274},
                  std::tuple<const char*, const char*, int>{"xap", "xap:Rating", 18246},
                  std::tuple<const char*, const char*, int>{"MicrosoftPhoto", "MicrosoftPhoto:Rating", 18249}}) {
                TMacroParam* p = FXMPDesign->FindIdCommand(id, name, true);
                if (!p) {
                    // A rating missing from the packet is removed from the picture, but a missing
                    // orientation leaves the picture's own, since dropping it could change how the
                    // picture is turned.
                    if (number != 274) while (TTifTag* tag = main->Tags()->FindTag(number)) tag->Free();
                    continue;
                }
                int64_t value = 0;
                std::string text = Trim(VarToStr(p->Content()));
                // Empty or non-integer text leaves an existing tag alone: "4" is written, "4.5" is
                // not.
                if (!TryStrToInt64(text, value)) continue;
                // No orientation tag outside 1 to 8: readers would turn the picture by a value they cannot know.
                if (number == 274 && !IsValidExifOrientation(static_cast<int>(value))) continue;
                // Searches the main directory itself rather than the whole tif, so a tag of the
                // same number elsewhere is not mistaken for this one.
                TTifTag* tag = main->Tags()->FindTag(number);
                if (!tag) {
                    tag = main->Tags()->Add();
                    tag->SetOwnerIFD(main);
                    tag->SetTagNumber(number);
                    tag->SetDataFormat(tdfUnsignedShort);
                    tag->SetComponents(1);
                    // A starting value gives the comparison below something to compare with; 1 is
                    // the normal orientation. An equal value is not set a second time.
                    tag->SetValue(number == 274 ? 1 : 0);
                }
                if (tag->Value() != Variant(value)) tag->SetValue(static_cast<int>(value));
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TXMP::WriteTagsToImageFile(const std::string& fileName) {
    // The file's read-only attribute decides, whoever runs the program.
    std::error_code error;
    // The overload with an error code does not throw for a missing file, which therefore ends in
    // false like a read-only one.
    auto status = std::filesystem::status(fileName, error);
    if (error || (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        return false;
    Owned<TTif> tif(Create<TTif>());
    tif->SetFileName(fileName);
    tif->Load(false, false);
    MapToTif(tif.get());
    tif->UpdateTags();
    return true;
}

// Builds tags from the design tree by the catalogue's tag numbers, into a main directory it adds
// itself. Unlike MapToTif it does not look for existing tags, so it suits a tif that has none yet;
// on others, Exif tags could appear twice.
void TXMP::PushToTif(TTif* tif) {
    if (!tif || !XMPModel) return;
    tif->SetByteOrder(tboDerived);
    TTifIFD* main = tif->IFDs()->Add();
    // A std::function, because the lambda has to call itself for nested properties.
    std::function<void(TMacroParam*)> visit = [&](TMacroParam* p) {
        TMacroParam* entry = XMPModel->FindIdCommand(p->Id(), p->ParamCommand(), false);
        // A property unknown to the catalogue, or without a positive tag number, gets no tag, but
        // its sub-properties are still visited.
        if (entry && entry->Tag() > 0) {
            int number = entry->Tag();
            TTifIFD* target = main;
            if (entry->Id() == "exif") {
                if (!tif->ExifIFD()) tif->CreateExif();
                target = tif->ExifIFD();
            }
            TTifTag* tag = target->Tags()->Add();
            tag->SetOwnerIFD(target);
            tag->SetTagNumber(number);
            // Exposure time, f-number and focal length are rationals in Exif; the rest is written
            // as text.
            tag->SetDataFormat(number == 33434 || number == 33437 || number == 37386 ? tdfUnsignedRational
                                                                                        : tdfAsciiString);
            std::string text = p->StrContent();
            if (number == 306 || number == 36867 || number == 36868) {
                // If the conversion throws, text is unchanged and the tag receives the property's
                // own text instead of an Exif date.
                try {
                    const Variant& c = p->Content();
                    double zone = p->DateTimeZone();
                    TDateTime d = VarType(c) == varDate || VarIsNumeric(c) ? c.AsDateTime()
                                                                           : ISODateStringToDateTime(text, zone);
                    text = DateTimeToExifDate(d);
                } catch (const std::exception&) {
                }
            }
            tag->SetValue(text);
        }
        if (p->HasSubParams())
            for (int i = 0; i < p->SubParams()->Count(); ++i) visit(p->SubParams()->Items(i));
    };
    for (int i = 0; i < FXMPDesign->Params()->Count(); ++i) visit(FXMPDesign->Params()->Items(i));
    // TIFF wants the entries of a directory in ascending tag order, while the walk added them in
    // the order of the design tree.
    main->Tags()->Sort({"TagNumber"});
    if (tif->ExifIFD()) tif->ExifIFD()->Tags()->Sort({"TagNumber"});
}

} // namespace zf
