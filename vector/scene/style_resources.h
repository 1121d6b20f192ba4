#pragma once
// TvxResources: a style sheet beside a form's scenes. It holds one tree of style objects (what styled
// controls clone), keeps it in the form's stream as the binary property "ResourcesBin" and as component
// text in Resource, can load it from a text file beside the program, and tells every scene that uses it
// to re-apply its styles whenever the tree is replaced.

#include <string>
#include <vector>

#include "rtl/component.h"

namespace zf {

class IvxScene;
class TStringList;
class TStrings;
class TvxObject;

class TvxResources : public TComponent {
    ZF_CLASS(TvxResources, TComponent)
public:
    explicit TvxResources(TComponent* AOwner = nullptr);
    ~TvxResources() override;
    void Loaded() override;

    // The style tree as component text; assigning rebuilds the tree.
    TStrings* Resource() const;
    void SetResource(TStrings* Value);
    // Relative to the program's folder (tried first), else as written; loaded when set outside loading.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value);
    // The style tree; nullptr when empty.
    TvxObject* Root() const { return FRoot; }
    // Writes the tree into Resource without rebuilding it.
    void FillStrings();
    // Every registered scene re-applies its styles, in list order.
    void UpdateScenes();
    void AddSceneToList(IvxScene* AScene);
    void RemoveSceneFromList(IvxScene* AScene);

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void ResourceChanged();
    void LoadFile();
    void TakeRoot(TvxObject* ARoot);

    TStringList* FResource = nullptr; // owned
    TvxObject* FRoot = nullptr;       // owned
    std::vector<IvxScene*> FScenes;
    std::string FFileName;
    bool FFilling = false;
};

// Installs the scene host's hooks so a scene joins and leaves its style's list.
void InstallStyleHooks();

} // namespace zf
