// The primitive tables: triangle counts, the unit box they fill, indices in range, windings against the
// stored normals, and the plane's exact layout.
#include <gtest/gtest.h>

#include <cmath>

#include "scene3d/shapes/primitive_meshes.h"

namespace zf {
namespace {

// Loads primitives into a fresh TdxMeshData and checks the geometry they hold. One parameterised
// test runs the same checks of count, bounds and winding over the rows of TableCase, where Flat
// marks the mesh without thickness in Z. Two plain tests then pin down details that those general
// checks let through: the index order and normals of the plane, and the degenerate triangles of
// the cone.
struct TableCase {
    TdxPrimitive Kind;
    const char* Name;
    size_t Triangles;
    bool Flat;
};

class PrimitiveTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(PrimitiveTables, FillTheUnitBoxAndWindOutwards) {
    const TableCase& c = GetParam();
    TdxMeshData data;
    dxLoadPrimitiveMesh(c.Kind, data);
    ASSERT_EQ(data.IndexBuffer.size(), 3 * c.Triangles);
    // Fatal on failure, because the loops below use these indices to address the vertex buffer
    // directly.
    for (uint16_t i : data.IndexBuffer) ASSERT_LT(i, data.VertexBuffer.size());
    // Start values outside the unit box, so the first vertex replaces them all.
    float lo[3] = {9, 9, 9}, hi[3] = {-9, -9, -9};
    for (const auto& v : data.VertexBuffer) {
        const float p[3] = {v.X, v.Y, v.Z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(lo[k], -0.5f) << c.Name << " axis " << k;
        EXPECT_FLOAT_EQ(hi[k], c.Flat && k == 2 ? -0.5f : 0.5f) << c.Name << " axis " << k;
    }
    // Each triangle of area: (c - a) x (b - a) agrees with its vertices' normals, (b - a) x (c - a) does not.
    int against = 0, area = 0;
    for (size_t k = 0; k < data.IndexBuffer.size(); k += 3) {
        const auto& a = data.VertexBuffer[data.IndexBuffer[k]];
        const auto& b = data.VertexBuffer[data.IndexBuffer[k + 1]];
        const auto& cc = data.VertexBuffer[data.IndexBuffer[k + 2]];
        const TdxVector n = dxVectorCrossProduct({cc.X - a.X, cc.Y - a.Y, cc.Z - a.Z, 0}, {b.X - a.X, b.Y - a.Y, b.Z - a.Z, 0});
        // A triangle without area has no direction to compare. The limit applies to the squared
        // length, so it stands for a cross product shorter than 1e-6.
        if (n.X * n.X + n.Y * n.Y + n.Z * n.Z < 1e-12f) continue;
        ++area;
        // Counted per corner, so one reversed triangle adds up to 3; a zero normal counts as
        // against too.
        for (const auto* v : {&a, &b, &cc})
            if (n.X * v->NX + n.Y * v->NY + n.Z * v->NZ <= 0) ++against;
    }
    // Keeps the skip above from hiding a collapsed mesh. The cone is the close case: 200 - 40 =
    // 160 triangles with area, against a limit of 150.
    EXPECT_GT(area, int(c.Triangles) * 3 / 4);
    EXPECT_EQ(against, 0) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveTables,
                         ::testing::Values(TableCase{TdxPrimitive::Plane, "plane", 200, true},
                                           TableCase{TdxPrimitive::Cube, "cube", 480, false},
                                           TableCase{TdxPrimitive::Sphere, "sphere", 720, false},
                                           TableCase{TdxPrimitive::Cylinder, "cylinder", 216, false},
                                           TableCase{TdxPrimitive::RoundCube, "roundcube", 204, false},
                                           TableCase{TdxPrimitive::Cone, "cone", 200, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PrimitiveTables, PlaneLayout) {
    TdxMeshData data;
    dxLoadPrimitiveMesh(TdxPrimitive::Plane, data);
    ASSERT_EQ(data.VertexBuffer.size(), 121u);
    // The first grid cell, as two triangles that share the diagonal from vertex 0 to vertex 12.
    EXPECT_EQ(std::vector<uint16_t>(data.IndexBuffer.begin(), data.IndexBuffer.begin() + 6),
              (std::vector<uint16_t>{11, 12, 0, 1, 0, 12}));
    const auto& v0 = data.VertexBuffer[0];
    EXPECT_FLOAT_EQ(v0.TU, 0);
    EXPECT_FLOAT_EQ(v0.TV, 1);
    // Normals (0, 0, 0.01 k) for the k triangles at a vertex: 2 at (-0.5, -0.5), 6 inside.
    EXPECT_NEAR(v0.NZ, 0.02f, 1e-6f);
    // With 11 vertices to a row, 12 is the second vertex of the second row and so lies inside.
    EXPECT_NEAR(data.VertexBuffer[12].NZ, 0.06f, 1e-6f);
    // Vertex 10 ends the first row, at a corner the diagonals do not touch, so just one triangle
    // meets it.
    EXPECT_NEAR(data.VertexBuffer[10].NZ, 0.01f, 1e-6f);
}

TEST(PrimitiveTables, ConeHoldsItsZeroAreaApexFan) {
    TdxMeshData data;
    dxLoadPrimitiveMesh(TdxPrimitive::Cone, data);
    int zero = 0;
    for (size_t k = 0; k < data.IndexBuffer.size(); k += 3) {
        const auto& a = data.VertexBuffer[data.IndexBuffer[k]];
        const auto& b = data.VertexBuffer[data.IndexBuffer[k + 1]];
        const auto& c = data.VertexBuffer[data.IndexBuffer[k + 2]];
        const TdxVector n = dxVectorCrossProduct({c.X - a.X, c.Y - a.Y, c.Z - a.Z, 0}, {b.X - a.X, b.Y - a.Y, b.Z - a.Z, 0});
        // The same limit as in the winding test, so these are the triangles it skips.
        if (n.X * n.X + n.Y * n.Y + n.Z * n.Z < 1e-12f) ++zero;
    }
    EXPECT_EQ(zero, 40);
}

} // namespace
} // namespace zf
