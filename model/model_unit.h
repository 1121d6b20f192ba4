#pragma once
// The image model's program-wide values: settings read at start, shared lists, named locks, the signed-in
// catalog user, the metadata mappings of picture fields and the extension lists. InitImageModelUnit makes
// them at program start, DoneImageModelUnit frees them at the end.

#include <cstdint>
#include <string>

#include "model/model_base.h"

namespace zf {

class TCustomPhantomExtensions;
class TImageMetaMappings;
class TObject;
class TOptions;
class TStringList;
class TcvUser;
class TxomCriticalSection;

// The values handed to UniqueFileName wherever the model makes a file name unique.
struct TUniqueFileNameSettings {
    int32_t NumberLength = 3;
    std::string PreSeparator = "(";
    std::string PostSeparator = ")";
    bool MultiDotted = false;
};

extern std::string WatermarksFolder;
// The default text of a text watermark; empty until the program or a script sets it.
extern std::string WaterMarkText;
// Sorted, case-insensitive: one line per registered picture extension, its object the format entry.
extern TStringList* SupportedExtensions;
extern TCustomPhantomExtensions* SidecarExtensions;
// Passwords accepted while the program runs (name=value lines); never stored.
extern TStringList* TemplatePasswordList;
extern TStringList* PasswordList;
extern bool HackedCanonPSSupport;
extern bool UNCFileNames;
extern TUniqueFileNameSettings UniqueFileNameSettings;
// Set by the program; the unit neither makes nor frees them.
extern TOptions* PublicOptions;
extern TObject* PublicThumbSettings;
extern bool PublicVerifyOnCopy;
extern TSyncState FullSyncState;
extern TxomCriticalSection* StreamCritical;
extern TxomCriticalSection* ThumbCritical;
extern int32_t ThumbInterpolation;
extern bool PreviewMode;
extern bool TravelMode;
// Asks long runs of the model to stop at their next step.
extern bool DoBreak;
extern TImageMetaMappings* ImageIPTCMapping;
extern TImageMetaMappings* ImageXMPMapping;
// Formats read but not written; sound files; catalogued non-picture extensions.
extern TStringList* UnSaveableExtensions;
extern TStringList* SupportedMusicExtensions;
extern TStringList* NonImageExtensions;
// The rename rules file; its ".TXT" sibling holds the rule history.
extern std::string RenameRulesFile;

// The signed-in user; the unit owns whatever it holds (setting another frees the previous one).
TcvUser* CurrentUser();
void SetCurrentUser(TcvUser* user);

// By the upper-cased extension of the name.
bool IsSupportedImageFile(const std::string& fileName);
// The same test by the extension alone (with its dot, as WideExtractFileExt gives it).
bool IsSupportedImageExtension(const std::string& extension);
// A supported picture file that can be written.
bool IsSaveableImageFile(const std::string& fileName);
bool IsSupportedNonImageFile(const std::string& fileName);

void InitImageModelUnit();
void DoneImageModelUnit();

} // namespace zf
