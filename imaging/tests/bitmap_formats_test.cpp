#include "imaging/bitmap_formats.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/lcl/picture_formats.h"

#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {

// Stand-in format classes: each writes a tag of its own before the raw pixel stream, so a test can tell
// which class wrote a file.
class TTagBitmap : public TvxBitmap32 {
    ZF_CLASS(TTagBitmap, TvxBitmap32)
public:
    // The tag must be exactly four characters long, because reading and writing both move four
    // bytes. That is why "BM__" and "PNG_" are padded.
    virtual std::string Tag() const = 0;
    void LoadFromStream(TStream* Stream) override {
        char tag[4];
        Stream->ReadBuffer(tag, 4);
        // A stream written by another class fails here, before any pixel is read, so picking the
        // wrong class shows up as EReadError and not as a garbled picture.
        if (std::string(tag, 4) != Tag()) throw EReadError("not " + Tag());
        LoadPixelsFromStream(Stream);
    }
    void SaveToStream(TStream* Stream) override {
        // The string returned by Tag() is a temporary that lives until the end of this statement,
        // so its data pointer stays valid during the write.
        Stream->WriteBuffer(Tag().data(), 4);
        SavePixelsToStream(Stream);
    }
};
class TTestJpegBitmap : public TTagBitmap {
    ZF_CLASS(TTestJpegBitmap, TTagBitmap)
public:
    std::string Tag() const override { return "JPEG"; }
};
class TTestTiffBitmap : public TTagBitmap {
    ZF_CLASS(TTestTiffBitmap, TTagBitmap)
public:
    std::string Tag() const override { return "TIFF"; }
};
class TTestBmpBitmap : public TTagBitmap {
    ZF_CLASS(TTestBmpBitmap, TTagBitmap)
public:
    std::string Tag() const override { return "BM__"; }
};
class TTestPngBitmap : public TTagBitmap {
    ZF_CLASS(TTestPngBitmap, TTagBitmap)
public:
    std::string Tag() const override { return "PNG_"; }
};
class TTestJpegGraphic : public TvxBitmap32Gr {
    ZF_CLASS(TTestJpegGraphic, TvxBitmap32Gr)
public:
    // Sets the class of the bitmap that Bitmap() makes on demand, so a default-constructed graphic
    // of this type already yields a TTestJpegBitmap.
    TTestJpegGraphic() { SetBitmapClass(TTestJpegBitmap::StaticClass()); }
};

ZF_IMPLEMENT_CLASS(TTagBitmap)
ZF_IMPLEMENT_CLASS(TTestJpegBitmap)
ZF_IMPLEMENT_CLASS(TTestTiffBitmap)
ZF_IMPLEMENT_CLASS(TTestBmpBitmap)
ZF_IMPLEMENT_CLASS(TTestPngBitmap)
ZF_IMPLEMENT_CLASS(TTestJpegGraphic)

namespace {

constexpr char JpgTitle[] = "JPG - Joint Photographic Experts Group";

// Each test starts from the registry as the program's start leaves it: the raw pixel format alone.
class BitmapFormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dropping the registry first clears whatever earlier code in the process left in it;
        // otherwise the entry counts and indexes below would depend on test order.
        DoneBitmapFormats();
        InitBitmapFormats();
    }
    // Some tests have already dropped the registry themselves, so DoneBitmapFormats has to accept
    // a second call in a row.
    void TearDown() override { DoneBitmapFormats(); }

    // In a fresh registry the new entry lands at index 1, behind the raw pixel format at index 0.
    // The tests rely on that index.
    static void RegisterJpeg() {
        RegisterBitmapFormat(JpgTitle, ".jpg", TTestJpegBitmap::StaticClass(),
                             TTestJpegGraphic::StaticClass());
    }
};

// Turns the expected error into text that can be compared. Only EInvalidGraphic is caught; an
// exception of an unrelated type leaves the helper and fails the test. An action that does not
// throw gives "(no error)", which then shows up in the comparison.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    return "(no error)";
}

TEST_F(BitmapFormatsTest, FilterStringListsVisibleFormatsThenEveryFormat) {
    // The hidden raw format is left out of the combined mask, which is therefore empty between the
    // two bars, yet it still gets an entry of its own.
    EXPECT_EQ(BitmapFilterString(), "All Graphics Files||CVAPIXELS - Corvanta Pixel Format|*.CVAPIXELS");
    RegisterJpeg();
    EXPECT_EQ(BitmapFilterString(), "All Graphics Files|*.JPG|CVAPIXELS - Corvanta Pixel Format|*.CVAPIXELS|"
                                    "JPG - Joint Photographic Experts Group|*.JPG");
    RegisterBitmapFormat("TIF - Tagged Image File", ".tif", TTestTiffBitmap::StaticClass(), nullptr);
    // Visible extensions are joined with ";" in registration order, and the single entries follow
    // in the same order.
    EXPECT_EQ(BitmapFilterString(),
              "All Graphics Files|*.JPG;*.TIF|CVAPIXELS - Corvanta Pixel Format|*.CVAPIXELS|"
              "JPG - Joint Photographic Experts Group|*.JPG|TIF - Tagged Image File|*.TIF");

    // A registry made directly holds no raw format, and an empty one offers "All Files". Having no
    // registry at all is a different case and gives an empty string, as the last check shows.
    auto empty = MakeOwned<TvxBitmapFormats>();
    EXPECT_EQ(empty->FileFilterString(), "All Files|*.*");
    DoneBitmapFormats();
    EXPECT_EQ(BitmapFilterString(), "");
}

TEST_F(BitmapFormatsTest, RawPixelFormatIsFirstAndHidden) {
    // An assertion that stops the test, because the next lines dereference entry 0.
    ASSERT_EQ(vxBitmapFormats->Count(), 1);
    TvxBitmapFormat* raw = vxBitmapFormats->Items(0);
    EXPECT_EQ(raw->Extension(), ".CVAPIXELS");
    EXPECT_EQ(raw->Title(), "CVAPIXELS - Corvanta Pixel Format");
    EXPECT_EQ(raw->BitmapClass(), TvxBitmap32::StaticClass());
    EXPECT_EQ(raw->GraphicClass(), TvxBitmap32Gr::StaticClass());
    EXPECT_FALSE(raw->Visible());
    EXPECT_EQ(raw->ID(), 0);

    // The first registration makes the registry when the start has not run.
    DoneBitmapFormats();
    RegisterJpeg();
    ASSERT_EQ(vxBitmapFormats->Count(), 2);
    EXPECT_EQ(vxBitmapFormats->Items(0)->Extension(), ".CVAPIXELS");
}

TEST_F(BitmapFormatsTest, LookupIgnoresCaseAndNeedsTheDot) {
    RegisterJpeg();
    for (const char* ext : {".jpg", ".JPG", ".Jpg"})
        EXPECT_EQ(vxBitmapFormats->FindExtension(ext), vxBitmapFormats->Items(1)) << ext;
    // The dot is part of the key: "jpg" finds nothing, although ".jpg" matches in any letter case.
    EXPECT_EQ(vxBitmapFormats->FindExtension("jpg"), nullptr);
    EXPECT_EQ(vxBitmapFormats->FormatForFileName("/photos/Holiday.JpG"), vxBitmapFormats->Items(1));
    // A mask works like a file name, since only the part from the dot on counts. The next path
    // ends in "jpg" but has no dot, so it has no extension and no format.
    EXPECT_EQ(vxBitmapFormats->FormatForFileName("*.jpg"), vxBitmapFormats->Items(1));
    EXPECT_EQ(vxBitmapFormats->FormatForFileName("/photos/jpg"), nullptr);
    EXPECT_EQ(vxBitmapFormats->FormatForFileName("/photos/a.gif"), nullptr);
}

TEST_F(BitmapFormatsTest, RegisteringAgainUpdatesTheEntryInPlace) {
    RegisterJpeg();
    RegisterBitmapFormat("TIF - Tagged Image File", ".tif", TTestTiffBitmap::StaticClass(), nullptr);
    vxBitmapFormats->Items(1)->SetVisible(false);
    // ".Jpg" matches the stored ".JPG", so the entry at index 1 is overwritten and the count stays
    // at 3: raw, JPG and TIF. Title and both classes are replaced, the graphic class even by null,
    // while the visibility set by the caller survives.
    TvxBitmapFormat* again = RegisterBitmapFormat("Other", ".Jpg", TTestTiffBitmap::StaticClass(), nullptr);
    EXPECT_EQ(vxBitmapFormats->Count(), 3);
    EXPECT_EQ(again, vxBitmapFormats->Items(1));
    EXPECT_EQ(again->Extension(), ".JPG");
    EXPECT_EQ(again->Title(), "Other");
    EXPECT_EQ(again->BitmapClass(), TTestTiffBitmap::StaticClass());
    EXPECT_EQ(again->GraphicClass(), nullptr);
    EXPECT_FALSE(again->Visible());
}

TEST_F(BitmapFormatsTest, UnregisterByIDRemovesExactlyThatID) {
    // ID 1000 is used twice with other entries in between. The list is raw, .AAA, .JPG, .BBB,
    // .CCC; removing ID 1000 takes out indexes 1 and 3 and leaves raw, .JPG, .CCC. A removal loop
    // that skips an entry after deleting one, or stops at the first hit, would fail here.
    vxBitmapFormats->RegisterFormat("A", ".aaa", TvxBitmap32::StaticClass(), nullptr, 1000);
    RegisterJpeg();
    vxBitmapFormats->RegisterFormat("B", ".bbb", TvxBitmap32::StaticClass(), nullptr, 1000);
    vxBitmapFormats->RegisterFormat("C", ".ccc", TvxBitmap32::StaticClass(), nullptr, 7);
    EXPECT_TRUE(vxBitmapFormats->UnregisterByID(1000));
    ASSERT_EQ(vxBitmapFormats->Count(), 3);
    EXPECT_EQ(vxBitmapFormats->Items(1)->Extension(), ".JPG");
    EXPECT_EQ(vxBitmapFormats->Items(2)->Extension(), ".CCC");
    // Nothing with this ID is left, so the result is false rather than an error.
    EXPECT_FALSE(vxBitmapFormats->UnregisterByID(1000));
}

TEST_F(BitmapFormatsTest, WritingAnEntryCopiesAnotherOne) {
    RegisterJpeg();
    TvxBitmapFormat* other = vxBitmapFormats->RegisterFormat("C", ".ccc", TTestTiffBitmap::StaticClass(), nullptr, 7);
    other->SetVisible(false);
    // Writing to an index copies the values and does not store the pointer: the list holds two
    // separate entries with equal fields afterwards, so a later change to one leaves the other
    // alone. Null cannot be copied and raises EConvertError.
    vxBitmapFormats->SetItems(1, other);
    TvxBitmapFormat* copy = vxBitmapFormats->Items(1);
    EXPECT_NE(copy, other);
    EXPECT_EQ(copy->Title(), "C");
    EXPECT_EQ(copy->Extension(), ".CCC");
    EXPECT_EQ(copy->BitmapClass(), TTestTiffBitmap::StaticClass());
    EXPECT_EQ(copy->ID(), 7);
    EXPECT_FALSE(copy->Visible());
    EXPECT_THROW(vxBitmapFormats->SetItems(1, nullptr), EConvertError);
}

TEST_F(BitmapFormatsTest, NewVxBitmapMakesTheRegisteredClass) {
    RegisterJpeg();
    vxBitmapFormats->RegisterFormat("NEF - Nikon", ".nef", TTestTiffBitmap::StaticClass(), nullptr, 0);
    // The caller owns the new bitmap, hence the Owned wrapper around the returned pointer.
    Owned<TvxBitmap32> nef(NewVxBitmap("/photos/DSC_0001.NEF"));
    EXPECT_EQ(nef->ClassType(), TTestTiffBitmap::StaticClass());
    EXPECT_EQ(nef->XDotsPerInch(), 96.0f);
    Owned<TvxBitmap32> jpg(NewVxBitmap("*.jpg"));
    EXPECT_EQ(jpg->ClassType(), TTestJpegBitmap::StaticClass());

    // The message carries the extension in upper case. A name without a dot has an empty
    // extension, so the text then ends in the blank after "format".
    EXPECT_EQ(MessageOf([] { NewVxBitmap("notes.txt"); }), "No handler for image format .TXT");
    EXPECT_EQ(MessageOf([] { NewVxBitmap("README"); }), "No handler for image format ");
    EXPECT_EQ(MessageOf([] { NewVxBitmapGraphic("a.xyz"); }), "No handler for image format .XYZ");

    // The lock is free again after the error: another thread could take it.
    vxBitmapFormats->Lock();
    vxBitmapFormats->Unlock();

    // RegisterJpeg names TTestJpegGraphic as the graphic class, but this function makes a plain
    // TvxBitmap32Gr around the registered bitmap class. The bitmap is there from the start, unlike
    // in a wrapper made by its default constructor.
    Owned<TvxBitmap32Gr> graphic(NewVxBitmapGraphic("x.jpg"));
    EXPECT_EQ(graphic->ClassType(), TvxBitmap32Gr::StaticClass());
    ASSERT_TRUE(graphic->HasBitmap());
    EXPECT_EQ(graphic->Bitmap()->ClassType(), TTestJpegBitmap::StaticClass());
    EXPECT_EQ(graphic->BitmapClass(), TTestJpegBitmap::StaticClass());
}

TEST_F(BitmapFormatsTest, FilterColoursAreParsedAtStart) {
    // The values hold alpha, red, green and blue from the top byte down, so 0xFF0000FF is opaque
    // blue and 0xFFFFA500 is orange.
    EXPECT_EQ(vxBWFilterColors[0], 0xFF808080u);
    EXPECT_EQ(vxBWFilterColors[2], 0xFFFFA500u);
    EXPECT_EQ(vxBWFilterColors[5], 0xFF0000FFu);
    EXPECT_EQ(vxBWFilterColors[7], 0xFF000000u);
}

// --- the graphic wrapper ---

TEST_F(BitmapFormatsTest, FreshWrapperIsEmptyUntilItsBitmapIsRead) {
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    // None of these reads may create the bitmap; HasBitmap is still false after them. Without a
    // bitmap the wrapper answers with fixed defaults, which differ for the two directions: 96 and
    // 72.
    EXPECT_EQ(graphic->Width(), 0);
    EXPECT_EQ(graphic->Height(), 0);
    EXPECT_TRUE(graphic->GetEmpty());
    EXPECT_TRUE(graphic->Transparent());
    EXPECT_EQ(graphic->XDotsPerInch(), 96.0f);
    EXPECT_EQ(graphic->YDotsPerInch(), 72.0f);
    graphic->SetXDotsPerInch(300); // no bitmap: ignored, and none is made
    EXPECT_FALSE(graphic->HasBitmap());

    // The first call of Bitmap() creates the bitmap, still without pixels. From here on the
    // resolution comes from the bitmap, so the vertical value changes from 72 to 96.
    TvxBitmap32* bitmap = graphic->Bitmap();
    EXPECT_EQ(bitmap->ClassType(), TvxBitmap32::StaticClass());
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(graphic->YDotsPerInch(), 96.0f);

    // The bitmap class can be fixed in two ways: by passing it to CreateForClass, or in the
    // constructor of a derived wrapper.
    Owned<TvxBitmap32Gr> jpeg(TvxBitmap32Gr::CreateForClass(TTestJpegBitmap::StaticClass()));
    EXPECT_EQ(jpeg->Bitmap()->ClassType(), TTestJpegBitmap::StaticClass());
    auto ownGraphic = MakeOwned<TTestJpegGraphic>();
    EXPECT_EQ(ownGraphic->Bitmap()->ClassType(), TTestJpegBitmap::StaticClass());
}

TEST_F(BitmapFormatsTest, SizeIsChangedOnlyThroughSetSize) {
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    graphic->NewImage(3, 2);
    EXPECT_EQ(graphic->Width(), 3);
    // New images start as opaque black; (2, 1) is the last pixel of the 3 x 2 picture.
    EXPECT_EQ(graphic->Bitmap()->Pixels(2, 1), 0xFF000000u);
    // Both setters have the same signature, so one loop over member pointers covers them. The size
    // checks after the loop prove that a refused call changed nothing.
    for (auto set : {&TvxBitmap32Gr::SetWidth, &TvxBitmap32Gr::SetHeight}) {
        try {
            (graphic.get()->*set)(10);
            ADD_FAILURE();
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), "Dimensions must be changed with the SetSize method");
        }
    }
    EXPECT_EQ(graphic->Width(), 3);
    EXPECT_EQ(graphic->Height(), 2);
    graphic->Clear();
    EXPECT_FALSE(graphic->HasBitmap());
}

TEST_F(BitmapFormatsTest, LoadFromFileChoosesTheClassByExtension) {
    RegisterJpeg();
    RegisterBitmapFormat("TIF - Tagged Image File", ".tif", TTestTiffBitmap::StaticClass(), nullptr);
    testkit::TempDir dir;
    {
        auto jpeg = MakeOwned<TTestJpegBitmap>();
        jpeg->SetSize(2, 2);
        jpeg->SaveToFile(dir.File("a.jpg"));
        jpeg->SaveToFile(dir.File("b.jpg"));
        auto tiff = MakeOwned<TTestTiffBitmap>();
        tiff->SetSize(4, 1);
        tiff->SaveToFile(dir.File("c.tif"));
    }
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    // The wrapper starts without a bitmap, and the extension alone decides that a TIFF bitmap is
    // made, although the wrapper's own class is TvxBitmap32.
    graphic->LoadFromFile(dir.File("c.tif"));
    EXPECT_EQ(graphic->Bitmap()->ClassType(), TTestTiffBitmap::StaticClass());
    EXPECT_EQ(graphic->Width(), 4);

    graphic->LoadFromFile(dir.File("a.jpg"));
    TvxBitmap32* first = graphic->Bitmap();
    EXPECT_EQ(first->ClassType(), TTestJpegBitmap::StaticClass());
    EXPECT_EQ(graphic->Width(), 2);
    // The bitmap already has the class that ".jpg" asks for, so it is read into again and pointers
    // to it stay valid. A change of class, as from c.tif to a.jpg above, gives a new object
    // instead.
    graphic->LoadFromFile(dir.File("b.jpg"));
    EXPECT_EQ(graphic->Bitmap(), first);
    EXPECT_EQ(graphic->BitmapClass(), TvxBitmap32::StaticClass()); // the wrapper's own class stays

    // The file does not exist, yet the error is about the format: the extension is checked before
    // the file is opened. The failed load leaves the old picture in place.
    EXPECT_EQ(MessageOf([&] { graphic->LoadFromFile(dir.File("d.webp")); }),
              "No handler for image format .WEBP");
    EXPECT_EQ(graphic->Bitmap(), first);
    EXPECT_EQ(graphic->Width(), 2);

    // Saving keeps the bitmap's format, whatever the name says.
    graphic->SaveToFile(dir.File("e.png"));
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("e.png")).substr(0, 4), "JPEG");
}

TEST_F(BitmapFormatsTest, AssignCopiesBetweenWrappersAndBitmaps) {
    auto source = MakeOwned<TvxBitmap32Gr>();
    source->NewImage(2, 3);
    source->SetXDotsPerInch(200);

    auto target = MakeOwned<TvxBitmap32Gr>();
    target->Assign(source.get());
    EXPECT_EQ(target->Height(), 3);
    EXPECT_EQ(target->XDotsPerInch(), 200.0f);
    // The copy has a bitmap of its own, so editing one wrapper does not show in the other.
    EXPECT_NE(target->Bitmap(), source->Bitmap());

    // Assigning a wrapper to itself, or its own bitmap to it, must keep the picture. Code that
    // cleared the target before copying would destroy its own source here.
    target->Assign(target.get());
    target->Assign(target->Bitmap());
    EXPECT_EQ(target->Height(), 3);

    auto emptyWrapper = MakeOwned<TvxBitmap32Gr>();
    // An empty source empties the target, and null does the same further down.
    target->Assign(emptyWrapper.get());
    EXPECT_FALSE(target->HasBitmap());

    auto kit = MakeOwned<TvxBitmap>(5, 1);
    target->Assign(kit.get());
    EXPECT_EQ(target->Width(), 5);
    target->Assign(nullptr);
    EXPECT_FALSE(target->HasBitmap());

    // A kit bitmap that is assigned a wrapper takes the wrapper's picture (AssignTo).
    auto kitTarget = MakeOwned<TvxBitmap32>();
    source->Bitmap()->SetPixels(1, 2, 0xFF00FF00);
    kitTarget->Assign(source.get());
    EXPECT_EQ(kitTarget->Pixels(1, 2), 0xFF00FF00u);
}

TEST_F(BitmapFormatsTest, StreamsUseTheBitmapsFormat) {
    Owned<TvxBitmap32Gr> graphic(TvxBitmap32Gr::CreateForClass(TTestJpegBitmap::StaticClass()));
    graphic->NewImage(1, 1);
    auto stream = MakeOwned<TStringStream>();
    graphic->SaveToStream(stream.get());
    EXPECT_EQ(stream->DataString().substr(0, 4), "JPEG");
    // Writing leaves the position at the end of the stream, so it has to go back to the start
    // before reading.
    stream->SetPosition(0);
    auto copy = MakeOwned<TvxBitmap32Gr>();
    // A stream has no file name to choose a class by, so a bitmap of the right class must be in
    // place before loading; it then reads the tag itself.
    copy->SetBitmap(Create<TTestJpegBitmap>());
    copy->LoadFromStream(stream.get());
    EXPECT_EQ(copy->Width(), 1);
}

TEST_F(BitmapFormatsTest, GraphicFormatsBecomeKnownToThePictureClass) {
    // A graphic class of the picture class's own holding two extensions: taking over one of them takes the
    // class out with both.
    TPicture::RegisterFileFormat("jpg", "Foreign JPEG", TTestTiffBitmap::StaticClass());
    TPicture::RegisterFileFormat("jfif", "Foreign JFIF", TTestTiffBitmap::StaticClass());
    RegisterJpeg();
    RegisterBitmapFormat("PNG - Portable Network Graphic Format", ".png", TTestPngBitmap::StaticClass(), nullptr);
    vxRegisterGraphicFormats();

    // The lookup takes the extension with or without the dot and in any letter case.
    EXPECT_EQ(GetGraphicClassForFileExtension(".JPG"), TTestJpegGraphic::StaticClass());
    EXPECT_EQ(GetGraphicClassForFileExtension("jfif"), nullptr);
    // PNG was registered without a graphic class, so it falls back to TvxBitmap32Gr, which the raw
    // format uses as well.
    EXPECT_EQ(GetGraphicClassForFileExtension("png"), TvxBitmap32Gr::StaticClass());
    EXPECT_EQ(GetGraphicClassForFileExtension("cvapixels"), TvxBitmap32Gr::StaticClass());
    std::vector<std::string> listed;
    for (const TPicFileFormat& f : TPicture::FileFormats()) listed.push_back(f.Extension + "=" + f.Description);
    EXPECT_EQ(listed, (std::vector<std::string>{"cvapixels=CVAPIXELS - Corvanta Pixel Format",
                                                std::string("jpg=") + JpgTitle,
                                                "png=PNG - Portable Network Graphic Format"}));
    // Again: the same list, nothing lost to the classes the formats share.
    vxRegisterGraphicFormats();
    EXPECT_EQ(TPicture::FileFormats().size(), 3u);
    for (const TPicFileFormat& f : TPicture::FileFormats()) TPicture::UnregisterGraphicClass(f.GraphicClass);
}

TEST_F(BitmapFormatsTest, DrawScalesThePictureIntoTheRectangle) {
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    graphic->SetSize(2, 1);
    graphic->Bitmap()->SetPixels(0, 0, 0xFFFF0000);
    graphic->Bitmap()->SetPixels(1, 0, 0x80000080); // half-transparent blue, premultiplied
    // The surface is larger than the target rectangle, which leaves a white border for checking
    // that nothing is drawn outside it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 6);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Right and bottom are exclusive: the picture covers columns 2 to 7 and rows 1 to 4, with red
    // in columns 2 to 4 and blue in columns 5 to 7.
    graphic->Draw(cr, lcl::TRect{2, 1, 8, 5}); // each source pixel becomes 3 x 4
    // Cairo requires a flush before the pixel memory is read directly; drawing may still be
    // pending without it.
    cairo_surface_flush(surface);
    auto at = [&](int x, int y) {
        // Rows are stride bytes apart, so the offset is added to the byte pointer before the cast
        // to 32-bit pixels.
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x];
    };
    EXPECT_EQ(at(2, 1), 0xFFFF0000u);
    EXPECT_EQ(at(3, 3), 0xFFFF0000u);
    // With alpha 0x80, white keeps 255 - 128 = 127 = 0x7F of each channel. Red and green end at
    // 0x7F, and blue at 0x80 + 0x7F = 0xFF.
    EXPECT_EQ(at(7, 4), 0xFF7F7FFFu); // blue at half over white
    EXPECT_EQ(at(1, 1), 0xFFFFFFFFu); // outside the rectangle
    EXPECT_EQ(at(8, 3), 0xFFFFFFFFu);
    EXPECT_EQ(at(4, 5), 0xFFFFFFFFu);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
} // namespace zf
