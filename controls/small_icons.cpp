#include "controls/small_icons.h"

#include "controls/mac_path.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"

namespace zf {

TvxMacPath* NewSmallIcon(TComponent* Owner, TvxObject* Parent, const char* PathData) {
    auto* icon = Create<TvxMacPath>(Owner);
    icon->SetStored(false);
    icon->SetLocked(true);
    icon->SetSubComponent(true);
    icon->SetOpacity(0.3f);
    icon->Stroke()->SetStyle(vxBrushNone);
    icon->Data()->SetData(PathData);
    icon->SetOnMouseEnter([icon](TObject*) { icon->SetOpacity(0.6f); });
    icon->SetOnMouseLeave([icon](TObject*) { icon->SetOpacity(0.3f); });
    if (Parent) Parent->AddObject(icon);
    return icon;
}

} // namespace zf
