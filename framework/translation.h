#pragma once
// Text translation: every text the user sees passes through TranslateText, which looks it up in the
// gettext catalogue of the current user-interface language; component trees are translated as a whole by
// TranslateComponentTexts. Catalogues are compiled .mo files in the gettext layout
// <locale folder>/<language>/LC_MESSAGES/<text domain>.mo; the program's own domain is "default".
// A language "pt_BR" without a folder of its own uses the catalogue of "pt".

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rtl/object.h"

namespace zf {

class TComponent;
class TTranslationCatalogue;

inline constexpr const char* DefaultTextDomain = "default";

// The translation component: catalogues by language and domain, the language in use and the class
// properties that component translation leaves alone.
class TTranslator : public TObject {
    ZF_CLASS(TTranslator, TObject)
public:
    TTranslator();
    ~TTranslator() override;

    // The folder holding the language folders; changing it forgets the loaded catalogues.
    std::string LocaleFolder() const;
    void SetLocaleFolder(const std::string& folder);

    // Switches to code; catalogues are read on first use.
    void UseLanguage(const std::string& code);
    std::string CurrentLanguage() const;
    // The translation of text in domain for the current language; text itself when there is none.
    std::string GetText(const std::string& domain, const std::string& text);
    // Translates the published text properties of component, its sub-objects and owned components.
    void TranslateComponent(TComponent* component, const std::string& domain);
    // Component translation skips propertyName on objects of this class (named) and its descendants.
    void IgnoreProperty(const std::string& className, const std::string& propertyName);
    bool IsIgnored(const TObject* obj, const std::string& propertyName) const;
    // The language folders that hold a catalogue of domain, sorted.
    std::vector<std::string> GetListOfLanguages(const std::string& domain) const;

private:
    // The catalogue of domain in the current language (the short code's when the full one has none);
    // none when there is none.
    std::shared_ptr<const TTranslationCatalogue> Catalogue(const std::string& domain);
    void TranslateObject(TObject* obj, const TTranslationCatalogue* catalogue, std::set<const TObject*>& seen);
    std::string Translate(const TTranslationCatalogue* catalogue, const std::string& text) const;

    mutable std::mutex FLock;
    std::string FLocaleFolder;
    std::string FLanguage = "en";
    // Per domain for FLanguage; a null entry remembers that there is no catalogue.
    std::map<std::string, std::shared_ptr<const TTranslationCatalogue>> FCatalogues;
    std::vector<std::pair<std::string, std::string>> FIgnored; // class name, property name
};

// The translator's one instance.
TTranslator* GetTranslator();

// The catalogue folder of the program (see TTranslator::SetLocaleFolder).
void SetTranslationFolder(const std::string& folder);

// The full code as set last ("pt_BR"), and its part before the first "_" ("pt"); "en" at start.
std::string UILanguage();
std::string UILanguageShort();
// Sets both codes and switches the translator to code. A code that begins with "_" is its own short code.
void SetUILanguage(const std::string& code);

// "" for ""; otherwise the translation in the domain "default", or text itself.
std::string TranslateText(const std::string& text);
// Translates component's texts unless the short language is "en" or the component is being designed;
// errors are swallowed, leaving the texts reached so far translated.
void TranslateComponentTexts(TComponent* component, const std::string& textDomain = DefaultTextDomain);
void IgnoreTranslationProperty(TClass cls, const std::string& propertyName);

// The languages that have a catalogue of domain.
std::vector<std::string> TranslationLanguages(const std::string& domain = DefaultTextDomain);

// Reads one setting: section, value name, default; the settings-access routines' reader in the program.
using TLanguageSettingReader =
    std::function<std::string(const std::string& key, const std::string& name, const std::string& defaultValue)>;
// The language chosen at start: the setting "Defaults", "Language" (the current UILanguage as default);
// "en" when it is empty or no catalogue of "default" exists for it (compared ignoring case). Applies it with
// SetUILanguage and returns it.
std::string ApplyStartLanguage(const TLanguageSettingReader& readSetting);

// Hands the settings-access routines the hooks through which they apply the stored language when their
// store is created.
void InstallTranslationHooks();

// Start: the catalogue folder (the program's "locale" folder) and the hooks; before the settings store is
// created, which then applies the stored language.
void InitTranslation(const std::string& localeFolder);
// End: removes the hooks and empties both language codes.
void DoneTranslation();

} // namespace zf
