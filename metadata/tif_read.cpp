// The readers of TTif: JPEG streams, TIFF structures (TIFF, DNG, most RAW kinds, EXIF blocks), Photoshop
// documents, Paint Shop Pro images, the camera makers' notes and the Photoshop image resources.

#include <algorithm>
#include <map>
#include <set>

#include "framework/stream_classes.h"
#include "framework/wide_file.h"
#include "helpers/number_texts.h"
#include "helpers/stream_search.h"
#include "metadata/iptc_resources.h"
#include "metadata/jpg_markers.h"
#include "metadata/swapped_io.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/string_list.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// A chain of main directories longer than this is a forged one.
constexpr int MaxMainDirectories = 1024;

// The position is put back after the look, so the parsers can test for a signature in the middle
// of their work. A range that does not lie wholly inside the stream is simply no match.
bool SameBytes(TStream* stream, int64_t at, std::string_view expected) {
    if (at < 0 || at + static_cast<int64_t>(expected.size()) > stream->Size()) return false;
    std::string got(expected.size(), '\0');
    const int64_t keep = stream->Position();
    stream->SetPosition(at);
    stream->ReadBuffer(got.data(), static_cast<int64_t>(got.size()));
    stream->SetPosition(keep);
    return got == expected;
}

// The view points into the stream's own memory and holds only until the stream is changed or
// freed.
std::string_view BytesView(TDataMemoryStream* data) {
    return {static_cast<const char*>(data->Memory()), static_cast<size_t>(data->Size())};
}

// A pointer tag's value as an offset; false when it holds no number.
bool TagOffset(TTifTag* tag, int64_t& offset) {
    // A missing tag is accepted, so the result of a FindTag can be passed straight in.
    if (!tag || tag->Data()->Size() == 0) return false;
    const Variant v = tag->Value();
    if (!VarIsOrdinal(v)) return false;
    offset = v.AsInt64();
    return true;
}

void LoadLines(TStringList* lines, TStream* data) {
    data->SetPosition(0);
    lines->LoadFromStream(data);
}

} // namespace

// --- JPEG -----------------------------------------------------------------------------------------

void TTif::ReadJpeg(TStream* stream, bool quickLoad) {
    uint8_t soi[2] = {0, 0};
    if (stream->Read(soi, 2) != 2 || soi[0] != 0xFF || soi[1] != 0xD8) throw Exception("Invalid JPG file.");
    // The outermost reader arms the budget with its stream's size. A JPEG or TIFF structure read
    // from inside it finds the budget armed and goes on counting against the same one.
    if (!FBudget->Armed) FBudget->Arm(stream->Size());
    auto markers = MakeOwned<TJpgMarkers>();
    markers->ParseFromStream(stream);
    // The segments end at the scan's header (or the end marker of a file without a picture); a walk that
    // stops before either met a cut or broken segment.
    if (!markers->FindMarkerApp(0xFFDA) && !SameBytes(stream, stream->Position(), "\xFF\xD9")) FBudget->MarkDamaged();
    FImgDimensions = markers->ReadDimensions();

    // Exif comes first: the steps below look at the directories, the XMP text and the orientation
    // it may have brought in.
    if (TJpgMarker* exif = markers->FindMarker(jaExifApp)) ReadExifSegment(exif->Data(), quickLoad);

    if (TJpgMarker* photoshop = markers->FindMarker(jaIptcApp)) {
        TDataMemoryStream* data = photoshop->Data();
        // The length is given so that the closing zero is compared too; the resource blocks begin
        // right behind these 14 bytes.
        if (SameBytes(data, 0, std::string_view("Photoshop 3.0\0", 14))) {
            data->SetPosition(14);
            FIPTCResources->ParseFromStream(data, tboMotorola);
            ReadPhotoshopResources();
        }
    }

    if (TJpgMarker* comment = markers->FindMarker(jaCommentApp)) {
        FJpgComment->CopyFrom(comment->Data(), 0);
        FJpgComment->SetPosition(0);
    }

    // The segment's packet is only used when neither the Exif directories nor the Photoshop
    // resources have supplied XMP.
    if (FXMPData->Count() == 0)
        if (TJpgMarker* xmp = markers->FindMarker(jaXmpApp)) {
            const std::string id = JpgAppSignature(jaXmpApp);
            TDataMemoryStream* data = xmp->Data();
            // The signature's 28 characters are followed by a zero byte, so the packet starts at
            // byte 29.
            if (SameBytes(data, 0, std::string_view(id).substr(0, 28)) && data->Size() >= 29) {
                TMemoryStream packet;
                const std::string_view bytes = BytesView(data).substr(29);
                packet.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
                LoadLines(FXMPData, &packet);
            }
        }

    // A profile of more than one segment is put together from all its chunks in their numbered order, so
    // that a large profile is not cut to its first 64 KiB; chunks that do not add up keep the first one.
    std::map<int, TDataMemoryStream*> chunks;
    int chunkCount = 0;
    for (int i = 0; i < markers->Count(); ++i) {
        TJpgMarker* m = markers->Items(i);
        TDataMemoryStream* data = m->Data();
        // A profile segment starts with a 12-byte signature, then the chunk's number in byte 12
        // and the number of chunks in byte 13; the profile data begins at byte 14.
        if (m->AppCode() != JpgAppCode(jaIccApp) || data->Size() < 14 || !SameBytes(data, 0, "ICC_PROFILE"))
            continue;
        const auto* bytes = static_cast<const uint8_t*>(data->Memory());
        // The total is taken from the first chunk met, and emplace keeps the first of two chunks
        // with the same number.
        if (chunks.empty()) chunkCount = bytes[13];
        chunks.emplace(bytes[12], data);
    }
    if (!chunks.empty()) {
        TMemoryStream profile;
        // The map's keys are distinct, so a matching count with 1 as the lowest and the total as
        // the highest key leaves no gap. Chunks 1, 2 and 4 of a total of 3 fail on the last test.
        // A profile in a single segment is not "whole" here either and takes the branch for the
        // first chunk.
        bool whole = chunkCount > 1 && static_cast<int>(chunks.size()) == chunkCount &&
                     chunks.begin()->first == 1 && chunks.rbegin()->first == chunkCount;
        auto append = [&profile](TDataMemoryStream* data) {
            const std::string_view bytes = BytesView(data).substr(14);
            profile.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        };
        if (whole) {
            for (auto& [number, data] : chunks) append(data);
        } else {
            TDataMemoryStream* first = markers->FindMarker(jaIccApp)->Data();
            if (first->Size() > 14) append(first);
        }
        UpdateEmbeddedColorProfile(&profile);
    }

    // Orientations 5 to 8 include a quarter turn, so the shown picture has its sides exchanged:
    // "4000x3000" becomes "3000x4000". This has to wait until the Exif segment has been read.
    if (TTifTag* orientation = FindTag(274, 1)) {
        const std::string value = VarToStr(orientation->Value());
        const size_t x = FImgDimensions.find('x');
        if (x != std::string::npos && IsValidNumberString(value, false)) {
            const int o = StrToIntDef(value, 0);
            if (o >= 5 && o <= 8) FImgDimensions = FImgDimensions.substr(x + 1) + "x" + FImgDimensions.substr(0, x);
        }
    }
}

void TTif::ReadExifSegment(TDataMemoryStream* data, bool quickLoad) {
    if (!SameBytes(data, 0, std::string_view("Exif\0", 5))) return;
    // The TIFF header lies behind the 6-byte Exif prefix and its offsets count from that header,
    // hence the base of 6: a directory offset of 8 means byte 14 of the segment.
    data->SetPosition(6);
    ReadTiff(data, quickLoad, 6, true, nullptr);
    if (FIFDs->Count() == 0) return;
    TTifIFD* first = FIFDs->Items(0);
    TTifTag* mainComment = first->FindTag(37510);
    // A comment found in the main directory moves with its bytes and kind; none is made up.
    if (mainComment && !FExifIFD->FindTag(37510)) {
        TTifTag* moved = FExifIFD->Tags()->Add();
        moved->Assign(mainComment);
        // The copy has to name the Exif directory as its owner, since that is where it now lives.
        moved->SetOwnerIFD(FExifIFD);
    }
    // The main directory loses its comment in either case; when the Exif directory has its own,
    // that one stands.
    if (mainComment) mainComment->Free();
}

// --- TIFF structures ------------------------------------------------------------------------------

void TTif::ParseSingleIFD(TTifIFD* ifd, TStream* stream, int64_t offset, int64_t baseOffset) {
    // The caller's position is restored at the end, whether or not a directory was read. An offset
    // at or past the end of the stream leaves ifd untouched and only marks the file as damaged.
    const int64_t keep = stream->Position();
    if (baseOffset + offset < stream->Size()) {
        stream->SetPosition(baseOffset + offset);
        ifd->ParseFromStream(FFileName, stream, FByteOrder, FWithSubIFDs, baseOffset, false, nullptr, FFullDng,
                             FDataSizeLimit, FReferenced, FReadSpecificTags);
        if (ifd->Cut()) FBudget->MarkDamaged();
    } else {
        FBudget->MarkDamaged();
    }
    stream->SetPosition(keep);
}

// The header is read from the stream's current position, while the offsets in it count from
// baseOffset, so callers place the stream there first. The main directories are read along their
// chain, then the directories their pointer tags name, then IPTC, XMP and maker notes, which
// depend on tags found before.
void TTif::ReadTiff(TStream* stream, bool quickLoad, int64_t baseOffset, bool checkHeader, TStream* valueStream) {
    if (!FBudget->Armed) FBudget->Arm(stream->Size());
    char order[2] = {0, 0};
    stream->Read(order, 2);
    if (order[0] == 'I' && order[1] == 'I') {
        FByteOrder = tboIntel;
    } else if (order[0] == 'M' && order[1] == 'M') {
        FByteOrder = tboMotorola;
    } else {
        // Data without a byte order mark is not an error here: the reader returns quietly with no
        // directory added. Only a wrong word behind a valid mark raises, and only with
        // checkHeader.
        FByteOrder = tboUnknown;
        return;
    }
    const bool swap = FByteOrder == tboMotorola;
    uint32_t word = 0;
    ReadWordSwapped(stream, word, swap);
    static constexpr uint32_t accepted[] = {42, 0xC0E1, 0x4F52, 0x5352, 0x0055, 0x005A};
    if (checkHeader && std::find(std::begin(accepted), std::end(accepted), word) == std::end(accepted))
        throw Exception("Invalid TIF file.");
    uint32_t first = 0;
    ReadLongSwapped(stream, first, swap);
    if (static_cast<int32_t>(first) < 0) return;

    // The directory is added before it is parsed, so a broken one still leaves an entry with
    // whatever could be read. The result is the offset of the next directory, 0 at the end of the
    // chain.
    auto parseMain = [&](int64_t offset) {
        stream->SetPosition(baseOffset + offset);
        TTifIFD* ifd = AddMainIFD();
        const uint32_t result = ifd->ParseFromStream(FFileName, stream, FByteOrder, FWithSubIFDs, baseOffset,
                                                     quickLoad, valueStream, FFullDng, FDataSizeLimit, FReferenced,
                                                     FReadSpecificTags);
        if (ifd->Cut()) FBudget->MarkDamaged();
        return result;
    };
    if (baseOffset + first >= stream->Size()) {
        FBudget->MarkDamaged();
        return;
    }
    uint32_t next = parseMain(first);
    // Offsets are remembered relative to baseOffset, and the sub-directories below use the same
    // set. If the directory at 8 links to 200 and that one links back to 8, the insert fails and
    // the chain stops after two directories.
    std::set<uint32_t> seen{first};
    while (next != 0) {
        // A chain that runs past the end, back into itself or on without end is a broken one.
        if (FIFDs->Count() >= MaxMainDirectories || baseOffset + next > stream->Size() || !seen.insert(next).second) {
            FBudget->MarkDamaged();
            break;
        }
        next = parseMain(next);
        // An offset below 8 would point into the TIFF header itself; for this kind of file it ends
        // the chain without counting as damage.
        if (next < 8 && IsPsp()) next = 0;
    }

    if (SameText(WideExtractFileExt(FFileName), ".rw2") && FIFDs->Count() > 0) {
        TTifIFD* last = FIFDs->Items(FIFDs->Count() - 1);
        TTifTag* preview = last->FindTag(46);
        if (preview && preview->Data()->Size() > 0) {
            // The preview is copied because freeing its directory destroys the tag, and the JPEG
            // is then read out of the copy. ReadJpeg works on this same object, so the directories
            // in the preview's Exif segment join the ones already here.
            auto copy = MakeOwned<TTifTag>();
            copy->Assign(preview);
            last->Free();
            TDataMemoryStream* jpeg = copy->Data();
            jpeg->SetPosition(0);
            ReadJpeg(jpeg, false);
            // The preview goes back in as a tag of the first directory, unless that one already
            // has a tag 46.
            if (FIFDs->Count() > 0 && !FIFDs->Items(0)->FindTag(46)) {
                TTifIFD* target = FIFDs->Items(0);
                TTifTag* moved = target->Tags()->Add();
                moved->Assign(copy.get());
                moved->SetOwnerIFD(target);
            }
        }
    }

    // A sub-directory where a directory was read already is a loop in the file, not a directory of its own.
    auto parseSub = [&](TTifTag* pointer, TTifIFD* ifd) {
        int64_t offset = 0;
        // A missing pointer, or one without a number, means there is no such directory and is not
        // counted as damage.
        if (!TagOffset(pointer, offset)) return;
        if (offset > UINT32_MAX || !seen.insert(static_cast<uint32_t>(offset)).second) {
            FBudget->MarkDamaged();
            return;
        }
        ParseSingleIFD(ifd, stream, offset, baseOffset);
    };
    // The order matters: the pointer to the interoperability directory (40965) is itself a tag of
    // the Exif directory. A quick load ends after Exif, without GPS, IPTC, XMP or maker notes.
    parseSub(FIFDs->FindTag(34665), FExifIFD);
    if (quickLoad) return;
    parseSub(FExifIFD->FindTag(40965), FExifInterIFD);
    parseSub(FIFDs->FindTag(34853), FGPSIFD);

    if (TTifTag* iptc = FIFDs->FindTag(33723); iptc && iptc->Data()->Size() > 0) {
        auto record = MakeOwned<TIPTCResource>();
        // The record is parsed from a copy, because the retry below swaps its bytes in place and
        // the tag must keep its own.
        CopyDataStream(record->Data(), iptc->Data());
        try {
            record->ParseToIFD(FIPTCIFD, tboMotorola);
            const int size = TifElementSize(iptc->DataFormat());
            // A record declared in elements wider than a byte may have its bytes exchanged within
            // each element. If the first parse finds no tag, they are swapped back and parsed once
            // more: with a size of 4, bytes 1 2 3 4 become 4 3 2 1.
            if (FIPTCIFD->Tags()->Count() == 0 && FByteOrder == tboMotorola && size > 1) {
                SwapElements(static_cast<uint8_t*>(record->Data()->Memory()), record->Data()->Size(), size);
                record->Data()->SetPosition(0);
                record->ParseToIFD(FIPTCIFD, tboMotorola);
            }
        } catch (const Exception&) {
            // A record that fails halfway leaves no partial tags behind.
            FIPTCIFD->Clear();
        }
    }

    if (TTifTag* xmp = FIFDs->FindTag(700); xmp && xmp->Data()->Size() > 0) {
        TDataMemoryStream* data = xmp->Data();
        if (FByteOrder == tboMotorola && (IsRaw() || IsTif() || IsDng()) && !SameBytes(data, 0, "<?"))
            std::reverse(static_cast<uint8_t*>(data->Memory()), static_cast<uint8_t*>(data->Memory()) + data->Size());
        LoadLines(FXMPData, data);
        data->SetPosition(0);
    }

    // The maker notes come last, as they need the camera make and the Exif directory's tags; the
    // Olympus sub-directories are in turn tags of the parsed note.
    ReadMakerNotes(nullptr, stream, baseOffset);
    ReadOlympusSubIFDs(stream, stream, baseOffset);
}

void TTif::ReadPsd(TStream* stream, bool quickLoad) {
    (void)quickLoad;
    // The first 26 bytes are the document's header, so the stream must stand at its start. The
    // colour mode section follows with its length in front and is skipped; the next length is that
    // of the resource section.
    stream->Seek(26, soCurrent);
    FByteOrder = tboMotorola;
    uint32_t length = 0;
    ReadLongSwapped(stream, length, true);
    stream->Seek(length, soCurrent);
    ReadLongSwapped(stream, length, true);
    // Only the resource section: the layer data behind it holds "8BIM" blocks of its own.
    TMemoryStream section;
    // The length is held to the bytes really left, so a cut document gives the part of the section
    // that is there.
    const int64_t held = std::min<int64_t>(length, std::max<int64_t>(0, stream->Size() - stream->Position()));
    if (held > 0) section.CopyFrom(stream, held);
    section.SetPosition(0);
    FIPTCResources->ParseFromStream(&section, FByteOrder);
    ReadPhotoshopResources();
}

void TTif::ReadPsp(TStream* stream, bool quickLoad) {
    int64_t at = 0;
    if (!FindStringInStream(stream, "Exif", at, 0, false, 1, 10000)) return;
    TMemoryStream values;
    stream->SetPosition(8);
    values.CopyFrom(stream, 10240);
    // The TIFF header follows the 4 letters and two more bytes, and its offsets count from there:
    // for a match at 100, both the position and the base are 106.
    stream->SetPosition(at + 6);
    ReadTiff(stream, quickLoad, at + 6, true, &values);
}

// --- maker notes ----------------------------------------------------------------------------------

void TTif::ReadMakerNotes(TTifTag* makerTag, TStream* stream, int64_t baseOffset) {
    // A tag passed in wins; otherwise a DNG is asked for its private data (50740) first, and then
    // the ordinary maker note tag (37500) is taken.
    TTifTag* tag = makerTag;
    if (!tag && IsDng()) tag = FindTag(50740);
    if (!tag) tag = FindTag(37500);
    if (!tag) return;
    // A note inside a note inside a note is a forged one: each level would read the rest again.
    if (FBudget->NoteDepth >= MaxMakerNoteDepth) return;
    // The destructor lowers the depth again on each of the many returns below and when an
    // exception passes through.
    struct TNoteLevel {
        TTifReadBudget* Budget;
        explicit TNoteLevel(TTifReadBudget* budget) : Budget(budget) { ++Budget->NoteDepth; }
        ~TNoteLevel() { --Budget->NoteDepth; }
        TNoteLevel(const TNoteLevel&) = delete;
        TNoteLevel& operator=(const TNoteLevel&) = delete;
    } level(FBudget);
    TDataMemoryStream* note = tag->Data();
    if (note->Size() == 0) return;
    // Values too long for their entry are looked up in the surrounding stream if there is one,
    // otherwise in the note itself.
    TStream* values = stream ? stream : note;
    note->SetPosition(0);
    int64_t noteStart = 0;
    TTifByteOrder local = FByteOrder;
    const std::string maker = Trim(CameraMake());
    FMakerNotesIFD->SetCameraMake(maker);

    if (IsDng()) {
        if (note->Size() < 16) return;
        // This DNG block holds a 10-byte name, a 4-byte length, the byte order mark at 14, the
        // note's offset in its first file at 16 and the note itself from 20.
        if (SameBytes(note, 0, std::string_view("Adobe\0MakN", 10))) {
            values = note;
            noteStart = 20;
            note->SetPosition(16);
            uint32_t source = 0;
            ReadLongSwapped(note, source, true);
            // Offsets in the note still count from the file it was first written in. With a source
            // of 1000, a value at 1200 has to be found at 220 in this block, which is 1200 plus
            // the base of -980.
            baseOffset = 20 - static_cast<int64_t>(source);
            local = SameBytes(note, 14, "MM") ? tboMotorola : tboIntel;
        }
        // The Nikon branch and the one for unlisted makers go by this position, the others by
        // noteStart.
        note->SetPosition(noteStart == 20 ? 20 : 16);
    }
    // Tag 59933 records how far the note was moved from its first place; the shift is added to the
    // base so that the note's offsets fit again.
    if (TTifTag* shift = FExifIFD->FindTag(59933)) {
        const Variant v = shift->Value();
        if (VarIsOrdinal(v)) baseOffset += v.AsInt64();
    }
    if (maker.empty()) return;

    // The make is compared by its beginning, so longer forms of a maker's name match as well.
    auto is = [&](std::string_view word) { return StartsText(word, maker); };
    // start is where the entry table lies in the note, base is what its offsets count from. With
    // options off, the object's own settings for full DNG, size limit, references and wanted tags
    // are not applied. A start past the note's end leaves the directory as it was.
    auto parse = [&](int64_t start, TTifByteOrder order, int64_t base, TStream* valueStream, bool options) {
        if (start >= note->Size()) return;
        note->SetPosition(start);
        FMakerNotesIFD->ParseFromStream(FFileName, note, order, FWithSubIFDs, base, false, valueStream,
                                        options && FFullDng, options ? FDataSizeLimit : -1,
                                        options && FReferenced, options ? FReadSpecificTags : nullptr);
    };

    if (is("CANON")) {
        parse(noteStart, local, baseOffset, values, true);
    } else if (is("OLYMP")) {
        parse(noteStart + 8, local, baseOffset, values, true);
    } else if (is("CASIO")) {
        if (note->Size() - noteStart < 6) return;
        // The newer kind of note has a 6-byte header and is type "2"; the older one begins with
        // the table at once. Both are read as big-endian, whatever the file's order.
        const bool qvc = SameBytes(note, noteStart, std::string_view("QVC\0\0\0", 6));
        FMakerNotesIFD->SetIFDType(qvc ? "2" : "1");
        parse(noteStart + (qvc ? 6 : 0), tboMotorola, baseOffset, values, true);
    } else if (is("FUJIF")) {
        // The table follows a 12-byte header, is little-endian even in a big-endian file, and its
        // offsets count from the start of the note.
        parse(noteStart + 12, tboIntel, noteStart, nullptr, false);
    } else if (is("SEIKO") || is("SANYO") || is("LEICA")) {
        parse(noteStart + 8, local, 0, nullptr, false);
    } else if (is("PANAS")) {
        parse(noteStart + 12, local, 0, nullptr, false);
    } else if (is("PENTA") || is("RICOH")) {
        Owned<TMemoryStream> copy;
        TStream* work = note;
        const bool motorolaDng = IsDng() && FByteOrder == tboMotorola;
        if (motorolaDng) {
            if (note->Size() - noteStart < 3) return;
            auto* bytes = static_cast<uint8_t*>(note->Memory());
            if (SameBytes(note, noteStart, "PEN")) std::reverse(bytes, bytes + note->Size());
            copy = MakeOwned<TMemoryStream>();
            copy->CopyFrom(note, 0);
            work = copy.get();
        }
        if (work->Size() - noteStart < 8) return;
        if (motorolaDng && local == tboMotorola) {
            auto* bytes = static_cast<uint8_t*>(copy->Memory());
            std::reverse(bytes, bytes + copy->Size());
        }
        int64_t start = -1;
        TTifByteOrder order = tboIntel;
        // The name is followed by a 2-byte order mark and then the table, so it starts at 8 + 2 =
        // 10 here and at 4 + 2 = 6 for the shorter name. With neither name, start stays -1 and
        // nothing is parsed.
        if (SameBytes(work, noteStart, std::string_view("PENTAX \0", 8))) {
            order = SameBytes(work, noteStart + 8, "MM") ? tboMotorola : tboIntel;
            start = noteStart + 10;
        } else if (SameBytes(work, noteStart, std::string_view("AOC\0", 4))) {
            order = SameBytes(work, noteStart + 4, "MM") ? tboMotorola : tboIntel;
            start = noteStart + 6;
        }
        if (start >= 0 && start < work->Size()) {
            work->SetPosition(start);
            FMakerNotesIFD->ParseFromStream(FFileName, work, order, FWithSubIFDs, 0, false, nullptr, false, -1, false,
                                            nullptr);
        }
    } else if (is("MINOL") || is("KONIC")) {
        if (note->Size() - noteStart < 1) return;
        // The four known headers only set the type and their content is not parsed; a note with
        // none of them is type "5" and holds a directory.
        if (SameBytes(note, noteStart, "MLY")) {
            FMakerNotesIFD->SetIFDType("1");
        } else if (SameBytes(note, noteStart, "KC")) {
            FMakerNotesIFD->SetIFDType("2");
        } else if (SameBytes(note, noteStart, "+M+M+M+M")) {
            FMakerNotesIFD->SetIFDType("3");
        } else if (SameBytes(note, noteStart, "MINOL")) {
            FMakerNotesIFD->SetIFDType("4");
        } else {
            FMakerNotesIFD->SetIFDType("5");
            parse(noteStart, local, baseOffset, values, true);
            FMakerNotesIFD->SetIFDByteOrder(tboMotorola);
        }
    } else if (SameText(maker.substr(0, 4), "SONY")) {
        if (note->Size() - noteStart < 1) return;
        // For these files the note is left unparsed.
        if (SameText(WideExtractFileExt(FFileName), ".srf") || SameText(WideExtractFileExt(FFileName), ".sr2") ||
            IsDng())
            return;
        int64_t skip = 0;
        // Both names stand in a 12-byte header that has to be skipped; a note without either
        // starts with the table.
        if (SameBytes(note, noteStart, "SONY CAM")) {
            FMakerNotesIFD->SetIFDType("CAM");
            skip = 12;
        } else if (SameBytes(note, noteStart, "SONY DSC")) {
            FMakerNotesIFD->SetIFDType("DSC");
            skip = 12;
        }
        parse(noteStart + skip, tboIntel, noteStart + skip, nullptr, false);
        FMakerNotesIFD->SetIFDByteOrder(tboIntel);
    } else if (is("NIKON")) {
        const int64_t at = note->Position();
        if (note->Size() - at < 7) return;
        if (SameBytes(note, at, std::string_view("Nikon\0\2", 7))) {
            // This kind of note holds a complete TIFF structure from byte 10 on, with its own byte
            // order and offsets. A separate TTif reads it, so this object's byte order and main
            // directories stay as they are. It shares the budget, so the nesting depth goes on
            // counting inside it.
            auto inner = MakeOwned<TTif>();
            inner->FBudget = FBudget;
            inner->SetWithSubIFDs(FWithSubIFDs);
            inner->SetFileName(FFileName);
            note->SetPosition(noteStart + 10);
            inner->ReadTiff(note, false, noteStart + 10, true, nullptr);
            if (inner->IFDs()->Count() > 0) {
                TTifIFD* found = inner->IFDs()->Items(0);
                FMakerNotesIFD->Clear();
                FMakerNotesIFD->Tags()->Assign(found->Tags());
                // inner and its directories are gone at the end of this block, so each tag taken
                // over has to point to the directory that now holds it.
                for (int i = 0; i < FMakerNotesIFD->Tags()->Count(); ++i)
                    FMakerNotesIFD->Tags()->Items(i)->SetOwnerIFD(FMakerNotesIFD);
                FMakerNotesIFD->SetCameraMake(maker);
                FMakerNotesIFD->SetIFDType("3");
                FMakerNotesIFD->SetIFDByteOrder(inner->ByteOrder());
            }
        } else if (SameBytes(note, at, std::string_view("Nikon\0\1", 7))) {
            FMakerNotesIFD->SetIFDType("1");
            parse(noteStart + 8, local, baseOffset, values, true);
        } else {
            // With no header in front, the note starts with its table and is type "2"; the branch
            // above skips an 8-byte header for type "1".
            FMakerNotesIFD->SetIFDType("2");
            parse(noteStart, local, baseOffset, values, true);
        }
    } else {
        // An unlisted maker's note is tried as a plain little-endian directory with offsets inside
        // the note.
        parse(note->Position(), tboIntel, 0, nullptr, false);
    }
    note->SetPosition(0);
}

// --- Photoshop image resources --------------------------------------------------------------------

void TTif::ReadPhotoshopResources() {
    if (IsPsd()) {
        // Only a document keeps its Exif data in this resource; for a JPEG the Exif segment has
        // been read by now. The block starts with the TIFF header itself, hence the base of 0.
        // Thumbnails found in it are emptied until ThumbStream finds no more.
        if (TIPTCResource* exif = FIPTCResources->FindResource(1058)) {
            exif->Data()->SetPosition(0);
            ReadTiff(exif->Data(), false, 0, true, nullptr);
            while (TDataMemoryStream* thumb = ThumbStream()) thumb->Clear();
        }
    }
    // The resource takes the place of IPTC tags read earlier from tag 33723, so the directory is
    // emptied before parsing.
    if (TIPTCResource* iptc = FIPTCResources->FindResource(1028)) {
        FIPTCIFD->Clear();
        iptc->ParseToIFD(FIPTCIFD, tboMotorola);
    }
    if (TIPTCResource* xmp = FIPTCResources->FindResource(1060)) {
        try {
            LoadLines(FXMPData, xmp->Data());
        } catch (const Exception&) {
            // A packet that fails to load leaves no lines at all, so a part of it is not taken for
            // the whole.
            FXMPData->Clear();
        }
    }
    if (TIPTCResource* icc = FIPTCResources->FindResource(1039)) {
        try {
            // The profile goes into the existing profile tag if there is one, so it is not held
            // twice; otherwise a tag is made in the first main directory, which is added when
            // missing.
            TTifTag* tag = FindTag(34675, 3);
            if (!tag) {
                if (FIFDs->Count() == 0) AddMainIFD();
                TTifIFD* first = FIFDs->Items(0);
                tag = first->AddTag(34675, tdfUnknown);
            }
            CopyDataStream(tag->Data(), icc->Data());
            // The count is set to the number of bytes, as the profile is stored as plain bytes.
            tag->SetComponents(tag->Data()->Size());
        } catch (const Exception&) {
            // The profile is an extra; the rest of the reading stands.
        }
    }
}

} // namespace zf
