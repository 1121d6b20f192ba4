#pragma once
// TvxBookmark: the bookmark mark of a picture, a ribbon drawn from the shared bookmark outline, filled while
// the picture is bookmarked and hollow otherwise. A click toggles the mark, then fires OnClick.

#include "controls/mac_path.h"

namespace zf {

class TvxBookmark : public TvxMacPath {
    ZF_CLASS(TvxBookmark, TvxMacPath)
public:
    using TvxMacPath::TvxMacPath;
    void AfterConstruction() override;
    void Click() override;

    bool IsBookmarked() const { return FIsBookmarked; }
    void SetIsBookmarked(bool Value);

private:
    void UpdateLook();

    bool FIsBookmarked = false;
};

} // namespace zf
