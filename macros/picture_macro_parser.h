#pragma once
// The picture macro parser: expands a text with macros ("%FileName", "%yyyy", "%ask:Title",
// "%xmp:dc:title", "%exiftool:Model") for one picture, through the four global macro tables and the prefix
// families, in the fixed order of ExpandMask.
//
// Values are data: text taken from files (tags, XMP, ExifTool output, file and folder names) or remembered
// answers is never scanned again for macros. Each step seals what it inserts behind a stand-in that no
// scanner matches; the stand-ins are opened once, at the end. Only "%ask:" answers are left open for the
// later steps (a typed "%yyyy" becomes the photo year), and the "%ask:" family itself never looks at them.

#include <string>
#include <vector>

#include "xmp/params/macro_values.h"

namespace zf {

class TImageItem;
class TStrings;
class TImageItemMacroHandler;
class TDateTimeMacroHandler;
class TOptionsMacroHandler;
class T_RenameStack;

class TcvMacroParser : public TMacroParser {
    ZF_CLASS(TcvMacroParser, TMacroParser)
public:
    // The HTML form of a value: blank lines dropped, line breaks as "<br>", quotes and angle brackets
    // escaped outside the tags the text holds.
    virtual std::string TextToHTML(const std::string& text);
    // Asks the user on the main thread; false on Cancel (value unchanged).
    virtual bool InputQuery(const std::string& title, const std::string& prompt, std::string& value);

    // The full expansion for one picture (every step in order). caseRule: 1 upper, 2 lower, 3 initial
    // capitals, else unchanged. cache: the remembered "%user:" answers (may be none).
    std::string ExpandMask(TImageItem* item, const std::string& mask, TObject* options, TStrings* cache,
                           const std::string& imageNumber, int caseRule = 0);

    // The steps; each returns the new text and leaves what it does not know for the next one.
    std::string ParseImageValues(TImageItem* item, TObject* options, const std::string& text,
                                 const std::string& imageNumber);
    std::string ParseAskValues(const std::string& text, const std::string& caption, const std::string& lineBreak,
                               bool asHTML);
    std::string ParseUserValues(const std::string& text, TStrings* values, const std::string& lineBreak, bool asHTML);
    std::string ParseExifTagValues(const std::string& text, const std::string& fileName,
                                   const std::string& lineBreak, bool asHTML);
    std::string ParseExifMakerNoteValues(const std::string& text, const std::string& fileName,
                                         const std::string& lineBreak, bool asHTML);
    std::string ParseExifToolValues(const std::string& text, const std::string& fileName,
                                    const std::string& lineBreak, bool asHTML);
    std::string ParseXMPValues(const std::string& text, TImageItem* item, TObject* options,
                               const std::string& lineBreak, bool asHTML);
    std::string ParseRequestValues(const std::string& text, TImageItem* item, const std::string& lineBreak,
                                   bool asHTML);
    // The scripter that runs the parser's script macros, as its object handle (nil: none).
    const Variant& Scripter() const { return FScripter; }
    void SetScripter(const Variant& value) { FScripter = value; }
    // No script host serves these: the text comes back as it is.
    std::string ParseScript(const std::string& text, TObject*, TObject*, TObject*, int) { return text; }
    std::string ParseProgramScript(const std::string& text, TObject*, TObject*, TObject*, int) { return text; }

    // The first macro of prefix in text (prefix compared ignoring case): its name (ASCII letters, digits,
    // "_", ":" and extraChars) and the text between a "{" right after it and the next "}".
    static void FindPrefixedMacro(const std::string& prefix, const std::string& text, std::string& parameters,
                                  const std::string& extraChars, std::string& name);

    // The modifiers of parameters applied to value.
    std::string FormatMacroValue(const Variant& context, const std::string& value, const std::string& parameters);

    // Seals value behind a stand-in that no later scan matches; Unseal puts every sealed value back.
    std::string Seal(const std::string& value);
    // Seals from number first on.
    std::string Unseal(const std::string& text, size_t first = 0) const;

private:
    // Finishes one prefix macro: modifiers, line breaks, HTML, the event, then every occurrence replaced.
    void FinishPrefixed(const std::string& prefix, const std::string& name, const std::string& parameters,
                        const Variant& context, std::string value, const std::string& lineBreak, bool asHTML,
                        bool applyModifiers, bool seal, std::string& text);
    std::string Done(const std::string& text) const { return FSealing ? text : Unseal(text); }
    TMacroParseHook SealHook();

    std::vector<std::string> FSealed;
    // While a full expansion runs, the steps hand sealed text to each other.
    bool FSealing = false;
    Variant FScripter;
};

// The four global tables and their providers; none before InitMacroUnit and after DoneMacroUnit.
extern TMacroValues* ImageValues;
extern TMacroValues* OptionsValues;
extern TMacroValues* DateValues;
extern TMacroValues* CustomValues;
extern TImageItemMacroHandler* ImageMacroHandler;
extern TOptionsMacroHandler* OptionsMacroHandler;
extern TDateTimeMacroHandler* DateMacroHandler;
extern TMacroHandler* CustomMacroHandler;
extern T_RenameStack* _RenameStack;
// What a look-up that finds nothing gives (setting "EmptyDataValue").
extern std::string EmptyDataValueText;

void InitMacroUnit();
void DoneMacroUnit();

// Forget the image handler's cached tag data or XMP of a picture (its UID or file name) after its metadata
// was rewritten; nothing before InitMacroUnit.
void ResetImageHandlerXMPForUID(const std::string& key);
void ResetImageHandlerTifForUID(const std::string& key);
void ResetImageHandlerForFile(const std::string& fileName);

} // namespace zf
