#pragma once
// What the tests of cvDXscene's controls share: the control kit and the control set started with the
// program's libraries registered, a scene with a root to place controls on, and a scripter that sees one of
// the test's objects under a name.

#include <string>

#include "controls/unit_services.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf::testing {

class SceneControlsTest : public ControlsTest {
protected:
    static void SetUpTestSuite() {
        StartControlsKit();
        ControlSetInit();
        RegisterProgramLibraries();
    }
    static void See(TatPascalScripter& s, const std::string& name, TObject* object) {
        s.AddVariable(name, [object] { return VarFromObject(object); }, nullptr);
    }
};

} // namespace zf::testing
