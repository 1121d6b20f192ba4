// Scene trees as component text, cloning, creation by class name through the registry, and the object and
// event texts that carry live-object handles.
#include <gtest/gtest.h>

#include "framework/component_text.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "rtl/variant.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/object.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {

// A scene object with values of its own, registered for streaming.
class TTestShape : public TvxVisualObject {
    ZF_CLASS(TTestShape, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& v) { FCaption = v; }
    float Weight() const { return FWeight; }
    void SetWeight(float v) { FWeight = v; }

private:
    std::string FCaption;
    // Starts at the same value as the Default declared for Weight below; change the two together,
    // so that a new shape and the declared default agree.
    float FWeight = 1;
};

ZF_PUBLISHED(TTestShape) {
    c.Property("Caption", &TTestShape::Caption, &TTestShape::SetCaption).Kind(tkWString);
    c.Property("Weight", &TTestShape::Weight, &TTestShape::SetWeight).Default(1.0f);
}

namespace {

// Returns the component text that SaveToStream writes for the object and its stored subtree. The
// tests use it both as input for reading and as a way to compare two trees, so it shows only
// differences in what is streamed.
std::string TextOf(TvxObject* obj) {
    TStringStream text;
    obj->SaveToStream(&text);
    return text.DataString();
}

class ObjectStreamingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs once for the whole suite, before any shape is made. The registration is what lets
        // the reader turn the class name TTestShape in a stream into an object.
        VxSceneKitInit();
        RegisterVXObjects("Test shapes", {TTestShape::StaticClass()});
    }

    // Root
    //   A (shape, top strip, caption, margins)
    //   B (visual, moved, turned, half opaque, binding)
    //     C (shape, weight)
    //   D (not stored)
    Owned<TTestShape> BuildTree() {
        // The root belongs to the caller, and the other objects have the root as owner. Owner and
        // parent are separate: C is owned by the root but is a child of B, which gives the text a
        // second level of nesting.
        auto root = MakeOwned<TTestShape>();
        root->SetName("Root");
        root->SetBounds(0, 0, 300, 200);
        root->SetCaption("root");
        auto* a = Create<TTestShape>(root.get());
        a->SetName("A");
        root->AddObject(a);
        a->SetAlign(vaTop);
        // With the top alignment only the height matters here: the width follows the parent, so A
        // fills 300 by 20 of the root's 300 by 200.
        a->SetHeight(20);
        // The escapes are the UTF-8 bytes of two accented letters. Each hex escape ends where it
        // should because the next letter, l or r, is no hex digit; a letter from a to f there
        // would be taken into the escape.
        a->SetCaption("h\xC3\xA9llo, w\xC3\xB6rld");
        a->Margins()->SetRect({3, 4, 5, 6});
        auto* b = Create<TvxVisualObject>(root.get());
        b->SetName("B");
        root->AddObject(b);
        b->SetBounds(5, 60, 40, 30);
        b->SetRotateAngle(30);
        // One half, like 2.5 and 30 elsewhere in the tree, is exact in binary floating point, so
        // the tests can compare the values read back with plain equality.
        b->SetOpacity(0.5f);
        b->SetBindingName("bee");
        b->SetHitTest(false);
        auto* c = Create<TTestShape>(root.get());
        c->SetName("C");
        b->AddObject(c);
        c->SetWeight(2.5f);
        c->Scale()->SetPoint({2, 0.5f});
        auto* d = Create<TvxVisualObject>(root.get());
        d->SetName("D");
        root->AddObject(d);
        d->SetStored(false);
        return root;
    }
};

TEST_F(ObjectStreamingTest, ATreeWrittenAsTextReadsBackTheSame) {
    auto source = BuildTree();
    std::string text = TextOf(source.get());
    // The leading spaces in the searched texts are part of the check: two more for each level of
    // nesting, so C stands four spaces in because its parent B is itself a child of the root.
    EXPECT_NE(text.find("object Root: TTestShape"), std::string::npos) << text;
    EXPECT_NE(text.find("  object A: TTestShape"), std::string::npos) << text;
    EXPECT_NE(text.find("    object C: TTestShape"), std::string::npos) << text; // nested under B
    EXPECT_EQ(text.find("object D"), std::string::npos) << text;                 // not stored

    auto copy = MakeOwned<TTestShape>();
    TStringStream input(text);
    copy->LoadFromStream(&input);
    // Writing the copy again must give the very same text, which checks every streamed value at
    // once. The checks below look at what the text alone cannot show, such as owners, layout and
    // loading state.
    EXPECT_EQ(TextOf(copy.get()), text);

    // The root was built with three children, but D was not written, so two come back.
    ASSERT_EQ(copy->ChildrenCount(), 2);
    auto* a = dynamic_cast<TTestShape*>(copy->Children(0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "A");
    // The object being loaded becomes the owner of what is read beneath it, as the root was in the
    // source tree.
    EXPECT_EQ(a->Owner(), copy.get());
    EXPECT_EQ(a->Caption(), "h\xC3\xA9llo, w\xC3\xB6rld");
    EXPECT_EQ(a->Align(), vaTop);
    EXPECT_EQ(a->Margins()->Rect(), (TvxRect{3, 4, 5, 6}));
    EXPECT_EQ(a->ParentedRect(), (TvxRect{0, 0, 300, 20})); // aligned once after loading
    TvxVisualObject* b = copy->Children(1)->Visual();
    EXPECT_EQ(b->RotateAngle(), 30);
    EXPECT_EQ(b->Opacity(), 0.5f);
    EXPECT_EQ(b->BindingName(), "bee");
    EXPECT_FALSE(b->HitTest());
    // The matrix is compared with the source's, so the position and angle that were read must also
    // have taken effect in it, not just be stored as property values.
    EXPECT_EQ(b->LocalMatrix(), source->Children(1)->Visual()->LocalMatrix());
    ASSERT_EQ(b->ChildrenCount(), 1);
    auto* c = dynamic_cast<TTestShape*>(b->Children(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Weight(), 2.5f);
    EXPECT_EQ(c->Scale()->Point(), (TvxPoint{2, 0.5f}));
    // The loading state has to be cleared on nested objects as well as on the root that was
    // loaded.
    EXPECT_FALSE(copy->ComponentState().Contains(csLoading));
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
}

// An object whose reading fails after it was made is freed: it neither leaks (without an owner) nor stays
// behind in its owner.
TEST_F(ObjectStreamingTest, AnObjectThatFailsToReadIsFreed) {
    // Made from its class name, then the read fails: a child of a class nobody registered, and a binary
    // stream cut short.
    const std::string text = "object X: TTestShape\r\n  Caption = 'a'\r\n"
                             "  object Y: TNotRegisteredAnywhere\r\n  end\r\nend\r\n";
    TMemoryStream whole;
    BuildTree()->SaveToBinStream(&whole);
    // Built from pointer and length, since binary data may hold zero bytes that would end a plain
    // C string. Dropping the last three bytes makes the read fail near the end, when most of the
    // tree has already been made.
    const std::string cut(static_cast<const char*>(whole.Memory()), size_t(whole.Size() - 3));
    // With an owner, a count of 0 shows that the failed object left it. Without one the count is 0
    // in any case, so there a leak would be seen only by a leak checker.
    for (bool withOwner : {false, true}) {
        auto owner = MakeOwned<TComponent>();
        TStringStream textStream(text);
        // A failed read is reported as a null result; no exception reaches the caller.
        EXPECT_EQ(CreateObjectFromStream(withOwner ? owner.get() : nullptr, &textStream), nullptr);
        EXPECT_EQ(owner->ComponentCount(), 0);
        TStringStream binary(cut);
        EXPECT_EQ(CreateObjectFromBinStream(withOwner ? owner.get() : nullptr, &binary), nullptr);
        EXPECT_EQ(owner->ComponentCount(), 0);
    }
}

// A style read for a program that does not link every control keeps the parts it knows.
TEST_F(ObjectStreamingTest, AStylePassesOverPartsOfUnknownClasses) {
    // Z has a known class but sits inside the unknown Y, and W follows Y. The reader must
    // therefore pass over Y's property and its nested object up to the matching end, or W would be
    // lost or misread.
    TStringStream text("object X: TTestShape\r\n  Caption = 'a'\r\n"
                       "  object Y: TNotRegisteredAnywhere\r\n    Width = 3\r\n"
                       "    object Z: TTestShape\r\n    end\r\n  end\r\n"
                       "  object W: TTestShape\r\n    Caption = 'kept'\r\n  end\r\nend\r\n");
    TMemoryStream binary;
    ComponentTextToBinary(&text, &binary);
    // The conversion leaves the stream positioned after the data it wrote, so it is rewound before
    // reading.
    binary.SetPosition(0);
    Owned<TvxObject> style(CreateStyleFromBinStream(nullptr, &binary));
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->ChildrenCount(), 1) << "the unknown part goes with its whole subtree";
    EXPECT_EQ(static_cast<TTestShape*>(style->Children(0))->Caption(), "kept");
}

TEST_F(ObjectStreamingTest, UnknownPropertiesAreSkipped) {
    // The unknown property comes first on purpose: Caption is read correctly only if the reader
    // steps over the value of Bogus and goes on.
    TStringStream input("object X: TTestShape\r\n  Bogus = 12\r\n  Caption = 'kept'\r\nend\r\n");
    auto shape = MakeOwned<TTestShape>();
    shape->LoadFromStream(&input);
    EXPECT_EQ(shape->Caption(), "kept");
}

TEST_F(ObjectStreamingTest, ObjectsAreCreatedByTheRegisteredClassName) {
    auto owner = MakeOwned<TComponent>();
    // The temporary tree is freed at the end of this statement; the stream keeps only the text, so
    // the object created below shares nothing with it.
    TStringStream text(TextOf(BuildTree().get()));
    TvxObject* created = CreateObjectFromStream(owner.get(), &text);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->ClassType(), TTestShape::StaticClass());
    EXPECT_EQ(created->Owner(), owner.get());
    EXPECT_EQ(created->Name(), ""); // the names read are cleared
    ASSERT_EQ(created->ChildrenCount(), 2);
    EXPECT_EQ(created->Children(0)->Name(), "");

    // The list holds pairs of category and class, just as they were given to RegisterVXObjects
    // when the suite was set up.
    auto classes = VXObjectClasses();
    EXPECT_NE(std::find(classes.begin(), classes.end(), std::make_pair(std::string("Test shapes"), TTestShape::StaticClass())),
              classes.end());

    TStringStream unknown("object X: TNotRegisteredAnywhere\r\nend\r\n");
    EXPECT_EQ(CreateObjectFromStream(owner.get(), &unknown), nullptr);
    // A registered class that is no scene object makes nothing either.
    RegisterClass(TvxTimer::StaticClass());
    TStringStream timer("object X: TvxTimer\r\nend\r\n");
    EXPECT_EQ(CreateObjectFromStream(owner.get(), &timer), nullptr);
    TStringStream garbage("this is no component text");
    EXPECT_EQ(CreateObjectFromStream(owner.get(), &garbage), nullptr);

    // The binary form, read in place.
    auto source = BuildTree();
    TMemoryStream binary;
    // Two foreign bytes stand before the object. Reading must start at the stream's current
    // position, 2, and not at its beginning.
    binary.WriteBuffer("xy", 2);
    source->SaveToBinStream(&binary);
    binary.SetPosition(2);
    TvxObject* fromBinary = CreateObjectFromBinStream(owner.get(), &binary);
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_EQ(fromBinary->ChildrenCount(), 2);

    auto target = MakeOwned<TTestShape>();
    TStringStream again(TextOf(source.get()));
    // Unlike the creating functions, this one fills an object the caller already has and returns
    // that same object; with no target it returns null.
    EXPECT_EQ(LoadObjectFromStream(target.get(), &again), target.get());
    EXPECT_EQ(target->Caption(), "root");
    EXPECT_EQ(LoadObjectFromStream(nullptr, &again), nullptr);
}

TEST_F(ObjectStreamingTest, CloneCopiesTheTreeWithoutNames) {
    auto source = BuildTree();
    // Cloned without an owner, so the result is the caller's to free and goes straight into an
    // Owned.
    Owned<TvxObject> clone(source->Clone(nullptr));
    ASSERT_NE(clone, nullptr);
    // The names are missing from the clone only; the source must keep its own after being cloned.
    EXPECT_EQ(source->Name(), "Root");
    EXPECT_EQ(clone->Name(), "");
    EXPECT_EQ(clone->Parent(), nullptr);
    EXPECT_EQ(clone->ClassType(), TTestShape::StaticClass());
    EXPECT_FALSE(clone->ComponentState().Contains(csDesigning));
    ASSERT_EQ(clone->ChildrenCount(), 2);
    EXPECT_EQ(clone->Children(0)->Name(), "");
    EXPECT_EQ(static_cast<TTestShape*>(clone->Children(0))->Caption(), "h\xC3\xA9llo, w\xC3\xB6rld");
    EXPECT_EQ(clone->Children(1)->ChildrenCount(), 1);
}

TEST_F(ObjectStreamingTest, CloneChildFromStreamTakesOverTheChildrenLocked) {
    auto target = MakeOwned<TvxVisualObject>();
    // This child is there to be replaced. The tree read below brings A and B, so a count of 2
    // shows that the old child is gone; had it stayed there would be 3.
    target->AddObject(Create<TvxVisualObject>());
    TStringStream text(TextOf(BuildTree().get()));
    target->CloneChildFromStream(&text);
    ASSERT_EQ(target->ChildrenCount(), 2);
    for (int i = 0; i < 2; ++i) {
        TvxVisualObject* child = target->Children(i)->Visual();
        EXPECT_TRUE(child->Locked());
        EXPECT_FALSE(child->Stored());
    }
    // This is C, one level below the taken children: the mark as not stored reaches the whole
    // subtree.
    EXPECT_FALSE(target->Children(1)->Children(0)->Stored());
    // Not stored: the taken children are not written with the target.
    EXPECT_EQ(TextOf(target.get()).find("object"), TextOf(target.get()).rfind("object"));
}

TEST_F(ObjectStreamingTest, RootsOfAStreamedSceneJoinTheSceneHost) {
    // Declared before the shape, so it is destroyed after it; the shape still refers to the scene
    // until it is freed.
    testing::TTestScene scene;
    auto shape = MakeOwned<TTestShape>();
    shape->SetParentComponent(&scene);
    EXPECT_EQ(scene.GetRoot(), shape.get());
    EXPECT_EQ(shape->Scene(), &scene);
    EXPECT_EQ(shape->GetParentComponent(), &scene);
}

// --- object and event texts ---

TEST_F(ObjectStreamingTest, ObjectTextsCarryLiveHandles) {
    auto obj = MakeOwned<TvxObject>();
    Variant v = ObjectToVariant(obj.get());
    std::string text = VarToStr(v);
    // Five characters of prefix and eight hex digits make 13.
    ASSERT_EQ(text.size(), 13u);
    EXPECT_EQ(text.substr(0, 5), "vxobj");
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF", 5), std::string::npos);
    EXPECT_TRUE(VarIsObject(v));
    EXPECT_EQ(VariantToObject(v), obj.get());
    // The dollar sign makes StrToInt64 read the digits as hexadecimal, so the text after the
    // prefix is the handle itself.
    EXPECT_EQ(ObjectFromHandle(StrToInt64("$" + text.substr(5))), obj.get());

    // A value that does not carry the prefix simply means no object and gives null. Errors are
    // kept for texts that have the prefix but a bad handle.
    EXPECT_EQ(VariantToObject(Variant()), nullptr);
    EXPECT_EQ(VariantToObject(Variant("plain text")), nullptr);
    EXPECT_FALSE(VarIsObject(Variant()));
    // The null object has a text of its own, eight zeros, which reads back as null without an
    // error.
    EXPECT_EQ(VarToStr(ObjectToVariant(nullptr)), "vxobj00000000");
    EXPECT_EQ(VariantToObject(ObjectToVariant(nullptr)), nullptr);

    // Freed, the text is stale: an error, not a dangling object.
    obj.reset();
    // The variant holds text, not a reference, so it outlives the object. The handle is looked up
    // at each conversion, and one that no longer belongs to a live object is refused.
    EXPECT_THROW(VariantToObject(v), EInvalidCast);
    // A handle no object ever had.
    EXPECT_THROW(VariantToObject(Variant("vxobj7FFFFFF0")), EInvalidCast);
    // Digits that cannot be read, or none at all, are a conversion error, while a well-formed
    // handle that matches no object is an invalid cast.
    EXPECT_THROW(VariantToObject(Variant("vxobjX")), EConvertError);
    EXPECT_THROW(VariantToObject(Variant("vxobj")), EConvertError);
}

TEST_F(ObjectStreamingTest, EventTextsCarryHandlers) {
    int calls = 0;
    TObject* sender = nullptr;
    Variant v = EventToVariant([&](TObject* s) {
        ++calls;
        sender = s;
    });
    EXPECT_TRUE(VarIsEvent(v));
    EXPECT_EQ(VarToStr(v).size(), 13u);
    auto obj = MakeOwned<TvxObject>();
    TNotifyEvent handler = VariantToEvent(v);
    ASSERT_TRUE(handler);
    handler(obj.get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, obj.get());

    EXPECT_FALSE(VarIsEvent(Variant(5)));
    // A zero handle counts as an event text but yields an empty handler. It has sixteen digits
    // where the texts made above have eight, so the reader must accept the longer form too.
    Variant zeros("vxmet0000000000000000");
    EXPECT_TRUE(VarIsEvent(zeros));
    EXPECT_FALSE(VariantToEvent(zeros));
    // As with objects, a text without the prefix gives an empty handler and no exception.
    EXPECT_FALSE(VariantToEvent(Variant("nothing")));
    // The handle of an object that holds no handler is a forgery.
    std::string forged = "vxmet" + VarToStr(ObjectToVariant(obj.get())).substr(5);
    EXPECT_THROW(VariantToEvent(Variant(forged)), EInvalidCast);
    EXPECT_THROW(VariantToEvent(Variant("vxmetZZZZZZZZ")), EConvertError);
}

} // namespace
} // namespace zf
