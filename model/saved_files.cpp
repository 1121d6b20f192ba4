#include "model/saved_files.h"

#include <filesystem>

#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"

namespace zf {

std::string SaveTargetOf(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(fileName, error);
    return error ? fileName : real.string();
}

std::string SaveTemporaryName(const std::string& target) {
    std::string name;
    CreateTemporaryBeside(target, name);
    return name;
}

// Raises unless what tif holds arrived in fileName; an XMP packet the tag writer passed over (it writes
// files only for their EXIF or IPTC) is written in first.
void CheckMetadataArrived(TTif* tif, const std::string& fileName) {
    if (!TifSettings().AllowTIFWriting) return; // writing metadata into files is switched off
    auto check = MakeOwned<TTif>();
    check->SetFileName(fileName);
    check->Load(false, false);
    if (tif->HasXMP() && !check->HasXMP()) {
        check->XMPData()->Assign(tif->XMPData());
        check->UpdateTags();
        check = MakeOwned<TTif>();
        check->SetFileName(fileName);
        check->Load(false, false);
    }
    if ((tif->HasExif() && !check->HasExif()) || (tif->HasXMP() && !check->HasXMP()) ||
        (tif->HasIPTC() && !check->HasIPTC()))
        throw Exception("The metadata could not be written into " + fileName);
}

bool CarryArtist(TTif* source, TTif* target) {
    TTifTag* artist = source->FindTag(315, 1);
    if (!artist || target->IFDs()->Count() == 0) return false;
    if (TTifTag* old = target->FindTag(315, 1)) old->Free();
    TTifIFD* first = target->IFDs()->Items(0);
    TTifTag* copy = first->Tags()->Add();
    copy->Assign(artist);
    copy->SetOwnerIFD(first);
    return true;
}

} // namespace zf
