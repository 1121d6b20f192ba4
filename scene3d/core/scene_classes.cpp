/*
 * Keeps the one list of insertable classes behind SceneClassRegistry, creating it at the first
 * registration and, once it has been freed, again at the next one.
 */
#include "scene3d/core/scene_classes.h"

namespace zf {

TdxSceneClassList* SceneClassRegistry = nullptr;

void RegisterSceneClasses(const std::string& ACategory, std::initializer_list<TClass> AClasses) {
    if (!SceneClassRegistry) SceneClassRegistry = new TdxSceneClassList;
    for (TClass cls : AClasses) {
        SceneClassRegistry->insert(SceneClassRegistry->begin(), {ACategory, cls});
        RegisterClass(cls);
    }
}

void dxFreeSceneClassRegistry() {
    delete SceneClassRegistry;
    SceneClassRegistry = nullptr;
}

} // namespace zf
