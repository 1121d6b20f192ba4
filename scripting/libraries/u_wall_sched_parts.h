#pragma once
// The uWallSched library binds the image model in groups, each in its own source, called by the library's
// Init in the order scripts see the classes registered.

namespace zf {

class TatClass;
class TatLibrary;

namespace wall_sched {

// TPeriod, TVariant and TVariants, the base classes, the XMP synchronisation settings and the sidecar patterns.
void BindBaseClasses(TatLibrary& lib);
// TImageItem: life cycle, files, pictures, thumbnails, media and sound notes.
TatClass* BindImageItem(TatLibrary& lib);
// TImageItem: metadata, type tests, metadata file names and its registered properties.
void BindImageItemMetadata(TatClass* item);
// TImageItems, the image details and the collection filter.
void BindImageLists(TatLibrary& lib);
// TImageCollection and TImageCollections.
void BindImageCollections(TatLibrary& lib);
// Slide shows, their time line and sound files, and the burn-to-disc list.
void BindSlideShows(TatLibrary& lib);
// Watermarks, resize settings, web and album templates and the IPTC values of a file.
void BindWatermarksAndTemplates(TatLibrary& lib);
// Save settings, catalog users and their rights, version matching, options and thumbnail sizes.
void BindSettingsAndUsers(TatLibrary& lib);
// Galleries and the redate and rename settings; the portfolio.
void BindGalleriesAndSettings(TatLibrary& lib);
void BindPortfolios(TatLibrary& lib);
// Editing steps and their list.
void BindEffectObjects(TatLibrary& lib);
// Frame layers, frame designs and their model.
void BindFramesAndDesigns(TatLibrary& lib);
// The unit's routines, variables and constants.
void BindUnitRoutines(TatLibrary& lib);
void BindUnitVariables(TatLibrary& lib);
void BindUnitConstants(TatLibrary& lib);

// The class this library bound under that name (letter case ignored).
TatClass* LibraryClass(TatLibrary& lib, const char* lowerName);

} // namespace wall_sched
} // namespace zf
