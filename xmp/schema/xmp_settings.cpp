/*
 * Loads the XMP flags from the stored settings and builds the schema and definition file paths
 * from the application's folders, leaving both in globals. Until ReadXMPSettings runs, the flags
 * hold the same defaults it passes to ReadFlag. SetXMPFileLocations has to run before
 * ReadLastEditorSchema, whose fallback path starts with LocalEditorSchemaFolder.
 */
#include "xmp/schema/xmp_settings.h"

#include "helpers/app_folders.h"
#include "helpers/settings_access.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

bool AllowXMPWriting = true;
bool AttributeXMPWriting = true;
bool AllowRatingUrgency = false;
bool AllowColorUrgency = false;
bool AllowIPTCDeleting = true;
bool AllowFileNameAsTitle = true;

std::string EditorSchemaFolder;
std::string LocalEditorSchemaFolder;
std::string MetaSchemaEditFile;
std::string MetaSchemaModelFile;
std::string MetaMappingModelFile;
TImageMetaMappingModel* MetaMappingModel = nullptr;

namespace {

// Text other than "True" gives false, not defaultValue.
bool ReadFlag(const char* name, bool defaultValue) {
    Variant value = ReadFromRegistry("", name, defaultValue);
    try {
        if (VarIsBool(value)) return value.AsBoolean();
        if (VarIsNumeric(value)) return value.AsInteger() != 0; // the settings store keeps true as 1
        return SameText(VarToStr(value), "True");
    } catch (const Exception&) {
        // A value that fails to convert turns the flag off, even where defaultValue is true.
        return false;
    }
}

// An empty folder stays empty, so names appended to it stay relative instead of pointing at the
// root "/".
std::string WithDelimiter(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

void ReadXMPSettings() {
    AllowXMPWriting = ReadFlag("AllowXMPWriting", true);
    AttributeXMPWriting = ReadFlag("AttributeXMPWriting", true);
    AllowRatingUrgency = ReadFlag("AllowRatingUrgency", false);
    AllowColorUrgency = ReadFlag("AllowColorUrgency", false);
    AllowIPTCDeleting = ReadFlag("AllowIPTCDeleting", true);
    AllowFileNameAsTitle = ReadFlag("AllowFileNameAsTitle", true);
}

void SetXMPFileLocations() {
    const std::string data = WithDelimiter(DefaultAppDataDir());
    EditorSchemaFolder = WithDelimiter(DefaultResourceDir()) + "EditorSchemas/";
    LocalEditorSchemaFolder = data + "EditorSchemas/";
    MetaSchemaModelFile = data + "default.cvxmpdef";
    MetaMappingModelFile = data + "xmpmapping.cvxmpmap";
}

std::string ReadLastEditorSchema() {
    // The fallback is built at call time; with LocalEditorSchemaFolder still empty it would be
    // just "default.cvxmpes".
    return VarToStr(ReadFromRegistry("", "LastEditorSchema", LocalEditorSchemaFolder + "default.cvxmpes"));
}

} // namespace zf
