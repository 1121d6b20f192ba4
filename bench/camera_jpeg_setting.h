#pragma once
// The start the script benches over camera-like JPEGs share: the model in a private folder, the metadata
// reader and the program's script libraries, and Count JPEGs made by exiftool there, also as a string list
// for scripts.

#include <filesystem>
#include <string>
#include <vector>

#include "bench/model_setting.h"
#include "metadata/tests/jpeg_walk.h"
#include "metadata/tif_unit.h"
#include "rtl/string_list.h"
#include "scripting/libraries/program_libraries.h"

namespace zf::bench {

struct TCameraJpegSetting {
    std::filesystem::path Folder;
    std::vector<std::string> Files;
    Owned<TStringList> FileList = MakeOwned<TStringList>();

    TCameraJpegSetting(const std::string& prefix, int count) {
        Folder = StartModelInPrivateFolder(prefix);
        InitTifUnit();
        RegisterProgramLibraries();
        Files = metatest::MakeCameraJpegFiles(Folder.string(), count);
        for (const std::string& file : Files) FileList->Add(file);
    }
    ~TCameraJpegSetting() {
        FileList.reset();
        DoneTifUnit();
        StopModelInPrivateFolder(Folder);
    }
};

} // namespace zf::bench
