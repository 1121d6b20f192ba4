/*
 * Keeps the one installed designer and routes scene reports to it. SetVxDesigner stores the
 * pointer and fills the scene host hooks; the hooks then call AddScene and RemoveScene, which
 * maintain a list without duplicates.
 */
#include "vector/scene/designer.h"

#include <algorithm>

#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxDesigner)

namespace {
TvxDesigner* Designer = nullptr;
} // namespace

TvxDesigner::TvxDesigner(TComponent* AOwner) : TComponent(AOwner) {}

TvxDesigner::~TvxDesigner() {
    // Uninstalls itself, so that neither the pointer nor the hooks go on referring to a destroyed
    // designer.
    if (Designer == this) SetVxDesigner(nullptr);
}

int TvxDesigner::AddScene(TComponent* AScene) {
    auto it = std::find(FScenes.begin(), FScenes.end(), AScene);
    if (it != FScenes.end()) return static_cast<int>(it - FScenes.begin());
    FScenes.push_back(AScene);
    return static_cast<int>(FScenes.size()) - 1;
}

void TvxDesigner::RemoveScene(TComponent* AScene) { std::erase(FScenes, AScene); }

TvxDesigner* VxDesigner() { return Designer; }

void SetVxDesigner(TvxDesigner* ADesigner) {
    Designer = ADesigner;
    TvxSceneHostHooks& hooks = VxSceneHostHooks();
    if (!ADesigner) {
        hooks.DesignerAddScene = nullptr;
        hooks.DesignerRemoveScene = nullptr;
        return;
    }
    // Captures nothing: Designer is read at call time, so installing another designer redirects
    // later reports.
    hooks.DesignerAddScene = [](TComponent* Scene) {
        if (Designer) Designer->AddScene(Scene);
    };
    hooks.DesignerRemoveScene = [](TComponent* Scene) {
        if (Designer) Designer->RemoveScene(Scene);
    };
}

} // namespace zf
