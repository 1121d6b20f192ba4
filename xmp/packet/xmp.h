#pragma once
// TXMP: the XMP packet of one picture, held both as its XML document and as a typed parameter tree of
// schema groups and properties. Reading turns packet text into the tree; writing rebuilds the document
// from the tree; the property access finds, sets and removes properties by namespace URI and name.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "rtl/object.h"
#include "rtl/variant.h"
#include "xmp/packet/xmp_xml.h"
#include "xmp/params/macro_param_model.h"

namespace zf {

class TStrings;
class TTif;
class TTifTags;

// What a packet write did: written, or skipped and why.
// NotSupported: the picture is of a kind the tag writer does not write into (a PNG, a raw kind it refuses).
// NotRead: the file holds a packet the last load could not read; written over, what it holds would be lost.
enum class TXMPWriteOutcome { Written, NoFile, NoAccess, ReadOnly, WritingOff, NotSupported, NotRead };
std::string XMPWriteOutcomeText(TXMPWriteOutcome outcome);

class TXMP : public TObject {
    ZF_CLASS(TXMP, TObject)
public:
    TXMP() = default;
    // The Create flag is accepted and has no effect.
    explicit TXMP(bool) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- fields ---
    std::string FileName;
    bool AutoCheckIPTC = false;
    bool StorePreservedFileName = true;
    bool UpdateMetadataDate = true;
    bool ReadUnknownSchemas = true;
    bool KeepHistory = false;
    bool Changed = false;
    bool AdditiveArrayMode = false;
    std::string StoredHashKey;
    bool CleanRead = false;
    bool _MapFromIPTCOnlyWhenNoTechnical = false;
    std::string Text;

    // The picture or sidecar whose packet the last load could not read (a bound passed, malformed XML, a file
    // too large): that load answered false, and nothing is saved over the file. Empty after a load that read.
    const std::string& UnreadFile() const { return FUnreadFile; }

    TXMPXmlDocument& XMLDocument() { return FXMLDocument; }
    TMacroParamModel* XMPDesign() const { return FXMPDesign.get(); }
    bool Mapped() const { return FMapped; }
    // False also turns ReadUnknownSchemas on.
    void SetMapped(bool value);

    // --- the virtual operations ---
    // Brings the tree up to date before it is written (xmp_load_save.cpp).
    virtual void PrepareForWrite(const std::string& fileName);
    virtual void BuildDocument();
    virtual void ParseStrings(TStrings* strings, const std::string& namespaceFilter);
    virtual void ParseFile(const std::string& fileName);
    virtual void Reset();

    // --- reading ---
    // Raises on malformed XML (no trace, no swallowing).
    void ParseStream(TStream* stream, const std::string& namespaceFilter);
    void ParseDocument(const std::string& namespaceFilter);
    Variant ContentFromXMLValue(TMacroParam* param, const Variant& value);
    static TDateTime XMLDateToDateTime(const Variant& value, double& zone);
    // A list that holds a packet: empty lists never; drops a declaration line before "<x:xmpmeta".
    static bool IsValidXMP(TStrings* lines);

    // --- writing ---
    bool WriteStream(TStream* stream);
    std::string XMLValueFromContent(TMacroParam* param);
    // BuildDocument, then the document's text.
    std::string DocumentText();

    // --- property access ---
    TMacroParam* AddPropertyToDesign(const std::string& name);
    static TMacroParam* FindProperty(TMacroParamModel* model, const std::string& ns, const std::string& name);
    TMacroParam* FindModelProperty(const std::string& ns, const std::string& name);
    TMacroParam* FindDesignProperty(const std::string& ns, const std::string& name);
    Variant QuickGetProperty(const std::string& ns, const std::string& name);
    TMacroParam* QuickSetProperty(const std::string& ns, const std::string& name, const Variant& value);
    bool QuickRemoveProperty(const std::string& ns, const std::string& name);
    TMacroParam* AddParamToDesign(TMacroParam* param, bool whole);
    bool HasXMP() const;
    bool HasTechnical() const;
    void ChangeEditStateForFilled(TMacroParamEditState state);
    bool SaveToStrings(TStrings* lines, bool flag = false);
    bool LoadFromStrings(TStrings* lines, const std::string& filter = "");

    // --- built from tags (xmp_from_tags.cpp) ---
    // Builds or completes the packet from a loaded picture's tags; the flags select the steps.
    void InitializeFromTif(TTif* tif, bool basic, bool technical, bool iptc, bool final, bool onlyMissing);

    // --- packet into tags (xmp_to_tags.cpp) ---
    // Writes the packet's properties into a loaded picture's tags (in memory); false when a step failed.
    bool MapToTif(TTif* tif);
    // Loads the picture's tags, maps the packet into them and writes them back; false for a read-only file.
    bool WriteTagsToImageFile(const std::string& fileName);
    // Fills an empty TTif from the packet through the catalogue's tag numbers.
    void PushToTif(TTif* tif);

    // --- pictures and sidecars (xmp_files.cpp) ---
    // Writes the packet into the picture through its tag writer (pushTags: the tags follow the packet).
    TXMPWriteOutcome SaveToImage(const std::string& fileName, bool pushTags);
    // True when the picture held a packet; otherwise, unless CleanRead, the packet is built from its tags.
    bool LoadFromImage(const std::string& fileName, bool mapIPTC);
    // Writes the sidecar fileName for the picture imageFileName (may be empty).
    TXMPWriteOutcome SaveToFile(const std::string& fileName, const std::string& imageFileName);
    bool LoadFromFile(const std::string& fileName);
    // Appends a one-blank line when the text's length (CR LF after each line) has the wrong parity.
    static void PadPacketLines(TStrings* lines, bool even);

    // --- load and save (xmp_load_save.cpp) ---
    // fileName: the picture or its .xmp sidecar; imageFileName: always the picture.
    bool Load(const std::string& fileName, const std::string& imageFileName, bool mapIPTC);
    TXMPWriteOutcome Save(const std::string& fileName, const std::string& imageFileName, bool pushTags);
    // Completes a loaded packet from the picture: colour space, the photo date, tags for packets without them.
    void PostLoad(const std::string& imageFileName, bool fromSidecar);
    void InitializeFromTifFile(const std::string& fileName, bool basic, bool technical, bool iptc);
    void ImportMeta(const std::string& fileName, bool basic, bool technical, bool iptc);
    // Merges the picture's IPTC tags into the packet; always true.
    bool MapFromIPTC(TTif* tif);
    // A 16-character hash of the design tree; empty when the tree cannot be streamed.
    std::string HashKey();
    // The catalog's value of a packet: plain packet text, or zlib of packet text or of the design tree.
    void LoadFromResourceStream(TStream* stream, const std::string& filter);
    // Always the zlib form of the packet text.
    void SaveToResourceStream(TStream* stream);

    // --- photo dates and the GPS stamp (xmp_gps.cpp) ---
    // 0 when the packet has no usable date.
    TDateTime PhotoDate(bool asGMT);
    TDateTime PhotoDateOriginal() { return PhotoDate(false); }
    TDateTime PhotoDateDigitized();
    // Both coordinates present and neither the no-position 90.
    bool HasGPS();
    // 90/90/0 and false without a position.
    bool GetGPSStamp(double& latitude, double& longitude, double& altitude, double& dateTime);
    bool GetGPSGMTStamp(double& latitude, double& longitude, double& altitude, double& dateTime);
    // The no-position (90/90/0) and the invalid position (-360/-360/-9999) remove the stamp instead.
    void SetGPSGMTStamp(double latitude, double longitude, double altitude, double dateTime, double gmtOffset);
    // dateTime in local time.
    void AddGPSStamp(double latitude, double longitude, double altitude, double dateTime);
    void RemoveGPS();
    // The place names of the position into the location properties; false without an answer.
    bool GEOReverseLookup(double latitude, double longitude);
    // The stamp with the looked-up altitude; false (and the stamp unchanged) without an answer.
    bool LookupGPSAltitude(double latitude, double longitude);

    // --- imports, keywords and removals (xmp_imports.cpp) ---
    void ImportParams(TMacroParams* params, bool whole, bool rebuild, bool skipEmpty, bool useEditStates,
                      bool copyEditState);
    // These answer false in every case.
    bool ImportFromXMP(TXMP* other, bool skipEmpty, bool useEditStates);
    bool ImportFromFile(const std::string& fileName, bool skipEmpty, bool useEditStates);
    bool ImportFromStrings(TStrings* lines, bool skipEmpty, bool useEditStates);
    TMacroParam* AddKeywords(TStrings* keywords, bool clear);
    bool EnumKeywords(TStrings* list);
    void RemoveTechnical(bool all, bool keepEdited);
    void RemoveNonCascadable(TStrings* list);
    void RemoveParamCommands(TStrings* list);
    void RemoveParam(const std::string& name);
    bool RemoveRecipe();
    void DeleteRecipe() { RemoveRecipe(); }
    bool HasRecipe() const;

    // The catalogue's tagged entries as tag-number mappings; saved to the mapping file when asked.
    static void BuildMappingCache(bool save);

private:
    void ConvertDirectory(TTif* tif, TTifTags* tags, int mode, bool onlyMissing);
    void ConvertGPS(TTif* tif);
    void TitleFromFileName(TTif* tif);
    void AddDescriptiveTags(TTif* tif);
    void AddDateCreated(TTif* tif);
    void AddLensAndExposure(TTif* tif);
    void AddImageTechnicalData(TTif* tif);
    void MergePeopleIntoKeywords(TTif* tif);
    void ImportRawFileXMP(TTif* tif);
    TDateTime DateFromProperties(const char* const (&names)[3], bool asGMT);
    bool ReadGPSStamp(double& latitude, double& longitude, double& altitude, double& dateTime, bool asGMT);
    void WriteOrientationTag(TTif* tif);
    void WriteGPSTags(TTif* tif);
    void AddCameraTags(TTif* tif);
    bool IsBlankProperty(const std::string& ns, const std::string& name);

    // The names filled from tags during one InitializeFromTif.
    std::unordered_set<std::string>* FFilledNames = nullptr;

    using TNamespaces = std::vector<std::pair<std::string, std::string>>;
    void ReadNode(TMacroParam* p, TMacroParams* l, TNamespaces& n, TXMPXmlNode* e);
    // A structure whose fields are the attributes (and children) of c, in the namespace of aprefix.
    void ReadAttributeStructure(TMacroParam* q, const std::string& aprefix, const std::string& fallbackUri,
                                TNamespaces& n, TXMPXmlNode* c);
    bool ReadAttributes(const std::string& uri, TMacroParams* l, TNamespaces& n, TXMPXmlNode* e);
    // A list's params by the folded command name, for many look-ups in one list.
    using TCommandIndex = std::unordered_map<std::u32string, TMacroParam*>;
    // A list's map while a packet is read: the params it has seen, the last of them.
    struct TReadIndex {
        int Seen = 0;
        TMacroParam* Last = nullptr;
        TCommandIndex Keys;
    };
    std::unordered_map<const TMacroParams*, TReadIndex> FReadIndexes;
    // index: l's params, kept up to date with what is added (none: l is searched).
    TMacroParam* AddReadProperty(TMacroParams* l, const std::string& uri, const std::string& prefix,
                                 const std::string& local, const Variant& value, TCommandIndex* index = nullptr);
    static void CollectNamespaces(TXMPXmlNode* e, TNamespaces& list);
    void WriteDescriptions(TXMPXmlNode* rdf);
    void WriteElement(TMacroParam* p, TXMPXmlNode* parent);
    void WriteStructure(TMacroParam* p, TXMPXmlNode* e, const std::string& prefix);

    TXMPXmlDocument FXMLDocument;
    Owned<TMacroParamModel> FXMPDesign;
    bool FMapped = false;
    // Whether the last ParseStrings or ParseFile failed (ParseStrings reports nothing itself).
    bool FParseFailed = false;
    std::string FUnreadFile;
    // NotRead when fileName is the file the last load could not read.
    bool SavesOverUnread(const std::string& fileName) const;
};

} // namespace zf
