/*
 * Lets a class carry a whole set of collage texts with little code of its own. The class holds a
 * TCollageTexts member, expands the macro with that member's name to get its accessors, and calls
 * PublishCollageTexts while registering its properties. A value set by name then goes through the
 * setter to AssignCollageText, which copies it into the object the set already owns. Make has to
 * run before the first such value, since a copy into a missing object is dropped, and Free ends
 * the set's life.
 */
#pragma once
// The header, footer, sub-text, captions and watermarks that a collage page shares with its collage (the
// defaults a new page takes over): one set of owned objects, its accessors and its published properties.

#include "rtl/class_builder.h"

namespace zf {

// Names are enough here, because this header only stores and passes pointers. Code that uses the
// objects themselves includes their own headers.
class TFont;
class TImageCaptions;
class TStringList;
class TXOMClass;

// A plain struct that owns its objects by convention only: it has no destructor, so the class
// holding it must call Free. Plain assignment would copy the pointers and leave two sets owning
// the same objects, which is why CopyFrom exists. Calling Make on a filled set would lose the
// objects already there.
struct TCollageTexts {
    // Header, footer and sub-text start switched off, captions and watermarks switched on. Make
    // and Free leave all five switches alone.
    bool ShowHeader = false;
    // Null until Make and again after Free. In between it is the same list throughout, as new text
    // is copied into it. Make leaves it without lines.
    TStringList* Header = nullptr;
    // Size and bold style come from the first two arguments of Make, so each class that holds a
    // set can start with its own heading style.
    TFont* HeaderFont = nullptr;
    // Independent of the text: switching the footer off keeps its lines and font for when it is
    // switched on again.
    bool ShowFooter = false;
    TStringList* Footer = nullptr;
    // Takes its size from the last argument of Make, which offers no bold choice for the footer as
    // it does for the header.
    TFont* FooterFont = nullptr;
    // Off at first although the list below is already filled, so switching it on is enough to have
    // a text to show.
    bool ShowSubText = false;
    // The one string list that Make does not leave empty: it gets the single line
    // DefaultCollageSubText. Setting another list replaces the content, not the object.
    TStringList* SubText = nullptr;
    // Starts at size 8 in every set, as Make takes no argument for it. SetSubTextFont can change
    // it afterwards.
    TFont* SubTextFont = nullptr;
    bool ShowCaptions = true;
    // Created by Make whether or not slot effects are installed, unlike the watermarks below.
    TImageCaptions* Captions = nullptr;
    // May be true while the list below is null, so code that draws watermarks has to test the
    // pointer as well as this switch.
    bool ShowWatermarks = true;
    // A list of the installed slot effects; nullptr without them.
    TXOMClass* Watermarks = nullptr;

    // The owned objects: the fonts "Arial" at these sizes (8 for the sub-text), the default sub-text.
    void Make(int headerSize, bool headerBold, int footerSize);
    // Sets each pointer to null as it frees the object, so a second call finds nothing left to
    // free, and the accessors answer nullptr afterwards. A watermark list that was never made is
    // no special case.
    void Free();
    // The switches and copies of the objects.
    void CopyFrom(const TCollageTexts& source);
};

// A new value of an owned text, font or caption list is copied in.
void AssignCollageText(TStringList* target, TStringList* value);
// Changes the settings of the existing font, so whoever holds the pointer from HeaderFont() sees
// the new ones. The font passed in stays with the caller.
void AssignCollageText(TFont* target, TFont* value);
// Has its own overload because TImageCaptions is only a declared name here, and the compiler could
// not convert its pointer to that of another class.
void AssignCollageText(TImageCaptions* target, TImageCaptions* value);
// Serves the watermark list. Without slot effects the target is null and the call does nothing, so
// a class can pass on a watermark value without testing for the effects first.
void AssignCollageText(TXOMClass* target, TXOMClass* value);

// The accessors of a class that keeps its texts in the member Texts.
#define ZF_COLLAGE_TEXT_PROPERTIES(Texts)                                                                    \
    bool ShowHeader() const {                                                                                \
        return Texts.ShowHeader;                                                                             \
    }                                                                                                        \
    void SetShowHeader(bool value) {                                                                         \
        Texts.ShowHeader = value;                                                                            \
    }                                                                                                        \
    TStringList* Header() const {                                                                            \
        return Texts.Header;                                                                                 \
    }                                                                                                        \
    void SetHeader(TStringList* value) {                                                                     \
        AssignCollageText(Texts.Header, value);                                                              \
    }                                                                                                        \
    TFont* HeaderFont() const {                                                                              \
        return Texts.HeaderFont;                                                                             \
    }                                                                                                        \
    void SetHeaderFont(TFont* value) {                                                                       \
        AssignCollageText(Texts.HeaderFont, value);                                                          \
    }                                                                                                        \
    bool ShowFooter() const {                                                                                \
        return Texts.ShowFooter;                                                                             \
    }                                                                                                        \
    void SetShowFooter(bool value) {                                                                         \
        Texts.ShowFooter = value;                                                                            \
    }                                                                                                        \
    TStringList* Footer() const {                                                                            \
        return Texts.Footer;                                                                                 \
    }                                                                                                        \
    void SetFooter(TStringList* value) {                                                                     \
        AssignCollageText(Texts.Footer, value);                                                              \
    }                                                                                                        \
    TFont* FooterFont() const {                                                                              \
        return Texts.FooterFont;                                                                             \
    }                                                                                                        \
    void SetFooterFont(TFont* value) {                                                                       \
        AssignCollageText(Texts.FooterFont, value);                                                          \
    }                                                                                                        \
    bool ShowSubText() const {                                                                               \
        return Texts.ShowSubText;                                                                            \
    }                                                                                                        \
    void SetShowSubText(bool value) {                                                                        \
        Texts.ShowSubText = value;                                                                           \
    }                                                                                                        \
    TStringList* SubText() const {                                                                           \
        return Texts.SubText;                                                                                \
    }                                                                                                        \
    void SetSubText(TStringList* value) {                                                                    \
        AssignCollageText(Texts.SubText, value);                                                             \
    }                                                                                                        \
    TFont* SubTextFont() const {                                                                             \
        return Texts.SubTextFont;                                                                            \
    }                                                                                                        \
    void SetSubTextFont(TFont* value) {                                                                      \
        AssignCollageText(Texts.SubTextFont, value);                                                         \
    }                                                                                                        \
    bool ShowCaptions() const {                                                                              \
        return Texts.ShowCaptions;                                                                           \
    }                                                                                                        \
    void SetShowCaptions(bool value) {                                                                       \
        Texts.ShowCaptions = value;                                                                          \
    }                                                                                                        \
    TImageCaptions* Captions() const {                                                                       \
        return Texts.Captions;                                                                               \
    }                                                                                                        \
    void SetCaptions(TImageCaptions* value) {                                                                \
        AssignCollageText(Texts.Captions, value);                                                            \
    }                                                                                                        \
    bool ShowWatermarks() const {                                                                            \
        return Texts.ShowWatermarks;                                                                         \
    }                                                                                                        \
    void SetShowWatermarks(bool value) {                                                                     \
        Texts.ShowWatermarks = value;                                                                        \
    }                                                                                                        \
    TXOMClass* Watermarks() const {                                                                          \
        return Texts.Watermarks;                                                                             \
    }                                                                                                        \
    void SetWatermarks(TXOMClass* value) {                                                                   \
        AssignCollageText(Texts.Watermarks, value);                                                          \
    }

// Publishes the texts' properties, in their stored order.
template <class T> void PublishCollageTexts(TClassBuilder<T>& c) {
    // T needs a getter and a setter under each name used here. The macro supplies all of them, and
    // a missing one stops the build at this function. The quoted names are what stored data refers
    // to, so a C++ accessor can be renamed but its string has to stay.
    c.Property("ShowHeader", &T::ShowHeader, &T::SetShowHeader);
    // The getter hands out the live object, while the setter copies into it. The same holds for
    // the other object properties below.
    c.Property("Header", &T::Header, &T::SetHeader);
    c.Property("HeaderFont", &T::HeaderFont, &T::SetHeaderFont);
    // The footer repeats the header's pattern of switch, text and font. The three are separate
    // values, so one can be changed without touching the other two.
    c.Property("ShowFooter", &T::ShowFooter, &T::SetShowFooter);
    c.Property("Footer", &T::Footer, &T::SetFooter);
    c.Property("FooterFont", &T::FooterFont, &T::SetFooterFont);
    // From here to the end the names and their order are the same as in the list TCollageSlot
    // publishes for itself. The slot registers its own accessors, so a change here does not reach
    // it and has to be made there too if the two are to stay alike.
    c.Property("ShowSubText", &T::ShowSubText, &T::SetShowSubText);
    c.Property("SubText", &T::SubText, &T::SetSubText);
    c.Property("SubTextFont", &T::SubTextFont, &T::SetSubTextFont);
    // A plain value that is stored apart from the captions, so hidden captions keep their content.
    c.Property("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions);
    c.Property("Captions", &T::Captions, &T::SetCaptions);
    c.Property("ShowWatermarks", &T::ShowWatermarks, &T::SetShowWatermarks);
    // The getter answers nullptr when no slot effects are installed, and the setter then ignores
    // what it is given. It is the only property here whose object can be missing after Make.
    c.Property("Watermarks", &T::Watermarks, &T::SetWatermarks);
}

} // namespace zf
