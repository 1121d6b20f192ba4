#pragma once
// The streamers: a data object or a list is no component, so it cannot be the root of a component stream
// itself. A streamer is a small nameless component that carries one object or list in a published property;
// streaming the streamer streams the object or list. An object file is therefore "TPF0",
// "TXOMObjectStreamer", an empty name and the object's properties under "XOMObject.<name>"; a list file is
// "TPF0", "TXOMClassStreamer", an empty name and one collection value "XOMClass" with the items.
// A streamer lives for one call: made for the object or list, used once, freed by the caller.

#include <string>

#include "rtl/component.h"

namespace zf {

class TStream;
class TXOMObject;
class TXOMClass;

// File formats of SaveToFile and LoadFromFile.
inline constexpr int StreamFormatBinary = 0; // the binary component stream
inline constexpr int StreamFormatText = 1;   // its text form, lines ending with CR LF (the last one too)

class TXOMBaseStreamer : public TComponent {
    ZF_CLASS(TXOMBaseStreamer, TComponent)
public:
    using TComponent::TComponent;

    // Nothing for none. A memory stream gets the component stream at its position; any other stream gets it
    // appended at its end.
    virtual void SaveToStream(TStream* stream);
    // Nothing for none. A memory stream is read from its position; any other stream from its start.
    // Properties the object's class lacks or cannot take are skipped.
    virtual void LoadFromStream(TStream* stream);
    // Safe replacement of fileName (SafeReplaceFile) with the binary or text form; any other format writes
    // nothing. Binary content of 32 bytes or less leaves the file as it was.
    virtual void SaveToFile(const std::string& fileName, int format);
    // Reads the binary or text form of fileName (EFOpenError when it cannot be opened); any other format
    // does nothing.
    virtual void LoadFromFile(const std::string& fileName, int format);
    // The component text form.
    virtual std::string AsString();
    virtual void FromString(const std::string& text);
};

class TXOMObjectStreamer : public TXOMBaseStreamer {
    ZF_CLASS(TXOMObjectStreamer, TXOMBaseStreamer)
public:
    using TXOMBaseStreamer::TXOMBaseStreamer;
    // A streamer without owner carrying object; the caller frees it.
    static TXOMObjectStreamer* CreateFor(TXOMObject* object);

    // Not owned.
    TXOMObject* XOMObject() const { return FXOMObject; }
    void SetXOMObject(TXOMObject* value) { FXOMObject = value; }

private:
    TXOMObject* FXOMObject = nullptr;
};

class TXOMClassStreamer : public TXOMBaseStreamer {
    ZF_CLASS(TXOMClassStreamer, TXOMBaseStreamer)
public:
    using TXOMBaseStreamer::TXOMBaseStreamer;
    // A streamer without owner carrying list; the caller frees it.
    static TXOMClassStreamer* CreateFor(TXOMClass* list);

    // Not owned.
    TXOMClass* XOMClass() const { return FXOMClass; }
    void SetXOMClass(TXOMClass* value) { FXOMClass = value; }

private:
    TXOMClass* FXOMClass = nullptr;
};

// The component through which a data object copies itself by streaming (TXOMObject::QuickAssign).
class TXOMBaseLoadSaveComponent : public TComponent {
    ZF_CLASS(TXOMBaseLoadSaveComponent, TComponent)
public:
    using TComponent::TComponent;

    // Not owned.
    TXOMObject* DataObject() const { return FDataObject; }
    void SetDataObject(TXOMObject* value) { FDataObject = value; }

private:
    TXOMObject* FDataObject = nullptr;
};

} // namespace zf
