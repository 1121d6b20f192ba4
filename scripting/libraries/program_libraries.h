#pragma once
// The program's binding libraries. Each source of this folder binds one unit of the program and registers
// it under the unit's name; scripts name it in `uses`, and the program's scripter adds its default set.

namespace zf {

// Registers every library below by name (once a process).
void RegisterProgramLibraries();

// One line a library, each defined in the library's own source.
void RegisterUFileOperationLibrary();
void RegisterXomSettingsLibrary();
void RegisterXomMD5Library();
void RegisterPublicFunctionsLibrary();
void RegisterXomMediaLibrary();
void RegisterOMPublicLibrary();
void RegisterXomFileSystemLibrary();
void RegisterCvFTPSendLibrary();
void RegisterCvHTTPSendLibrary();
void RegisterCvSMTPSendLibrary();
void RegisterMsMultiPartFormDataLibrary();
void RegisterCvHttpServerLibrary();
void RegisterUPublicLibrary();
void RegisterUWallSchedLibrary();
void RegisterOMLibrary();
void RegisterXOMLibrary();
void RegisterDBXOMLibrary();
void RegisterUcvElementsLibrary();
void RegisterUXOMRegistryLibrary();
void RegisterUXOMNotifierLibrary();
void RegisterPublicTypesLibrary();
void RegisterXomThreadLibrary();
void RegisterXomThreadServiceLibrary();
void RegisterXomLoggingLibrary();
void RegisterXomProgressLibrary();
void RegisterCvdxGraphicsLibrary();
void RegisterUEffectProcessorLibrary();
void RegisterCvDXSceneLibrary();
void RegisterUResourcesLibrary();
void RegisterCvMacroParserLibrary();
void RegisterUCaptionsLibrary();
void RegisterDxWidestrLibrary();
void RegisterDxVxcoreLibrary();
void RegisterUIPTCTableLibrary();
void RegisterUcvTifLibrary();
void RegisterUXMPLibrary();
void RegisterUMacroParserLibrary();
void RegisterUGPSReadWriteLibrary();
void RegisterUThumbnailerLibrary();
void RegisterCvDXfunctionsLibrary();
void RegisterCvDXframesLibrary();

} // namespace zf
