#pragma once
// A framework thread for the tests whose work is a function of the test.

#include <atomic>
#include <functional>

#include "framework/xom_thread.h"

namespace zf::xomtest {

class TTestWorker : public TxomThread {
    ZF_CLASS(TTestWorker, TxomThread)
public:
    TTestWorker(bool createSuspended, std::function<void(TTestWorker*)> work)
        : TxomThread(createSuspended), FWork(std::move(work)) {}
    void DoExecute() override {
        Ran = true;
        if (FWork) FWork(this);
    }
    std::atomic<bool> Ran = false;

private:
    std::function<void(TTestWorker*)> FWork;
};

} // namespace zf::xomtest
