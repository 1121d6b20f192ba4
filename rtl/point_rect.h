#pragma once
// The runtime's integer point and rectangle records, as the platform's POINT and RECT.

namespace zf {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Edges included as the platform's RECT gives them; nothing keeps Left <= Right or Top <= Bottom.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

} // namespace zf
