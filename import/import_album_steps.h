#pragma once
// The import steps of the portfolio (the portfolio, gallery and collection the profile names, made when
// missing) and of versions (a RAW file and the other files of its name in its folder become one picture).

#include <string>

#include "import/import_session.h"

namespace zf {

class TImportAssignAlbumHandler : public TImportBaseHandler {
    ZF_CLASS(TImportAssignAlbumHandler, TImportBaseHandler)
public:
    void DoExecute() override;

private:
    // The name with its macros expanded for the first imported picture and the event name filled in.
    std::string ExpandName(const std::string& name) const;
};

class TImportVersioningHandler : public TImportBaseHandler {
    ZF_CLASS(TImportVersioningHandler, TImportBaseHandler)
public:
    void DoExecute() override;
};

} // namespace zf
