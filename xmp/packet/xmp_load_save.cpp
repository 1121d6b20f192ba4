// TXMP load and save for a picture: the packet in the picture or its sidecar, completed after loading from
// the picture's tags, and brought up to date before each write.

#include "framework/compressor.h"
#include "framework/local_file_paths.h"
#include "framework/trace.h"
#include "framework/wide_file.h"
#include "helpers/app_identity.h"
#include "helpers/files/file_contents.h"
#include "helpers/files/file_times.h"
#include "helpers/hashes.h"
#include "metadata/tif.h"
#include "rtl/date_time.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {


// The extension alone decides, without regard to case: "A.XMP" counts as a sidecar whether or not
// such a file exists. Load and Save both branch on this.
bool IsSidecarName(const std::string& fileName) {
    return AnsiSameText(local_file::WideExtractFileExt(fileName), ".xmp");
}

// Null, or a number or boolean equal to 0.
bool IsNoDate(const Variant& v) {
    if (VarIsNull(v) || VarIsEmpty(v)) return true;
    if (VarIsNumeric(v) || VarType(v) == varDate) return v.AsDouble() == 0;
    // Strings end up here, so even an empty string counts as a date; PrepareForWrite tests for
    // that case itself.
    return false;
}

} // namespace

// True comes only from reading a packet out of the picture or an existing sidecar. When a sidecar
// is named but missing, the packet is filled from the picture's tags, the result stays false and
// Changed is set, so a caller must look at both. With CleanRead neither that filling nor PostLoad
// takes place.
bool TXMP::Load(const std::string& fileName, const std::string& imageFileName, bool mapIPTC) {
    if (IsDebugging()) DebugLog("uXMP", Format("Begin Load Filename %s (%s)", {fileName, imageFileName}), 0);
    Changed = false;
    FileName = fileName;
    bool result = false;
    bool fromSidecar = false;
    if (!IsSidecarName(fileName)) {
        result = LoadFromImage(fileName, mapIPTC);
    } else if (WideFileExists(fileName)) {
        result = LoadFromFile(fileName);
        fromSidecar = true;
    } else if (!CleanRead) {
        InitializeFromTifFile(imageFileName, true, true, mapIPTC);
        Changed = true;
    }
    // Runs whatever result says, so a picture in which no packet was read still gets its date and
    // technical values from the tags.
    if (!CleanRead) PostLoad(imageFileName, fromSidecar);
    if (IsDebugging()) DebugLog("uXMP", Format("End Load Filename %s (%s)", {fileName, imageFileName}), 0);
    return result;
}

TXMPWriteOutcome TXMP::Save(const std::string& fileName, const std::string& imageFileName, bool pushTags) {
    if (IsDebugging()) DebugLog("uXMP", Format("Begin Save Filename %s (%s)", {fileName, imageFileName}), 0);
    TXMPWriteOutcome result;
    if (!IsSidecarName(fileName)) {
        result = SaveToImage(fileName, pushTags);
    } else {
        result = SaveToFile(fileName, imageFileName);
        // The picture's tags follow only a sidecar that was really written. A missing or read-only
        // picture is passed over, and the outcome returned stays that of the sidecar.
        if (result == TXMPWriteOutcome::Written && pushTags && WideFileExists(imageFileName) &&
            !WideFileIsReadOnly(imageFileName))
            WriteTagsToImageFile(imageFileName);
    }
    Changed = false;
    if (IsDebugging()) DebugLog("uXMP", Format("End Save Filename %s (%s)", {fileName, imageFileName}), 0);
    return result;
}

void TXMP::InitializeFromTifFile(const std::string& fileName, bool basic, bool technical, bool iptc) {
    Owned<TTif> tif(Create<TTif>());
    tif->SetFileName(fileName);
    tif->Load(true, false);
    InitializeFromTif(tif.get(), basic, technical, iptc, false, false);
}

void TXMP::ImportMeta(const std::string& fileName, bool basic, bool technical, bool iptc) {
    InitializeFromTifFile(fileName, basic, technical, iptc);
}

// Asks for the IPTC part alone. The result is a constant and says nothing about whether a value
// was found.
bool TXMP::MapFromIPTC(TTif* tif) {
    InitializeFromTif(tif, false, false, true, false, false);
    return true;
}

// The key is taken over the serialized design tree, not over the packet's XML text. An Exception
// while serializing or hashing gives an empty string, which callers must read as "no key".
std::string TXMP::HashKey() {
    try {
        TMemoryStream stream;
        FXMPDesign->ToStream(&stream, false);
        return HashStringForStream(&stream, 16, false, 0, 0);
    } catch (const Exception&) {
        return {};
    }
}

namespace {

// Whether the stream begins with packet text (read from its start; the position goes back to 0).
bool StartsAsPacketText(TStream* stream) {
    // Ten bytes is the length to which the three openings below are cut, so "<?xml vers" matches
    // an XML declaration of whatever version. Leading white space or a byte order mark makes the
    // test fail.
    char head[10] = {};
    stream->SetPosition(0);
    const int64_t got = stream->Read(head, sizeof head);
    stream->SetPosition(0);
    if (got < static_cast<int64_t>(sizeof head)) return false;
    const std::string_view text(head, sizeof head);
    return text == "<x:xmpdata" || text == "<?xml vers" || text == "<x:xmpmeta";
}

} // namespace

// Tries four forms in turn: packet text, compressed packet text, a compressed design tree and a
// design tree straight from the stream. Only compressed packet text gets the caller's filter. An
// exception from parsing uncompressed packet text reaches the caller, since that call stands
// outside the try.
void TXMP::LoadFromResourceStream(TStream* stream, const std::string& filter) {
    if (StartsAsPacketText(stream)) {
        ParseStream(stream, "");
        return;
    }
    try {
        TMemoryStream plain;
        stream->SetPosition(0);
        Owned<TCompressor> compressor(Create<TCompressor>());
        compressor->Decompress(stream, &plain);
        // The test leaves plain at position 0, so either branch below reads it from its start and
        // not from where decompression stopped.
        if (StartsAsPacketText(&plain)) {
            // The mapped state is off just for this parse. Both ways out put it back by assigning
            // the field, without going through SetMapped; an Exception then carries on to the
            // outer handler, which tries the stream as a design tree.
            const bool mapped = FMapped;
            SetMapped(false);
            try {
                ParseStream(&plain, filter);
            } catch (...) {
                FMapped = mapped;
                throw;
            }
            FMapped = mapped;
        } else {
            FXMPDesign->FromStream(&plain, false);
        }
    } catch (const Exception&) {
        try {
            // The failed attempt has already consumed part of the stream, so the next reader needs
            // it rewound.
            stream->SetPosition(0);
            FXMPDesign->FromStream(stream, true);
        } catch (const Exception&) {
            // Neither packet text nor a design tree: the packet stays as it is.
        }
    }
}

// Writes the second form that LoadFromResourceStream tries: packet text, compressed. The rewind
// before Compress matters because writing left the position at the end of the text.
void TXMP::SaveToResourceStream(TStream* stream) {
    TMemoryStream text;
    WriteStream(&text);
    text.SetPosition(0);
    Owned<TCompressor> compressor(Create<TCompressor>());
    compressor->Compress(&text, stream);
}

void TXMP::PostLoad(const std::string& imageFileName, bool fromSidecar) {
    if (CleanRead) return;
    const bool technical = HasTechnical();
    // A color space that is present but null becomes 1, sRGB in Exif. An absent one is not added.
    if (TMacroParam* space = FXMPDesign->FindIdCommand("exif", "exif:ColorSpace", false))
        if (VarIsNull(space->Content())) space->SetContent(1);
    TMacroParam* dated = FXMPDesign->FindIdCommand("photoshop", "photoshop:DateCreated", false);
    // Opening the picture is the costly part, so a packet with a usable date and technical values
    // returns before it.
    bool consult = !dated || IsNoDate(dated->Content()) || !technical;
    if (!consult) return;
    if (!WideFileExists(imageFileName)) {
        // Without the picture there is nothing better: a usable date stays, only an empty one goes.
        if (dated && IsNoDate(dated->Content())) QuickRemoveProperty(xmpns::Photoshop, "photoshop:DateCreated");
        return;
    }
    Owned<TTif> tif(Create<TTif>());
    tif->SetFileName(imageFileName);
    tif->SetWithSubIFDs(false);
    tif->Load(true, false);
    if (!technical) {
        Variant mark = QuickGetProperty(xmpns::Maker, "corvanta:xmp_initialized");
        Variant ccs = QuickGetProperty(xmpns::Ccs, "ccs:initialized");
        auto nvl = [](const Variant& v) { return VarIsNull(v) || VarIsEmpty(v) ? 0.0 : v.AsDouble(); };
        // Either mark being nonzero means the tags were taken over before, and they are not copied
        // again even if technical values are still absent. Null and empty marks count as 0.
        if (nvl(mark) == 0 && nvl(ccs) == 0) {
            InitializeFromTif(tif.get(), true, true, true, false, fromSidecar);
            QuickSetProperty(xmpns::Maker, "corvanta:xmp_initialized", 1);
            // InitializeFromTif may have added or replaced the date, so the pointer found earlier
            // must not be used any more.
            dated = FXMPDesign->FindIdCommand("photoshop", "photoshop:DateCreated", false);
        }
    }
    if (!dated) {
        // A missing date is taken from Exif, then from the file's stamp, then from the clock; 0
        // means that a source had none.
        TDateTime d = tif->PhotoExifDate();
        if (d == 0) d = FileStamp(imageFileName);
        if (d == 0) d = Now();
        if (d != 0) QuickSetProperty(xmpns::Photoshop, "photoshop:DateCreated", VarFromDateTime(d));
    } else if (tif->HasExif()) {
        // Once the picture had to be read, its Exif date replaces even a usable packet date.
        // Without Exif the packet's date stays.
        dated->SetContent(VarFromDateTime(tif->PhotoExifDate()));
    }
}

void TXMP::PrepareForWrite(const std::string& fileName) {
    // The part before the colon is the id to search by: "exif:CFAPattern" is looked up under
    // "exif". The inner loop removes repeated occurrences too, and ends because Free takes the
    // node out of the tree.
    for (const char* name : {"exif:ComponentsConfiguration", "exif:NativeDigest", "tiff:NativeDigest",
                             "exif:SpatialFrequencyResponse", "exif:CFAPattern", "lr:privateRTKinfo"}) {
        std::string id = std::string(name).substr(0, std::string(name).find(':'));
        while (TMacroParam* p = FXMPDesign->FindIdCommand(id, name, true)) p->Free();
    }
    if (!fileName.empty() && StorePreservedFileName) {
        // The preserved name is set just while it is blank, so a later rename does not change it,
        // whereas dc:format follows the present file name.
        if (Trim(VarToStr(QuickGetProperty(xmpns::XapMM, "xapMM:PreservedFileName"))).empty())
            QuickSetProperty(xmpns::XapMM, "xapMM:PreservedFileName", local_file::WideExtractFileName(fileName));
        QuickSetProperty(xmpns::Dc, "dc:format", FileMimeType(fileName));
    }
    if (TMacroParam* created = FindDesignProperty(xmpns::Photoshop, "photoshop:DateCreated")) {
        const Variant& c = created->Content();
        if (IsNoDate(c) || (VarIsStr(c) && VarToStr(c).empty())) created->SetContent(VarFromDateTime(Now()));
    }
    if (!FindDesignProperty(xmpns::Xap, "xap:CreateDate")) {
        if (TMacroParam* node = AddParamToDesign(FindModelProperty(xmpns::Xap, "xap:CreateDate"), true)) {
            TMacroParam* original = FXMPDesign->FindIdCommand("exif", "exif:DateTimeOriginal", true);
            // The original date wins; without one the node gets the current time, or 0 when
            // UpdateMetadataDate is off.
            node->SetContent(original ? original->Content() : UpdateMetadataDate ? VarFromDateTime(Now()) : Variant(0));
        }
    }
    if (UpdateMetadataDate) QuickSetProperty(xmpns::Xap, "xap:MetadataDate", VarFromDateTime(Now()));
    if (TMacroParam* rating = FindDesignProperty(xmpns::Xap, "xap:Rating")) {
        std::string text = VarIsNull(rating->Content()) ? std::string() : VarToStr(rating->Content());
        if (AllowRatingUrgency)
            if (TMacroParam* urgency = FindDesignProperty(xmpns::Photoshop, "photoshop:Urgency"))
                urgency->SetContent(text.empty() ? std::string("0") : text);
        int64_t stars = 0;
        // The range test also guards the index into percent. A rating of 4 gives 75 and 5 gives
        // 99; text that is no number from 0 to 5 leaves MicrosoftPhoto:Rating untouched.
        if (TryStrToInt64(Trim(text), stars) && stars >= 0 && stars <= 5) {
            static const int percent[] = {0, 1, 25, 50, 75, 99};
            QuickSetProperty(xmpns::MicrosoftPhoto, "MicrosoftPhoto:Rating", percent[stars]);
        }
    }
    std::string action = "edited";
    TMacroParam* tool = FindDesignProperty(xmpns::Xap, "xap:CreatorTool");
    // An absent or empty creator tool marks a packet new to this program: the tool is filled in
    // and the history event says "created" instead of "edited".
    if (!tool || VarToStr(tool->Content()).empty()) {
        if (!tool) tool = AddParamToDesign(FindModelProperty(xmpns::Xap, "xap:CreatorTool"), true);
        if (!tool) return;
        action = "created";
        tool->SetContent(Format("%s (%s)", {xomProductName, xomProductVersion}));
    }
    if (!KeepHistory) return;
    TMacroParam* history = FindDesignProperty(xmpns::XapMM, "xapMM:History");
    if (!history) history = AddParamToDesign(FindModelProperty(xmpns::XapMM, "xapMM:History"), true);
    // The catalogue describes the history as one structure, not a sequence: no event can be added then.
    if (!history || !TMacroParam::IsArrayKind(history->ParamType())) return;
    TMacroParam* event = history->AddArrayElement(Null());
    if (!event) return;
    // Sets a field only if the new event already holds it; other names are passed over silently.
    auto field = [&](const char* name, const Variant& value) {
        if (TMacroParam* f = event->CustomParams()->FindCommand(name, false)) f->SetContent(value);
    };
    field("stEvt:action", action);
    if (TMacroParam* instance = FindDesignProperty(xmpns::XapMM, "xapMM:InstanceID")) field("stEvt:instanceID", instance->Content());
    field("stEvt:softwareAgent", Format("%s Version %s", {xomProductName, xomProductVersion}));
    field("stEvt:when", VarFromDateTime(Now()));
}

} // namespace zf
