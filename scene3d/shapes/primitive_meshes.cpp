/*
 * Builds six unit-sized solids as vertex and index lists and hands out copies of them. Each shape
 * function fills a TBuilder in the same order: vertices first, then triangles, which are turned to
 * face outwards, and vertex normals last, because those are summed from the finished index list.
 * Flat grids go through Patch and round bodies through Revolution, while the plane, the sphere and
 * the rounded cube lay out their own vertices. Vertices shared between triangles shade smoothly,
 * so a sharp edge or a texture seam needs separate vertices at the same position. The finished
 * builders stay in one static table for the life of the program.
 */
#include "scene3d/shapes/primitive_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace zf {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects one mesh. The indices are 16 bits wide, so a mesh has to stay within 65536 vertices.
struct TBuilder {
    std::vector<TdxTexVertexNormal> V;
    std::vector<uint16_t> I;

    // The normal starts at zero and is filled in later from the triangles; the returned index is
    // what the triangle calls take.
    uint16_t Add(float x, float y, float z, float u, float v) {
        V.push_back(dxTexVertexNormal(x, y, z, 0, 0, 0, u, v));
        return uint16_t(V.size() - 1);
    }
    static TdxVector P(const TdxTexVertexNormal& t) { return {t.X, t.Y, t.Z, 0}; }
    // A triangle wound so that (c - a) x (b - a) points along AOut; zero-area ones are kept as given.
    void Tri(uint16_t a, uint16_t b, uint16_t c, const TdxVector& AOut) {
        // Example: a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) gives n = (0, 0, -1). With AOut =
        // (0, 0, 1) the dot product is -1, so b and c change places. Only the sign counts, so AOut
        // need not have unit length.
        const TdxVector n = dxVectorCrossProduct(dxVectorSubtract(P(V[c]), P(V[a])), dxVectorSubtract(P(V[b]), P(V[a])));
        if (n.X * AOut.X + n.Y * AOut.Y + n.Z * AOut.Z < 0) std::swap(b, c);
        I.insert(I.end(), {a, b, c});
    }
    // Outward direction from the solid's centre (convex shapes).
    void TriFromCentre(uint16_t a, uint16_t b, uint16_t c) {
        // The solids are centred on the origin, so the triangle's centre taken as a vector already
        // points outwards.
        const TdxVector m{(V[a].X + V[b].X + V[c].X) / 3, (V[a].Y + V[b].Y + V[c].Y) / 3, (V[a].Z + V[b].Z + V[c].Z) / 3, 0};
        Tri(a, b, c, m);
    }
    // Normals: sums of (c - a) x (b - a), not normalised.
    void SumNormals() {
        // Cleared first, so a second call gives the same normals instead of doubling them.
        for (auto& v : V) v.NX = v.NY = v.NZ = 0;
        for (size_t k = 0; k + 2 < I.size(); k += 3) {
            const TdxVector a = P(V[I[k]]), b = P(V[I[k + 1]]), c = P(V[I[k + 2]]);
            // The product's length is twice the triangle's area, so large triangles pull a shared
            // vertex's normal more than small ones.
            const TdxVector n = dxVectorCrossProduct(dxVectorSubtract(c, a), dxVectorSubtract(b, a));
            for (int j = 0; j < 3; ++j) {
                V[I[k + j]].NX += n.X;
                V[I[k + j]].NY += n.Y;
                V[I[k + j]].NZ += n.Z;
            }
        }
    }
};

// An 11 x 11 grid of vertices with 200 triangles. It writes its indices directly instead of going
// through Tri, so their order alone makes the plane face +Z.
void Plane(TBuilder& b) {
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 10; ++c) b.Add(-0.5f + 0.1f * c, -0.5f + 0.1f * r, -0.5f, 0.1f * c, 1 - 0.1f * r);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // A row holds 11 vertices, so i + 11 is the vertex above i and i + 12 the one
            // diagonally across the cell.
            const uint16_t i = uint16_t(11 * r + c);
            b.I.insert(b.I.end(), {uint16_t(i + 11), uint16_t(i + 12), i, uint16_t(i + 1), i, uint16_t(i + 12)});
        }
    b.SumNormals();
}

// A grid of (cols + 1) x (rows + 1) vertices from AAt(s, t), s and t in 0..1, two triangles a cell.
void Patch(TBuilder& b, int cols, int rows, const std::function<std::array<float, 5>(float, float)>& AAt,
           const TdxVector& AOut) {
    // Patches append to whatever the builder already holds. Their vertices are never shared with
    // an earlier patch, which keeps the edges between patches sharp.
    const uint16_t base = uint16_t(b.V.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const auto p = AAt(float(c) / float(cols), float(r) / float(rows));
            b.Add(p[0], p[1], p[2], p[3], p[4]);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint16_t i = uint16_t(base + r * (cols + 1) + c);
            const uint16_t right = uint16_t(i + 1), up = uint16_t(i + cols + 1), diag = uint16_t(i + cols + 2);
            // Both triangles share the diagonal from i to diag. In the first cell of a 6-column
            // patch these are vertices 0 and 8, with right = 1 and up = 7. One AOut serves the
            // whole patch, so its surface must face a single way.
            b.Tri(i, diag, up, AOut);
            b.Tri(diag, i, right, AOut);
        }
}

void Cube(TBuilder& b) {
    // U runs against X on this face and with X on the opposite one, so both show the texture the
    // same way round when looked at from outside.
    Patch(b, 6, 6, [](float s, float t) { return std::array<float, 5>{s - 0.5f, t - 0.5f, -0.5f, 1 - s, 1 - t}; },
          {0, 0, -1, 0});
    Patch(b, 6, 6, [](float s, float t) { return std::array<float, 5>{s - 0.5f, t - 0.5f, 0.5f, s, 1 - t}; },
          {0, 0, 1, 0});
    // The sides, counter-clockwise about Z seen from +Z: 6 cells across, 7 slices along Z.
    auto side = [](float s, float t, int k) {
        // Each side takes the whole texture: U follows s, and V falls from 1 at z = -0.5 to 0 at z
        // = 0.5. One side's last column stands where the next side's first column starts.
        const float z = t - 0.5f, a = s - 0.5f;
        switch (k) {
        case 0: return std::array<float, 5>{a, -0.5f, z, s, 0.5f - z};
        case 1: return std::array<float, 5>{0.5f, a, z, s, 0.5f - z};
        case 2: return std::array<float, 5>{-a, 0.5f, z, s, 0.5f - z};
        default: return std::array<float, 5>{-0.5f, -a, z, s, 0.5f - z};
        }
    };
    const TdxVector outs[4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}};
    for (int k = 0; k < 4; ++k) Patch(b, 6, 7, [&](float s, float t) { return side(s, t, k); }, outs[k]);
    // Must come after the last patch, since it reads the complete index list.
    b.SumNormals();
}

// Splits each icosahedron face into 36 triangles, pushes their corners out to radius 0.5, merges
// equal corners and finally fits the result to the unit box. That makes 720 triangles in all.
void Sphere(TBuilder& b) {
    // The icosahedron: poles on Z, upper ring from longitude 0, lower ring between.
    std::vector<TdxVector> ico;
    ico.push_back({0, 0, 1, 0});
    // Height and radius of the two rings; 1/5 + 4/5 = 1 puts their points at distance 1 from the
    // centre, like the poles.
    const float zr = 1 / std::sqrt(5.0f), rr = 2 / std::sqrt(5.0f);
    for (int k = 0; k < 5; ++k) ico.push_back({rr * std::cos(2 * kPi * k / 5), rr * std::sin(2 * kPi * k / 5), zr, 0});
    for (int k = 0; k < 5; ++k)
        ico.push_back({rr * std::cos(2 * kPi * (k + 0.5f) / 5), rr * std::sin(2 * kPi * (k + 0.5f) / 5), -zr, 0});
    ico.push_back({0, 0, -1, 0});
    std::vector<std::array<int, 3>> faces;
    for (int k = 0; k < 5; ++k) {
        // Index 0 is the top pole, 1 to 5 the upper ring, 6 to 10 the lower ring and 11 the bottom
        // pole. The remainder closes the rings: k = 4 gives u0 = 5, u1 = 1, l0 = 10, l1 = 6.
        const int u0 = 1 + k, u1 = 1 + (k + 1) % 5, l0 = 6 + k, l1 = 6 + (k + 1) % 5;
        faces.push_back({0, u0, u1});
        faces.push_back({u0, l0, u1});
        faces.push_back({u1, l0, l1});
        faces.push_back({11, l1, l0});
    }
    constexpr int n = 6;
    std::map<std::tuple<long, long, long, long>, uint16_t> known;
    auto onSphere = [](const TdxVector& p) {
        const float l = std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z);
        return TdxVector{0.5f * p.X / l, 0.5f * p.Y / l, 0.5f * p.Z / l, 0};
    };
    auto longitudeU = [](const TdxVector& p) { return 0.5f + std::atan2(p.Y, p.X) / (2 * kPi); };
    auto vertex = [&](const TdxVector& p, float u) {
        // Rounding lets corners computed from neighbouring faces match despite small float
        // differences. U is part of the key, so a point on the seam keeps one vertex for each side
        // of the texture.
        const auto key = std::make_tuple(std::lround(p.X * 1e5f), std::lround(p.Y * 1e5f), std::lround(p.Z * 1e5f),
                                         std::lround(u * 1e4f));
        if (auto it = known.find(key); it != known.end()) return it->second;
        // V is 0 at the top pole and 1 at the bottom. Rounding can push 2 * Z slightly past 1,
        // where acos would return NaN, hence the clamp.
        const float v = std::acos(std::clamp(2 * p.Z, -1.0f, 1.0f)) / kPi;
        return known[key] = b.Add(p.X, p.Y, p.Z, u, v);
    };
    for (const auto& f : faces) {
        const TdxVector A = ico[size_t(f[0])], B = ico[size_t(f[1])], C = ico[size_t(f[2])];
        auto at = [&](int i, int j) { // i steps towards B, j towards C
            const float a = float(n - i - j) / n, bb = float(i) / n, c = float(j) / n;
            return onSphere({a * A.X + bb * B.X + c * C.X, a * A.Y + bb * B.Y + c * C.Y, a * A.Z + bb * B.Z + c * C.Z, 0});
        };
        auto emit = [&](const TdxVector& p0, const TdxVector& p1, const TdxVector& p2) {
            const TdxVector p[3] = {p0, p1, p2};
            float u[3];
            bool pole[3];
            for (int k = 0; k < 3; ++k) {
                // At a pole X and Y are practically zero and the longitude means nothing, so U is
                // marked and filled in below.
                pole[k] = std::fabs(std::fabs(p[k].Z) - 0.5f) < 1e-6f;
                u[k] = pole[k] ? -1 : longitudeU(p[k]);
            }
            // Across the seam the small values move up a turn; a pole takes the mean of the others.
            float lo = 2, hi = -1;
            for (int k = 0; k < 3; ++k)
                if (!pole[k]) lo = std::min(lo, u[k]), hi = std::max(hi, u[k]);
            // Example: U values 0.95, 0.98 and 0.02 spread over more than half a turn, so 0.02
            // becomes 1.02. Without this the triangle would squeeze nearly the whole texture in
            // backwards.
            for (int k = 0; k < 3; ++k)
                if (!pole[k] && hi - lo > 0.5f && u[k] < 0.5f) u[k] += 1;
            float sum = 0;
            int count = 0;
            for (int k = 0; k < 3; ++k)
                if (!pole[k]) sum += u[k], ++count;
            for (int k = 0; k < 3; ++k)
                if (pole[k]) u[k] = count ? sum / float(count) : 0.5f;
            b.TriFromCentre(vertex(p[0], u[0]), vertex(p[1], u[1]), vertex(p[2], u[2]));
        };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n - j; ++i) {
                emit(at(i, j), at(i + 1, j), at(i, j + 1));
                // The cells along the slanted edge have no second triangle. At n = 6, j = 0 the
                // cell i = 4 still gets one and i = 5 does not, which gives 21 + 15 = 36 triangles
                // a face.
                if (i + j + 2 <= n) emit(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    // Stretch the few thousandths the subdivision falls short of the box's sides.
    float lo[3] = {1, 1, 1}, hi[3] = {-1, -1, -1};
    for (const auto& v : b.V) {
        const float p[3] = {v.X, v.Y, v.Z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    // Maps the lowest value on each axis to -0.5 and the highest to 0.5. It runs after the texture
    // coordinates are set, so those still come from the true sphere.
    for (auto& v : b.V) {
        v.X = -0.5f + (v.X - lo[0]) / (hi[0] - lo[0]);
        v.Y = -0.5f + (v.Y - lo[1]) / (hi[1] - lo[1]);
        v.Z = -0.5f + (v.Z - lo[2]) / (hi[2] - lo[2]);
    }
    // The sphere takes its normals from the mesh class instead of SumNormals. A temporary mesh
    // does the work, and only its vertices are copied back.
    TdxMeshData data;
    data.VertexBuffer = b.V;
    data.IndexBuffer = b.I;
    data.CalcNormals();
    b.V = data.VertexBuffer;
}

// A solid of revolution about X: rings of ASegments points at the given x and radius, (y, z) from angle
// AStart; ASeam carries the texture seam. Caps are fans at the ring's centre.
void Revolution(TBuilder& b, const std::vector<std::pair<float, float>>& ARings, int ASegments,
                const std::function<std::pair<float, float>(float, float)>& AYZ, float AUStart, bool ACapLow,
                bool ACapHigh, bool AApexFan) {
    const int rings = int(ARings.size());
    // Side: ASegments columns per ring; the segment where U wraps takes a copy of its left column one turn
    // lower, so the texture runs on across the seam.
    std::vector<std::vector<uint16_t>> col(static_cast<size_t>(rings));
    int wrap = -1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < ASegments; ++s) {
            // Starts at angle 0 and goes once round; the last point stops one step short, and the
            // remainder in the index closes the ring.
            const auto [y, z] = AYZ(ARings[size_t(r)].second, 2 * kPi * float(s) / float(ASegments));
            float u = AUStart + float(s) / float(ASegments);
            // The small tolerance catches a U that should be exactly 1 but was rounded just below
            // it. With 20 segments and a start of 0.75 this happens at s = 5, which must become 0.
            if (u >= 1 - 1e-6f) u -= 1;
            col[size_t(r)].push_back(b.Add(ARings[size_t(r)].first, y, z, u, ARings[size_t(r)].first + 0.5f));
        }
    // All rings have the same U values, so the first one is enough to find the seam. For 18
    // segments from 0.75, s = 4 has U 0.972 and s = 5 has 0.028, so wrap is 4.
    for (int s = 0; s < ASegments; ++s)
        if (b.V[col[0][size_t((s + 1) % ASegments)]].TU < b.V[col[0][size_t(s)]].TU) wrap = s;
    auto outFrom = [&](uint16_t a, uint16_t c, uint16_t d) {
        // Away from the axis: the radial part of the triangle's centre.
        return TdxVector{0, b.V[a].Y + b.V[c].Y + b.V[d].Y, b.V[a].Z + b.V[c].Z + b.V[d].Z, 0};
    };
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < ASegments; ++s) {
            auto left = [&](int ring) {
                const uint16_t v = col[size_t(ring)][size_t(s)];
                if (s != wrap) return v;
                // Taken by value because Add may move the vertex list in memory. In the example
                // above the copy gets U = -0.028 and the segment runs on evenly to 0.028.
                const TdxTexVertexNormal t = b.V[v];
                return b.Add(t.X, t.Y, t.Z, t.TU - 1, t.TV);
            };
            const uint16_t a = left(r), c = left(r + 1);
            const uint16_t bb = col[size_t(r)][size_t((s + 1) % ASegments)], d = col[size_t(r + 1)][size_t((s + 1) % ASegments)];
            // One direction serves both triangles of the cell. At the cone's tip c and d lie on
            // the axis, so a and bb supply it.
            const TdxVector out = outFrom(a, bb, c);
            b.Tri(a, d, c, out);
            b.Tri(d, a, bb, out);
        }
    auto cap = [&](int ring, float dir, bool zeroArea) {
        const float x = ARings[size_t(ring)].first;
        // A cap adds its own centre and rim instead of reusing the side's ring, which keeps the
        // edge sharp and lets the texture lie flat, with its middle on the axis.
        const uint16_t centre = b.Add(x, 0, 0, 0.5f, 0.5f);
        const uint16_t first = uint16_t(b.V.size());
        for (int s = 0; s < ASegments; ++s) {
            const auto [y, z] = AYZ(ARings[size_t(ring)].second, 2 * kPi * float(s) / float(ASegments));
            b.Add(x, y, z, 0.5f + y, 0.5f + z);
        }
        for (int s = 0; s < ASegments; ++s) {
            const uint16_t p = uint16_t(first + s), q = uint16_t(first + (s + 1) % ASegments);
            // With radius 0 all the points coincide, so there is no winding to choose and the
            // indices go in as they come.
            if (zeroArea) b.I.insert(b.I.end(), {centre, p, q});
            else b.Tri(centre, p, q, {dir, 0, 0, 0});
        }
    };
    if (ACapLow) cap(0, -1, false);
    if (ACapHigh) cap(rings - 1, 1, false);
    if (AApexFan) cap(rings - 1, 1, true);
}

void Cylinder(TBuilder& b) {
    // With 18 segments the sine peaks at 80 degrees, at 0.985. Multiplying by k = 1.0154 brings y
    // out to exactly 0.5, while z reaches 0.5 unaided at angle 0.
    const float k = 1 / std::cos(kPi / 18);
    Revolution(b, {{-0.5f, 0.5f}, {-0.3f, 0.5f}, {-0.1f, 0.5f}, {0.1f, 0.5f}, {0.3f, 0.5f}, {0.5f, 0.5f}}, 18,
               [k](float r, float t) { return std::pair{r * std::sin(t) * k, r * std::cos(t)}; }, 0.75f, true, true,
               false);
    b.SumNormals();
}

void Cone(TBuilder& b) {
    // The radius falls evenly from 0.5 to 0, as (0.5 - x) / 2. Twenty segments include the
    // 90-degree point, so no widening as in the cylinder is needed.
    Revolution(b, {{-0.5f, 0.5f}, {-0.25f, 0.375f}, {0, 0.25f}, {0.25f, 0.125f}, {0.5f, 0}}, 20,
               [](float r, float t) { return std::pair{r * std::sin(t), -r * std::cos(t)}; }, 0.75f, true, false, true);
    b.SumNormals();
}

void RoundCube(TBuilder& b) {
    // h + rad must be 0.5, so that the rounded edges end at the unit box.
    constexpr float h = 0.42f, rad = 0.08f;
    // Angles away from the Z axis. The first ring has radius 0.08 * sin 30 = 0.04 at z = 0.42 +
    // 0.08 * cos 30 = 0.489; the last has the full 0.08 at z = 0.42.
    const float phis[3] = {kPi / 6, kPi / 3, kPi / 2};
    // A ring of 16 points: per corner 4 points of a quarter circle, the corners counter-clockwise from (+, -).
    auto ring = [&](float grow, float z, bool wall, float vWall, bool upper) {
        const uint16_t first = uint16_t(b.V.size());
        const float cx[4] = {h, h, -h, -h}, cy[4] = {-h, h, h, -h}, start[4] = {-kPi / 2, 0, kPi / 2, kPi};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) {
                const float a = start[c] + float(k) * kPi / 6;
                const float x = cx[c] + grow * std::cos(a), y = cy[c] + grow * std::sin(a);
                const int i = c * 4 + k;
                const float u = wall ? float(i) / 16 : x + 0.5f, v = wall ? vWall : (upper ? 0.5f - y : y + 0.5f);
                b.Add(x, y, z, u, v);
            }
        return first;
    };
    auto out = [&](uint16_t a, uint16_t c, uint16_t d) {
        TdxVector m{(b.V[a].X + b.V[c].X + b.V[d].X) / 3, (b.V[a].Y + b.V[c].Y + b.V[d].Y) / 3,
                    (b.V[a].Z + b.V[c].Z + b.V[d].Z) / 3, 0};
        // The vector from the nearest point of the inner box of half-size h. A centre at (0.45,
        // 0.45, 0.46) gives (0.03, 0.03, 0.04), the way the rounded corner faces there.
        return TdxVector{m.X - std::clamp(m.X, -h, h), m.Y - std::clamp(m.Y, -h, h), m.Z - std::clamp(m.Z, -h, h), 0};
    };
    // Both rings must list their 16 points in the same order, since point k of one is joined to
    // point k of the other.
    auto band = [&](uint16_t r1, uint16_t r2) {
        for (int k = 0; k < 16; ++k) {
            const uint16_t a = uint16_t(r1 + k), bb = uint16_t(r1 + (k + 1) % 16), c = uint16_t(r2 + k),
                           d = uint16_t(r2 + (k + 1) % 16);
            const TdxVector o = out(a, bb, c);
            b.Tri(a, d, c, o);
            b.Tri(d, a, bb, o);
        }
    };
    for (int half = 0; half < 2; ++half) {
        const float s = half == 0 ? 1.0f : -1.0f;
        const bool upper = half == 0;
        // The flat face and its first ring.
        const uint16_t flat = uint16_t(b.V.size());
        const float fx[4] = {h, h, -h, -h}, fy[4] = {-h, h, h, -h};
        for (int c = 0; c < 4; ++c) b.Add(fx[c], fy[c], s * 0.5f, fx[c] + 0.5f, upper ? 0.5f - fy[c] : fy[c] + 0.5f);
        b.Tri(flat, uint16_t(flat + 1), uint16_t(flat + 2), {0, 0, s, 0});
        b.Tri(flat, uint16_t(flat + 2), uint16_t(flat + 3), {0, 0, s, 0});
        // The face has 4 corners but the ring 16 points, so band cannot join them. Each corner
        // gets a fan of 3 triangles and each edge a quad, 20 triangles in all.
        uint16_t prev = ring(rad * std::sin(phis[0]), s * (h + rad * std::cos(phis[0])), false, 0, upper);
        for (int c = 0; c < 4; ++c) {
            const uint16_t corner = uint16_t(flat + c);
            for (int k = 0; k < 3; ++k) {
                const uint16_t p = uint16_t(prev + c * 4 + k), q = uint16_t(prev + c * 4 + k + 1);
                b.Tri(corner, p, q, out(corner, p, q));
            }
            // The edge to the next corner: a quad between the face's edge and the ring's.
            const uint16_t next = uint16_t(flat + (c + 1) % 4), p = uint16_t(prev + c * 4 + 3),
                           q = uint16_t(prev + ((c + 1) % 4) * 4);
            b.Tri(corner, p, q, out(corner, p, q));
            b.Tri(corner, q, next, out(corner, q, next));
        }
        // Two more steps of 30 degrees finish the rounding and end at z = 0.42 or -0.42.
        for (int k = 1; k < 3; ++k) {
            const uint16_t r = ring(rad * std::sin(phis[k]), s * (h + rad * std::cos(phis[k])), false, 0, upper);
            band(prev, r);
            prev = r;
        }
    }
    // The wall between z = 0.42 and z = -0.42, with a texture of its own.
    const uint16_t top = ring(rad, h, true, 0, true), bottom = ring(rad, -h, true, 1, false);
    band(top, bottom);
    b.SumNormals();
}

} // namespace

// Looks the mesh up by the enum's number.
void dxLoadPrimitiveMesh(TdxPrimitive AKind, TdxMeshData& AData) {
    // Built at the first call and kept. The slots must follow the order of TdxPrimitive: a new
    // kind needs its slot at the same position and a larger array.
    static const auto tables = [] {
        std::array<TBuilder, 6> all;
        Plane(all[0]);
        Cube(all[1]);
        Sphere(all[2]);
        Cylinder(all[3]);
        RoundCube(all[4]);
        Cone(all[5]);
        return all;
    }();
    const TBuilder& t = tables[size_t(AKind)];
    // Copies, so a shape can change its own mesh without touching the table or other shapes.
    AData.VertexBuffer = t.V;
    AData.IndexBuffer = t.I;
}

} // namespace zf
