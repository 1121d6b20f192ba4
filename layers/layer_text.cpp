// The component text of layers: writing a layer, and reading layer text back into a layer. Layer text
// comes from the clipboard and so from outside: only the layer classes are read, nested objects are passed
// over without being created, event lines are dropped, and the text's size is bounded.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "layers/balloon_layer.h"
#include "layers/bitmap_layer.h"
#include "layers/effects_layer_fx.h"
#include "layers/group_layer.h"
#include "layers/layer_base.h"
#include "layers/layer_lists.h"
#include "layers/layer_text.h"
#include "layers/mask_brush.h"
#include "layers/text_layer.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/integer_consts.h"
#include "imaging/formats/format_init.h"
#include "layers/vector_layer.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "helpers/guids.h"
#include "rtl/collection.h"
#include "rtl/typinfo.h"
#include "vector/core/brush.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"

namespace zf {

namespace {

const char* const kLayerClasses[] = {"TvxLayer",        "TvxBitmapLayer", "TvxTextLayer", "TvxVectorLayer",
                                     "TvxBalloonLayer", "TvxPathLayer",   "TvxGroupLayer"};

// A sub-layer read and not yet in its group: it ends its update and joins the group once the sizes of the
// whole text are checked, so that nothing is rendered for a text whose layers together are too large.
struct TPendingSubLayer {
    TvxGroupLayer* Group;
    Owned<TvxLayer> Sub;
};

int64_t CheckOwnReadSizes(TvxLayer* layer);

// Reads the root record's properties into the layer; unknown properties are passed over, nested records
// other than a group's sub-layers are skipped. The sub-layers read wait in Pending, in the order read.
class TLayerTextReader : public TReader {
public:
    TLayerTextReader(TStream* stream, std::vector<TPendingSubLayer>& pending) : TReader(stream), FPending(pending) {}

    void ReadInto(TvxLayer* layer) {
        ReadSignature();
        const TComponentHeader header = ReadComponentHeader();
        if (!IsLayerClassName(header.ClassName)) throw EReadError("Not a layer: " + header.ClassName);
        ObjectName = header.ObjectName;
        SetRoot(layer);
        ReadRecord(layer);
    }

    // The pixels of the sub-layers read (CheckOwnReadSizes of each).
    int64_t Pixels = 0;
    // The name the root's object line gives ("object Name: TClass"); empty for an unnamed line.
    std::string ObjectName;

protected:
    bool Error(const std::string& message) override {
        return message.find("Unknown property") != std::string::npos ||
               message.find("Invalid property path") != std::string::npos;
    }

private:
    // The properties of a layer record, then its children: a group's sub-layers of the layer classes are
    // made and read, every other child record is passed over.
    void ReadRecord(TvxLayer* layer) {
        while (!EndOfList()) ReadProperty(layer);
        ReadListEnd();
        auto* group = dynamic_cast<TvxGroupLayer*>(layer);
        if (group) group->SubLayers()->Clear();
        int count = 0;
        while (!EndOfList()) {
            if (group) ReadSubLayer(group, count);
            else SkipChild();
        }
        ReadListEnd();
    }

    void ReadSubLayer(TvxGroupLayer* group, int& count) {
        TNestingGuard guard(FDepth);
        const TComponentHeader header = ReadComponentHeader();
        const bool room = count < kMaxSubLayers;
        Owned<TvxLayer> sub(room && IsLayerClassName(header.ClassName)
                                ? NewLayerOfClass(header.ClassName, group->SubLayers()->Owner())
                                : nullptr);
        if (!sub) {
            SkipRest();
            return;
        }
        ++count;
        sub->BeginUpdate();
        // Sub-layers of this one go with it when its reading fails.
        const size_t mark = FPending.size();
        try {
            ReadRecord(sub.get());
            AddLayerTextPixels(Pixels, CheckOwnReadSizes(sub.get()));
        } catch (...) {
            FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(mark), FPending.end());
            sub->CancelUpdate();
            throw;
        }
        FPending.push_back({group, std::move(sub)});
    }

    void SkipChild() {
        TNestingGuard guard(FDepth);
        ReadComponentHeader();
        SkipRest();
    }

    void SkipRest() {
        while (!EndOfList()) {
            ReadStr();
            SkipValue();
        }
        ReadListEnd();
        while (!EndOfList()) SkipChild();
        ReadListEnd();
    }

    int FDepth = 0;
    std::vector<TPendingSubLayer>& FPending;
};

// The writer leaves out a value equal to its property's declared default, while a kind's constructor may
// give it another (a balloon's font family, a text layer's font size and first text, brush colours): such
// a value is written here as well, so a layer text read onto a fresh layer of the kind gives every value back.
class TLayerTextWriter : public TWriter {
public:
    explicit TLayerTextWriter(TStream* stream) : TWriter(stream) {}

    void WriteLayer(TvxLayer* layer) {
        WriteStr(layer->ClassName());
        WriteStr(layer->Name());
        WriteProperties(layer);
        Owned<TvxLayer> fresh(NewLayerOfClass(layer->ClassName(), nullptr));
        if (fresh) WriteUnlikeFresh(layer, fresh.get(), "", 0);
        WriteListEnd();
        layer->GetChildren([this](TComponent* child) { WriteComponent(child); }, Root());
        if (auto* group = dynamic_cast<TvxGroupLayer*>(layer))
            for (int i = 0; i < group->SubLayers()->Count(); ++i) WriteLayer(group->SubLayers()->Items(i));
        WriteListEnd();
    }

private:
    void WriteUnlikeFresh(TObject* obj, TObject* fresh, const std::string& path, int depth) {
        for (PPropInfo prop : GetPropList(obj->ClassType())) {
            if (prop->Kind == tkClass) {
                if (depth < 3) WriteUnlikeFreshPart(prop, obj, fresh, path, depth);
                continue;
            }
            if (prop->Kind == tkMethod || !prop->Writable()) continue;
            // A storing rule that leaves the value out even on a fresh object says the value lives elsewhere
            // (positions, indexes); a brush's colour counts only while it paints solid.
            if (prop->Stored && (IsStoredProp(obj, prop) || !IsStoredProp(fresh, prop))) continue;
            if (auto* brush = dynamic_cast<TvxBrush*>(obj); brush && brush->Style() != vxBrushSolid) continue;
            if (prop->IsOrdinal()) {
                const int64_t value = prop->GetOrd(obj);
                if (value == prop->GetOrd(fresh)) continue;
                if (!prop->Stored && !(prop->Default && (prop->Kind == tkBool ? (value != 0) == (*prop->Default != 0)
                                                                               : value == *prop->Default)))
                    continue; // written already
                WriteStr(path + prop->Name);
                WriteOrdinal(prop, value);
            } else if (prop->Kind == tkFloat) {
                const long double value = prop->GetFloat(obj);
                const std::optional<float> def = FloatDefault(prop);
                if (value == prop->GetFloat(fresh) || (!prop->Stored && !(def && value == (long double)*def))) continue;
                WriteStr(path + prop->Name);
                WriteFloat(value);
            } else if (prop->IsText()) {
                const std::string value = prop->GetStr(obj);
                if (value == prop->GetStr(fresh) || (!prop->Stored && !value.empty())) continue;
                WriteStr(path + prop->Name);
                if (prop->Kind == tkWString) WriteWideString(value);
                else if (prop->Kind == tkUString) WriteUnicodeString(value);
                else WriteString(value);
            }
        }
    }

    // Sub-objects written as "Name.Property" (fonts, brushes, effect settings); collections and references
    // to other components are left to the writer.
    void WriteUnlikeFreshPart(PPropInfo prop, TObject* obj, TObject* fresh, const std::string& path, int depth) {
        if (!prop->GetObject || !IsStoredProp(obj, prop)) return;
        TObject* part = prop->GetObject(obj);
        TObject* freshPart = prop->GetObject(fresh);
        if (!part || !freshPart || part->ClassType() != freshPart->ClassType()) return;
        if (dynamic_cast<TCollection*>(part) || !dynamic_cast<TPersistent*>(part)) return;
        if (auto* component = dynamic_cast<TComponent*>(part);
            component && !(component->ComponentStyle().Contains(csSubComponent) &&
                           (component->Owner() == obj || !component->Owner())))
            return;
        WriteUnlikeFresh(part, freshPart, path + prop->Name + ".", depth + 1);
    }

    void WriteOrdinal(PPropInfo prop, int64_t value) {
        switch (prop->Kind) {
        case tkInteger: {
            std::string ident;
            TIntToIdent toIdent = FindIntToIdent(prop->TypeName);
            if (toIdent && toIdent(value, ident)) WriteIdent(ident);
            else WriteInteger(value);
            break;
        }
        case tkEnumeration:
            WriteIdent(GetEnumName(*prop->EnumType, static_cast<int>(value)));
            break;
        case tkBool:
            WriteBoolean(value != 0);
            break;
        case tkSet:
            WriteSet(static_cast<uint64_t>(value), *prop->EnumType);
            break;
        case tkChar:
            WriteChar(static_cast<char>(value));
            break;
        case tkWChar:
        case tkUChar:
            WriteWideChar(static_cast<char32_t>(value));
            break;
        case tkQWord:
            WriteUInt64(static_cast<uint64_t>(value));
            break;
        default:
            WriteInteger(value);
            break;
        }
    }
};

// The largest picture a layer read from text would render (its pixels): its own size, the margins its
// effects add at its scale, and a skew's shear; a stroke's picture takes its own update rectangle. Checked
// while the layer is still updating, so nothing has been rendered for it; its sub-layers are not counted.
int64_t CheckOwnReadSizes(TvxLayer* layer) {
    const double w = std::fabs(double(layer->Width())), h = std::fabs(double(layer->Height()));
    const double s = std::fabs(double(layer->Scale()));
    int64_t largest = CheckLayerPictureSize(w, h);
    CheckLayerPictureSize(s, 1);
    double margin = 0;
    if (TvxLayerFX* fx = layer->LayerFX()) {
        margin += std::fabs(double(fx->GlowSettings()->Size())) + std::fabs(double(fx->ShadowSettings()->Size())) +
                  std::fabs(double(fx->ShadowSettings()->Distance()));
        margin = margin * s + std::fabs(double(fx->BevelSettings()->Size())) +
                 std::fabs(double(fx->StrokeSettings()->Thickness()));
    }
    if (auto* text = dynamic_cast<TvxTextLayer*>(layer))
        margin += s * (std::fabs(double(text->ShadowSettings()->Size())) +
                       std::fabs(double(text->ShadowSettings()->Distance()))) +
                  std::fabs(double(text->StrokeThickness()));
    largest = std::max(largest, CheckLayerPictureSize(w + 2 * margin, h + 2 * margin));
    const TvxMatrix m = layer->Matrix();
    largest = std::max(largest,
                       CheckLayerPictureSize(w + std::fabs(double(m.m21)) * h, std::fabs(double(m.m12)) * w + h));
    TvxLayerBrushItems* strokes = layer->BrushItems();
    for (int i = 0; strokes && i < strokes->Count(); ++i)
        if (TvxLayerBrushTrace* trace = strokes->Items(i)->Trace()) {
            const TvxRect r = trace->UpdateRect()->Rect();
            largest = std::max(largest, CheckLayerPictureSize(double(r.Right) - r.Left, double(r.Bottom) - r.Top));
        }
    return largest;
}

// The layer's own sizes checked, and its sub-layers' added up.
int64_t CheckReadSizes(TvxLayer* layer) {
    int64_t total = CheckOwnReadSizes(layer);
    if (auto* group = dynamic_cast<TvxGroupLayer*>(layer))
        for (int i = 0; i < group->SubLayers()->Count(); ++i)
            AddLayerTextPixels(total, CheckReadSizes(group->SubLayers()->Items(i)));
    return total;
}

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Moves i past a name; false when none starts at i.
bool SkipName(const std::string& s, size_t& i) {
    if (i >= s.size() || !IsNameStart(s[i])) return false;
    while (i < s.size() && IsNameChar(s[i])) ++i;
    return true;
}

void SkipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

bool StartsWithEventName(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, 2, "On") != 0 || i + 2 >= line.size()) return false;
    if (!std::isupper(static_cast<unsigned char>(line[i + 2]))) return false;
    i += 2;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_')) ++i;
    return line.compare(i, 3, " = ") == 0;
}

} // namespace

int64_t CheckLayerPictureSize(double Width, double Height) {
    // Whole sides, ceiled, and anything not a number or beyond the limit as one pixel too many.
    auto side = [](double v) {
        if (!std::isfinite(v) || v > double(MaxPicturePixels)) return MaxPicturePixels + 1;
        return v <= 0 ? int64_t(0) : int64_t(std::ceil(v));
    };
    const int64_t width = side(Width), height = side(Height);
    CheckPictureSize(width, height);
    return std::max<int64_t>(width, 1) * std::max<int64_t>(height, 1);
}

int64_t CheckLayerTextPixels(TvxLayer* Layer) { return Layer ? CheckReadSizes(Layer) : 0; }

void AddLayerTextPixels(int64_t& Total, int64_t Pixels) {
    Total += Pixels;
    if (Total > kMaxLayerTextPixels)
        throw Exception("The picture is too large (" + std::to_string(Total) + " pixels in all)");
}

bool IsLayerClassName(const std::string& AName) {
    for (const char* name : kLayerClasses)
        if (AName == name) return true;
    return false;
}

std::string ObjectLineClass(const std::string& AText, size_t Pos) {
    size_t i = Pos;
    if (AText.compare(Pos, 7, "object ") == 0) i += 7;
    else if (AText.compare(Pos, 10, "inherited ") == 0) i += 10;
    else if (AText.compare(Pos, 7, "inline ") == 0) i += 7;
    else return {};
    SkipBlanks(AText, i);
    size_t start = i;
    if (!SkipName(AText, i)) return {};
    size_t end = i;
    SkipBlanks(AText, i);
    if (i < AText.size() && AText[i] == ':') {
        ++i;
        SkipBlanks(AText, i);
        start = i;
        if (!SkipName(AText, i)) return {};
        end = i;
        SkipBlanks(AText, i);
    }
    if (i < AText.size() && AText[i] == '[') {
        const size_t close = AText.find(']', i);
        if (close == std::string::npos) return {};
        i = close + 1;
        SkipBlanks(AText, i);
    }
    if (i < AText.size() && AText[i] != '\r' && AText[i] != '\n') return {};
    return AText.substr(start, end - start);
}

size_t NextObjectLine(const std::string& AText, size_t From) {
    for (size_t p = From; p < AText.size();) {
        if ((p == 0 || AText[p - 1] == '\n') && !ObjectLineClass(AText, p).empty()) return p;
        p = AText.find('\n', p);
        if (p == std::string::npos) break;
        ++p;
    }
    return std::string::npos;
}

std::string GuidOfLayerText(const std::string& AText) {
    const size_t at = AText.find("GUID = ");
    if (at == std::string::npos) return {};
    const size_t start = at + 8; // after the opening quote
    if (start + 32 > AText.size()) return {};
    return AText.substr(start, 32);
}

std::string WithoutEventLines(const std::string& AText) {
    std::string out;
    out.reserve(AText.size());
    size_t start = 0;
    while (start < AText.size()) {
        size_t end = AText.find('\n', start);
        end = end == std::string::npos ? AText.size() : end + 1;
        const std::string line = AText.substr(start, end - start);
        if (!StartsWithEventName(line)) out += line;
        start = end;
    }
    return out;
}

TvxLayer* NewLayerOfClass(const std::string& AClass, TComponent* Owner) {
    if (AClass == "TvxLayer") return Create<TvxLayer>(Owner);
    if (AClass == "TvxBitmapLayer") return Create<TvxBitmapLayer>(Owner);
    if (AClass == "TvxTextLayer") return Create<TvxTextLayer>(Owner);
    if (AClass == "TvxVectorLayer") return Create<TvxVectorLayer>(Owner);
    if (AClass == "TvxPathLayer") return Create<TvxPathLayer>(Owner);
    if (AClass == "TvxBalloonLayer") return Create<TvxBalloonLayer>(Owner);
    if (AClass == "TvxGroupLayer") return Create<TvxGroupLayer>(Owner);
    return nullptr;
}

void GiveTextName(TvxLayer* Layer, const std::string& AName) {
    // In a list the count is appended, so a pasted copy does not take the name of the layer it came from.
    const std::string name = Layer->Layers() ? AName + "_" + std::to_string(Layer->Layers()->Count()) : AName;
    try {
        Layer->SetName(name);
    } catch (const EComponentError&) {
        // Taken already, or not a name: the layer keeps the one it has.
    }
}

void CopySubLayers(TvxGroupLayer* From, TvxGroupLayer* To, bool KeepGUIDs) {
    TvxLayers* subs = To->SubLayers();
    subs->Clear();
    for (int i = 0; i < From->SubLayers()->Count(); ++i) {
        TvxLayer* source = From->SubLayers()->Items(i);
        Owned<TvxLayer> copy(NewLayerOfClass(source->ClassName(), subs->Owner()));
        if (!copy) continue;
        copy->FromString(source->AsString()); // a nested group reads its own sub-layers
        if (!KeepGUIDs) {
            copy->SetGUID(NewGUID(true));
            if (auto* group = dynamic_cast<TvxGroupLayer*>(copy.get()))
                CopySubLayers(static_cast<TvxGroupLayer*>(source), group, false);
        }
        subs->Add(copy.release());
    }
}

std::string TvxLayer::AsString() {
    auto binary = MakeOwned<TMemoryStream>();
    {
        TLayerTextWriter writer(binary.get());
        writer.SetRoot(this);
        writer.WriteSignature();
        writer.WriteLayer(this);
    }
    binary->SetPosition(0);
    auto text = MakeOwned<TStringStream>();
    ComponentBinaryToText(binary.get(), text.get());
    return text->DataString();
}

void TvxLayer::FromString(const std::string& AText) {
    if (AText.empty() || AText.size() > kMaxLayerTextSize) return;
    const std::string head = AText.substr(0, AText.size() - 1);
    const size_t line = NextObjectLine(head, 0);
    if (line == std::string::npos || ObjectLineClass(head, line).compare(0, 3, "Tvx") != 0 ||
        head.find("Layer") == std::string::npos)
        return;
    ReadComponentText(AText);
}

void TvxLayer::ReadComponentText(const std::string& AText) {
    BeginUpdate();
    FReading = true;
    std::vector<TPendingSubLayer> pending;
    std::string name;
    try {
        auto input = MakeOwned<TStringStream>(WithoutEventLines(AText));
        auto binary = MakeOwned<TMemoryStream>();
        ComponentTextToBinary(input.get(), binary.get());
        binary->SetPosition(0);
        TLayerTextReader reader(binary.get(), pending);
        reader.ReadInto(this);
        // Every size of the text, the sub-layers' added up, before anything of it is rendered.
        int64_t pixels = reader.Pixels;
        AddLayerTextPixels(pixels, CheckOwnReadSizes(this));
        name = reader.ObjectName;
    } catch (...) {
        FReading = false;
        CancelUpdate();
        throw;
    }
    FReading = false;
    // In the order read: a group's sub-layers are in it before it joins its own group.
    for (TPendingSubLayer& p : pending) {
        p.Sub->EndUpdate();
        p.Group->SubLayers()->Add(p.Sub.release());
    }
    if (!name.empty()) GiveTextName(this, name);
    EndUpdate();
    Refresh();
}

} // namespace zf
