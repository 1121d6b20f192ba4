// TXMP in picture files (through the picture's tag writer) and in .xmp sidecar files, with the tags that
// follow the packet into the picture: orientation, GPS and camera values.

#include <cmath>
#include <filesystem>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "framework/notifier_public.h"
#include "framework/local_file_paths.h"
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "helpers/iso_dates.h"
#include "metadata/exif_dates.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {

// Moves an XMP packet between a TXMP and the disk, either inside a picture through its tag writer
// or as a separate sidecar. Saving first refuses what it must not write, then prepares the design,
// builds the XML, writes it and tells listeners only on success. Loading empties the design and
// fills it from the packet or, unless CleanRead forbids it, from the tags of a picture that has
// none. FUnreadFile ties both sides together: a load whose packet fails to parse notes the file
// there, and both savers refuse that file until a later load clears the name.
constexpr const char* PacketBegin = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>";

void SendWritten(TXMP* sender, const std::string& fileName) {
    Owned<TcvElement> data(Create<TcvElement>());
    data->SetProp("FileName", fileName);
    PublicBroadcast(sender, "XMPWritten", data.get());
}

// A tag that is already there comes back as it is, with its own data format; the format asked for
// applies only to a new one.
TTifTag* EnsureIn(TTifIFD* ifd, int number, TTifTagDataFormat format) {
    if (TTifTag* tag = ifd->Tags()->FindTag(number)) return tag;
    TTifTag* tag = ifd->Tags()->Add();
    tag->SetOwnerIFD(ifd);
    tag->SetTagNumber(number);
    tag->SetDataFormat(format);
    return tag;
}

// Searches again after each removal, so a number that occurs twice goes completely. This relies on
// Free taking the tag out of its list.
void DeleteIn(TTifIFD* ifd, std::initializer_list<int> numbers) {
    if (!ifd) return;
    for (int n : numbers)
        while (TTifTag* tag = ifd->Tags()->FindTag(n)) tag->Free();
}

// The text with a CR LF after every line.
std::string LinesText(TStrings* lines) {
    std::string text;
    for (int i = 0; i < lines->Count(); ++i) text += lines->Strings(i) + "\r\n";
    return text;
}

} // namespace

std::string XMPWriteOutcomeText(TXMPWriteOutcome outcome) {
    switch (outcome) {
    case TXMPWriteOutcome::Written: return "written";
    case TXMPWriteOutcome::NoFile: return "not written: the file or its folder does not exist";
    case TXMPWriteOutcome::NoAccess: return "not written: no permission to write";
    case TXMPWriteOutcome::ReadOnly: return "not written: the file is read-only";
    case TXMPWriteOutcome::WritingOff: return "not written: metadata writing is switched off";
    case TXMPWriteOutcome::NotSupported: return "not written: metadata cannot be written into this kind of file";
    case TXMPWriteOutcome::NotRead: return "not written: the metadata there could not be read and would be lost";
    }
    return {};
}

// Counts UTF-16 units, line ends included. The added line is a space, CR and LF, three units, so
// it turns the parity over: with even wanted, 101 becomes 104 and 100 stays.
void TXMP::PadPacketLines(TStrings* lines, bool even) {
    size_t length = Utf8ToUtf16(LinesText(lines)).size();
    if ((length % 2 == 0) != even) lines->Add(" ");
}

// The names are compared first; equivalent then catches another path or a link to the same file. A
// file that cannot be looked up sets the error code instead of throwing and counts as a different
// one.
bool TXMP::SavesOverUnread(const std::string& fileName) const {
    if (FUnreadFile.empty()) return false;
    std::error_code error;
    return fileName == FUnreadFile || std::filesystem::equivalent(fileName, FUnreadFile, error);
}

// The refusals come before the picture is opened. UpdateTags does the writing, so a return above
// it leaves the file as it was.
TXMPWriteOutcome TXMP::SaveToImage(const std::string& fileName, bool pushTags) {
    if (!WideFileExists(fileName)) return TXMPWriteOutcome::NoFile;
    if (SavesOverUnread(fileName)) return TXMPWriteOutcome::NotRead;
    if (!WideHasWriteAccess(fileName)) return TXMPWriteOutcome::NoAccess;
    if (WideFileIsReadOnly(fileName)) return TXMPWriteOutcome::ReadOnly;
    if (!AllowXMPWriting || !TifSettings().AllowTIFWriting) return TXMPWriteOutcome::WritingOff;
    Owned<TTif> tif(Create<TTif>());
    tif->SetFileName(fileName);
    tif->RemoveFromCache();
    tif->Load(false, false);
    // With neither a main nor an EXIF directory the tags that follow the packet would have no
    // place to go.
    if (tif->IFDs()->Count() == 0 && !tif->ExifIFD()) tif->CreateExif();
    PrepareForWrite(fileName);
    // Has to run before BuildDocument, because WriteGPSTags can still change a property: a
    // date-like altitude is turned into a number, and the packet should hold that number too.
    WriteOrientationTag(tif.get());
    BuildDocument();
    TStringList* lines = tif->XMPData();
    lines->SetText(FXMLDocument.Write());
    // An XML declaration may only stand at the very start, and that place goes to the packet
    // header.
    if (lines->Count() > 0 && StartsText("<?xml vers", lines->Strings(0))) lines->Delete(0);
    // An empty document stops here, before UpdateTags, so it does not replace the metadata in the
    // picture.
    if (lines->Count() == 0) return TXMPWriteOutcome::WritingOff;
    // Measured on the packet body alone, before the header and the end marker go in.
    PadPacketLines(lines, true);
    lines->Insert(0, PacketBegin);
    // A blank last line, the padding included, gives its place to the end marker. Otherwise an
    // empty line is added for it, so that the marker does not overwrite the last line of XML.
    if (!Trim(lines->Strings(lines->Count() - 1)).empty()) lines->Add("");
    lines->SetStrings(lines->Count() - 1, "<?xpacket end='w'?>");
    lines->Add(" ");
    lines->Add(" ");
    if (pushTags) MapToTif(tif.get());
    if (!tif->UpdateTags()) return TXMPWriteOutcome::NotSupported;
    SendWritten(this, fileName);
    return TXMPWriteOutcome::Written;
}

// Carries all the tags that follow the packet: GPS and camera values are handled at the end
// whether or not an orientation was found.
void TXMP::WriteOrientationTag(TTif* tif) {
    if (TMacroParam* p = FindDesignProperty(xmpns::Tiff, "tiff:Orientation")) {
        // A property without a code says nothing about the pixels: the file's own tag stays.
        int64_t o = 0;
        // The cast has to give the same number back: 4294967297 would become 1 as an int and pass
        // for a valid orientation, but it differs from the original and is refused.
        if (!VarIsNull(p->Content()) && TryStrToInt64(Trim(VarToStr(p->Content())), o) &&
            IsValidExifOrientation(static_cast<int>(o)) && o == static_cast<int>(o)) {
            // An existing tag is reused where it is; a new one goes into the first directory, or
            // into the EXIF directory when there is no main one.
            TTifTag* tag = tif->FindTag(274);
            if (!tag) {
                if (tif->IFDs()->Count() == 0 && !tif->ExifIFD()) tif->CreateExif();
                TTifIFD* first = tif->IFDs()->Count() > 0 ? tif->IFDs()->Items(0) : tif->ExifIFD();
                tag = EnsureIn(first, 274, tdfUnsignedShort);
                tag->SetComponents(1);
                tag->SetValue(1);
            }
            tag->SetValue(static_cast<int>(o));
        }
    }
    WriteGPSTags(tif);
    AddCameraTags(tif);
}

void TXMP::WriteGPSTags(TTif* tif) {
    // A packet that holds no position says nothing about it: the picture's own GPS tags stay. One that holds
    // some decides each group of tags.
    bool anyPosition = false;
    // These are the names the groups below handle, and the list has to grow with them: a property
    // missing here would be ignored in a packet that holds nothing else about the position.
    for (const char* name : {"exif:GPSVersionID", "exif:GPSLatitude", "exif:GPSLongitude", "exif:GPSAltitude",
                             "exif:GPSTimeStamp", "exif:GPSMapDatum"})
        anyPosition = anyPosition || FindDesignProperty(xmpns::Exif, name);
    if (!anyPosition) return;
    Owned<TGPSReadWrite> gps(Create<TGPSReadWrite>());
    // May be null, and the lambdas share this variable. ensureDir makes the directory only when a
    // setter has something to store, so a refused coordinate does not leave an empty one behind.
    TTifIFD* dir = tif->GPSIFD();
    auto ensureDir = [&]() {
        if (!dir) {
            tif->SetGPSIFD(Create<TTifIFD>());
            dir = tif->GPSIFD();
        }
        return dir;
    };
    // An absent property deletes the group's tags, value and reference together, while a present
    // one that its setter turns down early leaves them as they were. A failure ends only its own
    // group.
    auto group = [&](const char* name, std::initializer_list<int> numbers, const std::function<void(TMacroParam*)>& set) {
        TMacroParam* p = FindDesignProperty(xmpns::Exif, name);
        if (!p) {
            DeleteIn(dir, numbers);
            return;
        }
        try {
            set(p);
        } catch (const std::exception&) {
        }
    };
    group("exif:GPSVersionID", {0}, [&](TMacroParam* p) {
        std::string text = VarToStr(p->Content());
        int first = !text.empty() && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 2;
        TTifTag* tag = EnsureIn(ensureDir(), 0, tdfUnsignedByte);
        tag->SetValue(first);
    });
    auto coordinate = [&](TMacroParam* p, int value, int ref, const char* positive, const char* negative) {
        // A text that is no coordinate, or a latitude past a pole, makes no tag.
        double d = 0;
        // The limit of 90 degrees applies to tag 2 only, the latitude; a longitude passes with
        // whatever TryReadCoordinate accepts.
        if (!gps->TryReadCoordinate(VarToStr(p->Content()), false, d) || (value == 2 && std::fabs(d) > 90)) return;
        TTifTag* pos = EnsureIn(ensureDir(), value, tdfUnsignedRational);
        // An unsigned rational has no room for the sign, so it moves into the reference letter: a
        // latitude of -33.5 is stored as 33.5 with S. Exactly 0 gets the negative letter, which
        // names the same place.
        gps->WriteGpsPos(pos, std::abs(d));
        EnsureIn(dir, ref, tdfAsciiString)->SetValue(d > 0 ? positive : negative);
    };
    group("exif:GPSLatitude", {1, 2}, [&](TMacroParam* p) { coordinate(p, 2, 1, "N", "S"); });
    group("exif:GPSLongitude", {3, 4}, [&](TMacroParam* p) { coordinate(p, 4, 3, "E", "W"); });
    group("exif:GPSAltitude", {5, 6}, [&](TMacroParam* p) {
        // An altitude held as a date, or written with a dash after four characters, is turned into
        // its number. This changes the property itself and not just the tag.
        if (VarType(p->Content()) == varDate) p->SetContent(FloatToStr(p->Content().AsDouble()));
        else if (std::string t = VarToStr(p->Content()); t.size() >= 5 && t[4] == '-') {
            double zone = p->DateTimeZone();
            p->SetContent(FloatToStr(ISODateStringToDateTime(t, zone)));
        }
        double a = 0;
        // An altitude a tag cannot hold makes no tag at all.
        if (!gps->XMPRat2Double(VarToStr(p->Content()), a) || !IsGPSAltitude(a)) return;
        // The sign goes into tag 5: 120.5 with a reference of 1 becomes -120.5 here and is stored
        // as 120.5 with 1 in tag 5. A missing or unreadable reference leaves the sign alone.
        if (TMacroParam* ref = FindDesignProperty(xmpns::Exif, "exif:GPSAltitudeRef")) {
            int64_t r = 0;
            if (TryStrToInt64(Trim(VarToStr(ref->Content())), r) && r == 1) a = -a;
        }
        TTifTag* altitude = EnsureIn(ensureDir(), 6, tdfUnsignedRational);
        altitude->Data()->Clear();
        gps->StoreValue(altitude, std::abs(a));
        altitude->SetComponents(1);
        TTifTag* ref = EnsureIn(dir, 5, tdfUnsignedByte);
        ref->SetComponents(1);
        ref->SetValue(a >= 0 ? 0 : 1);
    });
    group("exif:GPSTimeStamp", {7, 29}, [&](TMacroParam* p) {
        TDateTime d;
        if (VarType(p->Content()) == varDate) d = p->Content().AsDateTime();
        else {
            double zone = p->DateTimeZone();
            d = ISODateStringToDateTime(VarToStr(p->Content()), zone);
        }
        // The first ten characters are the date, such as 2024:05:01; the time of day goes into tag
        // 7. This line also makes sure that dir exists for the next one.
        EnsureIn(ensureDir(), 29, tdfAsciiString)->SetValue(DateTimeToExifDate(d).substr(0, 10));
        gps->WriteTimeValue(EnsureIn(dir, 7, tdfUnsignedRational), d);
    });
    group("exif:GPSMapDatum", {18}, [&](TMacroParam* p) {
        EnsureIn(ensureDir(), 18, tdfAsciiString)->SetValue(VarIsNull(p->Content()) ? "" : VarToStr(p->Content()));
    });
}

// Only fills gaps: a tag the picture already has is kept, and a property the packet lacks removes
// nothing. Without a main directory nothing is written, the EXIF rows included.
void TXMP::AddCameraTags(TTif* tif) {
    if (tif->IFDs()->Count() == 0) return;
    TTifIFD* main = tif->IFDs()->Items(0);
    struct Row {
        const char* ns;
        const char* name;
        int number;
        bool exif;
        TTifTagDataFormat format;
        int kind; // 0 text, 1 number text, 2 content
    };
    const Row rows[] = {{xmpns::Tiff, "tiff:Make", 271, false, tdfAsciiString, 0},
                        {xmpns::Tiff, "tiff:Model", 272, false, tdfAsciiString, 0},
                        {xmpns::Exif, "exif:FNumber", 33437, true, tdfUnsignedRational, 0},
                        {xmpns::Exif, "exif:FocalLength", 37386, true, tdfUnsignedRational, 0},
                        {xmpns::Exif, "exif:ExposureTime", 33434, true, tdfUnsignedRational, 0},
                        {xmpns::Exif, "exif:ExposureBiasValue", 37380, true, tdfSignedRational, 0},
                        {xmpns::Exif, "exif:ISOSpeedRatings", 34855, true, tdfUnsignedShort, 1},
                        {xmpns::Exif, "exif:ExposureMode", 41986, true, tdfUnsignedShort, 2},
                        {xmpns::Exif, "exif:ExposureProgram", 34850, true, tdfUnsignedShort, 2},
                        {xmpns::Exif, "exif:MeteringMode", 37383, true, tdfUnsignedShort, 2}};
    for (const Row& r : rows) {
        TMacroParam* p = FindDesignProperty(r.ns, r.name);
        if (!p) continue;
        TTifIFD* dir = main;
        if (r.exif) {
            if (!tif->ExifIFD()) tif->CreateExif();
            dir = tif->ExifIFD();
        }
        if (!dir || dir->Tags()->FindTag(r.number)) continue;
        std::string text = p->StrContent();
        int64_t n = 0;
        // Number text has to be one whole number: 400 is written, while an empty text or a list
        // such as 100, 200 is skipped.
        if (r.kind == 1 && !TryStrToInt64(Trim(text), n)) continue;
        if (r.kind == 2 && (VarIsNull(p->Content()) || VarIsEmpty(p->Content()))) continue;
        TTifTag* tag = EnsureIn(dir, r.number, r.format);
        if (r.kind == 0) tag->SetValue(text);
        else if (r.kind == 1) tag->SetValue(static_cast<int>(n));
        else tag->SetValue(p->Content());
    }
}

// True means that a packet was read. A picture without one returns false even when its tags have
// filled the design, and Changed then marks that as not yet saved.
bool TXMP::LoadFromImage(const std::string& fileName, bool mapIPTC) {
    // Emptied before the checks, so a file that cannot be read leaves no properties of the
    // previous one behind.
    FXMPDesign->Clear();
    FUnreadFile.clear();
    if (!WideFileExists(fileName) || !WideHasReadAccess(fileName)) return false;
    FileName = fileName;
    Owned<TTifTags> filter(Create<TTifTags>());
    Owned<TTif> tif(Create<TTif>());
    tif->SetFileName(fileName);
    // Only the packet's tag keeps its data, unless the IPTC tags are wanted too (an empty filter would
    // keep none).
    if (!mapIPTC) {
        filter->Add()->SetTagNumber(700);
        // The filter belongs to this function and is only lent to tif, so both ways out below take
        // it back.
        tif->SetReadSpecificTags(filter.get());
    }
    tif->SetUseCache(TTifCacheModes{tcLoad});
    tif->SetDataSizeLimit(2048);
    tif->Load(true, false);
        bool result = false;
    if (tif->HasXMP() && tif->XMPData()->Count() > 0) {
        ParseStrings(tif->XMPData(), "");
        if (FParseFailed) {
            // Nothing is built from the tags in place of the packet: saved, it would replace the packet.
            FUnreadFile = fileName;
            tif->SetReadSpecificTags(nullptr);
            return false;
        }
        if (AutoCheckIPTC && !mapIPTC) {
            // The IPTC tags are merged only when they say something the packet does not.
            Owned<TXMP> fromIPTC(Create<TXMP>());
            // Only the iptc part is asked for, which keeps file names and technical data out of
            // the comparison.
            fromIPTC->InitializeFromTif(tif.get(), false, false, true, false, false);
            mapIPTC = !fromIPTC->XMPDesign()->IsIdentical(FXMPDesign.get());
        }
        result = true;
    } else if (!CleanRead) {
        // The IPTC part is done here when it is wanted, so the flag is cleared to keep the merge
        // below from doing it twice.
        InitializeFromTif(tif.get(), true, true, mapIPTC, false, false);
        mapIPTC = false;
        Changed = true;
    }
    // CleanRead builds nothing from tags, the IPTC merge included.
    if (mapIPTC && !CleanRead && (!_MapFromIPTCOnlyWhenNoTechnical || !HasTechnical())) MapFromIPTC(tif.get());
    tif->SetReadSpecificTags(nullptr);
    return result;
}

// Writes plain XML, without the header and end marker that SaveToImage adds. Only the folder has
// to exist; the sidecar may be new.
TXMPWriteOutcome TXMP::SaveToFile(const std::string& fileName, const std::string& imageFileName) {
    std::string folder = WideExtractFileDir(fileName);
    if (folder.empty()) folder = ".";
    if (!WideDirectoryExists(folder)) return TXMPWriteOutcome::NoFile;
    if (SavesOverUnread(fileName)) return TXMPWriteOutcome::NotRead;
    if (!WideCanWriteToFolder(folder)) return TXMPWriteOutcome::NoAccess;
    if (!imageFileName.empty()) {
        std::string ext = local_file::WideExtractFileExt(imageFileName);
        // The extension comes with its dot, so .JPG is stored as JPG, and a lone dot or nothing is
        // skipped. It is set before BuildDocument to get into the sidecar.
        if (!AnsiSameText(ext, local_file::WideExtractFileExt(fileName)) && ext.size() > 1)
            QuickSetProperty(xmpns::Photoshop, "photoshop:SidecarForExtension", ext.substr(1));
    }
    PrepareForWrite(imageFileName);
    BuildDocument();
    Owned<TStringList> lines(Create<TStringList>());
    lines->SetText(FXMLDocument.Write());
    PadPacketLines(lines.get(), true);
    // Tested late: the design has been prepared by now and may hold the sidecar extension, but
    // nothing has been written.
    if (!AllowXMPWriting) return TXMPWriteOutcome::WritingOff;
    std::string text = LinesText(lines.get());
    std::string bytes;
    if (TifSettings().MetaDataEncoding == 2) {
        // Little-endian UTF-16 after its byte order mark, low byte first, so U+00E9 becomes E9 00.
        // Any other setting writes UTF-8 without a mark.
        bytes = "\xFF\xFE";
        for (char16_t u : Utf8ToUtf16(text)) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
    } else {
        bytes = std::move(text);
    }
    // Replaced whole (a killed write leaves the old sidecar or the new), through a link to its file, never
    // over a read-only one.
    if (WideFileExists(fileName) && WideFileIsReadOnly(fileName)) return TXMPWriteOutcome::ReadOnly;
    try {
        SafeReplaceFile(
            fileName, [&](TStream* stream) { stream->WriteBuffer(bytes.data(), int64_t(bytes.size())); }, false);
    } catch (const Exception&) {
        return TXMPWriteOutcome::NoAccess;
    }
    SendWritten(this, fileName);
    return TXMPWriteOutcome::Written;
}

bool TXMP::LoadFromFile(const std::string& fileName) {
    // Set before the checks, unlike in LoadFromImage, so the name is taken over even when false is
    // returned.
    FileName = fileName;
    FXMPDesign->Clear();
    FUnreadFile.clear();
    if (!WideFileExists(fileName) || !WideHasReadAccess(fileName)) return false;
    ParseFile(fileName);
    if (FParseFailed) {
        FXMPDesign->Clear(); // what was read before the failure is not the file's packet
        FUnreadFile = fileName;
        return false;
    }
    return true;
}

} // namespace zf
