#pragma once
// The set's small icons: the round close icon (a disc of radius 9.5 with a cross cut out, stretched to its
// place) and the icons at rest at opacity 0.3 that brighten to 0.6 under the mouse.

namespace zf {

class TComponent;
class TvxMacPath;
class TvxObject;

inline constexpr const char* cPathRoundClose =
    "M 307.583,420.723 C 307.583,425.969 303.331,430.223 298.083,430.223 C 292.837,430.223 288.583,425.969 "
    "288.583,420.723 C 288.583,415.477 292.837,411.223 298.083,411.223 C 303.331,411.223 307.583,415.477 "
    "307.583,420.723 Z M 302.900,417.541 L 301.486,416.127 L 298.304,419.309 L 295.121,416.127 L 293.707,417.541 "
    "L 296.890,420.724 L 293.707,423.906 L 295.121,425.320 L 298.303,422.138 L 301.485,425.320 L 302.900,423.906 "
    "L 299.718,420.723 L 302.900,417.541 Z";

// A built-in icon of Owner showing PathData, a child of Parent: not stored, locked, a sub-component, without
// stroke, at opacity 0.3 and 0.6 while the mouse is over it.
TvxMacPath* NewSmallIcon(TComponent* Owner, TvxObject* Parent, const char* PathData);

} // namespace zf
