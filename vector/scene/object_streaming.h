#pragma once
// Scene objects from component streams (the text form unless named "Bin"): a new object of the stream's
// registered root class, or an existing object loaded from a stream. Each catches every error (bad
// signature, unregistered class, read errors) and then gives nullptr.

namespace zf {

class TComponent;
class TStream;
class TvxObject;

TvxObject* CreateObjectFromStream(TComponent* AOwner, TStream* S);
// Reads in place from S's position.
TvxObject* CreateObjectFromBinStream(TComponent* AOwner, TStream* S);
// As CreateObjectFromBinStream for a style: parts of classes this program does not link (a style holds
// the looks of every control) are passed over with their subtrees.
TvxObject* CreateStyleFromBinStream(TComponent* AOwner, TStream* S);
// nullptr for a nullptr object, which reads nothing.
TvxObject* LoadObjectFromStream(TvxObject* AObject, TStream* S);

} // namespace zf
