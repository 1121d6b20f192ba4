/*
 * Registers both handle classes and owns the single process-wide list; RFSHandles returns null
 * before InitRFSHandles and after DoneRFSHandles, and a later InitRFSHandles builds a fresh list.
 */
#include "framework/rfs_handles.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvRFSHandle)
ZF_IMPLEMENT_CLASS(TcvRFSHandles)

namespace {
TcvRFSHandles* Handles = nullptr;
}

TcvRFSHandles::TcvRFSHandles(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvRFSHandle::StaticClass(), owner, name) {}

TcvRFSHandles* RFSHandles() { return Handles; }

void InitRFSHandles() {
    if (!Handles) Handles = Create<TcvRFSHandles>();
}

void DoneRFSHandles() { FreeAndNil(Handles); }

} // namespace zf
