#pragma once
// Pictures for the processor's tests: made by ImageMagick, loaded into items, and their pixels as RGB bytes
// to compare with what ImageMagick makes of the same picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "effects/effect_kinds.h"
#include "effects/processor/effect_processor.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "macros/tests/macro_fixture.h"
#include "testkit/run_tool.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {

// The kit's canvas, the model, tag and macro units (masks expand in the commands) and the effect captions.
class TProcessorTest : public TMacroTest {
protected:
    // Pictures are drawn (resized, laid on canvases) through the kit's canvas, as in the program.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    void SetUp() override {
        TMacroTest::SetUp();
        InitEffectCaptions();
    }
    void TearDown() override {
        DoneEffectCaptions();
        TMacroTest::TearDown();
    }
    static std::string Quoted(const std::string& path) { return "'" + path + "'"; }
    // What is wrong with a written JPEG: empty when djpeg decodes it whole at size ("WxH") and exiv2 reads
    // the Artist it should carry.
    static std::string JpegReadBack(const std::string& file, const std::string& size, const std::string& artist) {
        const std::string read = testkit::RunTool("djpeg " + Quoted(file) + " 2>&1 | identify -format '%wx%h' -");
        if (read != size) return "djpeg and identify read " + read;
        const std::string tag = testkit::RunTool("exiv2 -q -K Exif.Image.Artist -Pv " + Quoted(file) + " 2>&1");
        return tag == artist + "\n" ? "" : "exiv2 reads " + tag;
    }
    // A picture that ImageMagick draws from its arguments (e.g. "-size 8x6 xc:red ..."), loaded.
    Owned<TImageItem> Picture(const std::string& name, const std::string& drawing, bool load = true) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert " + drawing + " " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        if (load) item->Load(false, false, false);
        return item;
    }
    // A small picture with distinct corners, so that every turn and mirror shows.
    std::string Corners(int w = 7, int h = 5) {
        return "-size " + std::to_string(w) + "x" + std::to_string(h) +
               " xc:'#808080' -fill '#FF0000' -draw 'point 0,0' -fill '#00FF00' -draw 'point " +
               std::to_string(w - 1) + ",0' -fill '#0000FF' -draw 'point 0," + std::to_string(h - 1) +
               "' -fill '#FFFF00' -draw 'rectangle 2,1 3,2'";
    }
    static std::string Rgb(TvxBitmap32* bitmap) {
        std::string rgb;
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x) {
                const uint32_t p = bitmap->Pixels(x, y);
                rgb += char((p >> 16) & 255);
                rgb += char((p >> 8) & 255);
                rgb += char(p & 255);
            }
        return rgb;
    }
    static std::string Rgb(TImageItem* item) { return Rgb(item->Graphic()->Bitmap()); }
    // Empty when the RGB bytes are equal, else where they first differ (pictures are too long to print).
    static std::string Difference(const std::string& actual, const std::string& expected) {
        if (actual == expected) return "";
        if (actual.size() != expected.size())
            return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
        size_t i = 0;
        while (actual[i] == expected[i]) ++i;
        auto pixel = [&](const std::string& s) {
            const size_t p = i / 3 * 3;
            char text[16];
            std::snprintf(text, sizeof text, "%02X%02X%02X", uint8_t(s[p]), uint8_t(s[p + 1]), uint8_t(s[p + 2]));
            return std::string(text);
        };
        return "pixel " + std::to_string(i / 3) + ": " + pixel(actual) + " against " + pixel(expected);
    }
    // What ImageMagick makes of file with the operations, as RGB bytes.
    std::string Expected(const std::string& file, const std::string& operations) {
        const std::string out = FDir.File("expected.rgb");
        testkit::MustRunTool("convert " + Quoted(file) + " " + operations + " -depth 8 rgb:" + Quoted(out));
        return testkit::ReadFileBytes(out);
    }
};

} // namespace zf
