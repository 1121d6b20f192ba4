#include "scripting/libraries/program_libraries.h"

#include <mutex>

#include "platform/script/gui/window_libraries.h"
#include "platform/script/library.h"

namespace zf {

void RegisterProgramLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterRuntimeLibraries();
        RegisterWindowLibraries();
        // One line a library, in the order of program_libraries.h.
        RegisterUFileOperationLibrary();
        RegisterXomSettingsLibrary();
        RegisterXomMD5Library();
        RegisterPublicFunctionsLibrary();
        RegisterXomMediaLibrary();
        RegisterOMPublicLibrary();
        RegisterXomFileSystemLibrary();
        RegisterCvFTPSendLibrary();
        RegisterCvHTTPSendLibrary();
        RegisterCvSMTPSendLibrary();
        RegisterMsMultiPartFormDataLibrary();
        RegisterCvHttpServerLibrary();
        RegisterUPublicLibrary();
        RegisterUWallSchedLibrary();
        RegisterOMLibrary();
        RegisterXOMLibrary();
        RegisterDBXOMLibrary();
        RegisterUcvElementsLibrary();
        RegisterUXOMRegistryLibrary();
        RegisterUXOMNotifierLibrary();
        RegisterPublicTypesLibrary();
        RegisterXomThreadLibrary();
        RegisterXomThreadServiceLibrary();
        RegisterXomLoggingLibrary();
        RegisterXomProgressLibrary();
        RegisterCvdxGraphicsLibrary();
        RegisterUEffectProcessorLibrary();
        RegisterCvDXSceneLibrary();
        RegisterUResourcesLibrary();
        RegisterCvMacroParserLibrary();
        RegisterUCaptionsLibrary();
        RegisterDxWidestrLibrary();
        RegisterDxVxcoreLibrary();
        RegisterUIPTCTableLibrary();
        RegisterUcvTifLibrary();
        RegisterUXMPLibrary();
        RegisterUMacroParserLibrary();
        RegisterUGPSReadWriteLibrary();
        RegisterUThumbnailerLibrary();
        RegisterCvDXfunctionsLibrary();
        RegisterCvDXframesLibrary();
    });
}

} // namespace zf
