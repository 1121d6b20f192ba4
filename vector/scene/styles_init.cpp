// The start of the styled layer: its classes become known to streams (the built-in style is read by class
// name), the tree code learns the classes it recognises by identity, scenes join their style's list, and
// the built-in style's compiled stream becomes the program resource "DEFAULTVXSTYLE".
#include <string_view>

#include "rtl/resource_stream.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/callout_rectangle.h"
#include "vector/scene/frame.h"
#include "vector/scene/histogram.h"
#include "vector/scene/image_list.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/lang.h"
#include "vector/scene/path_object.h"
#include "vector/scene/polygon.h"
#include "vector/scene/property_animations.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/selection.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"
#include "vector/scene/style_resources.h"

namespace zf {

// The compiled built-in style (made at build time from styles/default_style.txt).
extern const unsigned char DefaultVxStyleData[];
extern const unsigned long DefaultVxStyleSize;

void VxSceneStylesInit() {
    RegisterVXObjectsOnce("Shapes", {TvxLine::StaticClass(), TvxEllipse::StaticClass(), TvxCircle::StaticClass(),
                            TvxPie::StaticClass(), TvxArc::StaticClass(), TvxRectangle::StaticClass(),
                            TvxSidesRectangle::StaticClass(), TvxBlurRectangle::StaticClass(),
                            TvxRoundRect::StaticClass(), TvxBlurRoundRect::StaticClass(),
                            TvxCalloutRectangle::StaticClass(), TvxPath::StaticClass(),
                            TvxScrollArrowLeft::StaticClass(), TvxScrollArrowRight::StaticClass(),
                            TvxPaintBox::StaticClass(), TvxText::StaticClass(), TvxPolyAngle::StaticClass()});
    RegisterVXObjectsOnce("Effects", {TvxShadowEffect::StaticClass(), TvxBlurEffect::StaticClass(),
                                      TvxGlowEffect::StaticClass(), TvxInnerGlowEffect::StaticClass(),
                                      TvxBevelEffect::StaticClass(), TvxReflectionEffect::StaticClass()});
    RegisterVXObjectsOnce("Design", {TvxSelection::StaticClass(), TvxSelectionPoint::StaticClass(),
                                     TvxDesignFrame::StaticClass()});
    RegisterVXObjectsOnce("Windows", {TvxBackground::StaticClass()});
    RegisterVXObjectsOnce("Layout", {TvxFrame::StaticClass(), TvxLayout::StaticClass()});
    RegisterClasses({TvxContent::StaticClass(), TvxControl::StaticClass(), TvxShape::StaticClass(),
                     TvxResources::StaticClass(), TvxImageList::StaticClass(), TvxHistogram::StaticClass(),
                     TvxLang::StaticClass()});
    TvxKitClasses& classes = VxKitClasses();
    classes.Control = TvxControl::StaticClass();
    classes.Content = TvxContent::StaticClass();
    classes.CalloutRectangle = TvxCalloutRectangle::StaticClass();
    RegisterPropertyAnimations();
    InstallStyleHooks();
    InstallFrameHooks();
    InstallControlHooks();
    InstallHintCalloutHook();
    // A selected grip of a path editor gets no frame, grips or guides of its own.
    VxSceneHostHooks().IsSelectionPoint = [](TvxVisualObject* AObject) {
        return dynamic_cast<TvxSelectionPoint*>(AObject) != nullptr;
    };
    RegisterResource("DEFAULTVXSTYLE", "RCDATA",
                     std::string_view(reinterpret_cast<const char*>(DefaultVxStyleData), DefaultVxStyleSize));
}

} // namespace zf
