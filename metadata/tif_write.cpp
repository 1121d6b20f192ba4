// Writing a TTif's metadata back into its file: JPEG files get their metadata segments rebuilt, Photoshop
// documents their image-resource section, TIFF-structured files new directories (appended in place, or the
// whole file rewritten). A rewrite goes to a temporary file beside the target that replaces it in one
// rename once complete, so an interrupted write leaves the old file or the new one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "framework/notifier_public.h"
#include "framework/named_lock.h"
#include "framework/safe_file.h"
#include "framework/stream_classes.h"
#include "framework/trace.h"
#include "framework/wide_file.h"
#include "helpers/app_identity.h"
#include "metadata/iptc_resources.h"
#include "metadata/jpg_markers.h"
#include "metadata/swapped_io.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr uint32_t TrailerMagic = 0x24AC555B;
// The trailer that also records where its block starts (four bytes before the magic).
constexpr uint32_t BlockTrailerMagic = 0x24AC555C;
constexpr int64_t MaxMakerNoteBytes = 65535;
constexpr int64_t MaxMakerNoteEntryBytes = 25600;
constexpr int64_t MaxExifTagBytes = 56576;
// Data bytes of one ICC chunk: a segment's data less "ICC_PROFILE", $00 and the two chunk bytes.
constexpr int64_t MaxIccChunk = MaxJpgMarkerData - 14;

void SetLongValue(TTifTag* tag, uint32_t value) {
    tag->SetDataFormat(tdfUnsignedLong);
    tag->Data()->Clear();
    tag->Data()->WriteBuffer(&value, 4);
    tag->Data()->SetPosition(0);
    tag->SetComponents(1);
}

// The lines each ended by CR LF, as UTF-8 without a byte-order mark.
std::string PacketText(TStringList* lines) {
    std::string text;
    for (int i = 0; i < lines->Count(); ++i) text += lines->Strings(i) + "\r\n";
    return text;
}

// Appends a directory at the stream's end (at an even position) and answers where it starts.
int64_t AppendIFD(TTif* tif, TTifIFD* ifd, TStream* stream, TTifByteOrder order, TTifIFD* makerNotes,
                  bool withStrips, int64_t& link) {
    int64_t start = stream->Size();
    stream->SetPosition(start);
    if (start % 2) {
        const uint8_t zero = 0;
        stream->WriteBuffer(&zero, 1);
        ++start;
    }
    ifd->SaveToStream(tif, stream, start, link, order, makerNotes, 0, withStrips);
    return start;
}

void WriteLongAt(TStream* stream, int64_t at, uint32_t value, TTifByteOrder order) {
    stream->SetPosition(at);
    WriteLongSwapped(stream, value, order == tboMotorola);
}

void ThrowTooLarge(const char* what, int64_t size) {
    throw Exception(Format("The %s of %d bytes does not fit into a JPEG segment.", {what, size}));
}

// Puts the newest marker where a new metadata segment goes among markers of equal writing order.
void PlaceNewMarker(TJpgMarkers* markers, TJpgMarker* marker, TJpgMarker* exif) {
    const int n = markers->Count();
    if (n > 3) marker->SetIndex(3);
    else if (n == 3 && exif) marker->SetIndex(exif->Index() + 1);
}

// Element i of a SHORT or LONG tag as held (little-endian).
uint32_t HeldElement(TTifTag* tag, int64_t i) {
    const int size = tag->DataFormat() == tdfUnsignedShort ? 2 : 4;
    TDataMemoryStream* data = tag->Data();
    if ((i + 1) * size > data->Size()) return 0;
    const auto* b = static_cast<const uint8_t*>(data->Memory()) + i * size;
    return size == 2 ? (b[0] | (b[1] << 8)) : (b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

int64_t ElementsHeld(TTifTag* tag) {
    return tag->Data()->Size() / (tag->DataFormat() == tdfUnsignedShort ? 2 : 4);
}

// The bytes of image data that the directory and those below it name.
int64_t ImageDataBytes(TTifIFD* ifd, int depth) {
    int64_t total = 0;
    if (depth > 8) return total;
    for (int countsTag : {279, 325})
        if (TTifTag* counts = ifd->FindTag(countsTag))
            for (int64_t i = 0, n = ElementsHeld(counts); i < n; ++i) total += HeldElement(counts, i);
    for (int i = 0; i < ifd->SubIFDs()->Count(); ++i) total += ImageDataBytes(ifd->SubIFDs()->Items(i), depth + 1);
    return total;
}

// Offsets in a classic TIFF have 32 bits: nothing it points at may end past this.
constexpr int64_t ClassicTiffLimit = 0xFFFFFFFF;

std::string ClassicTiffTooLarge(const std::string& fileName) {
    return Format("%s would pass 4 GiB, more than a classic TIFF can point at; its metadata is not rewritten.",
                  {fileName});
}

// Whether every block the directories leave in the file (image strips and tiles, values kept in the file)
// lies below limit.
bool FileDataBelow(TTifIFDs* ifds, int64_t limit) {
    for (int d = 0; d < ifds->Count(); ++d) {
        TTifIFD* ifd = ifds->Items(d);
        for (auto [offsetsTag, countsTag] : {std::pair{273, 279}, std::pair{324, 325}}) {
            TTifTag* offsets = ifd->FindTag(offsetsTag);
            TTifTag* counts = ifd->FindTag(countsTag);
            if (!offsets || !counts) continue;
            const int64_t n = offsets->Data()->Size() / (offsets->DataFormat() == tdfUnsignedShort ? 2 : 4);
            for (int64_t i = 0; i < n; ++i)
                if (static_cast<int64_t>(HeldElement(offsets, i)) + HeldElement(counts, i) > limit) return false;
        }
        if (TTifTag* subs = ifd->FindTag(330))
            for (int64_t i = 0; i < subs->Data()->Size() / 4; ++i)
                if (HeldElement(subs, i) >= limit) return false;
        for (int t = 0; t < ifd->Tags()->Count(); ++t) {
            TTifTag* tag = ifd->Tags()->Items(t);
            if (!tag->SourceFileName().empty() && tag->SourceBase() + tag->ValueOffset() + tag->ValueSize() > limit)
                return false;
        }
        if (!FileDataBelow(ifd->SubIFDs(), limit)) return false;
    }
    return true;
}

} // namespace

// --- TIFF streams ---------------------------------------------------------------------------------

void TTif::SaveTifHeaderToStream(TStream* stream, TTifByteOrder byteOrder) {
    stream->WriteBuffer(byteOrder == tboMotorola ? "MM" : "II", 2);
    WriteWordSwapped(stream, 42, byteOrder == tboMotorola);
    WriteLongSwapped(stream, 0, false);
}

void TTif::SaveTagsToStream(TStream* stream, TTifByteOrder byteOrder, bool withXmpIptc, int64_t basePosition,
                            bool withStrips) {
    (void)basePosition;
    if (FMakerNotesIFD->CameraMake().empty()) FMakerNotesIFD->SetCameraMake(CameraMake());
    int64_t link = 0;

    if (!FindTag(34853, 1) && FGPSIFD->Tags()->Count() > 0 && FIFDs->Count() > 0)
        SetLongValue(FIFDs->Items(0)->AddTag(34853, tdfUnsignedLong), 0);
    if (TTifTag* gps = FindTag(34853, 1))
        SetLongValue(gps, static_cast<uint32_t>(AppendIFD(this, FGPSIFD, stream, byteOrder, nullptr, false, link)));

    if (withXmpIptc) {
        if (FXMPData->Count() > 0 && FIFDs->Count() > 0) {
            TTifTag* xmp = FindTag(700, 1);
            if (!xmp) xmp = FIFDs->Items(0)->AddTag(700, tdfAsciiString);
            const std::string text = PacketText(FXMPData);
            xmp->Data()->Clear();
            xmp->Data()->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
            xmp->Data()->SetPosition(0);
            const int size = std::max(1, TifElementSize(xmp->DataFormat()));
            xmp->SetComponents(static_cast<int64_t>(text.size()) / size);
        } else if (FXMPData->Count() == 0) {
            RemoveTag(700, 1);
        }
        if (FIPTCIFD->Tags()->Count() > 0 && FIFDs->Count() > 0) {
            TTifTag* iptc = FindTag(33723, 1);
            if (!iptc) iptc = FIFDs->Items(0)->AddTag(33723, tdfUnsignedLong);
            auto resource = MakeOwned<TIPTCResource>();
            resource->SetCode(1028);
            resource->ParseFromIFD(FIPTCIFD, tboMotorola);
            TDataMemoryStream* data = iptc->Data();
            data->Clear();
            const int size = std::max(1, TifElementSize(iptc->DataFormat()));
            {
                // Written into a TIFF file: the record itself, whatever the file is named.
                data->CopyFrom(resource->Data(), 0);
                while (data->Size() % 4) {
                    const uint8_t zero = 0;
                    data->WriteBuffer(&zero, 1);
                }
                // The records keep their own byte order: the writer's per-element turn is undone ahead.
                if (byteOrder == tboMotorola && size > 1)
                    SwapElements(static_cast<uint8_t*>(data->Memory()), data->Size() - data->Size() % size, size);
            }
            data->SetPosition(0);
            iptc->SetComponents(data->Size() / size);
        }
    }

    if (TTifTag* exifPointer = FindTag(34665, 1)) {
        if (TTifTag* inter = FExifIFD->FindTag(40965))
            SetLongValue(inter,
                         static_cast<uint32_t>(AppendIFD(this, FExifInterIFD, stream, byteOrder, nullptr, false, link)));
        SetLongValue(exifPointer,
                     static_cast<uint32_t>(AppendIFD(this, FExifIFD, stream, byteOrder, FMakerNotesIFD, false, link)));
    }

    // The chain is complete before the header points at it, so a file cut short in an in-place write
    // still reads as it was.
    int64_t first = 0, previousLink = -1;
    for (int i = 0; i < FIFDs->Count(); ++i) {
        const int64_t start = AppendIFD(this, FIFDs->Items(i), stream, byteOrder, nullptr, withStrips, link);
        if (previousLink < 0) first = start;
        else WriteLongAt(stream, previousLink, static_cast<uint32_t>(start), byteOrder);
        previousLink = link;
    }
    if (FIFDs->Count() > 0) WriteLongAt(stream, 4, static_cast<uint32_t>(first), byteOrder);
    stream->SetPosition(stream->Size());
}

void TTif::SaveTifToStream(TStream* stream, TTifByteOrder byteOrder, bool withXmpIptc, int64_t basePosition) {
    TMemoryStream tiff;
    SaveTifHeaderToStream(&tiff, byteOrder);
    SaveTagsToStream(&tiff, byteOrder, withXmpIptc, basePosition, false);
    stream->CopyFrom(&tiff, 0);
}

// --- Photoshop resources --------------------------------------------------------------------------

namespace {
TIPTCResource* EnsureResource(TIPTCResources* list, int code) {
    TIPTCResource* r = list->FindResource(code);
    if (!r) {
        r = list->Add();
        r->SetCode(code);
    }
    return r;
}
void DropResource(TIPTCResources* list, int code) {
    if (TIPTCResource* r = list->FindResource(code)) r->Free();
}
} // namespace

void TTif::BuildPhotoshopResources(bool withXmp) {
    if (HasExif()) {
        if (IsPsd()) {
            EnsureResource(FIPTCResources, 1058);
            TTifTag* profile = FindEmbeddedColorProfileTag();
            TTifIFD* home = nullptr;
            if (profile) {
                home = profile->OwnerIFD();
                CopyDataStream(EnsureResource(FIPTCResources, 1039)->Data(), profile->Data());
                profile->SetCollection(nullptr);
            } else {
                DropResource(FIPTCResources, 1039);
            }
            try {
                TDataMemoryStream* exif = FIPTCResources->FindResource(1058)->Data();
                exif->Clear();
                SaveTifHeaderToStream(exif, FByteOrder);
                SaveTagsToStream(exif, FByteOrder, false, 0, false);
                exif->SetPosition(0);
            } catch (...) {
                if (profile && home) profile->SetCollection(home->Tags());
                throw;
            }
            if (profile && home) profile->SetCollection(home->Tags());
        } else {
            DropResource(FIPTCResources, 1058);
        }
    }
    if (withXmp && FXMPData->Count() > 0) {
        TDataMemoryStream* data = EnsureResource(FIPTCResources, 1060)->Data();
        const std::string text = PacketText(FXMPData);
        data->Clear();
        data->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        if ((IsTif() || IsRaw() || IsDng()) && FByteOrder == tboMotorola) {
            auto* bytes = static_cast<uint8_t*>(data->Memory());
            std::reverse(bytes, bytes + data->Size());
        }
        data->SetPosition(0);
    } else {
        DropResource(FIPTCResources, 1060);
    }
    if (FIPTCIFD->Tags()->Count() > 0) {
        TIPTCResource* iptc = EnsureResource(FIPTCResources, 1028);
        iptc->Data()->Clear();
        iptc->ParseFromIFD(FIPTCIFD, tboMotorola);
    } else {
        DropResource(FIPTCResources, 1028);
    }
}

// --- the rewrites ---------------------------------------------------------------------------------

void TTif::RewritePsd(TStream* source, TStream* target) {
    source->SetPosition(0);
    target->CopyFrom(source, 26);
    uint32_t length = 0;
    ReadLongSwapped(source, length, true);
    source->Seek(-4, soCurrent);
    target->CopyFrom(source, 4 + static_cast<int64_t>(length));
    ReadLongSwapped(source, length, true);
    const int64_t layers = source->Position() + length;
    if (layers > source->Size()) throw Exception("Invalid PSD file.");
    // Blocks behind the first one that is not read as a resource (another signature, a bad length) stay
    // byte for byte.
    TMemoryStream section;
    if (length > 0) section.CopyFrom(source, length);
    section.SetPosition(0);
    auto scratch = MakeOwned<TIPTCResources>();
    scratch->ParseFromStream(&section, tboMotorola);
    const int64_t unread = section.Position();
    BuildPhotoshopResources(FXMPData->Count() > 0);
    TMemoryStream resources;
    FIPTCResources->SaveToStream(&resources, tboMotorola);
    section.SetPosition(unread);
    if (section.Size() > unread) resources.CopyFrom(&section, section.Size() - unread);
    if (resources.Size() > 0xFFFFFFFFll) throw Exception("Invalid PSD file.");
    WriteLongSwapped(target, static_cast<uint32_t>(resources.Size()), true);
    target->CopyFrom(&resources, 0);
    source->SetPosition(layers);
    if (source->Size() > layers) target->CopyFrom(source, source->Size() - layers);
}

void TTif::RewriteTif(TStream* target, TTifByteOrder byteOrder) {
    // A classic TIFF's offsets have 32 bits: what lies past 4 GiB cannot be pointed at. The metadata is
    // measured alone first, so a file that cannot fit is refused before a byte is written.
    int64_t imageData = 0;
    for (int i = 0; i < FIFDs->Count(); ++i) imageData += ImageDataBytes(FIFDs->Items(i), 0);
    TMemoryStream metadata;
    SaveTifHeaderToStream(&metadata, byteOrder);
    SaveTagsToStream(&metadata, byteOrder, true, 0, false);
    if (imageData + metadata.Size() > ClassicTiffLimit) throw Exception(ClassicTiffTooLarge(FFileName));
    SaveTifHeaderToStream(target, byteOrder);
    SaveTagsToStream(target, byteOrder, true, 0, true);
    if (target->Size() > ClassicTiffLimit) throw Exception(ClassicTiffTooLarge(FFileName));
}

void TTif::RebuildLargeMakerNote(TTifTag* note) {
    TTifTags* tags = FMakerNotesIFD->Tags();
    for (int i = tags->Count() - 1; i >= 0; --i)
        if (tags->Items(i)->Data()->Size() > MaxMakerNoteEntryBytes) tags->Items(i)->Free();
    const std::string make = Trim(CameraMake());
    const std::string kind = FMakerNotesIFD->IFDType();
    TDataMemoryStream* data = note->Data();
    auto directoryInto = [&](TStream* stream, TTifByteOrder order) {
        int64_t start = stream->Position(), link = 0;
        FMakerNotesIFD->SaveToStream(this, stream, start, link, order, nullptr, 0, false);
    };
    if (tags->Count() == 0) {
        note->Free();
        return;
    }
    if (StartsText("NIKON", make) && kind == "3") {
        TTifByteOrder order = FMakerNotesIFD->IFDByteOrder();
        if (order != tboIntel && order != tboMotorola) order = tboIntel;
        data->Clear();
        data->WriteBuffer("Nikon\0\2\x0A\0\0", 10);
        auto inner = MakeOwned<TTif>();
        inner->SetWithSubIFDs(FWithSubIFDs);
        TTifIFD* copy = inner->IFDs()->Add();
        copy->Assign(FMakerNotesIFD);
        copy->SetOwnerTif(inner.get());
        inner->SetByteOrder(order);
        inner->SaveTifToStream(data, order, false, 0);
    } else if (StartsText("CANON", make) || ((StartsText("MINOL", make) || StartsText("KONIC", make)) && kind == "5")) {
        data->Clear();
        directoryInto(data, tboIntel);
    } else if (StartsText("SONY", make) && (kind == "DSC" || kind == "CAM")) {
        data->Clear();
        const std::string head = "SONY " + kind + std::string(12 - 5 - kind.size(), '\0');
        data->WriteBuffer(head.data(), 12);
        TMemoryStream directory;
        directoryInto(&directory, tboIntel);
        data->CopyFrom(&directory, 0);
    } else if (StartsText("PENTA", make) || StartsText("RICOH", make)) {
        data->Clear();
        data->WriteBuffer("AOC\0MM", 6);
        TMemoryStream directory;
        directoryInto(&directory, tboMotorola);
        data->CopyFrom(&directory, 0);
    } else {
        note->Free();
        return;
    }
    data->SetPosition(0);
    note->SetComponents(data->Size());
}

void TTif::RewriteJpeg(TStream* source, TStream* target) {
    source->SetPosition(0);
    uint8_t soi[2] = {0, 0};
    if (source->Read(soi, 2) != 2 || soi[0] != 0xFF || soi[1] != 0xD8) return;
    for (int number : {37724, 330, 273, 279}) RemoveTag(number);
    CreateExif();
    TTifTag* makerNote = FindTag(37500);

    auto markers = MakeOwned<TJpgMarkers>();
    markers->ParseFromStream(source);
    const int64_t imageData = source->Position();

    markers->DeleteMarker(jaExifApp);
    TJpgMarker* exif = markers->Add();
    exif->SetAppCode(0xFFE1);
    exif->SetIndex(0);
    auto addPlaced = [&](int code, const std::string& head, TStream* body, int64_t bodySize,
                         TJpgMarker* after = nullptr) {
        TJpgMarker* m = markers->Add();
        m->SetAppCode(code);
        m->Data()->WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
        if (body && bodySize > 0) m->Data()->CopyFrom(body, bodySize);
        m->Data()->SetPosition(0);
        if (after) m->SetIndex(after->Index() + 1);
        else PlaceNewMarker(markers.get(), m, exif);
        return m;
    };

    markers->DeleteMarker(jaXmpApp);
    if (FXMPData->Count() > 0) {
        const std::string packet = JpgAppSignature(jaXmpApp) + PacketText(FXMPData);
        if (static_cast<int64_t>(packet.size()) > MaxJpgMarkerData) ThrowTooLarge("XMP packet", packet.size());
        addPlaced(0xFFE1, packet, nullptr, 0);
    }

    if (HasJPGComment()) {
        if (FJpgComment->Size() > MaxJpgMarkerData) ThrowTooLarge("JPEG comment", FJpgComment->Size());
        TJpgMarker* comment = markers->FindMarker(jaCommentApp);
        if (!comment) {
            comment = markers->Add();
            comment->SetAppCode(0xFFFE);
        }
        CopyDataStream(comment->Data(), FJpgComment);
    } else {
        markers->DeleteMarker(jaCommentApp);
    }

    markers->DeleteMarker(jaIccApp);
    if (TTifTag* profile = FindTag(34675)) {
        // A profile too large for one segment goes out in numbered chunks, as the ICC standard lays down.
        TDataMemoryStream* bytes = profile->Data();
        const int64_t chunks = std::max<int64_t>(1, (bytes->Size() + MaxIccChunk - 1) / MaxIccChunk);
        if (chunks > 255) ThrowTooLarge("colour profile", bytes->Size());
        bytes->SetPosition(0);
        TJpgMarker* previous = nullptr;
        for (int64_t k = 0; k < chunks; ++k) {
            std::string head("ICC_PROFILE\0", 12);
            head += static_cast<char>(k + 1);
            head += static_cast<char>(chunks);
            // Each chunk behind the one before: readers join them in file order.
            previous = addPlaced(0xFFE2, head, bytes, std::min(MaxIccChunk, bytes->Size() - bytes->Position()),
                                 previous);
        }
        profile->Free();
    }

    RemoveTag(33723);
    RemoveTag(700);

    // The EXIF block keeps the byte order it was read in: copied maker notes and UCS-2 comments are bytes in
    // that order.
    const TTifByteOrder keep = FByteOrder;
    const TTifByteOrder order = keep == tboMotorola ? tboMotorola : tboIntel;
    FByteOrder = order;
    try {
        if (makerNote && makerNote->Data()->Size() > MaxMakerNoteBytes) {
            RebuildLargeMakerNote(makerNote);
            makerNote = FindTag(37500);
            if (makerNote && makerNote->Data()->Size() > MaxMakerNoteBytes) makerNote->Free();
        }
        std::vector<TTifIFD*> cut;
        for (int i = 0; i < FIFDs->Count(); ++i) cut.push_back(FIFDs->Items(i));
        cut.push_back(FExifIFD);
        for (TTifIFD* ifd : cut) {
            if (ifd->ThumbDataStream()->Size() > MaxExifTagBytes) ifd->ThumbDataStream()->Clear();
            for (int i = ifd->Tags()->Count() - 1; i >= 0; --i)
                if (ifd->Tags()->Items(i)->Data()->Size() > MaxExifTagBytes) ifd->Tags()->Items(i)->Free();
        }
        exif->Data()->WriteBuffer("Exif\0\0", 6);
        SaveTifToStream(exif->Data(), order, false, 0);
        exif->Data()->SetPosition(0);
    } catch (...) {
        FByteOrder = keep;
        throw;
    }
    FByteOrder = keep;
    if (exif->Data()->Size() > MaxJpgMarkerData) ThrowTooLarge("EXIF block", exif->Data()->Size());

    BuildPhotoshopResources(false);
    markers->DeleteMarker(jaIptcApp);
    if (FIPTCResources->Count() > 0) {
        TMemoryStream list;
        FIPTCResources->SaveToStream(&list, tboMotorola);
        if (list.Size() + 14 > MaxJpgMarkerData) ThrowTooLarge("Photoshop resource list", list.Size());
        list.SetPosition(0);
        addPlaced(0xFFED, std::string("Photoshop 3.0\0", 14), &list, list.Size());
    }

    target->WriteBuffer(soi, 2);
    markers->SaveToStream(target);
    source->SetPosition(imageData);
    if (source->Size() > imageData) target->CopyFrom(source, source->Size() - imageData);
}

// --- writing into the file ------------------------------------------------------------------------

namespace {

void SyncToDisk(THandleStream* stream) {
    if (stream && ::fsync(stream->Handle()) != 0) throw Exception("The metadata could not be written to disk.");
}

// The file a write changes: a symbolic link's target, so the link stays a link.
std::string WrittenFile(const std::string& fileName) {
    std::error_code error;
    if (!std::filesystem::is_symlink(fileName, error)) return fileName;
    const std::filesystem::path target = std::filesystem::canonical(fileName, error);
    return error ? fileName : target.string();
}

// The second word of the TIFF headers the reader loads; anything else (a BigTIFF among them) is not
// written.
bool ReadableTiffMagic(uint32_t word) {
    for (uint32_t known : {42u, 0xC0E1u, 0x4F52u, 0x5352u, 0x0055u, 0x005Au})
        if (word == known) return true;
    return false;
}

// Whether a directory, with its sub-directories, names image data a whole rewrite can carry: offsets and
// counts that pair up, all inside the source, every sub-directory the file links loaded.
bool ImageDataComplete(TTifIFD* ifd, int64_t sourceSize, int depth) {
    if (depth > 8) return false;
    if (TTifTag* subs = ifd->FindTag(330))
        if (ElementsHeld(subs) < subs->Components() || ifd->SubIFDs()->Count() < subs->Components()) return false;
    for (auto [offsetsTag, countsTag] : {std::pair{273, 279}, std::pair{324, 325}}) {
        TTifTag* offsets = ifd->FindTag(offsetsTag);
        TTifTag* counts = ifd->FindTag(countsTag);
        if (!offsets && !counts) continue;
        if (!offsets || !counts) return false;
        const int64_t n = ElementsHeld(offsets);
        if (n == 0 || n != ElementsHeld(counts) || n < offsets->Components() || n < counts->Components())
            return false;
        for (int64_t i = 0; i < n; ++i)
            if (static_cast<int64_t>(HeldElement(offsets, i)) + HeldElement(counts, i) > sourceSize) return false;
        if (TTifTag* planar = ifd->FindTag(284))
            if (ElementsHeld(planar) < 1 || (HeldElement(planar, 0) != 1 && HeldElement(planar, 0) != 2)) return false;
    }
    for (int i = 0; i < ifd->SubIFDs()->Count(); ++i)
        if (!ImageDataComplete(ifd->SubIFDs()->Items(i), sourceSize, depth + 1)) return false;
    return true;
}

// Whether the container holds every main directory of the TIFF source (the chain walked again).
bool ChainLoaded(TTifIFDs* ifds, TStream* source, TTifByteOrder order) {
    const bool swap = order == tboMotorola;
    const int64_t size = source->Size();
    uint32_t offset = 0;
    source->SetPosition(4);
    ReadLongSwapped(source, offset, swap);
    std::set<uint32_t> seen;
    int directories = 0;
    while (offset != 0) {
        if (offset < 8 || offset + 2 > size || !seen.insert(offset).second || directories > ifds->Count())
            return false;
        uint32_t entries = 0;
        source->SetPosition(offset);
        ReadWordSwapped(source, entries, swap);
        if (offset + 2 + 12 * static_cast<int64_t>(entries) + 4 > size) return false;
        source->SetPosition(offset + 2 + 12 * static_cast<int64_t>(entries));
        ReadLongSwapped(source, offset, swap);
        ++directories;
    }
    return directories > 0 && directories == ifds->Count();
}

// Whether a rewrite from the container loses nothing: every main directory and all the image data they name.
bool LoadedWhole(TTifIFDs* ifds, TStream* source, TTifByteOrder order) {
    if (!ChainLoaded(ifds, source, order)) return false;
    for (int i = 0; i < ifds->Count(); ++i)
        if (!ImageDataComplete(ifds->Items(i), source->Size(), 0)) return false;
    return true;
}

// What an in-place write adds to the file, built in memory before the file is touched: the bytes from base
// on, and the new first-directory offset of the header (the one write below base).
class TTailStream : public TStream {
public:
    explicit TTailStream(int64_t base) : FBase(base) {}
    int64_t Read(void* buffer, int64_t count) override {
        if (FPosition < FBase) return 0;
        FTail.SetPosition(FPosition - FBase);
        const int64_t got = FTail.Read(buffer, count);
        FPosition += got;
        return got;
    }
    int64_t Write(const void* buffer, int64_t count) override {
        if (FPosition == 4 && count == 4) {
            std::memcpy(FHeaderLink, buffer, 4);
            FPosition += 4;
            return 4;
        }
        if (FPosition < FBase) throw Exception("An in-place write reached into the file's old bytes.");
        FTail.SetPosition(FPosition - FBase);
        const int64_t put = FTail.Write(buffer, count);
        FPosition += put;
        return put;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        if (origin == soCurrent) offset += FPosition;
        else if (origin == soEnd) offset += Size();
        FPosition = offset;
        return FPosition;
    }
    int64_t Position() override { return FPosition; }
    int64_t Size() override { return FBase + FTail.Size(); }
    void SetSize(int64_t newSize) override { FTail.SetSize(std::max<int64_t>(0, newSize - FBase)); }
    TMemoryStream* Tail() { return &FTail; }
    const uint8_t* HeaderLink() const { return FHeaderLink; }

private:
    int64_t FBase;
    int64_t FPosition = 0;
    TMemoryStream FTail;
    uint8_t FHeaderLink[4] = {0, 0, 0, 0};
};

} // namespace

bool TTif::UpdateTags() { return WriteTags(nullptr); }

void TTif::Save() {
    if (TifSettings().AllowTIFWriting) UpdateTags();
}

bool TTif::WriteTags(TStream* aStream) {
    if (!TifSettings().AllowTIFWriting) return false;
    if (!aStream && !WideHasWriteAccess(FFileName)) return false;
    if (IsDebugging()) DebugLog("ucvTIF", Format("Begin UpdateTags Filename %s", {FFileName}), 0);
    FInPlaceWrite = false;
    if (FByteOrder == tboUnknown || FByteOrder == tboDerived) FByteOrder = tboIntel;
    const std::string ext = WideExtractFileExt(FFileName);
    for (const char* refused : {".srf", ".mrw", ".crw", ".raf"})
        if (SameText(ext, refused)) return false;
    if (!TifCritical()) return false;

    bool written = false;
    {
        TxomCriticalSection* lock = TifCritical();
        lock->Acquire();
        try {
            if (FIFDs->Count() == 0) CreateExif();
            TTifTag* version = FExifIFD->FindTag(36864);
            if (!version) version = FExifIFD->AddTag(36864, tdfUndefined);
            version->SetValue(Variant(std::string("0221")));
            if (TifSettings().UpdateSoftwareTag && FIFDs->Count() > 0) {
                TTifTag* software = FIFDs->Items(0)->FindTag(305);
                if (!software) software = FIFDs->Items(0)->AddTag(305, tdfAsciiString);
                software->SetValue(Variant(Format("%s Version %s", {xomProductName, xomProductVersion})));
            }
            if (!FFullDng)
                if (TTifTag* raw = FindTag(50828)) {
                    bool replaced = false;
                    if (SameText(ext, ".dng")) {
                        // The lock is re-entrant: the reading of the whole file runs inside this write.
                        auto full = MakeOwned<TTif>();
                        full->SetFileName(FFileName);
                        full->SetFullDng(true);
                        full->SetWithSubIFDs(FWithSubIFDs);
                        full->Load(true, false);
                        if (TTifTag* whole = full->FindTag(50828)) {
                            raw->Assign(whole);
                            replaced = true;
                        }
                    }
                    if (!replaced) raw->Free();
                }
            written = WriteInto(aStream);
        } catch (...) {
            lock->Release();
            throw;
        }
        lock->Release();
    }
    if (!written) return false;
    PublicBroadcastQuick(this, "TIFWritten", this, nullptr, "\"FileName=" + FFileName + "\"");
    RemoveFromCache();
    if (IsDebugging()) DebugLog("ucvTIF", Format("End UpdateTags Filename %s", {FFileName}), 0);
    return true;
}

bool TTif::WriteInto(TStream* aStream) {
    if (!aStream && WideFileIsReadOnly(FFileName)) return false;
    const std::string fileName = aStream ? FFileName : WrittenFile(FFileName);
    Owned<TFileStream> file;
    TStream* source = aStream;
    if (!source) {
        file = MakeOwned<TFileStream>(fileName, fmOpenReadWrite | fmShareDenyNone);
        source = file.get();
    }
    uint8_t first[4] = {0, 0, 0, 0};
    source->SetPosition(0);
    source->Read(first, 4);
    source->SetPosition(0);
    const bool jpeg = first[0] == 0xFF && first[1] == 0xD8;
    const bool psd = first[0] == '8' && first[1] == 'B';
    const bool intel = first[0] == 'I' && first[1] == 'I', motorola = first[0] == 'M' && first[1] == 'M';
    if (!jpeg && !psd && !intel && !motorola) return false;

    if (intel || motorola) {
        const TTifByteOrder order = intel ? tboIntel : tboMotorola;
        const uint32_t magic = intel ? first[2] | (first[3] << 8) : (first[2] << 8) | first[3];
        if (!ReadableTiffMagic(magic))
            throw Exception(Format("Writing metadata into %s is not supported.", {FFileName}));
        FInPlaceWrite = IsRaw();
        if (TifSettings().AllowAdditiveTIFWriting && !FInPlaceWrite) {
            const int32_t limit = TifSettings().AdditiveTIFWritingSwitchLimitMB;
            FInPlaceWrite = limit == 0 || source->Size() > static_cast<int64_t>(limit) * 1048576;
        }
        if (FInPlaceWrite) {
            // The header is pointed at the written directories alone: each one the file has must be among them.
            if (!ChainLoaded(FIFDs, source, order))
                throw Exception(Format("%s was not read whole; its metadata is not written.", {FFileName}));
            WriteInPlace(source, order, file.get());
            return true;
        }
        // A rewrite carries only what was loaded: a file not loaded whole keeps its bytes.
        if (magic != 42 || !LoadedWhole(FIFDs, source, order))
            throw Exception(Format("%s was not read whole; its metadata is not rewritten.", {FFileName}));
    }

    // A rewrite: into memory for a caller's stream, else into a new temporary file beside the target, under a
    // name no one can guess or plant a link at.
    std::string tempName;
    Owned<TStream> target;
    if (aStream) {
        target = MakeOwned<TMemoryStream>();
    } else {
        file.reset();
        file = MakeOwned<TFileStream>(fileName, fmOpenRead | fmShareDenyNone);
        source = file.get();
        target = CreateTemporaryBeside(fileName, tempName);
    }
    // The image strips are read from the file that is written.
    const std::string named = FFileName;
    FFileName = fileName;
    try {
        if (jpeg) RewriteJpeg(source, target.get());
        else if (psd) RewritePsd(source, target.get());
        else RewriteTif(target.get(), intel ? tboIntel : tboMotorola);
        if (!aStream) SyncToDisk(static_cast<TFileStream*>(target.get()));
    } catch (...) {
        FFileName = named;
        if (aStream) {
            aStream->SetSize(0);
            aStream->CopyFrom(target.get(), 0);
        }
        target.reset();
        file.reset();
        if (!aStream) WideDeleteFile(tempName);
        throw;
    }
    FFileName = named;
    if (aStream) {
        aStream->SetSize(0);
        aStream->CopyFrom(target.get(), 0);
        return true;
    }
    target.reset();
    file.reset();
    try {
        CommitTemporary(tempName, fileName); // the target is the file itself, a link already followed
    } catch (const Exception&) {
        WideDeleteFile(tempName);
        throw Exception(Format("Cannot replace %s.", {FFileName}));
    }
    return true;
}

// The new directories go behind the file's bytes; the header is pointed at them only once they are on the
// disk, so every moment leaves the old chain or the new one. A block this writer left earlier (a trailer
// records where it and the original file end) is reused: the new block goes into the room before it when
// it fits there, and the file is cut behind the new block only after the header points at it.
void TTif::WriteInPlace(TStream* stream, TTifByteOrder order, THandleStream* file) {
    const bool swap = order == tboMotorola;
    const int64_t size = stream->Size();
    uint32_t firstOffset = 0;
    stream->SetPosition(4);
    ReadLongSwapped(stream, firstOffset, swap);
    int64_t original = size, current = size;
    if (firstOffset != 8 && size >= 16) {
        // Only a trailer this writer left counts: the header then points into the block behind the length
        // the trailer records. Bytes that merely look like a trailer at the end of a foreign file do not.
        uint32_t start = 0, magic = 0, oldLength = 0;
        stream->SetPosition(size - 12);
        ReadLongSwapped(stream, start, swap);
        ReadLongSwapped(stream, magic, swap);
        ReadLongSwapped(stream, oldLength, swap);
        const bool known = magic == TrailerMagic || magic == BlockTrailerMagic;
        if (known && oldLength >= 8 && oldLength < size - 8 && firstOffset >= oldLength && firstOffset < size - 8 &&
            FileDataBelow(FIFDs, oldLength)) {
            original = oldLength;
            // The live block runs from its recorded start to the end; where the header points before that
            // start, a reuse was cut short before its cut and nothing before the end is free.
            current = magic == BlockTrailerMagic && start >= oldLength && start <= firstOffset ? start : oldLength;
        }
    }
    auto build = [&](int64_t base) {
        auto tail = MakeOwned<TTailStream>(base);
        tail->SetPosition(base);
        SaveTagsToStream(tail.get(), order, true, base, false);
        tail->SetPosition(tail->Size());
        WriteLongSwapped(tail.get(), static_cast<uint32_t>(base), swap);
        WriteLongSwapped(tail.get(), BlockTrailerMagic, swap);
        WriteLongSwapped(tail.get(), static_cast<uint32_t>(original), swap);
        return tail;
    };
    int64_t base = size;
    Owned<TTailStream> tail;
    if (current > original) {
        tail = build(original);
        if (original + tail->Tail()->Size() <= current) base = original;
        else tail.reset();
    }
    if (!tail) tail = build(base);
    const int64_t end = base + tail->Tail()->Size();
    if (end > 0xFFFFFFFFll)
        throw Exception(Format("The metadata of %s would lie beyond 4 GiB; it is not written.", {FFileName}));

    stream->SetPosition(base);
    stream->WriteBuffer(tail->Tail()->Memory(), tail->Tail()->Size());
    SyncToDisk(file);
    stream->SetPosition(4);
    stream->WriteBuffer(tail->HeaderLink(), 4);
    SyncToDisk(file);
    if (end < size) {
        stream->SetSize(end);
        SyncToDisk(file);
    }
}

// --- one file's metadata into another -------------------------------------------------------------

void TTif::WriteToFile(const std::string& fileName) {
    if (!TifSettings().AllowTIFWriting) return;
    if ((HasExif() || HasIPTC()) && WideFileExists(FFileName) && WideFileExists(fileName)) {
        auto target = MakeOwned<TTif>();
        target->SetFileName(fileName);
        target->Load(false, false);
        if (!target->HasExif()) {
            WriteWholeInto(fileName, nullptr);
        } else {
            SyncToTif(target.get());
            target->UpdateTags();
        }
    }
}

void TTif::WriteToNewJpeg(TStream* jpeg, const std::string& fileName) {
    if (!TifSettings().AllowTIFWriting) return;
    if ((HasExif() || HasIPTC()) && WideFileExists(FFileName)) WriteWholeInto(fileName, jpeg);
}

void TTif::WriteWholeInto(const std::string& fileName, TStream* stream) {
    const std::string own = FFileName;
    try {
        if (IsDng() && IsJpegName(fileName) && HasExif())
            for (int number : {50740, 50982}) RemoveTag(number, 1);
        FFileName = fileName;
        WriteTags(stream);
    } catch (...) {
        FFileName = own;
        throw;
    }
    FFileName = own;
}

} // namespace zf
