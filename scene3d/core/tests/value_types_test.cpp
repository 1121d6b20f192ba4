// Positions, bounds and texture rectangles: change events, the value before a change, and their texts in a
// component stream.
#include <gtest/gtest.h>

#include "scene3d/core/value_types.h"
#include "stream_host.h"

namespace zf {
namespace {

// Collects the names of fired handlers in call order, so one vector comparison checks both which
// events fired and their sequence. Each handler holds a pointer to this log and its own copy of
// the name, so the log must stay in place while a handler can still fire.
struct EventLog {
    std::vector<std::string> Calls;
    TNotifyEvent Handler(const std::string& name) {
        return [this, name](TObject*) { Calls.push_back(name); };
    }
};

TEST(DxPosition, EventsAndSavedValue) {
    TdxPosition p({7, 5, 3});
    EventLog log;
    p.SetOnChange(log.Handler("change"));
    p.SetOnYChange(log.Handler("y"));
    p.SetX(7); // the current value: nothing
    EXPECT_TRUE(log.Calls.empty());
    p.SetPoint({7, 5, 3}); // always reported
    p.SetPoint({0, 0, 0});
    // The value saved is the one before the last change: (7,5,3), not the (0,0,0) just set. W
    // comes back as 1.
    EXPECT_EQ(p.Save(), (TdxVector{7, 5, 3, 1}));
    p.SetX(2); // no X event of its own: OnChange
    // A single-coordinate setter refreshes just its own part of the saved value. X takes the old
    // 0, while 5 and 3 remain from the SetPoint before, although Y and Z are already 0.
    EXPECT_EQ(p.Save(), (TdxVector{0, 5, 3, 1}));
    p.SetY(4);
    // Two SetPoint calls and SetX give the three "change" entries. SetY adds only "y", so an axis
    // handler replaces OnChange for that axis rather than adding to it.
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"change", "change", "change", "y"}));
    p.SetPointNoChange({9, 9, 9});
    EXPECT_EQ(log.Calls.size(), 4u);
    EXPECT_EQ(p.Point(), (TdxPoint{9, 9, 9}));
    EXPECT_FALSE(p.Empty());
    TdxBounds other;
    EXPECT_THROW(p.Assign(&other), EConvertError);
}

TEST(DxPosition, PointIsWrittenOnlyAwayFromTheDefault) {
    auto host = MakeOwned<TdxStreamHost>();
    host->SetName("Host");
    std::string text = ComponentTextOf(host.get());
    EXPECT_EQ(text.find("Point"), std::string::npos) << text;
    host->Position()->SetX(1);
    // Zero is not the default scale, so it must be written; left out, the copy would load with its
    // default scale.
    host->Scale()->SetPoint({0, 0, 0});
    text = ComponentTextOf(host.get());
    EXPECT_NE(text.find("Position.Point = '(1,0,0)'"), std::string::npos) << text;
    EXPECT_NE(text.find("Scale.Point = '(0,0,0)'"), std::string::npos) << text;

    auto copy = MakeOwned<TdxStreamHost>();
    EventLog log;
    copy->Position()->SetOnChange(log.Handler("change"));
    ReadComponentText(text, copy.get());
    EXPECT_EQ(copy->Position()->Point(), (TdxPoint{1, 0, 0}));
    EXPECT_EQ(copy->Scale()->Point(), (TdxPoint{0, 0, 0}));
    // The point is read as a whole: one event, not one per coordinate.
    EXPECT_EQ(log.Calls.size(), 1u);
    // Unreadable text gives the origin.
    ReadComponentText("object Host: TdxStreamHost\r\n  Scale.Point = '(1,x,2)'\r\nend\r\n", copy.get());
    // One bad coordinate discards the whole point: the result is not (1,0,0) or (1,0,2).
    EXPECT_EQ(copy->Scale()->Point(), (TdxPoint{0, 0, 0}));
}

TEST(DxBounds, NewRectTextAndTheOlderRect) {
    auto host = MakeOwned<TdxStreamHost>();
    host->SetName("Host");
    EXPECT_EQ(ComponentTextOf(host.get()).find("Margins."), std::string::npos);
    // Values run left, top, right, bottom, near, far. Whole numbers are written without decimals,
    // others with three, so 1.5 becomes 1.500.
    const struct {
        float values[6];
        const char* text;
    } cases[] = {{{1, 2, 3, 4, 0, 0}, "(1,2,3,4,0,0)"},
                 {{1.5f, 0, 0, 0, 0, 0}, "(1.500,0,0,0,0,0)"},
                 {{0, 0, 0, 0, -0.25f, 2}, "(0,0,0,0,-0.250,2)"}};
    for (const auto& c : cases) {
        TdxBounds b;
        b.SetLeft(c.values[0]);
        b.SetTop(c.values[1]);
        b.SetRight(c.values[2]);
        b.SetBottom(c.values[3]);
        b.SetZNear(c.values[4]);
        b.SetZFar(c.values[5]);
        host->Margins()->Assign(&b);
        const std::string text = ComponentTextOf(host.get());
        EXPECT_NE(text.find(std::string("Margins.NewRect = '") + c.text + "'"), std::string::npos) << text;
        auto copy = MakeOwned<TdxStreamHost>();
        ReadComponentText(text, copy.get());
        EXPECT_FLOAT_EQ(copy->Margins()->left(), c.values[0]);
        EXPECT_FLOAT_EQ(copy->Margins()->znear(), c.values[4]);
        EXPECT_FLOAT_EQ(copy->Margins()->zfar(), c.values[5]);
    }

    // The older form loads four edges, fires nothing, and is written back as NewRect.
    auto old = MakeOwned<TdxStreamHost>();
    old->SetName("Host");
    int changes = 0;
    old->Margins()->SetOnChange([&](TObject*) { ++changes; });
    old->Margins()->SetZFar(7);
    // Cleared after SetZFar, so the count covers the load alone.
    changes = 0;
    ReadComponentText("object Host: TdxStreamHost\r\n  Margins.Rect = '(1,2,3,4)'\r\nend\r\n", old.get());
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(old->Margins()->bottom(), 4);
    EXPECT_FLOAT_EQ(old->Margins()->zfar(), 7);
    const std::string back = ComponentTextOf(old.get());
    // Edges 1 to 4 come from the old text; the far value 7 was set beforehand and survives,
    // because Rect has no depth part.
    EXPECT_NE(back.find("Margins.NewRect = '(1,2,3,4,0,7)'"), std::string::npos) << back;
    EXPECT_EQ(back.find("Margins.Rect "), std::string::npos) << back;

    // A number that cannot be read ends the reading there; an unreadable Rect gives zero edges.
    ReadComponentText("object Host: TdxStreamHost\r\n  Margins.NewRect = '(9,8,x,6,5,4)'\r\nend\r\n", old.get());
    // Before this load the bounds were (1,2,3,4,0,7). The 9 and 8 are stored, then x stops the
    // reading, so right keeps 3 and far keeps 7 instead of taking 4.
    EXPECT_FLOAT_EQ(old->Margins()->left(), 9);
    EXPECT_FLOAT_EQ(old->Margins()->top(), 8);
    EXPECT_FLOAT_EQ(old->Margins()->right(), 3);
    EXPECT_FLOAT_EQ(old->Margins()->zfar(), 7);
    ReadComponentText("object Host: TdxStreamHost\r\n  Margins.Rect = 'bad'\r\nend\r\n", old.get());
    EXPECT_FLOAT_EQ(old->Margins()->left(), 0);
    EXPECT_FLOAT_EQ(old->Margins()->bottom(), 0);
}

TEST(DxBitmapRect, SettersAssignAndStream) {
    TdxBitmapRect r;
    int changes = 0;
    r.SetOnChange([&](TObject*) { ++changes; });
    EXPECT_TRUE(r.Empty());
    // Left is already 0, and setting the current value raises no event.
    r.SetLeft(0);
    EXPECT_EQ(changes, 0);
    r.SetRight(16);
    EXPECT_EQ(changes, 1);
    TdxBitmapRect other;
    other.Assign(&r);
    EXPECT_FLOAT_EQ(other.right(), 16);
    // One nonzero edge is enough: right is 16 while top and bottom were never set, so Empty does
    // not test for a missing area.
    EXPECT_FALSE(other.Empty());
    auto host = MakeOwned<TdxStreamHost>();
    host->SetName("Host");
    host->BitmapRect()->Assign(&r);
    host->BitmapRect()->SetBottom(8.5f);
    auto copy = MakeOwned<TdxStreamHost>();
    ReadComponentText(ComponentTextOf(host.get()), copy.get());
    EXPECT_FLOAT_EQ(copy->BitmapRect()->right(), 16);
    EXPECT_FLOAT_EQ(copy->BitmapRect()->bottom(), 8.5f);
}

} // namespace
} // namespace zf
