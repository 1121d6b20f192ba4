// Mesh data: the text forms with their odd but defined parsing, normals, and the bounded binary form.
#include <gtest/gtest.h>

#include "rtl/memory_stream.h"
#include "scene3d/core/mesh_data.h"
#include "stream_host.h"

namespace zf {
namespace {

TdxPoint PointOf(const TdxTexVertexNormal& v) {
    return {v.X, v.Y, v.Z};
}

TdxPoint NormalOf(const TdxTexVertexNormal& v) {
    return {v.NX, v.NY, v.NZ};
}

TEST(DxMeshText, PointsParseAndRoundTrip) {
    const struct {
        const char* text;
        std::vector<TdxPoint> points;
    } cases[] = {
        {"1 2 3  4 5 6  ", {{1, 2, 3}, {4, 5, 6}}},
        {"1,2,3,4,5,6", {{1, 2, 3}, {4, 5, 6}}},
        // A bad token ends its entry and shifts the rest.
        {"1 x 3  4 5 6  ", {{1, 0, 0}, {3, 4, 5}, {6, 0, 0}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TdxMeshData mesh;
        int changes = 0;
        mesh.SetOnChange([&](TObject*) { ++changes; });
        mesh.SetPoints(c.text);
        EXPECT_EQ(changes, 1);
        ASSERT_EQ(mesh.VertexBuffer.size(), c.points.size()) << c.text;
        for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(PointOf(mesh.VertexBuffer[i]), c.points[i]) << c.text;
    }
    TdxMeshData mesh;
    mesh.SetPoints("1 2 3  4 5 6  ");
    EXPECT_EQ(mesh.Points(), "1 2 3  4 5 6  ");
    mesh.SetPoints("-0.5 0.25 1E-7  ");
    EXPECT_EQ(mesh.Points(), "-0.5 0.25 1E-7  ");
}

TEST(DxMeshText, PerVertexTextsShareTheVertexArray) {
    TdxMeshData mesh;
    mesh.SetPoints("1 2 3  4 5 6  7 8 9  ");
    mesh.SetTexCoordinates("1 1  0 1  0.5 0  ");
    mesh.SetNormals("0 0 -1  0 0 1  ");
    ASSERT_EQ(mesh.VertexBuffer.size(), 2u); // fewer normals drop the third vertex
    EXPECT_EQ(mesh.TexCoordinates(), "1 1  0 1  ");
    mesh.SetNormals("0 0 -1  0 0 1  1 0 0  ");
    ASSERT_EQ(mesh.VertexBuffer.size(), 3u); // more add vertices at the origin
    EXPECT_EQ(PointOf(mesh.VertexBuffer[2]), (TdxPoint{0, 0, 0}));
    EXPECT_EQ(mesh.Normals(), "0 0 -1  0 0 1  1 0 0  ");
    EXPECT_EQ(mesh.Points(), "1 2 3  4 5 6  0 0 0  ");
}

TEST(DxMeshText, TriangleIndices) {
    TdxMeshData mesh;
    mesh.SetTriangleIndices("0 1 2 ");
    EXPECT_EQ(mesh.IndexBuffer, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(mesh.TriangleIndices(), "0 1 2  ");
    mesh.SetTriangleIndices("0 3 2  3 0 1  ");
    EXPECT_EQ(mesh.TriangleIndices(), "0 3 2  3 0 1  ");
    // An index text on the last character is not read (the getters always end with blanks).
    mesh.SetTriangleIndices("4 5 6");
    EXPECT_EQ(mesh.IndexBuffer, (std::vector<uint16_t>{4, 5}));
    // An index no 16-bit entry holds is left out; a bad token keeps the entry's previous value (0 when new).
    mesh.SetTriangleIndices("0 70000 1 x 7 -1 x 5  ");
    EXPECT_EQ(mesh.IndexBuffer, (std::vector<uint16_t>{0, 1, 0, 7, 0, 5}));
}

TEST(DxMeshNormals, SumsOfFaceNormalsSkippingBadIndices) {
    TdxMeshData mesh;
    mesh.SetPoints("0 0 0  1 0 0  0 1 0  1 1 0  ");
    mesh.SetNormals("9 9 9  9 9 9  9 9 9  9 9 9  ");
    mesh.SetTriangleIndices("0 1 2  ");
    mesh.CalcNormals();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NormalOf(mesh.VertexBuffer[i]), (TdxPoint{0, 0, -1}));
    EXPECT_EQ(NormalOf(mesh.VertexBuffer[3]), (TdxPoint{9, 9, 9})); // named by no index

    // Two triangles with one orientation sharing the edge 1-2.
    mesh.SetTriangleIndices("0 1 2  2 1 3  ");
    mesh.CalcNormals();
    EXPECT_EQ(NormalOf(mesh.VertexBuffer[1]), (TdxPoint{0, 0, -2}));
    EXPECT_EQ(NormalOf(mesh.VertexBuffer[2]), (TdxPoint{0, 0, -2}));
    EXPECT_EQ(NormalOf(mesh.VertexBuffer[3]), (TdxPoint{0, 0, -1}));

    // A trailing incomplete triangle only has its normal cleared; an index one past the vertices skips its
    // triangle and touches nothing outside the array (ASan would tell).
    mesh.SetNormals("9 9 9  9 9 9  9 9 9  9 9 9  ");
    mesh.IndexBuffer = {0, 1, 2, 3};
    mesh.CalcNormals();
    EXPECT_EQ(NormalOf(mesh.VertexBuffer[3]), (TdxPoint{0, 0, 0}));
    mesh.IndexBuffer = {0, 1, 4, 0, 1, 2};
    mesh.CalcNormals();
    EXPECT_FALSE(mesh.TriangleValid(0));
    EXPECT_EQ(NormalOf(mesh.VertexBuffer[0]), (TdxPoint{0, 0, -1}));
}

TEST(DxMeshStream, BinaryPropertyRoundTrip) {
    auto host = MakeOwned<TdxStreamHost>();
    host->SetName("Host");
    TdxMeshData mesh;
    host->SetExtraObject(&mesh);
    EXPECT_EQ(ComponentTextOf(host.get()).find("Extra.Mesh"), std::string::npos);
    mesh.SetPoints("1 2 3  4 5 6  7 8 9  ");
    mesh.SetTexCoordinates("0.5 1  0 0  1 0.25  ");
    mesh.SetTriangleIndices("0 1 2  ");
    mesh.CalcNormals();
    const std::string text = ComponentTextOf(host.get());
    EXPECT_NE(text.find("Extra.Mesh = {"), std::string::npos) << text;
    auto copy = MakeOwned<TdxStreamHost>();
    TdxMeshData read;
    int changes = 0;
    read.SetOnChange([&](TObject*) { ++changes; });
    copy->SetExtraObject(&read);
    ReadComponentText(text, copy.get());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(read.Points(), mesh.Points());
    EXPECT_EQ(read.Normals(), mesh.Normals());
    EXPECT_EQ(read.TexCoordinates(), mesh.TexCoordinates());
    EXPECT_EQ(read.IndexBuffer, mesh.IndexBuffer);
}

TEST(DxMeshStream, CountsAreBoundedByTheStream) {
    const auto run = [](std::initializer_list<int32_t> head, size_t extraBytes, TdxMeshData& mesh) {
        auto stream = MakeOwned<TMemoryStream>();
        for (int32_t v : head) stream->WriteBuffer(&v, 4);
        const std::string filler(extraBytes, '\x01');
        if (!filler.empty()) stream->WriteBuffer(filler.data(), static_cast<int64_t>(filler.size()));
        stream->SetPosition(0);
        mesh.ReadMesh(stream.get());
    };
    TdxMeshData mesh;
    // A huge count over a few bytes allocates only what the stream holds: one whole vertex here.
    run({0x7FFFFFFF}, 34, mesh);
    EXPECT_EQ(mesh.VertexBuffer.size(), 1u);
    EXPECT_TRUE(mesh.IndexBuffer.empty());
    run({-5}, 0, mesh);
    EXPECT_TRUE(mesh.VertexBuffer.empty());
    run({0, 3}, 6, mesh);
    EXPECT_EQ(mesh.IndexBuffer, (std::vector<uint16_t>{0x0101, 0x0101, 0x0101}));
    run({}, 0, mesh);
    EXPECT_TRUE(mesh.VertexBuffer.empty());
    EXPECT_TRUE(mesh.IndexBuffer.empty());
}

} // namespace
} // namespace zf
