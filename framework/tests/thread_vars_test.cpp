#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/tests/xom_fixtures.h"
#include "framework/thread_vars.h"
#include "framework/xom_thread.h"

namespace zf {

namespace {

// Records its own freeing.
class TCountedValue : public TObject {
    ZF_CLASS(TCountedValue, TObject)
public:
    explicit TCountedValue(std::vector<std::string>* freed = nullptr, std::string name = "")
        : FFreed(freed), FName(std::move(name)) {}
    ~TCountedValue() override {
        if (FFreed) FFreed->push_back(FName);
        // The registry is usable from a value's destructor: entries are freed outside its lock.
        if (LookUp) ThreadVars()->FindByValue(this);
    }
    bool LookUp = false;

private:
    std::vector<std::string>* FFreed;
    std::string FName;
};

ZF_IMPLEMENT_CLASS(TCountedValue)

class TVarsWorker : public TxomThread {
    ZF_CLASS(TVarsWorker, TxomThread)
public:
    using TxomThread::TxomThread;
    void DoExecute() override { Body(); }
    std::function<void()> Body;
};

ZF_IMPLEMENT_CLASS(TVarsWorker)

// Ids no thread of the test process has.
constexpr TThreadID ThreadA = 0xFFFF0000A;
constexpr TThreadID ThreadB = 0xFFFF0000B;

class ThreadVarsTest : public ::testing::Test {
protected:
    void TearDown() override {
        ThreadVars()->RemoveThread(ThreadA);
        ThreadVars()->RemoveThread(ThreadB);
        ThreadVars()->RemoveThread(GetCurrentThreadID());
    }
    std::vector<std::string> Freed;
};

} // namespace

TEST_F(ThreadVarsTest, FoundByThreadAndKey) {
    TCountedValue catalogA, catalogB, thumbsA;
    TxomThreadVars* vars = ThreadVars();
    TxomThreadVar* entry = vars->AddVar(ThreadA, &catalogA, 100, false);
    vars->AddVar(ThreadB, &catalogB, 100, false);
    vars->AddVar(ThreadA, &thumbsA, 200, false);
    EXPECT_EQ(entry->ThreadID(), ThreadA);
    EXPECT_EQ(entry->Key(), 100);
    EXPECT_EQ(vars->Find(ThreadA, 100), entry);
    EXPECT_EQ(vars->GetVar(ThreadA, 100), &catalogA);
    EXPECT_EQ(vars->GetVar(ThreadB, 100), &catalogB);
    EXPECT_EQ(vars->GetVar(ThreadA, 200), &thumbsA);
    EXPECT_EQ(vars->GetVar(ThreadB, 200), nullptr);
    EXPECT_EQ(vars->Find(ThreadA, 300), nullptr);
    EXPECT_EQ(vars->FindByValue(&thumbsA)->Key(), 200);

    // SetVar is AddVar for the calling thread; the same key twice gives two entries, the first one wins.
    TCountedValue first, second;
    vars->SetVar(&first, 300, false);
    vars->SetVar(&second, 300, false);
    EXPECT_EQ(vars->GetVar(GetCurrentThreadID(), 300), &first);
    TObject* fromOther = &first;
    std::thread([&] { fromOther = vars->GetVar(GetCurrentThreadID(), 300); }).join();
    EXPECT_EQ(fromOther, nullptr);

    // A new entry is empty.
    TxomThreadVar* blank = vars->Add();
    EXPECT_EQ(blank->Key(), -1);
    EXPECT_EQ(blank->Value(), nullptr);
    blank->Free();
}

TEST_F(ThreadVarsTest, RemovingAThreadFreesItsOwnedValues) {
    TxomThreadVars* vars = ThreadVars();
    TCountedValue kept(&Freed, "kept");
    vars->AddVar(ThreadA, Create<TCountedValue>(&Freed, "owned1"), 100, true);
    vars->AddVar(ThreadA, &kept, 200, false);
    vars->AddVar(ThreadB, Create<TCountedValue>(&Freed, "other thread"), 100, true);
    auto* late = Create<TCountedValue>(&Freed, "owned2");
    late->LookUp = true;
    vars->AddVar(ThreadA, late, 300, true);

    vars->RemoveThread(ThreadA);
    EXPECT_EQ(Freed, (std::vector<std::string>{"owned2", "owned1"})) << "scanned from the last entry";
    EXPECT_EQ(vars->GetVar(ThreadA, 200), nullptr);
    EXPECT_NE(vars->GetVar(ThreadB, 100), nullptr);
}

TEST_F(ThreadVarsTest, RemoveObjectTakesEveryEntryOfIt) {
    TxomThreadVars* vars = ThreadVars();
    TCountedValue shared(&Freed, "shared");
    vars->AddVar(ThreadA, &shared, 100, false);
    vars->AddVar(ThreadB, &shared, 100, false);
    EXPECT_TRUE(vars->RemoveObject(&shared));
    EXPECT_EQ(vars->FindByValue(&shared), nullptr);
    EXPECT_FALSE(vars->RemoveObject(&shared));
    EXPECT_TRUE(Freed.empty()) << "not owned";

    // An owned entry frees its object with it.
    vars->AddVar(ThreadA, Create<TCountedValue>(&Freed, "owned"), 100, true);
    EXPECT_TRUE(vars->RemoveObject(vars->GetVar(ThreadA, 100)));
    EXPECT_EQ(Freed, (std::vector<std::string>{"owned"}));
}

TEST_F(ThreadVarsTest, EntriesDieWithTheirFrameworkThread) {
    auto* worker = Create<TVarsWorker>(true);
    TCountedValue shared(&Freed, "not owned");
    worker->Body = [&] {
        ThreadVars()->SetVar(Create<TCountedValue>(&Freed, "catalog"), 100, true);
        ThreadVars()->SetVar(&shared, 200, false);
        EXPECT_NE(ThreadVars()->GetVar(GetCurrentThreadID(), 100), nullptr);
    };
    worker->Start();
    TThreadID id = worker->ThreadID();
    worker->WaitFor();
    EXPECT_EQ(Freed, (std::vector<std::string>{"catalog"}));
    // Entries added for it from outside go when the thread object is freed.
    ThreadVars()->AddVar(id, Create<TCountedValue>(&Freed, "added later"), 300, true);
    worker->Free();
    EXPECT_EQ(Freed, (std::vector<std::string>{"catalog", "added later"}));
    EXPECT_EQ(ThreadVars()->Find(id, 200), nullptr);
}

TEST_F(ThreadVarsTest, ManyThreadsRegisterAtOnce) {
    std::vector<std::thread> threads;
    std::vector<TThreadID> ids(8);
    std::vector<int> found(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            ids[t] = GetCurrentThreadID();
            for (int k = 0; k < 50; ++k) ThreadVars()->SetVar(Create<TCountedValue>(), k, true);
            for (int k = 0; k < 50; ++k) found[t] += ThreadVars()->GetVar(ids[t], k) != nullptr;
            ThreadVars()->RemoveThread(ids[t]);
        });
    }
    for (auto& t : threads) t.join();
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(found[t], 50);
        EXPECT_EQ(ThreadVars()->Find(ids[t], 0), nullptr);
    }
}

} // namespace zf
