/*
 * Reads and changes settings addressed by a key path and a name, picking the back end from the
 * service's RegistryType at each call. Write, WriteStream, Delete and Rename hand one lambda per
 * back end to Change, which runs the matching one; the reading methods take the lock and switch on
 * the type themselves. RegistryKey builds the path, and Levels splits it for the element tree and
 * the SQLite store, while the operating system branch opens the key and passes the name
 * separately. A BeginReads that returned true must be matched by EndReads, because the lock stays
 * held between them.
 */
#include "data/registry/xom_registry.h"

#include "data/registry/registry_sqlite.h"
#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "helpers/bit_routines.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TxomRegistry) {
    c.Property("RegistryType", &TxomRegistry::RegistryType, &TxomRegistry::SetRegistryType);
    c.Property("Company", &TxomRegistry::Company, &TxomRegistry::SetCompany);
    c.Property("ApplicationCode", &TxomRegistry::ApplicationCode, &TxomRegistry::SetApplicationCode);
    c.Property("AutoSave", &TxomRegistry::AutoSave, &TxomRegistry::SetAutoSave);
    c.Property("FileName", &TxomRegistry::FileName, &TxomRegistry::SetFileName).Kind(tkWString);
}

namespace {

// WriteVariant puts this marker before the text it encodes, and DecodeString strips it again. The
// second marker is only recognised on reading; nothing here writes it.
constexpr char kHexPrefix[] = "~hex~";
constexpr char kUtfPrefix[] = "~utf~";
// Delete and Rename look entries up and change them through the same opened key, so they need
// reading, value writing and sub-key creation together.
constexpr uint32_t kDeleteAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE; // 0x2001F

// The quotes keep a level whole when Levels splits the path: A\B in quotes stays one level, where
// the bare text would give two.
std::string Quoted(const std::string& level) {
    return "\"" + level + "\"";
}

// Opens a key of the accessor for one operation and closes it again, whatever happens.
class OpenedKey {
public:
    OpenedKey(TRegistry* reg, const std::string& path, bool create) : FReg(reg) {
        FOpen = reg->OpenKey(path, create);
    }
    // Runs after a failed open too, so callers can return early without closing anything.
    ~OpenedKey() { FReg->CloseKey(); }
    // A copy would close the accessor's current key a second time, possibly while another
    // operation has its own key open.
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    explicit operator bool() const { return FOpen; }

private:
    TRegistry* FReg;
    bool FOpen;
};

// sizeof counts the closing zero, so the marker is 6 - 1 = 5 characters long: "~hex~4142" passes
// "4142" to HexToStr and gives "AB". Text without a marker is returned as it stands.
Variant DecodeString(const std::string& text) {
    if (text.rfind(kHexPrefix, 0) == 0)
        return Variant::FromText(HexToStr(std::string_view(text).substr(sizeof kHexPrefix - 1)), varUString);
    if (text.rfind(kUtfPrefix, 0) == 0)
        return Variant::FromText(text.substr(sizeof kUtfPrefix - 1), varUString);
    return Variant::FromText(text, varUString);
}

// The variant's type picks the stored form, and that form does not always lead back to the same
// type: ReadVariant sees only what the registry keeps.
void WriteVariant(TRegistry* reg, const std::string& name, const Variant& value) {
    switch (VarType(value)) {
    case varSmallint:
    case varInteger:
        reg->WriteInteger(name, value.AsInteger());
        break;
    case varSingle:
    case varDouble:
        reg->WriteFloat(name, value.AsDouble());
        break;
    case varCurrency:
        reg->WriteCurrency(name, value.AsCurrency());
        break;
    case varDate:
        reg->WriteDateTime(name, value.AsDateTime());
        break;
    // Stored as 1 or 0, so it reads back as an integer variant, not as a boolean.
    case varBoolean:
        reg->WriteInteger(name, value.AsBoolean() ? 1 : 0);
        break;
    // Marking every such text also protects one that itself begins with "~utf~": it comes back
    // whole instead of losing its first five characters.
    case varOleStr:
    case varUString:
        reg->WriteString(name, kHexPrefix + StrToHex(value.AsString()));
        break;
    // Other types are kept as unmarked text and therefore read back as strings.
    default:
        reg->WriteString(name, VarToStr(value));
        break;
    }
}

// Null for a missing value. The value is looked up once and read by its type.
Variant ReadVariant(TRegistry* reg, const std::string& name) {
    TRegDataType type;
    std::string data;
    if (!reg->ReadData(name, type, data)) return Null();
    switch (type) {
    case rdString:
    case rdExpandString:
        return DecodeString(data);
    case rdBinary:
        // Binary data carries no note of what it was, so a double such as 1.5 comes back as a
        // date-time variant of the same number. Data that FloatOf refuses becomes the placeholder
        // text instead of an exception for the caller.
        try {
            return VarFromDateTime(TRegistry::FloatOf(name, data));
        } catch (const ERegistryException&) {
            return Variant(cBinaryID); // more than the 8 bytes of a date
        }
    case rdInteger:
        return Variant(TRegistry::IntegerOf(name, type, data));
    // Null makes Read fall back to the caller's default for registry types not handled here.
    default:
        return Null();
    }
}

// Only children make an element a key. One that holds none is listed among the values, and one
// with both a value and children only among the keys.
bool IsKeyElement(TcvElement* e) {
    return e->Count() > 0;
}

} // namespace

TxomRegistry::TxomRegistry(TComponent* owner) : TxomSettingsStore(owner), FService(zf::RegistryService()) {}

// A null service falls back to the global one, so FService is chosen the same way as in the other
// constructor.
TxomRegistry::TxomRegistry(TComponent* owner, TxomRegistryService* service)
    : TxomSettingsStore(owner), FService(service ? service : zf::RegistryService()) {}

TxomRegistryType TxomRegistry::RegistryType() const {
    return FService->RegistryType();
}
void TxomRegistry::SetRegistryType(TxomRegistryType value) {
    FService->SetRegistryType(value);
}
std::string TxomRegistry::Company() const {
    return FService->Company();
}
// Passes on the name alone; RenameCompany is the method that also moves the stored branch.
void TxomRegistry::SetCompany(const std::string& value) {
    FService->SetCompany(value);
}
std::string TxomRegistry::ApplicationCode() const {
    return FService->ApplicationCode();
}
void TxomRegistry::SetApplicationCode(const std::string& value) {
    FService->SetApplicationCode(value);
}
std::string TxomRegistry::FileName() const {
    return FService->FileName();
}
void TxomRegistry::SetFileName(const std::string& value) {
    FService->SetFileName(value);
}

// With company C, application A, key K and name N this gives \Software\C\A\K for the operating
// system, Software\C\A\K\N for the element tree, and the same five levels, each in quotes, for
// SQLite.
std::string TxomRegistry::RegistryKey(const std::string& key, const std::string& name) const {
    const std::string& c = FService->Company();
    const std::string& a = FService->ApplicationCode();
    switch (FService->RegistryType()) {
    case xrtOperatingSystem:
        // The name is left out because callers give it to the accessor themselves. The leading
        // backslash makes the path start at the root key instead of the accessor's current key.
        return "\\Software\\" + c + "\\" + a + (key.empty() ? "" : "\\" + key);
    case xrtElement:
        return "Software\\" + c + "\\" + a + (key.empty() ? "" : "\\" + key) +
               (name.empty() ? "" : "\\" + name);
    case xrtSQLite:
        return Quoted("Software") + "\\" + Quoted(c) + "\\" + Quoted(a) +
               (key.empty() ? "" : "\\" + Quoted(key)) + (name.empty() ? "" : "\\" + Quoted(name));
    }
    return "";
}

// For company C, application A, key K\L and name N the element tree gets six levels, Software, C,
// A, K, L, N; SQLite gets five, since its quoted K\L stays together.
std::vector<std::string> TxomRegistry::Levels(const std::string& key, const std::string& name) const {
    // Unquoted levels end at a blank too, so "My Key" is two levels; quoted ones keep anything.
    auto list = MakeOwned<TStringList>();
    // The delimiter settings must come before SetDelimitedText, which splits the text by the
    // settings in force at that moment.
    list->SetDelimiter('\\');
    list->SetQuoteChar('"');
    list->SetStrictDelimiter(false);
    list->SetDelimitedText(RegistryKey(key, name));
    std::vector<std::string> levels;
    for (int i = 0; i < list->Count(); ++i)
        levels.push_back(list->Strings(i));
    return levels;
}

// An empty name ends the path at the key itself, which is how the enumerations reach the parent of
// the children they list. Without create the result can be null and has to be tested.
TcvElement* TxomRegistry::FindElement(const std::string& key, const std::string& name, bool create) {
    return FService->Element()->FindHierarchyProp(Levels(key, name), create);
}

// Root and access are set for each operation because the accessor is shared and may still carry
// those of the last one, such as KEY_READ when a write follows a read. Call it with the service's
// lock held.
TRegistry* TxomRegistry::Accessor(uint32_t access) const {
    TRegistry* reg = FService->Registry();
    reg->SetRootKey(HKEY_CURRENT_USER);
    reg->SetAccess(access);
    return reg;
}

// Called after the lock is released. SaveToFile itself holds back while an update is open.
void TxomRegistry::Changed() {
    if (FAutoSave) SaveToFile();
}

// False means that no lock was taken and no run opened, so EndReads must not follow; it would
// lower the depth and release a lock that is not held.
bool TxomRegistry::BeginReads() {
    if (FService->RegistryType() != xrtOperatingSystem) return false;
    // Stays held after a successful return, so the same thread has to call EndReads. Read and the
    // other methods take the lock again inside the run.
    FService->CriticalSection()->Acquire();
    try {
        // Only the outermost run opens the transaction; nested ones just raise the depth.
        if (FReadsDepth == 0) FReading = std::make_unique<TRegistry::TReading>(Accessor(KEY_READ));
    } catch (...) {
        // The caller gets no true to answer with EndReads, so the lock is given back here. The
        // depth has not been raised yet.
        FService->CriticalSection()->Release();
        throw;
    }
    ++FReadsDepth;
    return true;
}

void TxomRegistry::EndReads() {
    // After two BeginReads the first EndReads lowers the depth to 1 and keeps the transaction; the
    // second reaches 0 and ends it. This comes before the release because the lock guards both
    // fields.
    if (--FReadsDepth == 0) FReading.reset();
    FService->CriticalSection()->Release();
}

Variant TxomRegistry::Read(const std::string& key, const std::string& name, const Variant& defaultValue) {
    TxomRegistryLock lock(FService);
    // Null stands for nothing found, so an element whose value is Null also yields the default.
    Variant result = Null();
    switch (FService->RegistryType()) {
    case xrtOperatingSystem: {
        TRegistry* reg = Accessor(KEY_READ);
        // Locals are destroyed in reverse order: the key is closed first, then the read
        // transaction ends, and the lock goes last. Keep the declarations in this order.
        TRegistry::TReading reading(reg);
        OpenedKey opened(reg, RegistryKey(key, ""), false);
        if (opened) result = ReadVariant(reg, name);
        break;
    }
    case xrtElement:
        // Binary content is reported only as the placeholder; ReadStream delivers the bytes.
        if (TcvElement* e = FindElement(key, name, false))
            result = e->IsBinary() ? Variant(cBinaryID) : e->Value();
        break;
    case xrtSQLite:
        FService->GetStoreConnection()->ReadValue(Levels(key, name), result);
        break;
    }
    return VarIsNull(result) ? defaultValue : result;
}

void TxomRegistry::Change(const std::function<void()>& inRegistry, const std::function<void()>& inElement,
                          const std::function<void(TxomRegistrySQLite3Connection*)>& inSQLite) {
    {
        TxomRegistryLock lock(FService);
        switch (FService->RegistryType()) {
        case xrtOperatingSystem:
            inRegistry();
            // Returning skips Changed: this back end already holds the change, whereas the element
            // tree still has to be written to its file.
            return;
        case xrtElement:
            inElement();
            // Leaves the block, and with it the lock, before Changed runs. The save follows even
            // if the lambda found nothing to change, as when Delete misses its entry.
            break;
        case xrtSQLite:
            inSQLite(FService->GetStoreConnection());
            return;
        }
    }
    Changed();
}

void TxomRegistry::Write(const std::string& key, const std::string& name, const Variant& value) {
    Change(
        [&] {
            TRegistry* reg = Accessor(KEY_WRITE);
            // With lazy writing off, closing the key flushes it to disk, so this has to be set
            // before OpenedKey goes out of scope.
            reg->SetLazyWrite(false);
            OpenedKey opened(reg, RegistryKey(key, ""), true);
            if (opened) WriteVariant(reg, name, value);
        },
        [&] { FindElement(key, name, true)->SetValue(value); },
        [&](TxomRegistrySQLite3Connection* store) { store->WriteValue(Levels(key, name), value); });
}

void TxomRegistry::WriteStream(const std::string& key, const std::string& name, TStream* stream) {
    Change(
        [&] {
            TRegistry* reg = Accessor(KEY_WRITE);
            OpenedKey opened(reg, RegistryKey(key, ""), true);
            if (!opened) return;
            std::string bytes(static_cast<size_t>(stream->Size()), '\0');
            // Rewinds first, so the caller's position does not matter; afterwards the stream
            // stands at its end.
            stream->SetPosition(0);
            // An empty stream still stores a value, of zero length, which ReadStream later reports
            // as not found in this back end.
            if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            reg->WriteBinaryData(name, bytes.data(), static_cast<int>(bytes.size()));
        },
        [&] {
            TcvElement* e = FindElement(key, name, true);
            // Read and ReadStream go by this flag to tell bytes from an ordinary value.
            e->SetIsBinary(true);
            // Cleared first so that shorter data leaves no tail of the old bytes. A count of 0 in
            // CopyFrom means the whole source from its start.
            e->BinaryValue()->Clear();
            e->BinaryValue()->CopyFrom(stream, 0);
        },
        [&](TxomRegistrySQLite3Connection* store) { store->WriteStream(Levels(key, name), stream); });
}

bool TxomRegistry::ReadStream(const std::string& key, const std::string& name, TStream* stream) {
    TxomRegistryLock lock(FService);
    switch (FService->RegistryType()) {
    case xrtOperatingSystem: {
        TRegistry* reg = Accessor(KEY_READ);
        TRegistry::TReading reading(reg);
        OpenedKey opened(reg, RegistryKey(key, ""), false);
        TRegDataType type;
        std::string bytes;
        // The order matters: ReadData needs the opened key, and type and bytes count only once it
        // has succeeded. Text and numbers are refused, not converted.
        if (!opened || !reg->ReadData(name, type, bytes) || type != rdBinary || bytes.empty()) return false;
        stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        return true;
    }
    case xrtElement: {
        // Looked up with creation: a missing value is left behind empty, as the tree has always done.
        TcvElement* e = FindElement(key, name, true);
        // An element just created by the look-up ends here, as does one holding an ordinary value.
        // This path does not call Changed, so the new element reaches the file only with a later
        // save.
        if (!e->IsBinary()) return false;
        stream->CopyFrom(e->BinaryValue(), 0);
        return true;
    }
    case xrtSQLite: {
        TxomRegistrySQLite3Connection* store = FService->GetStoreConnection();
        const TRegistryLevels levels = Levels(key, name);
        // Existence alone decides the result, so true does not promise that any bytes were added.
        if (!store->KeyExists(levels)) return false;
        store->ReadStream(levels, stream);
        return true;
    }
    }
    return false;
}

void TxomRegistry::Delete(const std::string& key, const std::string& name) {
    Change(
        [&] {
            TRegistry* reg = Accessor(kDeleteAccess);
            OpenedKey opened(reg, RegistryKey(key, ""), false);
            if (!opened) return;
            // A sub-key goes before a value of the same name; the value then remains until a
            // second Delete.
            if (reg->KeyExists(name))
                reg->DeleteKey(name);
            else if (reg->ValueExists(name))
                reg->DeleteValue(name);
        },
        [&] {
            if (TcvElement* e = FindElement(key, name, false)) e->Free();
        },
        [&](TxomRegistrySQLite3Connection* store) { store->DeleteEntry(Levels(key, name)); });
}

bool TxomRegistry::KeyExists(const std::string& key, const std::string& name) {
    TxomRegistryLock lock(FService);
    switch (FService->RegistryType()) {
    case xrtOperatingSystem: {
        TRegistry* reg = Accessor(KEY_READ);
        TRegistry::TReading reading(reg);
        OpenedKey opened(reg, RegistryKey(key, ""), false);
        return opened && (reg->KeyExists(name) || reg->ValueExists(name));
    }
    case xrtElement:
        // Any element counts, whether key or value, including an empty one left behind by
        // ReadStream.
        return FindElement(key, name, false) != nullptr;
    case xrtSQLite:
        return FService->GetStoreConnection()->KeyExists(Levels(key, name));
    }
    return false;
}

void TxomRegistry::EnumKeys(const std::string& key, TStrings* strings) {
    EnumNames(key, strings, true);
}

void TxomRegistry::EnumValues(const std::string& key, TStrings* strings) {
    EnumNames(key, strings, false);
}

void TxomRegistry::EnumNames(const std::string& key, TStrings* strings, bool keys) {
    if (!strings) return;
    TxomRegistryLock lock(FService);
    switch (FService->RegistryType()) {
    case xrtOperatingSystem: {
        TRegistry* reg = Accessor(KEY_READ);
        TRegistry::TReading reading(reg);
        OpenedKey opened(reg, RegistryKey(key, ""), false);
        // A missing key leaves the caller's list as it was, without the clearing done by the name
        // calls below.
        if (!opened) break;
        if (keys)
            reg->GetKeyNames(strings);
        else
            reg->GetValueNames(strings);
        break;
    }
    case xrtElement:
        // If the key holds Win with two children and Size with none, keys = true adds Win and keys
        // = false adds Size.
        if (TcvElement* e = FindElement(key, "", false))
            for (int i = 0; i < e->Count(); ++i)
                if (IsKeyElement(e->Elements()->Items(i)) == keys)
                    strings->Add(e->Elements()->Items(i)->Name());
        break;
    case xrtSQLite: {
        TxomRegistrySQLite3Connection* store = FService->GetStoreConnection();
        if (keys)
            store->EnumKeys(Levels(key, ""), strings);
        else
            store->EnumValues(Levels(key, ""), strings);
        break;
    }
    }
}

void TxomRegistry::EnumKeyValues(const std::string& key, TStrings* strings) {
    if (!strings) return;
    TxomRegistryLock lock(FService);
    // Names are gathered in a list of their own because the accessor clears the list it fills,
    // which would drop pairs the caller already has.
    auto names = MakeOwned<TStringList>();
    if (FService->RegistryType() == xrtElement) {
        if (TcvElement* e = FindElement(key, "", false))
            for (int i = 0; i < e->Count(); ++i)
                names->Add(e->Elements()->Items(i)->Name());
    } else {
        EnumValues(key, names.get());
    }
    for (int i = 0; i < names->Count(); ++i) {
        const std::string name = names->Strings(i);
        // A value 12 named Size becomes "Size=12" when the separator is "=". The empty default
        // leaves "Size=" if nothing can be read.
        std::string pair = name + strings->NameValueSeparator() + VarToStr(Read(key, name, ""));
        // Replacing in place keeps the order of the list, and a second call on it refreshes the
        // pairs instead of doubling them.
        int index = strings->IndexOfName(name);
        if (index >= 0)
            strings->SetStrings(index, pair);
        else
            strings->Add(pair);
    }
}

void TxomRegistry::Rename(const std::string& key, const std::string& oldName, const std::string& newName) {
    // Trim serves only the test; the names are used with their blanks. Equal names must stop here,
    // as there is nothing to change.
    if (Trim(oldName).empty() || Trim(newName).empty() || oldName == newName) return;
    // What stands under the new name is replaced, unless it is the entry itself (a name that differs in
    // letter case only where names compare without case): then only the spelling changes.
    Change(
        [&] {
            TRegistry* reg = Accessor(kDeleteAccess);
            OpenedKey opened(reg, RegistryKey(key, ""), false);
            if (!opened) return;
            if (AnsiUpperCase(oldName) == AnsiUpperCase(newName)) {
                // Keys and values compare without case here; a key keeps its spelling.
                if (reg->ValueExists(oldName)) reg->RenameValue(oldName, newName);
                return;
            }
            if (reg->KeyExists(newName)) reg->DeleteKey(newName);
            if (reg->ValueExists(newName)) reg->DeleteValue(newName);
            // A key is preferred to a value of the same name. The last argument of MoveKey removes
            // the source after copying, which turns the copy into a move.
            if (reg->KeyExists(oldName))
                reg->MoveKey(oldName, newName, true);
            else if (reg->ValueExists(oldName))
                reg->RenameValue(oldName, newName);
        },
        [&] {
            // The source is looked up first, so a missing one leaves whatever stands under the new
            // name untouched.
            TcvElement* e = FindElement(key, oldName, false);
            if (!e) return;
            TcvElement* existing = FindElement(key, newName, false);
            // Both look-ups can return the same element, and freeing it would leave e dangling.
            // The other one has to go before SetName, or two siblings would share the name.
            if (existing && existing != e) existing->Free();
            e->SetName(newName);
        },
        [&](TxomRegistrySQLite3Connection* store) {
            // Ties the deletion and the renaming together: an exception between them means that
            // Commit is never reached.
            TRegistryStoreTransaction transaction(store);
            const std::string entry = store->FindKey(Levels(key, oldName), false);
            if (!entry.empty()) {
                // Comparing the entries found, not the names, leaves it to the store whether two
                // spellings mean the same entry.
                if (store->FindKey(Levels(key, newName), false) != entry) store->DeleteEntry(Levels(key, newName));
                store->RenameEntry(Levels(key, oldName), newName);
            }
            transaction.Commit();
        });
}

void TxomRegistry::RenameCompany(const std::string& newCompany) {
    if (Trim(newCompany).empty()) return;
    // Set only by the element branch, the one back end that needs a save afterwards.
    bool changed = false;
    {
        TxomRegistryLock lock(FService);
        const std::string company = FService->Company();
        switch (FService->RegistryType()) {
        case xrtOperatingSystem: {
            TRegistry* reg = Accessor(kDeleteAccess);
            if (reg->KeyExists("\\Software")) {
                // With Software open, the company is a direct sub-key, so MoveKey can work with
                // the two bare names.
                OpenedKey opened(reg, "\\Software", false);
                if (opened && reg->KeyExists(company)) reg->MoveKey(company, newCompany, true);
            }
            break;
        }
        case xrtElement:
            // A change of letter case alone leaves the tree as it is and triggers no save, though
            // the service still receives the new spelling below.
            if (!AnsiSameText(newCompany, company)) {
                TcvElement* root = FService->Element();
                if (TcvElement* e = root->FindHierarchyProp({"Software", company}, false)) {
                    if (TcvElement* existing = root->FindHierarchyProp({"Software", newCompany}, false))
                        existing->Free();
                    e->SetName(newCompany);
                }
                changed = true;
            }
            break;
        case xrtSQLite:
            // The company's row moves with everything below it, so every setting stays readable.
            if (newCompany != company) {
                TxomRegistrySQLite3Connection* store = FService->GetStoreConnection();
                TRegistryStoreTransaction transaction(store);
                // Without a branch for the old company, one already stored under the new name is
                // kept.
                if (store->KeyExists({"Software", company})) {
                    store->DeleteEntry({"Software", newCompany});
                    store->RenameEntry({"Software", company}, newCompany);
                }
                transaction.Commit();
            }
            break;
        }
        // Comes after the move, which needs the old name to find the branch, and still inside the
        // lock block. From here on RegistryKey builds paths with the new company.
        FService->SetCompany(newCompany);
    }
    if (changed) Changed();
}

void TxomRegistry::SaveToFile() {
    // Holds back direct calls too while an update is open. The count belongs to this instance, so
    // another store on the same service still saves its own changes.
    if (FUpdateCount <= 0) FService->SaveToFile();
}

void TxomRegistry::LoadFromFile() {
    FService->LoadFromFile();
}

void TxomRegistry::BeginUpdate() {
    ++FUpdateCount;
}

void TxomRegistry::EndUpdate() {
    // After two BeginUpdate calls the first EndUpdate leaves 1 and saves nothing; the second
    // reaches 0 and saves, whether or not anything changed. With AutoSave off the caller has to
    // save.
    --FUpdateCount;
    if (FAutoSave) SaveToFile();
}

void TxomRegistry::Loaded() {
    // Loaded runs once the published properties have been read in, so FileName and AutoSave have
    // their stored values before the file is loaded. AutoSave thus governs loading as well as
    // saving.
    inherited::Loaded();
    if (FAutoSave) LoadFromFile();
}

std::string TWideStringRegistry::ReadWideString(const std::string& key, const std::string& name) {
    // Its own look-up, so the accessor's current key stays as it is.
    TRegistry reader(KEY_READ, FileName());
    // Takes over this object's root key, so the separate reader looks in the same place.
    reader.SetRootKey(RootKey());
    // The backslash makes key count from the root key, not from a current key; no company or
    // application is added. ValueExists is asked only after a successful open.
    if (!reader.OpenKey("\\" + key, false) || !reader.ValueExists(name)) return "";
    // DecodeString is not applied here, so any "~hex~" marker in the data is left for the caller.
    return reader.ReadBinaryBytes(name);
}

void InstallSettingsStore() {
    // Only the factory is registered now. A store, and through its constructor the global service,
    // is asked for when the factory runs; the store has no owner to free it.
    SetSettingsStoreFactory([] { return Create<TxomRegistry>(nullptr); });
}

} // namespace zf
