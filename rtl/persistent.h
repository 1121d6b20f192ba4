#pragma once
// TPersistent: objects that can be assigned to one another and streamed with their published properties.

#include <string>

#include "rtl/object.h"

namespace zf {

class TFiler;

class TPersistent : public TObject {
    ZF_CLASS(TPersistent, TObject)
public:
    // Copies source into this object; raises EConvertError ("Cannot assign a X to a Y.") when neither side
    // knows how.
    virtual void Assign(TPersistent* source);
    virtual std::string GetNamePath() const;

protected:
    // Called by Assign when this object's class does not know the source's: the source may copy itself
    // into the destination. The default raises the assign error.
    virtual void AssignTo(TPersistent* dest);
    [[noreturn]] void AssignError(const TPersistent* source) const;
    // The object that owns this one for streaming and name paths (a collection's owner, an item's collection).
    virtual TPersistent* GetOwner() const { return nullptr; }
    // Extra stream data beyond the published properties; streams call it through the filer.
    virtual void DefineProperties(TFiler* filer) { (void)filer; }

    friend class TFiler;
};

} // namespace zf
