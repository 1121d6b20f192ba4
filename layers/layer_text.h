#pragma once
// Helpers of the layers' component text (the clipboard and undo form of a layer).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdiplus/picture_size_limit.h"

namespace zf {

class TComponent;
class TvxGroupLayer;
class TvxLayer;

// Longer layer text is not read (a bitmap layer's picture travels in the text, so it may be large).
inline constexpr size_t kMaxLayerTextSize = size_t(256) << 20;

// A group read from text takes at most this many sub-layers; further child records are passed over.
inline constexpr int kMaxSubLayers = 1000;

// Raises "The picture is too large" when a picture of that size may not be made: beyond the one picture
// size limit, or not a number. Sizes that layer text sets (a layer's, a stroke's, a brush's) are checked
// with it before anything is allocated for them; a negative side counts as 0. The picture's pixels (a side
// of 0 counting as 1).
int64_t CheckLayerPictureSize(double Width, double Height);

// All the layers one text gives (a group's sub-layers, the blocks of a paste) render at most this many
// pixels together: each within the one picture size limit is not enough when a short text names many.
inline constexpr int64_t kMaxLayerTextPixels = MaxPicturePixels;
// The pixels of the largest pictures a layer read from text would render, its sub-layers' added, each
// size checked as CheckLayerPictureSize does; raises "The picture is too large" past kMaxLayerTextPixels.
int64_t CheckLayerTextPixels(TvxLayer* Layer);
// Adds pixels to the total of a text; raises "The picture is too large" past kMaxLayerTextPixels.
void AddLayerTextPixels(int64_t& Total, int64_t Pixels);

// The classes whose records a layer text may hold.
bool IsLayerClassName(const std::string& AName);
// The 32 characters after "GUID = '" (the first layer's identity); empty when the text holds none.
std::string GuidOfLayerText(const std::string& AText);
// The class an object line names, in either form "object TClass" or "object Name: TClass", the line
// starting "object", "inherited" or "inline" (a child position "[n]" may follow); Pos is where the line starts. Empty when no such line starts there.
std::string ObjectLineClass(const std::string& AText, size_t Pos);
// Where the next top-level object line (one at the very start of a line) begins at or after From; npos
// when there is none. Indented object lines belong to the object around them.
size_t NextObjectLine(const std::string& AText, size_t From);
// The text without its event-handler lines ("OnChange = Handler"): handlers are never bound from text.
std::string WithoutEventLines(const std::string& AText);
// A new layer of the named class (any of the layer classes); nullptr for any other name.
TvxLayer* NewLayerOfClass(const std::string& AClass, TComponent* Owner);
// The layer takes the name of the object line it was read from; in an owner list the list's count is
// appended ("Name_3"). A name that is taken or not valid is not given.
void GiveTextName(TvxLayer* Layer, const std::string& AName);
// To's sub-layers become copies of From's, nested groups with theirs; without KeepGUIDs every copy gets a
// GUID of its own (a pasted group beside the one it was copied from).
void CopySubLayers(TvxGroupLayer* From, TvxGroupLayer* To, bool KeepGUIDs);

} // namespace zf
