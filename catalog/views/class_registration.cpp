/*
 * Registers the catalog browsing controls with the kit's class registry in a single call, all
 * under one group name.
 */
#include "catalog/views/class_registration.h"

#include "catalog/views/bookmark.h"
#include "catalog/views/color_label_item.h"
#include "catalog/views/image_display.h"
#include "catalog/views/rating.h"
#include "catalog/views/slide_rect.h"
#include "catalog/views/slide_show.h"
#include "catalog/views/time_text_box.h"
#include "catalog/views/timeline.h"
#include "vector/scene/kit_registry.h"

namespace zf {

void RegisterCatalogViewClasses() {
    // Takes class objects, so no control is created here. A new browsing control that streams
    // should find by name needs its StaticClass() in this list.
    RegisterVXObjectsOnce("Corvanta", {TvxImageDisplay::StaticClass(), TvxSlideRect::StaticClass(),
                                       TvxBookmark::StaticClass(), TvxColorLabelItem::StaticClass(),
                                       TvxRating::StaticClass(), TvxMacTimeline::StaticClass(),
                                       TvxSlideShow::StaticClass(), TvxTimeTextBox::StaticClass()});
}

} // namespace zf
