#pragma once
// The parts of a brush that link a scene object (not owned): TvxBrushResource (a named brush-resource
// object) and TvxVisual (a visual object painted as the fill). The scene classes sit above this library, so
// the links are TComponent pointers and the scene installs the hooks below at start-up; without them a
// name finds nothing and no free notification is registered.

#include <functional>
#include <string>

#include "rtl/component.h"

namespace zf {

class TvxBrush;

// A part linked to a scene object is told of that object's destruction through this.
class IvxFreeNotify {
public:
    virtual void FreeNotify(TComponent* object) = 0;

protected:
    ~IvxFreeNotify() = default;
};

struct TvxBrushLinkHooks {
    // The scene object calls client->FreeNotify(object) when it is destroyed.
    std::function<void(TComponent* object, IvxFreeNotify* client)> AddFreeNotify;
    std::function<void(TComponent* object, IvxFreeNotify* client)> RemoveFreeNotify;
    // Of a brush-resource object: its resource name and its brush.
    std::function<std::string(TComponent* brushObject)> ResourceName;
    std::function<TvxBrush*(TComponent* brushObject)> Brush;
    // The global resource look-up, narrowed to brush-resource objects; nullptr when nothing fits.
    std::function<TComponent*(const std::string& name)> FindBrushResource;
};
void SetBrushLinkHooks(TvxBrushLinkHooks hooks);
// Through the installed hooks: client is told when object is destroyed (nothing for nullptr or without hooks).
void vxAddFreeNotify(TComponent* object, IvxFreeNotify* client);
void vxRemoveFreeNotify(TComponent* object, IvxFreeNotify* client);

class TvxBrushResource : public TPersistent, public IvxFreeNotify {
    ZF_CLASS(TvxBrushResource, TPersistent)
public:
    TvxBrushResource() = default;
    ~TvxBrushResource() override;

    TComponent* Resource() const { return FResource; }
    // Takes the object's resource name and watches it; reports nothing.
    void SetResource(TComponent* value);
    const std::string& ResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& value);
    // The linked object's brush; with no object linked, the one found by ResourceName becomes the link.
    // nullptr when there is none.
    TvxBrush* Brush();

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

    void Assign(TPersistent* source) override;
    void FreeNotify(TComponent* object) override;

private:
    TComponent* FResource = nullptr;
    std::string FResourceName;
    TNotifyEvent FOnChanged;
};

class TvxVisual : public TPersistent, public IvxFreeNotify {
    ZF_CLASS(TvxVisual, TPersistent)
public:
    TvxVisual() = default;
    ~TvxVisual() override;

    TComponent* VisualObject() const { return FVisualObject; }
    void SetVisualObject(TComponent* value);

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

    void Assign(TPersistent* source) override;
    void FreeNotify(TComponent* object) override;

private:
    TNotifyEvent FOnChanged;
    TComponent* FVisualObject = nullptr;
};

} // namespace zf
