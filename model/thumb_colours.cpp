/*
 * Picks the monitor's colour settings for thumbnails, adapts a copy of them to a DNG and runs a
 * picture through a transform. The settings handed in are copied, so the caller's stay unchanged.
 */
#include "model/thumb_colours.h"

#include "imaging/adjust/colour.h"
#include "imaging/bitmap32.h"
#include "imaging/formats/icc_settings.h"
#include "model/model_unit.h"
#include "model/options.h"

namespace zf {

TICSSettings* ThumbColourSettings() {
    return PublicOptions && PublicOptions->UseMonitorICS() && PublicOptions->UseThumbICS()
               ? PublicOptions->ICSMonitorSettings()
               : nullptr;
}

Owned<TICSSettings> DngColourSettings(TICSSettings* colours, const std::string& exifFileName) {
    auto dng = MakeOwned<TICSSettings>();
    dng->Assign(colours);
    std::string profile = dng->SourceICSFile();
    dng->InputProfileFor(exifFileName, true, profile);
    dng->SetSourceICSFile(profile);
    // Switched off so that the source just set is used and not chosen automatically again.
    dng->SetAutoInputProfile(false);
    return dng;
}

void ApplyColourSettings(TvxBitmap32* picture, TICSSettings* colours) {
    Owned<TvxICSTransform> transform(Create<TvxICSTransform>());
    transform->Settings()->Assign(colours);
    transform->Apply(picture);
}

} // namespace zf
