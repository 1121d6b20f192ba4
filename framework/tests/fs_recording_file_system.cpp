#include "fs_recording_file_system.h"

#include <algorithm>

namespace zf::fstest {

ZF_IMPLEMENT_CLASS(TRecordingFileSystem)

bool TRecordingFileSystem::Called(const std::string& name) const {
    return std::find(Calls.begin(), Calls.end(), name) != Calls.end();
}

TActiveRecorder::TActiveRecorder()
    : FFileSystem(static_cast<TRecordingFileSystem*>(
          FileSystems()->AddFileSystem(TRecordingFileSystem::StaticClass(), "Recorder"))) {
    FFileSystem->SetIndex(0);
}

TActiveRecorder::~TActiveRecorder() {
    FFileSystem->Free();
}

} // namespace zf::fstest
