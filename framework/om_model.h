#pragma once
// TOMModel: the relational model, a component whose lists are its published properties. It is loaded and
// saved as a whole as a component stream.

#include <string>

#include "rtl/component.h"

namespace zf {

class TStream;
class TMemoryStream;

class TOMModel : public TComponent {
    ZF_CLASS(TOMModel, TComponent)
public:
    explicit TOMModel(TComponent* owner = nullptr) : TComponent(owner) {}

    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }
    // Set by the lists' change hooks, cleared by Load and Save.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    // Runs at the end of every FromStream.
    virtual void Changed() {}
    // Reads the file when it exists (others may read it meanwhile); a missing file changes nothing.
    virtual void Load(const std::string& fileName);
    // Replaces the file with the model's component stream.
    virtual void Save(const std::string& fileName);
    // Writes the component stream at the stream's position.
    virtual void ToStream(TStream* stream);
    // The component stream in its text form.
    virtual std::string AsString();
    // A new memory stream with the component stream, at position 0; the caller owns it.
    virtual TMemoryStream* AsStream();
    virtual void FromString(const std::string& text);
    // Reads the model from the start of stream, whatever its position, tolerating unknown properties.
    virtual void FromStream(TStream* stream);

private:
    std::string FDescription;
    bool FModified = false;
};

} // namespace zf
