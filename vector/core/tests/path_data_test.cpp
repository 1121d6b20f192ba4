// Path data: building, bounds, transforms, assignment and the binary "Path" form.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/object.h"
#include "vector/core/path_data.h"
#include "vector/core/tests/path_point_letters.h"

namespace zf {
namespace {

// Callers attach their change handlers to the returned path, so parsing the text is never part of
// their counts.
Owned<TvxPathData> PathOf(const std::string& text) {
    auto path = MakeOwned<TvxPathData>();
    path->SetData(text);
    return path;
}

void ExpectPointsNear(const std::vector<TvxPathPoint>& got, const std::vector<TvxPathPoint>& want) {
    // A size mismatch must end the helper here, since the loop indexes both lists by the size of
    // got. ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Kind, want[i].Kind) << "point " << i;
        EXPECT_NEAR(got[i].Point.X, want[i].Point.X, 1e-4) << "point " << i;
        EXPECT_NEAR(got[i].Point.Y, want[i].Point.Y, 1e-4) << "point " << i;
    }
}

TEST(PathData, RelativeOperationsStartFromTheLastPointWhateverItsKind) {
    auto path = MakeOwned<TvxPathData>();
    EXPECT_TRUE(path->IsEmpty());
    // An empty path reports (0, 0), which is why the first relative move below lands on (2, 3)
    // itself.
    EXPECT_EQ(path->LastPoint(), (TvxPoint{0, 0}));
    path->MoveToRel({2, 3});
    path->LineToRel({1, 1});
    path->HLineToRel(4);
    path->VLineToRel(-2);
    path->ClosePath(); // carries the start (2, 3), which the next relative point starts from
    path->LineToRel({1, 0});
    // All three points are offsets from the same last point (3, 3), not from one another: (4, 3),
    // (4, 4), (3, 4).
    path->CurveToRel({1, 0}, {1, 1}, {0, 1});
    ExpectPointsNear(path->Points(), {{M, {2, 3}},
                                      {L, {3, 4}},
                                      {L, {7, 4}},
                                      {L, {7, 2}},
                                      {Z, {2, 3}},
                                      {L, {3, 3}},
                                      {C, {4, 3}},
                                      {C, {4, 4}},
                                      {C, {3, 4}}});
    // Set by the move; drawing on after the close does not change it.
    EXPECT_EQ(path->StartPoint(), (TvxPoint{2, 3}));
}

TEST(PathData, BuildingDoesNotSignalAChangeButClearAndFlipsDo) {
    auto path = MakeOwned<TvxPathData>();
    int changes = 0;
    // The handler also checks that the path passes itself as the sender.
    path->SetOnChanged([&](TObject* sender) {
        EXPECT_EQ(sender, path.get());
        ++changes;
    });
    path->MoveTo({1, 1});
    path->AddEllipse({0, 0, 4, 4});
    path->AddRectangle({0, 0, 4, 4}, 1, 1, AllCorners, vxCornerRound);
    path->AddArc({0, 0}, {1, 1}, 0, 90);
    path->Scale(2, 2);
    path->Offset(1, 1);
    path->Rotate(30);
    path->ApplyMatrix(IdentityMatrix);
    // Nine building and transforming calls have run by now without one notification, so an owner
    // that must repaint after them has to be told some other way.
    EXPECT_EQ(changes, 0);
    path->FlipHorizontal();
    path->FlipVertical();
    // Each flip signals once.
    EXPECT_EQ(changes, 2);
    path->Clear();
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(path->IsEmpty());
}

struct BoundsCase {
    const char* text;
    TvxRect bounds;
};

TEST(PathData, Bounds) {
    // An extent of zero is widened by 0.001: a single point at (3, 4) gets Right 3.001 and Bottom
    // 4.001, while a flat line is widened only in height. Curves count by their control points,
    // not by the curve itself, so -3, -4, 12 and 9 below are taken straight from the text. No
    // points at all give an empty rectangle at the origin.
    const BoundsCase cases[] = {
        {"", {0, 0, 0, 0}},
        {"M 3,4", {3, 4, 3.001f, 4.001f}},
        {"M -5,2 L 10,2", {-5, 2, 10, 2.001f}},
        // Close points do not count, though they carry the start point.
        {"M 1,1 L 4,5 Z", {1, 1, 4, 5}},
        {"M 0,0 C -3,9 12,-4 5,5", {-3, -4, 12, 9}},
        // Edges start at +-65535 and move only when a point lies strictly beyond.
        {"M 70000,80000", {65535, 65535, 70000, 80000}},
    };
    for (const BoundsCase& c : cases) {
        const TvxRect b = PathOf(c.text)->GetBounds();
        // The comparison allows a few units in the last place, since a value such as 3.001 is the
        // rounded result of an addition.
        EXPECT_FLOAT_EQ(b.Left, c.bounds.Left) << c.text;
        EXPECT_FLOAT_EQ(b.Top, c.bounds.Top) << c.text;
        EXPECT_FLOAT_EQ(b.Right, c.bounds.Right) << c.text;
        EXPECT_FLOAT_EQ(b.Bottom, c.bounds.Bottom) << c.text;
    }
}

TEST(PathData, TransformsLeaveClosePointsAlone) {
    auto path = PathOf("M 1,2 L 3,2 C 4,4 5,5 6,6 Z");
    // The first point (1, 2) becomes (2, 6), but the close point keeps (1, 2) and so no longer
    // matches the start of its figure.
    path->Scale(2, 3);
    ExpectPointsNear(path->Points(),
                     {{M, {2, 6}}, {L, {6, 6}}, {C, {8, 12}}, {C, {10, 15}}, {C, {12, 18}}, {Z, {1, 2}}});
    // Works on the points already scaled: (2, 6) becomes (1, 7).
    path->Offset(-1, 1);
    ExpectPointsNear(path->Points(),
                     {{M, {1, 7}}, {L, {5, 7}}, {C, {7, 13}}, {C, {9, 16}}, {C, {11, 19}}, {Z, {1, 2}}});
    // Together the flips negate both coordinates, (1, 7) to (-1, -7). They mirror about the
    // origin, not about the middle of the bounds.
    path->FlipHorizontal();
    path->FlipVertical();
    ExpectPointsNear(path->Points(), {{M, {-1, -7}},
                                      {L, {-5, -7}},
                                      {C, {-7, -13}},
                                      {C, {-9, -16}},
                                      {C, {-11, -19}},
                                      {Z, {1, 2}}});
}

TEST(PathData, ApplyMatrixTakesPointsAsRowVectors) {
    auto path = PathOf("M 1,2 L 3,-1 Z");
    // Starts as the identity, so the third column stays 0, 0, 1 and only the six affine entries
    // are set.
    TvxMatrix m;
    m.m11 = 2, m.m12 = 1;  // x' = 2x - y + 10
    m.m21 = -1, m.m22 = 3; // y' = x + 3y - 5
    m.m31 = 10, m.m32 = -5;
    path->ApplyMatrix(m);
    // (1, 2) gives x' = 2 - 2 + 10 = 10 and y' = 1 + 6 - 5 = 2. m12 and m21 differ on purpose:
    // with the two swapped, x' would be 2 + 2 + 10 = 14.
    ExpectPointsNear(path->Points(), {{M, {10, 2}}, {L, {17, -5}}, {Z, {1, 2}}});
}

TEST(PathData, RotateTurnsAboutHalfTheBoundsSize) {
    // Bounds (0, 0, 10, 20): the pivot (5, 10) is the centre. Angles turn clockwise on a y-down surface.
    auto path = PathOf("M 0,0 L 10,0 L 10,20");
    // Relative to the pivot, (x, y) turns into (-y, x). The point (0, 0) is (-5, -10) from the
    // pivot, turns to (10, -5) and lands on (15, 5).
    path->Rotate(90);
    ExpectPointsNear(path->Points(), {{M, {15, 5}}, {L, {15, 15}}, {L, {-5, 15}}});
    // Bounds (10, 10, 20, 20): the pivot is (5, 5), not the centre.
    auto away = PathOf("M 10,10 L 20,20");
    // (10, 10) is (5, 5) from the pivot, turns to (-5, 5) and lands on (0, 10).
    away->Rotate(-270); // normalised to 90
    ExpectPointsNear(away->Points(), {{M, {0, 10}}, {L, {-10, 20}}});
    auto unchanged = PathOf("M 10,10 L 20,20");
    unchanged->Rotate(0);
    ExpectPointsNear(unchanged->Points(), {{M, {10, 10}}, {L, {20, 20}}});
}

TEST(PathData, RectangleCornerShapes) {
    struct Case {
        TvxCorners corners;
        TvxCornerType type;
        float radius;
        const char* text;
    };
    // The outline starts on the left side just below the top left corner and runs clockwise on a
    // y-down surface. A corner outside the set is drawn square as two lines through the corner
    // point, as in "L 8,0 L 10,0 L 10,2". Round and inner round corners place their control points
    // at half the radius, and an inner line corner steps through two points at half the radius.
    // With radius 0 the corner points are still written, only on top of each other.
    const Case cases[] = {
        {AllCorners, vxCornerBevel, 2, "M 0,2 L 2,0 L 8,0 L 10,2 L 10,8 L 8,10 L 2,10 L 0,8 Z "},
        {AllCorners, vxCornerRound, 2,
         "M 0,2 C 0,1 1,0 2,0 L 8,0 C 9,0 10,1 10,2 L 10,8 C 10,9 9,10 8,10 L 2,10 C 1,10 0,9 0,8 Z "},
        {{vxCornerTopLeft}, vxCornerInnerRound, 2,
         "M 0,2 C 1,2 2,1 2,0 L 8,0 L 10,0 L 10,2 L 10,8 L 10,10 L 8,10 L 2,10 L 0,10 L 0,8 Z "},
        {{vxCornerBottomRight}, vxCornerInnerLine, 2,
         "M 0,2 L 0,0 L 2,0 L 8,0 L 10,0 L 10,2 L 10,8 L 9,8 L 8,9 L 8,10 L 2,10 L 0,10 L 0,8 Z "},
        // A radius larger than half a side becomes half of it.
        {AllCorners, vxCornerBevel, 100, "M 0,5 L 5,0 L 5,0 L 10,5 L 10,5 L 5,10 L 5,10 L 0,5 Z "},
        {{}, vxCornerRound, 0,
         "M 0,0 L 0,0 L 0,0 L 10,0 L 10,0 L 10,0 L 10,10 L 10,10 L 10,10 L 0,10 L 0,10 L 0,10 Z "},
    };
    for (const Case& c : cases) {
        auto path = MakeOwned<TvxPathData>();
        path->AddRectangle({0, 0, 10, 10}, c.radius, c.radius, c.corners, c.type);
        // Compared as exact text, so the number format and the space after every command, the last
        // one included, are fixed here too.
        EXPECT_EQ(path->Data(), c.text);
    }
}

TEST(PathData, AssignCopiesThePointsAndRefusesOtherClasses) {
    auto source = PathOf("M 1,1 L 2,2 Z");
    auto target = PathOf("M 9,9");
    int changes = 0;
    target->SetOnChanged([&](TObject*) { ++changes; });
    // The point list is replaced, not appended to, and the whole assignment signals a single
    // change.
    target->Assign(source.get());
    EXPECT_EQ(target->Points(), source->Points());
    EXPECT_EQ(changes, 1);

    // A plain TPersistent is not a path, so the assignment raises; the points taken from source
    // must survive the failure.
    auto other = MakeOwned<TPersistent>();
    EXPECT_THROW(target->Assign(other.get()), EConvertError);
    EXPECT_EQ(target->Points(), source->Points());
}

TEST(PathData, ResourceNameChangesOnlyWhenDifferent) {
    auto path = MakeOwned<TvxPathData>();
    int changes = 0;
    path->SetOnChanged([&](TObject*) { ++changes; });
    path->SetResourceName("arrow");
    path->SetResourceName("arrow");
    EXPECT_EQ(changes, 1);
    // Without a scene nothing answers the name: the path draws its own points.
    EXPECT_EQ(path->ResourcePath(), nullptr);
}

// The scene's path objects are above this library: the hooks stand for them, and the objects are only
// addresses to the path.
class PathResource : public ::testing::Test {
protected:
    // The hooks answer, in order: the name of an object, its path, adding a client, removing a
    // client, and finding an object by name. They capture this fixture and read its maps when
    // called, so the maps can be filled after the hooks are set.
    void SetUp() override {
        SetPathResourceHooks({
            [this](TvxPathObject* o) { return Names.at(o); },
            [this](TvxPathObject* o) { return Paths.at(o).get(); },
            [this](TvxPathObject* o, TvxPathData* p) { Clients.push_back({o, p}); },
            [this](TvxPathObject* o, TvxPathData* p) { std::erase(Clients, std::pair{o, p}); },
            [this](const std::string& name) -> TvxPathObject* {
                // A name that no object carries ends in nullptr, which the lookup of an unknown
                // name below depends on.
                for (const auto& [o, n] : Names)
                    if (n == name) return o;
                return nullptr;
            },
        });
        Names[Arrow] = "arrow";
        Paths[Arrow] = PathOf("M 0,0 L 5,5");
        Names[Star] = "star";
        Paths[Star] = PathOf("M 1,1 L 2,2");
    }
    // The hooks would otherwise outlive the fixture they point into. Paths local to a test body
    // are destroyed before this runs, so their destructors can still take themselves off Clients.
    void TearDown() override { SetPathResourceHooks({}); }

    // Made-up addresses that serve only as map keys and for comparison; they must never be
    // dereferenced.
    TvxPathObject* const Arrow = reinterpret_cast<TvxPathObject*>(0x1000);
    TvxPathObject* const Star = reinterpret_cast<TvxPathObject*>(0x2000);
    std::map<TvxPathObject*, std::string> Names;
    std::map<TvxPathObject*, Owned<TvxPathData>> Paths;
    // One entry for every registered link, which lets the tests see both missing and leftover
    // registrations.
    std::vector<std::pair<TvxPathObject*, TvxPathData*>> Clients;
};

TEST_F(PathResource, LinkFollowsTheObject) {
    auto path = PathOf("M 9,9");
    int changes = 0;
    path->SetOnChanged([&](TObject*) { ++changes; });
    path->SetResource(Arrow);
    EXPECT_EQ(path->ResourceName(), "arrow");
    EXPECT_EQ(path->ResourcePath(), Paths[Arrow].get());
    EXPECT_EQ(Clients, (decltype(Clients){{Arrow, path.get()}}));
    EXPECT_EQ(changes, 1);
    path->SetResource(Arrow); // the same object: nothing
    EXPECT_EQ(changes, 1);

    path->SetResource(Star);
    // Moving the link takes the path off the arrow's list before or after joining the star's;
    // either way a single entry remains.
    EXPECT_EQ(Clients, (decltype(Clients){{Star, path.get()}}));
    path->SetResource(nullptr);
    // Clearing the link by hand clears the name as well, unlike the death of the object below,
    // which keeps it.
    EXPECT_EQ(path->ResourceName(), "");
    EXPECT_TRUE(Clients.empty());

    // Destroyed objects clear the link; a path going away leaves the object's list.
    path->SetResource(Arrow);
    Clients.clear(); // the object dies: it tells its clients and drops its list
    path->FreeNotify(Arrow);
    EXPECT_EQ(path->Resource(), nullptr);
    EXPECT_EQ(path->ResourceName(), "arrow");
    path->SetResource(Star);
    // The destructor has to unregister the path, or the object would be left with a dangling
    // client.
    path.reset();
    EXPECT_TRUE(Clients.empty());
}

TEST_F(PathResource, NameIsLookedUpAndAssignCopiesTheLinkNotThePoints) {
    auto named = PathOf("M 3,3");
    named->SetResourceName("star");
    // Only the name was set; the object is found through the last hook and then shows up as the
    // linked resource.
    EXPECT_EQ(named->ResourcePath(), Paths[Star].get());
    EXPECT_EQ(named->Resource(), Star);

    auto target = PathOf("M 7,7");
    // The source has a link, so its object and name are taken over and the target keeps its own
    // point (7, 7). Without a link, as in the assignment test further up, the points are copied
    // instead.
    target->Assign(named.get());
    EXPECT_EQ(target->Resource(), Star);
    EXPECT_EQ(target->ResourceName(), "star");
    EXPECT_EQ(target->Points(), PathOf("M 7,7")->Points());

    auto unknown = PathOf("M 3,3");
    unknown->SetResourceName("nothing");
    EXPECT_EQ(unknown->ResourcePath(), nullptr);
}

// --- binary form ----------------------------------------------------------------------------------

std::string Bytes(const TvxPathData& path) {
    // The result is built with an explicit size because the data contains zero bytes.
    TMemoryStream stream;
    path.WritePath(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// Copies the value in the byte order of the host.
void Append32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void AppendFloat(std::string& s, float f) { s.append(reinterpret_cast<const char*>(&f), 4); }

void ReadInto(TvxPathData& path, const std::string& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so reading has to start over from 0.
    stream.SetPosition(0);
    path.ReadPath(&stream);
}

TEST(PathBinary, LayoutAndRoundTrip) {
    auto path = PathOf("M 1.5,-2 C 1,2 3,4 5,6 Z");
    std::string want;
    // The count comes first, then 12 bytes a record: the kind as 32 bits, then X and Y. Five
    // points make 4 + 5 * 12 = 64 bytes. The close point is stored like the others, with the start
    // point (1.5, -2) as its coordinates.
    Append32(want, 5);
    for (const auto& [kind, x, y] : std::vector<std::tuple<uint32_t, float, float>>{
             {0, 1.5f, -2}, {2, 1, 2}, {2, 3, 4}, {2, 5, 6}, {3, 1.5f, -2}}) {
        Append32(want, kind);
        AppendFloat(want, x);
        AppendFloat(want, y);
    }
    EXPECT_EQ(Bytes(*path), want);

    auto copy = MakeOwned<TvxPathData>();
    int changes = 0;
    copy->SetOnChanged([&](TObject*) { ++changes; });
    copy->MoveTo({7, 7});
    // The point (7, 7) is replaced by the five read, and reading signals no change.
    ReadInto(*copy, want);
    EXPECT_EQ(copy->Points(), path->Points());
    EXPECT_EQ(copy->StartPoint(), (TvxPoint{7, 7})); // reading leaves the start point
    EXPECT_EQ(changes, 0);

    auto empty = MakeOwned<TvxPathData>();
    // An empty path still writes its count, four zero bytes.
    EXPECT_EQ(Bytes(*empty), std::string(4, '\0'));
}

TEST(PathBinary, OlderNineByteRecordsAreWidened) {
    std::string bytes;
    Append32(bytes, 2);
    // In this form the kind takes a single byte. It is appended as a character, because a string
    // literal holding only a zero would append nothing.
    bytes += '\0';
    AppendFloat(bytes, 1);
    AppendFloat(bytes, 2);
    bytes += '\1';
    AppendFloat(bytes, 3);
    AppendFloat(bytes, -4);
    // 4 + 2 * 9. Nothing in the bytes names the form: it shows only in the 18 bytes that a count
    // of 2 leaves, 9 a record.
    ASSERT_EQ(bytes.size(), 22u);
    auto path = MakeOwned<TvxPathData>();
    ReadInto(*path, bytes);
    EXPECT_EQ(path->Points(), (std::vector<TvxPathPoint>{{M, {1, 2}}, {L, {3, -4}}}));
}

TEST(PathBinary, ForgedCountsRaiseAndLeaveThePath) {
    // Builds n records of the 12-byte form, line points at (0, 0), (1, 0) and so on.
    auto records = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            Append32(s, 1);
            AppendFloat(s, static_cast<float>(i));
            AppendFloat(s, 0);
        }
        return s;
    };
    struct Case {
        const char* name;
        int32_t count;
        std::string tail;
    };
    // Three records need 27 bytes in the short form and 36 in the long one. "beyond the data"
    // supplies 24, too few for either, and "between the forms" supplies 30, which fits neither.
    // For the huge count, the count times 12 does not fit in 32 bits, so a size check done in that
    // width would be fooled.
    const Case cases[] = {
        {"negative", -1, records(2)},
        {"most negative", INT32_MIN, ""},
        {"huge", INT32_MAX, records(1)},
        {"beyond the data", 3, records(2)},
        {"between the forms", 3, records(2) + "123456"}, // 30 bytes: 10 a record
    };
    for (const Case& c : cases) {
        std::string bytes;
        Append32(bytes, static_cast<uint32_t>(c.count));
        bytes += c.tail;
        auto path = PathOf("M 1,1 L 2,2");
        const auto before = path->Points();
        EXPECT_THROW(ReadInto(*path, bytes), EReadError) << c.name;
        // The old points must still be there, so the count has to be checked before the list is
        // cleared or resized.
        EXPECT_EQ(path->Points(), before) << c.name;
    }
    // Fewer than four bytes: not even a count.
    auto path = PathOf("M 1,1 L 2,2");
    EXPECT_THROW(ReadInto(*path, "\x01\x00"), EReadError);
    EXPECT_EQ(path->Points().size(), 2u);
    // Extra bytes after the announced records are left unread.
    std::string longer;
    Append32(longer, 1);
    // A count of 1 is followed by 36 bytes; only the first 12 are used.
    longer += records(1) + records(2);
    ReadInto(*path, longer);
    EXPECT_EQ(path->Points(), (std::vector<TvxPathPoint>{{L, {0, 0}}}));
}

// The point list travels as the binary property "Path"; Data is not stored.
class TPathHolder : public TComponent {
    ZF_CLASS(TPathHolder, TComponent)
public:
    using TComponent::TComponent;
    ~TPathHolder() override { FPath->Free(); }
    TvxPathData* Path() const { return FPath; }
    void SetPath(TvxPathData* value) { FPath->Assign(value); }

private:
    TvxPathData* FPath = Create<TvxPathData>();
};

} // namespace

// The property name becomes the first part of the names looked for in the streamed text: in
// "Path.Path" the first is this property and the second the binary property of the path itself.
ZF_PUBLISHED(TPathHolder) { c.Property("Path", &TPathHolder::Path, &TPathHolder::SetPath); }

namespace {

// Writes the component in binary form, rewinds, and converts that to text, so a test can search
// for property names.
std::string ComponentText(TComponent* component) {
    TMemoryStream binary;
    TWriter writer(&binary);
    writer.WriteRootComponent(component);
    binary.SetPosition(0);
    TMemoryStream text;
    ComponentBinaryToText(&binary, &text);
    return std::string(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

TEST(PathBinary, ComponentStreamCarriesThePathProperty) {
    RegisterClass(TPathHolder::StaticClass());
    auto holder = MakeOwned<TPathHolder>(nullptr);
    holder->Path()->SetData("M 0,0 L 1,0 Z");
    holder->Path()->SetResourceName("shape");
    const std::string text = ComponentText(holder.get());
    EXPECT_NE(text.find("Path.Path = {"), std::string::npos) << text;
    EXPECT_NE(text.find("Path.ResourceName = 'shape'"), std::string::npos) << text;
    // The points are already carried by the binary property, so the text form must not be written
    // as well.
    EXPECT_EQ(text.find("Path.Data"), std::string::npos) << text;

    TMemoryStream binary;
    TWriter writer(&binary);
    writer.WriteRootComponent(holder.get());
    binary.SetPosition(0);
    auto copy = MakeOwned<TPathHolder>(nullptr);
    TReader reader(&binary);
    // Fills the component that already exists; its path object, made by the constructor, receives
    // the points and the resource name.
    reader.ReadRootComponent(copy.get());
    EXPECT_EQ(copy->Path()->Points(), holder->Path()->Points());
    EXPECT_EQ(copy->Path()->ResourceName(), "shape");

    auto empty = MakeOwned<TPathHolder>(nullptr);
    // A path without points leaves the binary property out altogether, rather than storing a count
    // of zero.
    EXPECT_EQ(ComponentText(empty.get()).find("Path.Path"), std::string::npos);
}

} // namespace
} // namespace zf
