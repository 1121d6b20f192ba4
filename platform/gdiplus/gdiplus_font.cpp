// Font families and fonts: family names resolved with fontconfig among the installed fonts or in a private
// collection, the styles a family offers, and fonts of a family, em size, style and unit.

#include "platform/gdiplus/gdiplus_objects.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>

namespace zf {

static bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The family value of an installed face equal to name (ignoring case), or "" when no installed face has it.
static std::string InstalledFamily(FcConfig* config, const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    std::string found;
    for (int i = 0; fonts && i < fonts->nfont && found.empty(); ++i) {
        FcChar8* value = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &value) == FcResultMatch; ++n) {
            if (SameName(name, reinterpret_cast<const char*>(value))) {
                found = reinterpret_cast<const char*>(value);
                break;
            }
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The installed family fontconfig's own aliases put in place of name (metric-compatible substitutes such as
// Liberation Sans for Arial): the first installed family the configuration binds to the name as strongly as
// the name itself. The weakly bound ones that follow are the default fallback every unknown name gets.
static std::string AliasedFamily(const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    std::string found;
    FcPatternIter iter;
    FcPatternIterStart(pattern, &iter);
    do {
        if (!FcPatternIterIsValid(pattern, &iter) ||
            std::strcmp(FcPatternIterGetObject(pattern, &iter), FC_FAMILY))
            continue;
        const int count = FcPatternIterValueCount(pattern, &iter);
        for (int n = 1; n < count && found.empty(); ++n) {
            FcValue value;
            FcValueBinding binding = FcValueBindingWeak;
            if (FcPatternIterGetValue(pattern, &iter, n, &value, &binding) != FcResultMatch) break;
            if (binding == FcValueBindingWeak) break;
            if (value.type == FcTypeString)
                found = InstalledFamily(nullptr, reinterpret_cast<const char*>(value.u.s));
        }
    } while (found.empty() && FcPatternIterNext(pattern, &iter));
    FcPatternDestroy(pattern);
    return found;
}

// The installed family fontconfig picks for a generic name such as "sans-serif".
static std::string GenericFamily(const char* generic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string found;
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        found = reinterpret_cast<const char*>(value);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

// Windows interface families with no metric-compatible free substitute: they stand for the generic family
// of their kind, which is what a Windows program asking for them expects to look like.
static const char* WindowsGenericOf(const std::string& name) {
    static const struct {
        const char* FName;
        const char* FGeneric;
    } kWindowsFamilies[] = {
        {"Tahoma", "sans-serif"},        {"Segoe UI", "sans-serif"},
        {"MS Sans Serif", "sans-serif"}, {"Microsoft Sans Serif", "sans-serif"},
        {"MS Shell Dlg", "sans-serif"},  {"MS Shell Dlg 2", "sans-serif"},
        {"Verdana", "sans-serif"},       {"Lucida Console", "monospace"},
        {"Consolas", "monospace"},
    };
    for (const auto& entry : kWindowsFamilies)
        if (SameName(name, entry.FName)) return entry.FGeneric;
    return nullptr;
}

static std::string LookUpInstalledFamily(const std::string& name) {
    std::string found = InstalledFamily(nullptr, name);
    if (found.empty()) found = AliasedFamily(name);
    if (found.empty())
        if (const char* generic = WindowsGenericOf(name)) found = GenericFamily(generic);
    return found;
}

// Answers about the installed fonts, kept for as long as fontconfig keeps its configuration (a rescan after
// fonts are installed makes a new one). Names come from documents too, so a table is bounded. Tables are
// never destroyed: a thread may still draw text while the program exits.
template <typename TAnswer>
class TInstalledFontAnswers {
public:
    // The answer for name, made by LookUp when this configuration has none yet.
    template <typename TLookUp>
    TAnswer Get(const std::string& name, TLookUp LookUp) {
        FcConfig* current = FcConfigGetCurrent();
        {
            std::lock_guard<std::mutex> hold(FLock);
            if (current != FConfig) {
                FAnswers.clear();
                FConfig = current;
            }
            if (auto it = FAnswers.find(name); it != FAnswers.end()) return it->second;
        }
        TAnswer found = LookUp(name);
        std::lock_guard<std::mutex> hold(FLock);
        if (current == FConfig) {
            if (FAnswers.size() >= kMostNames) FAnswers.clear();
            FAnswers.emplace(name, found);
        }
        return found;
    }

private:
    static constexpr size_t kMostNames = 1024;
    std::mutex FLock;
    FcConfig* FConfig = nullptr;
    std::map<std::string, TAnswer> FAnswers;
};

// Every canvas font asks for its family, and a look-up runs fontconfig's whole substitution.
static std::string ResolveInstalledFamily(const std::string& name) {
    static auto* resolved = new TInstalledFontAnswers<std::string>;
    return resolved->Get(name, LookUpInstalledFamily);
}

PangoFontMap* FontMapOf(const GpFontFamily& family) {
    if (family.FCollection && family.FCollection->FFontMap) return family.FCollection->FFontMap;
    return pango_cairo_font_map_get_default();
}

// --- families ----------------------------------------------------------------------------------------------

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                      GpFontFamily** fontFamily) {
    if (!name || !fontFamily) return InvalidParameter;
    *fontFamily = nullptr;
    const std::string wanted = Utf16ToUtf8(name, -1, nullptr);
    std::string found;
    GpFontCollection* collection = nullptr;
    if (fontCollection && fontCollection->FPrivate) {
        // A private collection knows only the families added to it, by their exact names.
        for (const std::string& family : fontCollection->FFamilies) {
            if (SameName(wanted, family.c_str())) {
                found = family;
                collection = fontCollection;
                break;
            }
        }
    } else if (!wanted.empty()) {
        found = ResolveInstalledFamily(wanted);
    }
    if (found.empty()) return FontFamilyNotFound;
    *fontFamily = new GpFontFamily{found, collection};
    return Ok;
}

// One family object for the process, as GDI+ keeps its generic families; deleting it does nothing.
static GpFontFamily* GenericSansSerif() {
    static GpFontFamily* const family = [] {
        std::string name = GenericFamily("sans-serif");
        return name.empty() ? nullptr : new GpFontFamily{name, nullptr};
    }();
    return family;
}

GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily) {
    if (!nativeFamily) return InvalidParameter;
    *nativeFamily = GenericSansSerif();
    return *nativeFamily ? Ok : FontFamilyNotFound;
}

GpStatus GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily) {
    if (!fontFamily || !clonedFontFamily) return InvalidParameter;
    *clonedFontFamily = new GpFontFamily(*fontFamily);
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* fontFamily) {
    if (!fontFamily) return InvalidParameter;
    if (fontFamily != GenericSansSerif()) delete fontFamily;
    return Ok;
}

// A style is available when the family has a face that shows it or that it can be simulated from: bold
// from a lighter face, italic from an upright one (never the other way). Underline and strikeout are
// drawn for any face. The answer for each of the four weight and slant wishes is one bit of a mask.
static int StyleBit(bool bold, bool italic) {
    return 1 << ((bold ? 2 : 0) + (italic ? 1 : 0));
}

static int FacesStyleMask(FcConfig* config, const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    int mask = 0;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
        const bool bold = weight >= FC_WEIGHT_DEMIBOLD, italic = slant != FC_SLANT_ROMAN;
        for (bool wantBold : {false, true})
            for (bool wantItalic : {false, true})
                if ((!bold || wantBold) && (!italic || wantItalic)) mask |= StyleBit(wantBold, wantItalic);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return mask;
}

// Every font made asks this twice; the faces of an installed family are listed once per configuration. A
// private collection's configuration gains faces in place, so its families are listed on every ask.
static bool StyleAvailable(const GpFontFamily& family, INT style) {
    int mask = 0;
    if (FcConfig* config = family.FCollection ? family.FCollection->FConfig : nullptr) {
        mask = FacesStyleMask(config, family.FName);
    } else {
        static auto* installed = new TInstalledFontAnswers<int>;
        mask = installed->Get(family.FName,
                              [](const std::string& name) { return FacesStyleMask(nullptr, name); });
    }
    return mask & StyleBit(style & FontStyleBold, style & FontStyleItalic);
}

GpStatus GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* isStyleAvailable) {
    if (!family || !isStyleAvailable) return InvalidParameter;
    *isStyleAvailable = StyleAvailable(*family, style);
    return Ok;
}

// --- fonts -------------------------------------------------------------------------------------------------

GpStatus GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font) {
    if (!fontFamily || !font || !(emSize > 0)) return InvalidParameter;
    // Display is a device unit, which GDI+ refuses for fonts.
    if (unit < UnitWorld || unit > UnitMillimeter || unit == UnitDisplay) return InvalidParameter;
    if (!StyleAvailable(*fontFamily, style)) return FontStyleNotFound;
    *font = new GpFont{*fontFamily, emSize, style, GpUnit(unit)};
    return Ok;
}

GpStatus GdipDeleteFont(GpFont* font) {
    if (!font) return InvalidParameter;
    delete font;
    return Ok;
}

REAL FontEmSizeInWorld(const GpFont& font, REAL dpi) {
    switch (font.FUnit) {
    case UnitPoint:
        return font.FEmSize * dpi / 72;
    case UnitInch:
        return font.FEmSize * dpi;
    case UnitDocument:
        return font.FEmSize * dpi / 300;
    case UnitMillimeter:
        return font.FEmSize * dpi / 25.4f;
    default:
        return font.FEmSize; // world and pixel units: one world unit per unit
    }
}

} // namespace zf
