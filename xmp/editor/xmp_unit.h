#pragma once
// The XMP unit's start and end: the settings flags, the editor schema in use (MetaSchemaModel), the metadata
// mapping model, the schema catalogue (XMPModel) and the definition files imported into it.

namespace zf {

// Reads the settings, chooses and loads the editor schema, builds or reads the catalogue and imports the
// definition files; running it again replaces the models.
void DoInitialize();
// DoInitialize after the settings and file locations: with the folders and files as they are set now.
void StartXMPModels();
// Unit start: the editor frame's class registered for scripts, the value captions are made again on first use, then DoInitialize.
void InitXMPUnit();
// Frees the models and empties the file locations.
void DoneXMPUnit();

} // namespace zf
