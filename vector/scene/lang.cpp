/*
 * Keeps a form's translations, one table per language beside the untranslated texts, and passes
 * the chosen table to the registry's language routines, which broadcast it to the scene hosts. The
 * form property and the files share one binary layout, so the routine that reads it and the one
 * that writes it must change together. While a form is being read, setting the language just
 * stores its code; Loaded then reads the extra file, picks the language and applies its table, in
 * that order.
 */
#include "vector/scene/lang.h"

#include <cstdlib>
#include <filesystem>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/scene/kit_registry.h"

namespace zf {

ZF_PUBLISHED(TvxLang) {
    c.Property("AutoSelect", &TvxLang::AutoSelect, &TvxLang::SetAutoSelect).Default(true);
    c.Property("FileName", &TvxLang::FileName, &TvxLang::SetFileName).Kind(tkWString);
    c.Property("Lang", &TvxLang::Lang, &TvxLang::SetLang).Kind(tkWString);
    c.Property("StoreInForm", &TvxLang::StoreInForm, &TvxLang::SetStoreInForm).Default(true);
}

namespace {

// Tables are sorted and tell case apart, so "Open" and "OPEN" can have different translations.
Owned<TStringList> NewTable() {
    auto table = MakeOwned<TStringList>();
    table->SetSorted(true);
    table->SetCaseSensitive(true);
    return table;
}

// A 32-bit count of UTF-16 code units, then the units, little-endian.
void WriteWideText(TStream* stream, const std::string& text) {
    const std::u16string units = Utf8ToUtf16(text);
    stream->WriteDWord(static_cast<uint32_t>(units.size()));
    for (char16_t unit : units) stream->WriteWord(unit);
}

std::string ReadWideText(TStream* stream) {
    const int32_t count = static_cast<int32_t>(stream->ReadDWord());
    // The count is checked in 64 bits against the bytes left before memory is taken, so a damaged
    // count such as 0x7FFFFFFF raises EReadError instead of asking for gigabytes.
    if (count < 0 || int64_t(count) * 2 > stream->Size() - stream->Position()) throw EReadError("Stream read error");
    std::u16string units(static_cast<size_t>(count), u'\0');
    for (char16_t& unit : units) unit = stream->ReadWord();
    return Utf16ToUtf8(units);
}

// Every entry followed by CR LF.
std::string ListText(const TStrings* list) {
    std::string text;
    for (int i = 0; i < list->Count(); ++i) text += list->Strings(i) + "\r\n";
    return text;
}

std::string LocaleName() {
    // The first variable that is set and not empty wins, so LC_ALL overrides the other two.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "C";
}

} // namespace

// "de_AT.UTF-8" gives "de_AT" and "fr" gives "fr"; "C.UTF-8", or no locale variable at all, gives
// "en_US".
std::string VxSystemLocaleCode() {
    const std::string locale = LocaleName();
    const std::string language = LowerCase(locale.substr(0, 2));
    if (locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX" || language.size() < 2) return "en_US";
    const size_t underscore = locale.find('_');
    const std::string country =
        underscore == std::string::npos ? std::string() : UpperCase(locale.substr(underscore + 1, 2));
    return country.empty() ? language : language + "_" + country;
}

std::string VxSystemLangCode() { return VxSystemLocaleCode().substr(0, 2); }

TvxLang::TvxLang(TComponent* AOwner) : TComponent(AOwner) {
    FResources = Create<TStringList>(true);
    FOriginal = Create<TStringList>();
}

TvxLang::~TvxLang() {
    FreeAndNil(FResources);
    FreeAndNil(FOriginal);
}

void TvxLang::AddLang(const std::string& AName) {
    if (FResources->IndexOf(AName) >= 0) return;
    FResources->AddObject(AName, NewTable().release());
}

TStringList* TvxLang::LangIndex(const std::string& AName) const {
    const int index = FResources->IndexOf(AName);
    return index >= 0 ? static_cast<TStringList*>(FResources->Objects(index)) : nullptr;
}

void TvxLang::SetLang(const std::string& Value) {
    FLang = Value;
    // The tables may not have been read yet at this point of a load, so applying the language is
    // left to Loaded.
    if (ComponentState().Contains(csLoading)) return;
    if (FLang != "en")
        LoadLangFromStrings(LangIndex(FLang));
    else
        ResetLang();
}

void TvxLang::Loaded() {
    TComponent::Loaded();
    if (!FFileName.empty()) {
        std::error_code ec;
        // A program file "editor" with the FileName ".lng" looks for "editor.lng" in the current
        // directory.
        const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
        const std::string path = program + FFileName;
        if (std::filesystem::is_regular_file(path, ec)) LoadFromFile(path);
    }
    // Runs after the file so that its languages can be found, and replaces a stored Lang. The
    // field is set directly because the next line applies the table.
    if (FAutoSelect) FLang = VxSystemLangCode();
    if (!FLang.empty()) LoadLangFromStrings(LangIndex(FLang));
}

void TvxLang::LoadFromFile(const std::string& APath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(APath, ec)) return;
    auto file = MakeOwned<TFileStream>(APath, fmOpenRead);
    ReadTables(file.get());
}

void TvxLang::SaveToFile(const std::string& APath) {
    auto file = MakeOwned<TFileStream>(APath, fmCreate);
    WriteTables(file.get());
}

void TvxLang::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // The reader is handed over whatever the switches say, so stored tables load even with
    // StoreInForm off; the condition governs writing.
    Filer->DefineBinaryProperty(
        "ResourcesBin", [this](TStream* stream) { ReadTables(stream); },
        [this](TStream* stream) { WriteTables(stream); }, FStoreInForm && FResources->Count() > 0);
}

void TvxLang::WriteTables(TStream* AStream) {
    WriteWideText(AStream, ListText(FOriginal));
    AStream->WriteDWord(static_cast<uint32_t>(FResources->Count()));
    for (int i = 0; i < FResources->Count(); ++i) {
        WriteWideText(AStream, FResources->Strings(i));
        WriteWideText(AStream, ListText(static_cast<TStringList*>(FResources->Objects(i))));
    }
}

void TvxLang::ReadTables(TStream* AStream) {
    FOriginal->SetText(ReadWideText(AStream));
    const int32_t count = static_cast<int32_t>(AStream->ReadDWord());
    // Each language takes at least its two counts.
    if (count < 0 || int64_t(count) * 8 > AStream->Size() - AStream->Position()) throw EReadError("Stream read error");
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = ReadWideText(AStream);
        // Held here until the list takes it, so a failed read of its text frees the table.
        Owned<TStringList> table = NewTable();
        table->SetText(ReadWideText(AStream));
        FResources->AddObject(name, table.release());
    }
}

} // namespace zf
