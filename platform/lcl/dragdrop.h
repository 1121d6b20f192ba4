#pragma once
// Drag and drop beyond a control's own handlers (controls.h):
//   - drops from other programs and windows arrive at a drop target (TWinControl::SetDropTarget) as
//     DragOver / DragDrop with Source a TExternalDragData: file names (from text/uri-list, as UTF-8 paths of
//     any length) or text;
//   - a drag of a control inside the program (TControl::BeginDrag) carries a TDragObject, which may hold the
//     image shown under the pointer;
//   - StartDragText / StartDragFiles offer text or files to other programs from a mouse press on a control.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lcl/lcl_types.h"
#include "rtl/object.h"

namespace zf {

class TControl;
class TWinControl;

// What another program (or window) drags over a drop target. Files are local paths in UTF-8; Text is the
// dragged text when the drag offers no files.
class TExternalDragData : public TObject {
    ZF_CLASS(TExternalDragData, TObject)
public:
    std::vector<std::string> Files;
    std::string Text;
};

// The drag of a control of this program. Made by the drag's start (or by the control's DoStartDrag) and freed
// when the drag ends.
class TDragObject : public TObject {
    ZF_CLASS(TDragObject, TObject)
public:
    explicit TDragObject(TControl* AControl = nullptr) : FControl(AControl) {}
    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value) { FControl = Value; }

    // The image under the pointer: premultiplied ARGB pixels (0xAARRGGBB, rows of Width pixels), the hot spot
    // being the pixel under the pointer. An empty image shows the default drag icon.
    void SetDragImage(const uint32_t* Pixels, int Width, int Height, int HotSpotX, int HotSpotY);
    const std::vector<uint32_t>& DragImagePixels() const { return FPixels; }
    int DragImageWidth() const { return FWidth; }
    int DragImageHeight() const { return FHeight; }
    lcl::TPoint DragImageHotSpot() const { return FHotSpot; }

private:
    TControl* FControl = nullptr;
    std::vector<uint32_t> FPixels;
    int FWidth = 0, FHeight = 0;
    lcl::TPoint FHotSpot;
};

// Called when a drag started by StartDragText / StartDragFiles ends; Dropped tells whether a target took it.
using TDragFinishedProc = std::function<void(bool Dropped)>;
// Starts dragging text or files from Source, which must be receiving a mouse press or move with a button
// held (call from MouseDown or MouseMove). Files are local paths (UTF-8), offered as text/uri-list and as
// text.
void StartDragText(TWinControl* Source, const std::string& Text, TDragFinishedProc OnFinished = nullptr);
void StartDragFiles(TWinControl* Source, const std::vector<std::string>& Files,
                    TDragFinishedProc OnFinished = nullptr);

// The pixels the mouse must move with a button held before a drag starts.
int DragThreshold();

// text/uri-list (RFC 2483): the local paths of its file: URIs, percent-decoded, in order; comment lines
// ("#...") and URIs of other schemes are skipped; lines may end in CR LF or LF.
std::vector<std::string> ParseUriList(std::string_view UriList);
// The text/uri-list of local paths (file:// URIs, every byte outside the unreserved set percent-encoded),
// lines ended by CR LF.
std::string MakeUriList(const std::vector<std::string>& Paths);

} // namespace zf
