#pragma once
// How the picture item replaces a file it writes: the new content goes into a temporary file in the
// target's own folder, which takes the target's place (CommitTemporary) once it is whole. A write killed at
// any moment leaves the old file or the new one.

#include <string>

namespace zf {

class TTif;

// The file a save replaces: the end of a chain of links (so links stay links), or the name itself when it
// does not exist yet.
std::string SaveTargetOf(const std::string& fileName);
// A new hidden file beside target, with its extension, made empty and private (O_EXCL, O_NOFOLLOW, 0600)
// under a name no file or link had: what is written to the name is written to a file of this process.
// Raises EFCreateError when the folder takes no new file.
std::string SaveTemporaryName(const std::string& target);

// Raises unless the EXIF, IPTC and XMP that tif holds arrived in fileName; an XMP packet the tag writer
// passed over (it merges into other files only for their EXIF or IPTC) is written in first. Nothing while
// writing metadata into files is switched off.
void CheckMetadataArrived(TTif* tif, const std::string& fileName);

// The Artist of source's main directory into target's, which keeps its own main directory otherwise
// (SyncToTif passes the Artist over); whether there was one to carry.
bool CarryArtist(TTif* source, TTif* target);

} // namespace zf
