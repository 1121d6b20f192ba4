#include "vector/controls/designers/design_parts.h"

#include "platform/lcl/forms.h"

namespace zf {

TvxBackground* MakeDesignScene(TForm* Form, TvxScene*& Scene, bool Transparent) {
    Scene = Create<TvxScene>(Form);
    Scene->SetParent(Form);
    Scene->SetAlign(alClient);
    if (Transparent) Scene->SetTransparency(true);
    auto* root = Create<TvxBackground>(Form);
    Scene->AddObject(root);
    root->SetAlign(vaClient);
    return root;
}

std::function<bool(const std::string&, const std::string&, std::string&)>& vxDesignInputQuery() {
    static std::function<bool(const std::string&, const std::string&, std::string&)> query;
    return query;
}

} // namespace zf
