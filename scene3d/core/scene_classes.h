#pragma once
// The classes a scene's designer offers to insert, by category ("Scene", "Resources", "Shapes", "3D", "GUI",
// "Controls", "Animations"), newest first. Registering also lets stored scenes create the classes by name.

#include <string>
#include <utility>
#include <vector>

#include "rtl/object.h"

namespace zf {

using TdxSceneClassList = std::vector<std::pair<std::string, TClass>>;

// nullptr until the first registration.
extern TdxSceneClassList* SceneClassRegistry;

// Each class, in order, goes to the front of SceneClassRegistry under ACategory and into the streaming
// system's class registry.
void RegisterSceneClasses(const std::string& ACategory, std::initializer_list<TClass> AClasses);
// The kit's end.
void dxFreeSceneClassRegistry();

} // namespace zf
