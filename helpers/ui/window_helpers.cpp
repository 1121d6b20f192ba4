#include "helpers/ui/window_helpers.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/frames.h"
#include "platform/lcl/icon.h"
#include "platform/lcl/screen.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"

namespace zf {

int WindowsPixelsPerInch = 0;

TCustomForm* HVZGetWinOwner() { return Application ? Application->MainForm() : nullptr; }

GtkWidget* HVZGetWndOwner() {
    TCustomForm* owner = HVZGetWinOwner();
    if (!owner) return nullptr;
    owner->HandleNeeded();
    return owner->Handle();
}

TCustomForm* TopForm(TControl* Control, bool IncludeSelf) {
    if (!Control) return nullptr;
    if (IncludeSelf)
        if (auto* form = dynamic_cast<TCustomForm*>(Control)) return form;
    for (TControl* c = Control->Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c); form && !form->Parent()) return form;
    return nullptr;
}

TFrame* TopFrame(TControl* Control) {
    TFrame* result = nullptr;
    for (TControl* c = Control ? Control->Parent() : nullptr; c; c = c->Parent())
        if (auto* frame = dynamic_cast<TFrame*>(c)) result = frame;
    return result;
}

TCustomForm* ParentForm(TControl* Control) {
    for (TControl* c = Control ? Control->Parent() : nullptr; c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
    return nullptr;
}

TControl* TopClass(TControl* Control, TClass AClass) {
    for (TControl* c = Control ? Control->Parent() : nullptr; c; c = c->Parent())
        if (c->InheritsFrom(AClass)) return c;
    return nullptr;
}

TControl* ParentControlClass(TControl* Control, TClass AClass) { return TopClass(Control, AClass); }

TComponent* TopOwnerClass(TComponent* Component, TClass AClass) {
    for (TComponent* c = Component ? Component->Owner() : nullptr; c; c = c->Owner())
        if (c->InheritsFrom(AClass)) return c;
    return nullptr;
}

namespace {

bool ApplicationActive() {
    for (TCustomForm* form : ScreenForms())
        if (form->Active()) return true;
    return false;
}

} // namespace

bool ForceForegroundWindow(TCustomForm* Form) {
    if (!Form || !ApplicationActive()) return false;
    if (Form->WindowState() == wsMinimized) Form->SetWindowState(wsNormal);
    if (Form->Active()) return true;
    Form->BringToFront();
    if (Application) Application->ProcessMessages();
    return Form->Active();
}

void ForceFormToMonitor(TCustomForm* Form, int Monitor) {
    if (!Form || Monitor < 0 || Monitor >= DisplayMonitorCount()) return;
    lcl::TRect current = DisplayMonitorBounds(DisplayMonitorOfForm(Form));
    lcl::TRect target = DisplayMonitorBounds(Monitor);
    double rx = current.Width() > 0 ? double(target.Width()) / current.Width() : 1;
    double ry = current.Height() > 0 ? double(target.Height()) / current.Height() : 1;
    int x = static_cast<int>(std::nearbyint((Form->Left() - current.Left) * rx));
    int y = static_cast<int>(std::nearbyint((Form->Top() - current.Top) * ry));
    TPosition placement = Form->Position();
    if (placement == poScreenCenter) {
        x = target.Width() / 2 - Form->Width() / 2;
        y = target.Height() / 2 - Form->Height() / 2;
    }
    // A placed position would move the window back when it is shown next.
    Form->SetPosition(poDesigned);
    Form->SetBounds(target.Left + x, target.Top + y, Form->Width(), Form->Height());
    Form->SetPosition(placement);
}

bool ScreenSaverRunning() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                  "org.freedesktop.ScreenSaver", "GetActive", nullptr,
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000,
                                                  nullptr, nullptr);
    bool active = false;
    if (reply) {
        gboolean value = FALSE;
        g_variant_get(reply, "(b)", &value);
        active = value;
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return active;
}

double WindowsPaintScale() {
    if (WindowsPixelsPerInch == 0) WindowsPixelsPerInch = ScreenPixelsPerInch();
    return WindowsPixelsPerInch / 96.0;
}

bool IsMouseOverControl(TControl* Control) {
    if (!Control) return false;
    lcl::TPoint p = Control->ScreenToClient(GetCursorPos());
    return p.X >= 0 && p.Y >= 0 && p.X < Control->ClientWidth() && p.Y < Control->ClientHeight();
}

bool IsMouseButtonDown(int Button) {
    switch (Button) {
    case 0: return PointerButtonDown(lcl::mbLeft);
    case 1: return PointerButtonDown(lcl::mbRight);
    case 2: return PointerButtonDown(lcl::mbMiddle);
    default: return false;
    }
}

void SimulateKey(TWinControl* Control, uint16_t Key, lcl::TShiftState Shift, bool Extended) {
    if (Control) PostKeyToWindow(Control, Key, Shift, Extended);
}

void PostKeyToWindow(TWinControl* Control, uint16_t Key, lcl::TShiftState Shift, bool) {
    if (!Control) return;
    uint16_t down = Key;
    Control->KeyDown(down, Shift);
    uint16_t up = Key;
    Control->KeyUp(up, Shift);
    if (Application) Application->ProcessMessages();
}

lcl::TPoint GetMemoCaretPos(TWinControl* Control) {
    if (!Control) return {0, 0};
    Control->HandleNeeded();
    return GetCaretPosOfHandle(Control->Handle());
}

lcl::TPoint GetCaretPosOfHandle(GtkWidget* Wnd) {
    if (Wnd && GTK_IS_TEXT_VIEW(Wnd)) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(Wnd));
        GtkTextIter caret;
        gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
        return {gtk_text_iter_get_line_offset(&caret), gtk_text_iter_get_line(&caret)};
    }
    if (Wnd && GTK_IS_ENTRY(Wnd)) return {gtk_editable_get_position(GTK_EDITABLE(Wnd)), 0};
    return {0, 0};
}

void ShortCutToKeyAndShift(uint16_t ShortCut, uint16_t& Key, lcl::TShiftState& Shift) {
    Shift = {};
    Key = ShortCut;
    struct TBit {
        uint16_t Mask;
        lcl::TShiftStateItem Item;
    };
    for (TBit bit : {TBit{8192, lcl::ssShift}, TBit{16384, lcl::ssCtrl}, TBit{32768, lcl::ssAlt},
                     TBit{4096, lcl::ssMeta}})
        if (Key & bit.Mask) {
            Shift.Include(bit.Item);
            Key &= static_cast<uint16_t>(~bit.Mask);
        }
}

TIcon* BitmapToIcon(TvxBitmap* Bitmap) {
    if (!Bitmap) return nullptr;
    int width = 32, height = 32;
    gtk_icon_size_lookup(GTK_ICON_SIZE_DND, &width, &height);
    // A bitmap that shows a resource hands over the resource's pixels.
    TvxBitmap* source = Bitmap->ResourceBitmap() ? Bitmap->ResourceBitmap() : Bitmap;
    auto sized = MakeOwned<TvxBitmap>(source->Width(), source->Height());
    if (!source->IsEmpty()) std::copy_n(source->Bits(), size_t(source->Width()) * size_t(source->Height()), sized->Bits());
    if (!sized->IsEmpty()) sized->Resize(width, height, ifLinear);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    if (!sized->IsEmpty())
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Straight colours; a transparent pixel stays 0, the mask's hole.
                TvxColor c = sized->Pixels(x, y);
                uint32_t a = c >> 24;
                if (a == 0) continue;
                auto straight = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
                pixels[size_t(y) * size_t(width) + size_t(x)] = (a << 24) | (straight((c >> 16) & 255) << 16) |
                                                                (straight((c >> 8) & 255) << 8) | straight(c & 255);
            }
    auto* icon = Create<TIcon>();
    icon->SetPixels(width, height, std::move(pixels));
    return icon;
}

std::string ButtonCaption(int Kind) {
    static const char* const captions[] = {"Yes",   "No",  "OK",        "Cancel",     "Abort", "Retry",
                                           "Ignore", "All", "No to All", "Yes to All", "Help",  "Close"};
    if (Kind < 0 || Kind > 11) return "";
    return TranslateText(captions[Kind]);
}

std::string ShortStringStyle(const std::string& Text, int MaxLength, bool AtEnd, const std::string& Ellipsis) {
    size_t max = static_cast<size_t>(MaxLength < 1 ? 1 : MaxLength);
    size_t length = Utf8Length(Text);
    if (length <= max) return Text;
    if (AtEnd) return Utf8Copy(Text, 1, max) + Ellipsis;
    return Ellipsis + Utf8Copy(Text, length - max + 1, max);
}

void SetState(TControl* Control, bool Enabled) {
    if (!Control) return;
    Control->SetEnabled(Enabled);
    Control->Invalidate();
}

void Enable(TControl* Control) { SetState(Control, true); }
void Disable(TControl* Control) { SetState(Control, false); }

double SafeTime(double Value) { return std::nearbyint(Value * 1e12) / 1e12; }

} // namespace zf
