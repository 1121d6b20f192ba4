#pragma once
// TvxDesigner: the hook through which scenes report to a form designer. One designer can be installed
// kit-wide; while one is, every scene made joins its list and every scene freed leaves it. This base keeps
// the list and answers nothing: a design-time subclass gives the operations their meaning.

#include <string>
#include <vector>

#include "rtl/component.h"

namespace zf {

class TvxObject;

class TvxDesigner : public TComponent {
    ZF_CLASS(TvxDesigner, TComponent)
public:
    explicit TvxDesigner(TComponent* AOwner = nullptr);
    ~TvxDesigner() override;

    // A selection request of design-time code.
    virtual void SelectDesignObject(TObject* AObject) { (void)AObject; }
    virtual void Modified(TObject* AObject) { (void)AObject; }
    virtual std::string UniqueName(TObject* AObject, const std::string& BaseName) {
        (void)AObject;
        (void)BaseName;
        return {};
    }
    virtual bool IsSelected(TObject* AObject, TObject* AOther) {
        (void)AObject;
        (void)AOther;
        return false;
    }
    // Appends the scene once; answers its index.
    virtual int AddScene(TComponent* AScene);
    virtual void RemoveScene(TComponent* AScene);
    virtual void EditStyle(TComponent* AResources, const std::string& AStyleLookup) {
        (void)AResources;
        (void)AStyleLookup;
    }
    virtual void AddObject(TvxObject* AObject) { (void)AObject; }
    virtual void DeleteObject(TvxObject* AObject) { (void)AObject; }
    virtual void AddMethod(const std::string& MethodName, TNotifyEvent& Method) {
        (void)MethodName;
        Method = nullptr;
    }
    virtual std::string GetMethodName(const TNotifyEvent& Method) {
        (void)Method;
        return {};
    }

    const std::vector<TComponent*>& Scenes() const { return FScenes; }

private:
    std::vector<TComponent*> FScenes;
};

// The kit-wide designer, nullptr when none is installed; installing one hooks it to the scene hosts.
TvxDesigner* VxDesigner();
void SetVxDesigner(TvxDesigner* ADesigner);

} // namespace zf
