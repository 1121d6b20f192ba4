/*
 * Looks up texts for the user in gettext catalogues, one text at a time or across a whole
 * component tree. The free functions share one translator, which finds a catalogue by folder,
 * language and domain, loads it at first use and keeps it until the language or folder changes.
 * The full and short language codes live outside the translator under a lock of their own, and
 * SetUILanguage updates both places. The folder has to be set before the start language is chosen,
 * because the choice is checked against the languages found there.
 */
#include "framework/translation.h"

#include <algorithm>

#include "framework/translation_catalog.h"
#include "framework/wide_file.h"
#include "helpers/settings_access.h"
#include "rtl/collection.h"
#include "rtl/component.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/typinfo.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TTranslator)

namespace {

// For the folder "locale/pt" and the domain "default" this gives
// "locale/pt/LC_MESSAGES/default.mo".
std::string CatalogueFile(const std::string& languageFolder, const std::string& domain) {
    return WideIncludeTrailingPathDelimiter(languageFolder) + "LC_MESSAGES" + "/" + domain + ".mo";
}

// The language folders below folder (full paths).
std::vector<std::string> LanguageFolders(const std::string& folder) {
    std::vector<std::string> result;
    // An unset or absent folder gives an empty list, so callers simply loop over nothing.
    if (folder.empty() || !WideDirectoryExists(folder)) return result;
    auto list = MakeOwned<TStringList>();
    // The false turns recursion off: languages are direct children of folder, and the LC_MESSAGES
    // folders below them must not pass for languages.
    WideSearchFolders(folder, list.get(), false);
    for (int i = 0; i < list->Count(); ++i) result.push_back(list->Strings(i));
    return result;
}

// The catalogue file of language in domain; the folder name is matched ignoring case, as on the program's
// home platform. Empty when there is none.
std::string FindCatalogueFile(const std::string& folder, const std::string& language, const std::string& domain) {
    if (folder.empty() || language.empty()) return "";
    // The exact spelling is tried first, which saves listing the folder in the usual case.
    std::string direct = CatalogueFile(WideIncludeTrailingPathDelimiter(folder) + language, domain);
    if (WideFileExists(direct)) return direct;
    for (const std::string& each : LanguageFolders(folder)) {
        // A matching folder without this domain's file does not end the search; another spelling
        // of the same code may still have it.
        if (!SameText(WideExtractFileName(each), language)) continue;
        std::string file = CatalogueFile(each, domain);
        if (WideFileExists(file)) return file;
    }
    return "";
}

// "pt_BR" -> "pt"; a code without "_" or beginning with it is its own short code.
std::string ShortCode(const std::string& code) {
    // The first "_" decides, so "sr_Latn_RS" gives "sr". Without the test for position 0, "_x"
    // would give an empty code.
    size_t pos = code.find('_');
    return pos == std::string::npos || pos == 0 ? code : code.substr(0, pos);
}

bool IsTextKind(TTypeKind kind) {
    return kind == tkSString || kind == tkLString || kind == tkAString || kind == tkWString || kind == tkUString;
}

} // namespace

// --- TTranslator --------------------------------------------------------------------------------

TTranslator::TTranslator() {
    // Shortcuts and form options are settings in text form, not texts for the user.
    IgnoreProperty("TCustomAction", "SecondaryShortCuts");
    // Classes are given by name, so their declarations are not needed here; IsIgnored applies the
    // entry to descendants too.
    IgnoreProperty("TCustomAction", "ShortCut");
    IgnoreProperty("TForm", "Options");
}

TTranslator::~TTranslator() = default;

std::string TTranslator::LocaleFolder() const {
    std::lock_guard lock(FLock);
    return FLocaleFolder;
}

void TTranslator::SetLocaleFolder(const std::string& folder) {
    std::lock_guard lock(FLock);
    FLocaleFolder = folder;
    // Cached entries, the null ones included, describe the old folder.
    FCatalogues.clear();
}

void TTranslator::UseLanguage(const std::string& code) {
    std::lock_guard lock(FLock);
    // Setting the same code again keeps the loaded catalogues, so it does not reread files changed
    // on disk.
    if (code == FLanguage) return;
    FLanguage = code;
    FCatalogues.clear();
}

std::string TTranslator::CurrentLanguage() const {
    std::lock_guard lock(FLock);
    return FLanguage;
}

// FLock is held through the search and the reading, so threads asking at once for a new domain
// load it once. The shared pointer lets a caller go on using its catalogue after UseLanguage or
// SetLocaleFolder has emptied the map.
std::shared_ptr<const TTranslationCatalogue> TTranslator::Catalogue(const std::string& domain) {
    std::lock_guard lock(FLock);
    auto it = FCatalogues.find(domain);
    // The entry may be null, which is an answer too: the search was made and found nothing usable.
    if (it != FCatalogues.end()) return it->second;
    std::shared_ptr<TTranslationCatalogue> catalogue;
    std::string file = FindCatalogueFile(FLocaleFolder, FLanguage, domain);
    // For "pt_BR" the folder "pt" is tried when no "pt_BR" file exists. The test skips a second,
    // identical search for codes without a short form.
    if (file.empty() && ShortCode(FLanguage) != FLanguage)
        file = FindCatalogueFile(FLocaleFolder, ShortCode(FLanguage), domain);
    if (!file.empty()) {
        catalogue = std::make_shared<TTranslationCatalogue>();
        // An unreadable or malformed file counts as no catalogue.
        if (!catalogue->LoadFromFile(file)) catalogue.reset();
    }
    // Null is stored as well; otherwise a missing catalogue would cost a disk search for each
    // text.
    FCatalogues.emplace(domain, catalogue);
    return catalogue;
}

std::string TTranslator::Translate(const TTranslationCatalogue* catalogue, const std::string& text) const {
    // An empty text is never looked up: in gettext the empty msgid stands for the catalogue
    // header.
    if (!catalogue || text.empty()) return text;
    const std::string* found = catalogue->Find(text);
    return found ? *found : text;
}

std::string TTranslator::GetText(const std::string& domain, const std::string& text) {
    if (text.empty()) return text;
    // The temporary shared pointer lives to the end of the full expression, so the raw pointer
    // stays valid during Translate.
    return Translate(Catalogue(domain).get(), text);
}

void TTranslator::IgnoreProperty(const std::string& className, const std::string& propertyName) {
    std::lock_guard lock(FLock);
    // Pairs are compared ignoring case, as in IsIgnored, so a repeated call adds nothing.
    for (const auto& [cls, prop] : FIgnored)
        if (SameText(cls, className) && SameText(prop, propertyName)) return;
    FIgnored.emplace_back(className, propertyName);
}

bool TTranslator::IsIgnored(const TObject* obj, const std::string& propertyName) const {
    std::lock_guard lock(FLock);
    // Goes from the object's own class up to the root, so the entry "TForm", "Options" also holds
    // for a descendant of TForm. FLock is not recursive; callers must not hold it.
    for (TClass cls = obj->ClassType(); cls; cls = cls->ClassParent)
        for (const auto& [className, prop] : FIgnored)
            if (SameText(className, cls->ClassName) && SameText(prop, propertyName)) return true;
    return false;
}

std::vector<std::string> TTranslator::GetListOfLanguages(const std::string& domain) const {
    std::vector<std::string> result;
    // LocaleFolder hands back a copy taken under the lock, so the disk is searched without holding
    // it.
    for (const std::string& each : LanguageFolders(LocaleFolder()))
        if (WideFileExists(CatalogueFile(each, domain))) result.push_back(WideExtractFileName(each));
    std::sort(result.begin(), result.end());
    return result;
}

void TTranslator::TranslateComponent(TComponent* component, const std::string& domain) {
    if (!component) return;
    // Held here for the whole walk: a language switch meanwhile cannot free the catalogue or mix
    // two languages in one tree.
    std::shared_ptr<const TTranslationCatalogue> catalogue = Catalogue(domain);
    if (!catalogue) return;
    std::set<const TObject*> seen;
    TranslateObject(component, catalogue.get(), seen);
}

// Walks depth first: published properties with their sub-objects, then owned components. The
// catalogue must outlive the call; seen is shared by the whole recursion.
void TTranslator::TranslateObject(TObject* obj, const TTranslationCatalogue* catalogue,
                                  std::set<const TObject*>& seen) {
    // The object is marked before its properties are visited, so references that lead back to it
    // end here.
    if (!obj || !seen.insert(obj).second) return;
    auto* component = dynamic_cast<TComponent*>(obj);
    for (PPropInfo prop : zf::GetPropList(obj->ClassType())) {
        // A component's name identifies it; it is never a text for the user.
        if (component && SameText(prop->Name, "Name")) continue;
        // This also covers object properties: ignoring one leaves out everything below it.
        if (IsIgnored(obj, prop->Name)) continue;
        if (IsTextKind(prop->Kind)) {
            if (!prop->Writable()) continue;
            std::string text = GetStrProp(obj, prop);
            std::string translated = Translate(catalogue, text);
            // Writing only changed texts avoids running property setters for nothing.
            if (translated != text) SetStrProp(obj, prop, translated);
        } else if (prop->Kind == tkClass) {
            TObject* sub = GetObjectProp(obj, prop);
            // Other components are reached through their owner, or are not ours to translate.
            if (!sub || dynamic_cast<TComponent*>(sub)) continue;
            // Lists and collections are handled by their items; their own published properties are
            // not walked.
            if (auto* lines = dynamic_cast<TStrings*>(sub)) {
                for (int i = 0; i < lines->Count(); ++i) {
                    std::string text = lines->Strings(i);
                    std::string translated = Translate(catalogue, text);
                    if (translated != text) lines->SetStrings(i, translated);
                }
            } else if (auto* collection = dynamic_cast<TCollection*>(sub)) {
                for (int i = 0; i < collection->Count(); ++i) TranslateObject(collection->Items(i), catalogue, seen);
            } else {
                TranslateObject(sub, catalogue, seen);
            }
        }
    }
    if (component)
        for (int i = 0; i < component->ComponentCount(); ++i)
            TranslateObject(component->Components(i), catalogue, seen);
}

TTranslator* GetTranslator() {
    // C++ runs this initialization once even if threads race to the first call. DoneTranslation
    // leaves the object in place.
    static TTranslator* translator = Create<TTranslator>();
    return translator;
}

void SetTranslationFolder(const std::string& folder) { GetTranslator()->SetLocaleFolder(folder); }

// --- the language codes ---------------------------------------------------------------------------

namespace {

struct TLanguageCodes {
    std::mutex Lock;
    std::string Full = "en";
    std::string Short = "en";
};

// A function-local static is ready at first use, even during the start-up of other globals.
TLanguageCodes& Codes() {
    static TLanguageCodes codes;
    return codes;
}

} // namespace

std::string UILanguage() {
    std::lock_guard lock(Codes().Lock);
    return Codes().Full;
}

std::string UILanguageShort() {
    std::lock_guard lock(Codes().Lock);
    return Codes().Short;
}

void SetUILanguage(const std::string& code) {
    {
        // The inner block ends this lock before UseLanguage takes the translator's, so the two are
        // never held together.
        std::lock_guard lock(Codes().Lock);
        Codes().Full = code;
        Codes().Short = ShortCode(code);
    }
    GetTranslator()->UseLanguage(code);
}

std::string TranslateText(const std::string& text) {
    if (text.empty()) return text;
    // There is no exception for "en" here, unlike in TranslateComponentTexts: an "en" catalogue
    // can replace texts.
    return GetTranslator()->GetText(DefaultTextDomain, text);
}

void TranslateComponentTexts(TComponent* component, const std::string& textDomain) {
    // The short code is tested, so "en_US" is skipped as well.
    if (!component || SameText(UILanguageShort(), "en")) return;
    // Translating now would put translated texts into the properties being designed.
    if (component->ComponentState().Contains(csDesigning)) return;
    try {
        GetTranslator()->TranslateComponent(component, textDomain);
    } catch (const std::exception&) {
        // A window with some texts untranslated is better than no window.
    }
}

void IgnoreTranslationProperty(TClass cls, const std::string& propertyName) {
    if (cls) GetTranslator()->IgnoreProperty(cls->ClassName, propertyName);
}

std::vector<std::string> TranslationLanguages(const std::string& domain) {
    return GetTranslator()->GetListOfLanguages(domain);
}

// --- the language at start ------------------------------------------------------------------------

std::string ApplyStartLanguage(const TLanguageSettingReader& readSetting) {
    // Without a reader the current code stands in and goes through the same check against the
    // catalogues.
    std::string stored = readSetting ? readSetting("Defaults", "Language", UILanguage()) : UILanguage();
    std::string code = ChooseUILanguage(stored, TranslationLanguages(DefaultTextDomain));
    SetUILanguage(code);
    return code;
}

void InstallTranslationHooks() {
    // The lambdas capture nothing, so the hooks hold no object that could go away before them.
    SetLanguageHooks({[] { return UILanguage(); }, [] { return TranslationLanguages(DefaultTextDomain); },
                      [](const std::string& code) { SetUILanguage(code); }});
}

void InitTranslation(const std::string& localeFolder) {
    // The folder comes first because the language hook lists what it finds there.
    SetTranslationFolder(localeFolder);
    InstallTranslationHooks();
}

void DoneTranslation() {
    // The hooks go before the codes are emptied, so they cannot be used to read or set a language
    // afterwards.
    SetLanguageHooks({});
    std::lock_guard lock(Codes().Lock);
    Codes().Full.clear();
    Codes().Short.clear();
}

} // namespace zf
