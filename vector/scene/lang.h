#pragma once
// TvxLang: the translation tables of a user interface beside a form's scenes. It keeps the untranslated
// texts and, per language, the translated ones; stores them in the form (the binary property
// "ResourcesBin") or in a file; picks the user's language when loaded; and hands the chosen table to the
// kit's language routines, which translate every scene.

#include <string>

#include "rtl/component.h"

namespace zf {

class TStream;
class TStringList;
class TStrings;

class TvxLang : public TComponent {
    ZF_CLASS(TvxLang, TComponent)
public:
    explicit TvxLang(TComponent* AOwner = nullptr);
    ~TvxLang() override;
    // Loads the file named by FileName (after the program's file name), picks the user's language with
    // AutoSelect, and applies Lang's table.
    void Loaded() override;

    // Appends a language with an empty table unless one of that name (any case) exists.
    void AddLang(const std::string& AName);
    // The table of the first language of that name (any case); nullptr when there is none.
    TStringList* LangIndex(const std::string& AName) const;
    // Only an existing file is read; languages read are appended, the source texts replaced.
    void LoadFromFile(const std::string& APath);
    void SaveToFile(const std::string& APath);

    // The untranslated texts.
    TStringList* Original() const { return FOriginal; }
    // The language names in the order they were added, each with its table as object.
    TStringList* Resources() const { return FResources; }

    const std::string& Lang() const { return FLang; }
    // "en" brings the untranslated texts back; any other code applies its table (none: nothing changes).
    void SetLang(const std::string& Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    bool StoreInForm() const { return FStoreInForm; }
    void SetStoreInForm(bool Value) { FStoreInForm = Value; }

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void ReadTables(TStream* AStream);
    void WriteTables(TStream* AStream);

    std::string FLang;
    TStringList* FResources = nullptr; // owned, owning its tables
    TStringList* FOriginal = nullptr;  // owned
    bool FAutoSelect = true;
    std::string FFileName;
    bool FStoreInForm = true;
};

// The user's locale as language codes: the two-letter language ("de"), and language and country
// ("de_DE", or the language alone when the locale names no country); "en" and "en_US" for the "C" and
// "POSIX" locales.
std::string VxSystemLangCode();
std::string VxSystemLocaleCode();

} // namespace zf
