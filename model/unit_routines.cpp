/*
 * A set of separate helpers for the model: asking for passwords, building thumbnail ids, keeping
 * the list of supported extensions, logging rename rules, finding JPEGs in a stream, and drawing
 * centred text, watermarks and placeholder pictures. They meet mainly in shared globals:
 * PasswordList holds remembered passwords, and SupportedExtensions mirrors the registry in
 * vxBitmapFormats, so a change to the registry is followed by a rebuild. The drawing routines
 * measure text through TextBox, and both centring functions place their lines through CenterLine.
 */
#include "model/unit_routines.h"

#include <algorithm>
#include <cmath>

#include "framework/named_lock.h"
#include "framework/translation.h"
#include "helpers/bit_routines.h"
#include "helpers/hashes.h"
#include "helpers/number_texts.h"
#include "framework/wide_file.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/stream_search.h"
#include "imaging/bitmap_formats.h"
#include "model/html_resources.h"
#include "model/model_unit.h"
#include "imaging/formats/non_image_bitmap.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "rtl/point_rect.h"

namespace zf {

namespace {
// A static inside the function is built on first use, so a prompt can be installed during start-up
// whatever the order of initialisation. An empty function means that none is installed.
TPasswordPrompt& InstalledPasswordPrompt() {
    static TPasswordPrompt prompt;
    return prompt;
}
} // namespace

// Replaces the prompt installed before; an empty one brings back the plain query of AskPassword.
void SetPasswordPrompt(TPasswordPrompt prompt) { InstalledPasswordPrompt() = std::move(prompt); }

// Clears both results before asking, so nothing from an earlier call survives. The plain query has
// no keep choice and leaves keep false.
bool AskPassword(const std::string& caption, const std::string& subText, std::string& typed, bool& keep) {
    keep = false;
    typed.clear();
    if (const TPasswordPrompt& prompt = InstalledPasswordPrompt()) return prompt(caption, subText, typed, keep);
    return InputQueryDlg(caption.empty() ? TranslateText("Password") : caption, TranslateText("Password:"), subText,
                         typed, true);
}

bool RequestPassword(const std::string& key, const std::string& password, const std::string& caption,
                     const std::string& subText) {
    // A remembered password counts only if it matches the one wanted now, ignoring letter case; an
    // outdated entry leads to the question. With an empty key nothing is looked up or stored.
    if (!key.empty() && PasswordList && AnsiSameText(PasswordList->Values(key), password)) return true;
    std::string typed;
    bool keep = false;
    // Cancelling is a plain refusal without a message; only a wrong entry is reported.
    if (!AskPassword(caption, subText, typed, keep)) return false;
    if (!AnsiSameText(typed, password)) {
        ShowMessageDlg(TranslateText("Incorrect password"));
        return false;
    }
    // Stores the text as typed. Its letter case may differ from the password's, which the look-up
    // above tolerates.
    if (keep && !key.empty() && PasswordList) PasswordList->SetValues(key, typed);
    return true;
}

void BuildThumbGUID(const std::string& text1, int32_t number1, const std::string& text2, std::string& guid,
                    int32_t number2) {
    // One lock for all callers, made on the first call. The guard below releases it even when
    // building the id throws.
    static TxomCriticalSection thumbCritical("uWallSched.ThumbCritical");
    thumbCritical.Acquire();
    struct TRelease {
        ~TRelease() { thumbCritical.Release(); }
    } release;
    const std::string text = text1 + IntToStr(number1) + text2 + IntToStr(number2);
    // Every prefix of the text in turn: the hash then weighs the first characters most.
    std::string prefixes;
    // Counts characters, not bytes, so no prefix ends inside a multi-byte character. "abc" becomes
    // "a" + "ab" + "abc" = "aababc"; n characters grow to n(n+1)/2.
    const size_t length = Utf8Length(text);
    for (size_t n = 1; n <= length; ++n) prefixes += Utf8Copy(text, 1, n);
    guid = StrToHex(WideHashString(prefixes, 16));
}

// "800x600" and "800X600" both give 800 by 600: the separator is sought in a lower-case copy and
// the numbers are cut from the original. Without an x the size stays 0 by 0.
void SizeForDimension(const std::string& text, TPoint& size) {
    size = TPoint{0, 0};
    const size_t x = LowerCase(text).find('x');
    if (x == std::string::npos) return;
    size.X = WideStrToInt(text.substr(0, x));
    size.Y = WideStrToInt(text.substr(x + 1, 10));
}

// Refills the list from the registry. The entries carry pointers to the format objects, so it has
// to run again after formats are removed. Without a registry the list ends up empty.
void RebuildSupportedExtensions() {
    if (!SupportedExtensions) return;
    SupportedExtensions->Clear();
    if (!vxBitmapFormats) return;
    for (int i = 0; i < vxBitmapFormats->Count(); ++i) {
        TvxBitmapFormat* format = vxBitmapFormats->Items(i);
        if (!SameText(format->Extension(), ".THM")) SupportedExtensions->AddObject(format->Extension(), format);
    }
}

void RegisterNonImageFormats() {
    if (!NonImageExtensions) return;
    if (!vxBitmapFormats) CreateBitmapFormats();
    bool added = false;
    for (int i = 0; i < NonImageExtensions->Count(); ++i) {
        const std::string extension = NonImageExtensions->Strings(i);
        // The look-up wants a file name, so ".abc" is tried as "x.abc". An extension that already
        // has a format keeps it.
        if (vxBitmapFormats->FormatForFileName("x" + extension)) continue;
        // All of these formats share one id, by which UnRegisterNonImageFormats removes them
        // together.
        vxBitmapFormats->RegisterFormat(Format("Supported Non Image Format (*%s)", {extension}), extension,
                                        TvxNONBitmap::StaticClass(), nullptr, NonImageFormatID);
        added = true;
    }
    if (added) RebuildSupportedExtensions();
}

void UnRegisterNonImageFormats() {
    if (vxBitmapFormats && vxBitmapFormats->UnregisterByID(NonImageFormatID)) RebuildSupportedExtensions();
}

// Keeps the latest rule first: a known one moves to the front, a new one is inserted there, and
// the list is cut to 19 entries. Rules without a % sign are not logged.
void LogRenameRule(TStrings* list, const std::string& rule) {
    if (!list || rule.find('%') == std::string::npos) return;
    const int index = list->IndexOf(rule);
    if (index >= 0) {
        list->Move(index, 0);
    } else {
        list->Insert(0, rule);
        while (list->Count() > 19) list->Delete(19);
    }
    // Saved after a move too, so that the file keeps the order of use.
    list->SaveToFile(WideChangeFileExt(RenameRulesFile, ".TXT"));
}

bool EnumJpegsInStream(TStream* stream, THTMLResources* resources, int32_t startPosition) {
    // The caller's position is put back on every way out, exceptions included, although the search
    // and the copying move it.
    const int64_t kept = stream->Position();
    struct TKeepPosition {
        TStream* Stream;
        int64_t Position;
        ~TKeepPosition() { Stream->SetPosition(Position); }
    } keep{stream, kept};
    static constexpr char startOfImage[] = {'\xFF', '\xD8', '\xFF'};
    bool found = false;
    stream->SetPosition(startPosition);
    int64_t position = startPosition;
    while (true) {
        // The search begins one byte after the position it is given.
        int64_t start = position - 1;
        // The search fills start and end with the bounds of the picture found; end lies just
        // behind its last byte, as the copied length end - start shows.
        int64_t end = 0;
        if (!FindJpegInStream(stream, start, end, std::string_view(startOfImage, 3), 0, -1, -1, false, 0, 0,
                              nullptr))
            break;
        THTMLResource* resource = resources->Add();
        stream->SetPosition(start);
        resource->Stream()->CopyFrom(stream, end - start);
        // Named after its offset in the stream: a picture found at byte 512 is called "512".
        resource->SetName(IntToStr(start));
        found = true;
        // A picture may follow right behind the one found.
        position = end;
        stream->SetPosition(position);
    }
    return found;
}

void AddWatermark(TvxBitmap32* picture, TvxBitmap32* watermark, int x, int y) {
    auto mark = MakeOwned<TvxBitmap32>();
    auto blended = MakeOwned<TvxBitmap32>();
    // Works on a copy, so that the blend settings below do not change the caller's watermark.
    mark->Assign(watermark);
    blended->Assign(picture);
    mark->SetBlendMode(vxBlendNormal);
    // 164/255 makes the mark about 64 percent opaque.
    mark->SetBlendOpacity(164.0f / 255.0f);
    mark->PutBitmapOffset(blended.get(), false, static_cast<float>(x), static_cast<float>(y), 1.0f);
    // The picture is replaced only now, so an exception during blending leaves it as it was.
    picture->Assign(blended.get());
}

namespace {

// The box of one unwrapped line of text in the canvas's font, from (0, 0).
TvxRect TextBox(TvxCanvas* canvas, const std::string& text) {
    // A box far larger than any usual line, so its edges do not limit the text. MeasureText gets
    // it as the limits and returns the measured box in it.
    TvxRect box{0, 0, 100000, 100000};
    canvas->MeasureText(box, box, text, false, vxTextAlignNear, vxTextAlignNear);
    return box;
}

int TextPixelWidth(TvxCanvas* canvas, const std::string& text) {
    const TvxRect box = TextBox(canvas, text);
    return static_cast<int>(std::lround(box.Right - box.Left));
}

int TextPixelHeight(TvxCanvas* canvas, const std::string& text) {
    const TvxRect box = TextBox(canvas, text);
    return static_cast<int>(std::lround(box.Bottom - box.Top));
}

// Draws text into the rectangle, centred both ways, cut at clip.
void DrawTextCentered(TvxCanvas* canvas, const TvxRect& place, const TvxRect& clip, const std::string& text) {
    if (!canvas->BeginScene()) return;
    canvas->IntersectClipRect(clip);
    canvas->FillText(place, clip, text, false, 1, vxTextAlignCenter, vxTextAlignCenter);
    canvas->ResetClipRect();
    canvas->EndScene();
}

// Returns the left offset within rect: a text 80 wide in a rect 200 wide gives 60, and a text
// wider than rect gives a negative offset. topOffset counts from rect.Top.
int CenterLine(TvxCanvas* canvas, const std::string& text, int topOffset, const TRect& rect, bool cut) {
    const int x = (rect.Right - rect.Left - TextPixelWidth(canvas, text)) / 2;
    const float left = static_cast<float>(rect.Left + x);
    const float top = static_cast<float>(rect.Top + topOffset);
    // The place is one blank wider than the text, which leaves some room at the right edge.
    const TvxRect place{left, top, left + TextPixelWidth(canvas, text + " "), top + TextPixelHeight(canvas, text)};
    TvxRect clip = place;
    // Cutting limits only the right and bottom edges to rect.
    if (cut) {
        clip.Right = std::min(clip.Right, static_cast<float>(rect.Right));
        clip.Bottom = std::min(clip.Bottom, static_cast<float>(rect.Bottom));
    }
    DrawTextCentered(canvas, place, clip, text);
    return x;
}

} // namespace

int CalculateTextLength(int width, TvxFont* font) {
    auto scratch = MakeOwned<TvxBitmap>();
    // The bitmap serves only to provide a canvas for measuring.
    scratch->SetSize(1, 1);
    TvxCanvas* canvas = scratch->Canvas();
    if (font) canvas->Font()->Assign(font);
    const int characterWidth = TextPixelWidth(canvas, "X");
    if (characterWidth == 0) throw EDivByZero("Division by zero");
    // Whole characters as wide as an "X": a width of 100 with an "X" of 7 gives 14.
    return width / characterWidth;
}

// Accepts null and swallows whatever Delete throws. The pointer is passed by value, so the
// caller's own variable keeps its old value.
void ReleaseBitmap(TvxBitmap* bitmap) {
    if (!bitmap) return;
    try {
        bitmap->Delete();
    } catch (...) {
    }
}

int CenterText(TvxCanvas* canvas, const std::string& text, int topOffset, const TRect& rect) {
    return CenterLine(canvas, text, topOffset, rect, false);
}

int CenterTextOnCanvas(TvxCanvas* canvas, TStrings* lines, int top, const TRect& rect) {
    if (!canvas || !lines || lines->Count() == 0) return top;
    const int lineHeight = TextPixelHeight(canvas, "X");
    const int gap = lineHeight / 4;
    const int count = lines->Count();
    // A negative top asks for vertical centring. Two lines of 16 have a gap of 4 and take 36 in
    // all, so in a rect 100 high they start at 50 - 18 = 32.
    if (top < 0) top = (rect.Bottom - rect.Top) / 2 - (count * lineHeight + (count - 1) * gap) / 2;
    if (top >= rect.Bottom - rect.Top) return top;
    for (int i = 0; i < count; ++i) {
        const std::string line = lines->Strings(i);
        CenterLine(canvas, line, top, rect, true);
        // Moves on by the line's own height, so the returned value lies one gap below the last
        // line, ready for more text.
        top += TextPixelHeight(canvas, line) + gap;
    }
    return top;
}

void ApplyWatermark(TvxBitmap* graphic, const std::string& text) {
    auto work = MakeOwned<TvxBitmap>();
    work->Assign(graphic);
    TvxCanvas* canvas = work->Canvas();
    if (!canvas) return;
    // The size goes down from 20 one step at a time until the text fits the width, but not below
    // 8, where a long text may still be too wide.
    float size = 20;
    canvas->Font()->SetFamily("Arial");
    canvas->Font()->SetSize(size);
    while (TextPixelWidth(canvas, text) > work->Width() && size > 8) canvas->Font()->SetSize(--size);
    // The copy supplies only the size: its pixels are painted opaque black, so graphic ends up
    // with just the band and the text.
    work->Clear(0xFF000000);
    const double h = work->Height();
    const double t = TextPixelHeight(canvas, "X");
    // The band is one text line high around the middle: a height of 100 and a line of 20 give 40
    // to 60.
    const int bandTop = static_cast<int>(std::lround(h / 2 - t / 2));
    const int bandBottom = static_cast<int>(std::lround(h / 2 + t / 2));
    if (canvas->BeginScene()) {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFF1F1F1F);
        canvas->FillRect({0, static_cast<float>(bandTop), static_cast<float>(work->Width()), static_cast<float>(bandBottom)},
                         0, 0, {}, 1, vxCornerRound);
        canvas->EndScene();
    }
    canvas->Fill()->SetSolidColor(0xFF000000);
    CenterText(canvas, text, bandTop, TRect{0, 0, work->Width(), work->Height()});
    graphic->Assign(work.get());
}

std::vector<std::string> CrossImageLines(const std::string& text, double charactersPerLine) {
    // Zero means that no width could be measured; the text then stays in one piece.
    if (charactersPerLine == 0) return {text};
    // Narrower than one character still moves on by one, so the cutting ends.
    const size_t perLine = std::max<size_t>(1, static_cast<size_t>(charactersPerLine));
    std::vector<std::string> lines;
    const size_t length = Utf8Length(text);
    // Cuts by characters, without regard to words: "abcde" at 2.5 per line gives "ab", "cd" and
    // "e". An empty text gives no lines here.
    for (size_t i = 0; i < length; i += perLine) lines.push_back(Utf8Copy(text, i + 1, perLine));
    return lines;
}

// Makes a white picture with a red cross from corner to corner and the text in red over it,
// centred line by line from the top. The guard unlocks the bitmap on the early returns as well.
void CrossImage(TvxBitmap32* bitmap, int width, int height, const std::string& text) {
    bitmap->Lock();
    struct TUnlock {
        TvxBitmap32* Bitmap;
        ~TUnlock() { Bitmap->Unlock(); }
    } unlock{bitmap};
    bitmap->SetSize(width, height);
    bitmap->Clear(0xFFFFFFFF);
    TvxCanvas* canvas = bitmap->Canvas();
    if (!canvas || width <= 0 || height <= 0) return;
    auto measure = [canvas](const std::string& s) { return TextBox(canvas, s); };
    const TvxRect sample = measure("abcABCXjg");
    // The sample has nine characters, so this is their mean width: 63 wide gives 7, and a width of
    // 100 then holds 14 per line.
    const float averageWidth = (sample.Right - sample.Left) / 9;
    const float lineHeight = sample.Bottom - sample.Top;
    const double perLine = averageWidth > 0 ? width / averageWidth : 0;
    // FillText and DrawLine use different brushes, so both are set to red.
    for (TvxBrush* brush : {canvas->Fill(), canvas->Stroke()}) {
        brush->SetStyle(vxBrushSolid);
        brush->SetSolidColor(0xFFFF0000);
    }
    if (!canvas->BeginScene()) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    canvas->DrawLine({0, 0}, {w, h}, 1);
    canvas->DrawLine({w, 0}, {0, h}, 1);
    float y = 1;
    for (const std::string& line : CrossImageLines(text, perLine)) {
        const TvxRect box = measure(line);
        const float lineWidth = box.Right - box.Left;
        const float x = w / 2 - lineWidth / 2;
        const TvxRect place{x, y, x + lineWidth, y + lineHeight};
        canvas->FillText(place, place, line, false, 1, vxTextAlignNear, vxTextAlignNear);
        // The line height comes from the sample, so the lines are evenly spaced. The loop does not
        // stop at the lower edge.
        y += lineHeight + 2;
    }
    canvas->EndScene();
}

// The folder is joined to the file name as it stands, so it must end with a separator. An empty
// folder gives an empty name and leaves sizeText at "0x0".
std::string StoreBlankThumb(const std::string& folder, std::string& sizeText, int size, TvxColor color) {
    sizeText = "0x0";
    if (folder.empty()) return {};
    const std::string fileName = folder + "tmbBlank.png";
    if (WideFileExists(fileName)) WideDeleteFile(fileName);
    Owned<TvxBitmap32> bitmap(NewVxBitmap(fileName));
    bitmap->SetSize(size, size);
    // The colour is the transparent one, so every pixel is written transparent.
    bitmap->Clear(color & 0x00FFFFFFu);
    sizeText = IntToStr(bitmap->Width()) + "x" + IntToStr(bitmap->Height());
    bitmap->SaveToFile(fileName);
    return fileName;
}

} // namespace zf
