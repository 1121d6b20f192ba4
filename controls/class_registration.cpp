// The set's classes become known by name to component streams (form resources, saved scenes) and to the
// designer's palette.
#include "colour/color_map.h"
#include "controls/callout_panel.h"
#include "controls/mac_label.h"
#include "controls/mac_path.h"
#include "controls/round_button.h"
#include "controls/tool_bar.h"
#include "controls/unit_services.h"
#include "controls/value_label.h"
#include "vector/scene/kit_registry.h"

namespace zf {

void RegisterControlSetClasses() {
    RegisterVXObjectsOnce("Corvanta", {TvxMacToolBar::StaticClass(), TvxMacToolButton::StaticClass(),
                                       TvxMacToolDivider::StaticClass(), TvxMacCallOut::StaticClass(),
                                       TvxMacRoundButton::StaticClass(), TvxMacLabel::StaticClass(),
                                       TvxMacPanel::StaticClass(), TvxMacPath::StaticClass(),
                                       TvxMacButton::StaticClass(), TvxInfoButton::StaticClass(),
                                       TvxMacValueLabel::StaticClass()});
    RegisterVXObjectsOnce("Corvanta", {TvxMacColorMap::StaticClass()});
}

} // namespace zf
