// xomMD5: running MD5 digests and the digest alphabet. The context travels in its wrapper object, so a
// script can start a digest, feed it in several calls and finish it.
#include <algorithm>

#include "helpers/files/md5_digest.h"
#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_errors.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

// The digest context a script holds between calls; it has no fields a script can see.
class MD5ContextWrapper : public TatRecordWrapper {
    ZF_CLASS(MD5ContextWrapper, TatRecordWrapper)
public:
    MD5Context Context;
};

ZF_IMPLEMENT_CLASS(MD5ContextWrapper)

namespace xom_md5_library {

using namespace rtlib;

Variant Wrap(const MD5Context& context) {
    auto* w = Create<MD5ContextWrapper>();
    w->Context = context;
    if (!AdoptScriptObject(w)) {
        w->Free();
        RaiseScriptError("Record wrappers are made for a running script");
    }
    return VarFromObject(w);
}

MD5Context& ContextArg(VM& vm, int i) {
    return static_cast<MD5ContextWrapper*>(ValueAsObject(vm.ArgValue(i), MD5ContextWrapper::StaticClass()))->Context;
}

void Init(TatLibrary& lib) {
    Proc(lib, "MD5Init", 1, [](VM& vm) {
        MD5Context context;
        MD5Init(context);
        vm.WriteBackArg(0, Wrap(context));
    }).SetByRefArgs({0});
    Proc(lib, "MD5Update", 3, [](VM& vm) {
        // A copy of the context: a wrapper the script kept from before stays as it was.
        MD5Context context = MD5ContextCopy(ContextArg(vm, 0));
        std::string data = Str(vm, 1);
        // Never past the text's end, whatever length the script gives.
        int32_t length = std::clamp<int32_t>(ValueAsInteger(vm.ArgValue(2)), 0, static_cast<int32_t>(data.size()));
        MD5Update(context, data.data(), static_cast<size_t>(length));
        vm.WriteBackArg(0, Wrap(context));
    }).SetByRefArgs({0});
    Fn(lib, "MD5Final", 1, [](VM& vm) {
        MD5Context context = MD5ContextCopy(ContextArg(vm, 0));
        TMD5Digest digest;
        MD5Final(context, digest);
        std::string text;
        MD5DigestToText(digest, {}, text);
        vm.SetResult(Variant(std::move(text)));
    });
    Proc(lib, "StoreMD5Digest", 1, [](VM& vm) { StoreMD5Digest(Str(vm, 0)); });
    Fn(lib, "ReadMD5Digest", 0, [](VM& vm) { vm.SetResult(Variant(ReadMD5Digest())); });
}

} // namespace xom_md5_library

void RegisterXomMD5Library() {
    RegisterBindingLibrary("xomMD5", xom_md5_library::Init);
}

} // namespace zf
