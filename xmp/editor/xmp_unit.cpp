/*
 * Builds and releases the three XMP models behind the global pointers. A start reads the settings
 * and folders, picks an editor schema file, then creates the schema, mapping and catalogue models;
 * the catalogue must be initialised before its tag numbers are corrected and definition files are
 * imported into it. Each model is also remembered in a private pointer, so a release can tell this
 * unit's models from those installed by others. A start may be repeated, and the end of the unit
 * also clears the paths.
 */
#include "xmp/editor/xmp_unit.h"

#include <filesystem>

#include "framework/local_file_paths.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "helpers/files/file_contents.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/editor/meta_schema.h"
#include "xmp/editor/param_editor_frame.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/value_formatting.h"
#include "xmp/schema/xmp_catalogue.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {

// The maker's namespace space: a definition file without its own URI gets one below it.
constexpr const char* MakerSchemaBase = "http://ns.corvanta.com/xmp/";

// The error_code overload does not throw, so a path that cannot be examined simply counts as no
// file.
bool IsFile(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

bool IsFolder(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_directory(name, error);
}

void ListFiles(const std::string& folder, const std::string& mask, TStrings* list) {
    if (IsFolder(folder)) SearchFiles(folder, mask, list, 0, false, -1, nullptr);
}

// The schema named in the settings comes first, then the first one in the language folder; the
// advanced schema is tried only if that folder does not exist. If nothing is found, the name from
// the settings stays, and the model later starts without a file.
void ChooseEditorSchema() {
    MetaSchemaEditFile = ReadLastEditorSchema();
    if (IsFile(MetaSchemaEditFile)) return;
    const std::string languageFolder = EditorSchemaFolder + UILanguage() + "/";
    if (IsFolder(languageFolder)) {
        Owned<TStringList> schemas(Create<TStringList>());
        ListFiles(languageFolder, "*.cvxmpes", schemas.get());
        if (schemas->Count() > 0) MetaSchemaEditFile = schemas->Strings(0);
    } else if (IsFile(EditorSchemaFolder + "Advanced.cvxmpes")) {
        MetaSchemaEditFile = EditorSchemaFolder + "Advanced.cvxmpes";
    }
}

// Catalogues saved by earlier versions gave the exposure program the tag number of the next tag.
void CorrectStoredTagNumbers(TMacroParamModel* model) {
    // Only the exact wrong number is replaced, so running this on a corrected catalogue changes
    // nothing.
    if (TMacroParam* program = model->FindIdCommand("exif", "exif:ExposureProgram", true))
        if (program->Tag() == 35850) program->SetTag(34850);
}

// The file name without its extension is the prefix of the group it fills. Shipped files are
// listed before the user's, so two files named myns end up in one group, the user's imported last.
void ImportDefinitionFiles(TMacroParamModel* model) {
    Owned<TStringList> files(Create<TStringList>());
    ListFiles(EditorSchemaFolder, "*.cvxmpdef", files.get());
    ListFiles(LocalEditorSchemaFolder, "*.cvxmpdef", files.get());
    for (int i = 0; i < files->Count(); ++i) {
        const std::string file = files->Strings(i);
        const std::string prefix = local_file::WideExtractFileNameOnly(file);
        TMacroParam* group = model->Params()->FindID(prefix, false);
        // Remembers whether the group was made for this file; a group that was there before must
        // survive a skipped or failed import.
        bool added = false;
        if (!group) {
            group = model->Params()->AddParam(prefix, "", std::string(), ptGroup, prefix,
                                              TMacroParamDataType::dtString, etDefault);
            added = true;
        }
        // The auxiliary schema is the catalogue's own and never taken from a file.
        if (SameText(group->Id(), "aux")) {
            if (added) group->Free();
            continue;
        }
        try {
            // A group without a URI after the import gets one made from its prefix: myns ends in
            // "default_myns/1.0/".
            group->ImportFromFile(file);
            if (VarIsNull(group->Content()) || VarIsEmpty(group->Content()) || VarToStr(group->Content()).empty())
                group->SetContent(std::string(MakerSchemaBase) + "default_" + group->Id() + "/1.0/");
        } catch (const Exception&) {
            // A file that cannot be read leaves no empty group behind, and the loop goes on with
            // the next one.
            if (added) group->Free();
        }
    }
}

// The models this unit made; a model someone else installed in a global is theirs to free.
TImageMetaMappingModel* MadeMappingModel = nullptr;
TMacroParamModel* MadeXMPModel = nullptr;
TMetaSchemaModel* MadeSchemaModel = nullptr;

// The global is cleared only if it still points to this unit's model, and before the model is
// freed, so it is not left pointing to freed memory.
template <class T>
void FreeMade(T*& made, T*& global) {
    if (global == made) global = nullptr;
    FreeAndNil(made);
}

void FreeModels() {
    FreeMade(MadeMappingModel, MetaMappingModel);
    FreeMade(MadeXMPModel, XMPModel);
    FreeMade(MadeSchemaModel, MetaSchemaModel);
}

} // namespace

void DoInitialize() {
    ReadXMPSettings();
    SetXMPFileLocations();
    StartXMPModels();
}

void StartXMPModels() {
    ChooseEditorSchema();
    // A second run replaces the models; the old ones go rather than leak.
    FreeModels();
    MetaSchemaModel = MadeSchemaModel = Create<TMetaSchemaModel>();
    MetaSchemaModel->SetFileName(MetaSchemaEditFile);
    // Stays false both for a missing file and for a load that throws; Initialize then fills the
    // model instead.
    bool loaded = false;
    if (IsFile(MetaSchemaEditFile)) {
        try {
            MetaSchemaModel->Load(MetaSchemaEditFile, false);
            loaded = true;
        } catch (const Exception&) {
        }
    }
    if (!loaded) MetaSchemaModel->Initialize();
    MetaMappingModel = MadeMappingModel = Create<TImageMetaMappingModel>();
    XMPModel = MadeXMPModel = Create<TMacroParamModel>();
    InitializeXMPModel(XMPModel, true);
    CorrectStoredTagNumbers(XMPModel);
    ImportDefinitionFiles(XMPModel);
}

void InitXMPUnit() {
    RegisterParamEditorFrame();
    ValueCaptionsReady = false;
    DoInitialize();
}

void DoneXMPUnit() {
    FreeModels();
    EditorSchemaFolder.clear();
    LocalEditorSchemaFolder.clear();
    MetaSchemaEditFile.clear();
    MetaSchemaModelFile.clear();
    MetaMappingModelFile.clear();
}

} // namespace zf
