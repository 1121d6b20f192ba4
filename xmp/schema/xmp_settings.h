#pragma once
// The process-wide things of the XMP unit: the settings flags that govern how XMP is written and kept in
// step with the tags, the folders and files of editor schemas and definition files, and the global models.

#include <string>

namespace zf {

class TMacroParamModel;
class TImageMetaMappingModel;

// Settings flags (values of the application's own settings key).
extern bool AllowXMPWriting;      // "AllowXMPWriting", default true
extern bool AttributeXMPWriting;  // "AttributeXMPWriting", default true
extern bool AllowRatingUrgency;   // "AllowRatingUrgency", default false
extern bool AllowColorUrgency;    // "AllowColorUrgency", default false
extern bool AllowIPTCDeleting;    // "AllowIPTCDeleting", default true
extern bool AllowFileNameAsTitle; // "AllowFileNameAsTitle", default true

// The shipped schemas and definition files: the resource folder + "EditorSchemas/".
extern std::string EditorSchemaFolder;
// The user's own: the application data folder + "EditorSchemas/".
extern std::string LocalEditorSchemaFolder;
// The editor schema in use.
extern std::string MetaSchemaEditFile;
// The user's saved catalogue: the application data folder + "default.cvxmpdef".
extern std::string MetaSchemaModelFile;
// Where the mapping model would be written: the application data folder + "xmpmapping.cvxmpmap".
extern std::string MetaMappingModelFile;
// The metadata mapping model (not script-visible).
extern TImageMetaMappingModel* MetaMappingModel;

// Reads the six flags from the settings (a flag is true exactly when the stored value is true).
void ReadXMPSettings();
// The folders and file locations above, from the application's folders.
void SetXMPFileLocations();
// "LastEditorSchema": the editor schema in use, LocalEditorSchemaFolder + "default.cvxmpes" when none is stored.
std::string ReadLastEditorSchema();

} // namespace zf
