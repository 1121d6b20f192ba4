#include "scripting/cv_scripter.h"

#include "framework/progress.h"
#include "platform/lcl/dialogs.h"
#include "platform/script/library_set.h"
#include "rtl/main_queue.h"

namespace zf {

namespace {

// The libraries of the image model, imaging, the editor and the vector kit, by registered name.
const char* const kImageLibraries[] = {
    "uWallSched",   "uPublic",      "uThumbnailer",   "uEffectProcessor", "uGPSReadWrite", "dx_widestr",
    "dx_vxcore",    "cvdxGraphics", "cvDXframes",     "cvDXfunctions",    "cvDXscene",     "uResources",
    "cvMacroParser", "ucvTif",      "uIPTCTable",     "uXMP",             "uCaptions"};

} // namespace

ZF_IMPLEMENT_CLASS(TcvScripter)

TcvScripter::TcvScripter(TComponent* owner) : TxomScripter(owner) {}

TcvScripter::~TcvScripter() = default;

void TcvScripter::AfterConstruction() {
    TxomScripter::AfterConstruction();
    FProgress = Create<TxomProgress>();
    // An item that goes away is forgotten.
    FProgress->SetOnNotify([this](TObject*) { FProgress = nullptr; });
    if (IsMainThread()) {
        FSaveDialog = Create<TSaveDialog>();
        FOpenDialog = Create<TOpenDialog>();
    }
}

void TcvScripter::BeforeDestruction() {
    TxomScripter::BeforeDestruction();
    try {
        FreeAndNil(FProgress);
        FreeAndNil(FSaveDialog);
        FreeAndNil(FOpenDialog);
    } catch (...) {
        // The scripter goes all the same.
    }
}

void TcvScripter::RegisterBuiltIns() {
    TxomScripter::RegisterBuiltIns();
    static TLibrarySet images(std::vector<std::string>(std::begin(kImageLibraries), std::end(kImageLibraries)));
    AddLibraries(images.Libraries());
}

void TcvScripter::BeforeCompile() {
    TxomScripter::BeforeCompile();
    if (FProgress) FProgress->SetCancel(false);
    BindGlobalObject("Progress", FProgress);
    BindGlobalObject("SaveDialog", FSaveDialog);
    BindGlobalObject("OpenDialog", FOpenDialog);
}

} // namespace zf
