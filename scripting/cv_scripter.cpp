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
    FWithDialogs = IsMainThread();
}

TxomProgress* TcvScripter::Progress() {
    if (!FProgressMade) {
        FProgressMade = true;
        FProgress = Create<TxomProgress>();
        // An item that goes away is forgotten.
        FProgress->SetOnNotify([this](TObject*) { FProgress = nullptr; });
    }
    return FProgress;
}

TSaveDialog* TcvScripter::SaveDialog() {
    if (!FSaveDialog && FWithDialogs) FSaveDialog = Create<TSaveDialog>();
    return FSaveDialog;
}

TOpenDialog* TcvScripter::OpenDialog() {
    if (!FOpenDialog && FWithDialogs) FOpenDialog = Create<TOpenDialog>();
    return FOpenDialog;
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

const std::vector<std::string>& CvScripterLibraryNames() {
    // The plain scripter's, then the image libraries.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = ScripterLibraryNames();
        all.insert(all.end(), std::begin(kImageLibraries), std::end(kImageLibraries));
        return all;
    }();
    return names;
}

TLibrarySet& TcvScripter::LibrariesInScope() {
    static TLibrarySet libraries(CvScripterLibraryNames());
    return libraries;
}

void TcvScripter::BeforeCompile() {
    TxomScripter::BeforeCompile();
    if (FProgress) FProgress->SetCancel(false);
    // Their getters ask for the objects each time; only a binding since (perhaps of these names) rebinds them.
    if (FBoundAt == BindingChanges()) return;
    BindMadeOnUse("Progress", TxomProgress::StaticClass(), [this] { return Progress(); });
    if (FWithDialogs) {
        BindMadeOnUse("SaveDialog", TSaveDialog::StaticClass(), [this] { return SaveDialog(); });
        BindMadeOnUse("OpenDialog", TOpenDialog::StaticClass(), [this] { return OpenDialog(); });
    } else {
        BindGlobalObject("SaveDialog", nullptr);
        BindGlobalObject("OpenDialog", nullptr);
    }
    FBoundAt = BindingChanges();
}

} // namespace zf
