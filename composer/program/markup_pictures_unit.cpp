#include "composer/program/markup_pictures_unit.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "layers/svg_reader.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "transfer/net/http_client.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/markup_pictures.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

// The largest picture taken from the web (larger answers stop while they arrive), the most addresses waiting,
// and how long a silent server is waited for.
constexpr int64_t MostPictureBytes = int64_t(32) << 20;
constexpr size_t MostWaiting = 256;
constexpr int QuietTimeoutMs = 15000;

// One worker fetches the addresses asked for, one after another; each answer reaches the cache on the main
// thread, which then repaints the scenes. An address is asked for once until its answer is in.
class TMarkupWebPictures : public TObject {
public:
    TMarkupWebPictures() : FWorker([this] { Run(); }) {}
    ~TMarkupWebPictures() override {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FStopping = true;
        }
        FWake.notify_all();
        FWorker.join();
        // Answers not yet handed over go with the fetcher.
        RemoveQueuedEvents(this);
    }

    void Request(const std::string& AUrl) {
        {
            std::lock_guard<std::mutex> lock(FLock);
            if (FStopping || FAsked.count(AUrl) || FWaiting.size() >= MostWaiting) return;
            FAsked.insert(AUrl);
            FWaiting.push_back(AUrl);
        }
        FWake.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::string url;
            {
                std::unique_lock<std::mutex> lock(FLock);
                FWake.wait(lock, [this] { return FStopping || !FWaiting.empty(); });
                if (FStopping) return;
                url = FWaiting.front();
                FWaiting.pop_front();
            }
            auto picture = std::make_shared<Owned<TMemoryStream>>(MakeOwned<TMemoryStream>());
            const bool answered = Fetch(url, picture->get());
            Queue([this, url, picture, answered] { Answered(url, picture->get(), answered); }, this);
        }
    }

    bool Fetch(const std::string& AUrl, TMemoryStream* APicture) {
        try {
            auto http = MakeOwned<TcvHTTPSend>();
            http->MaxResponseSize = MostPictureBytes;
            http->Timeout = QuietTimeoutMs;
            TcvHTTPSend* client = http.get();
            http->OnSockStatus = [this, client](TObject*, THookSocketReason, const std::string&) {
                if (FStopping) client->StopFlag = true;
            };
            return http->GetURLStream(AUrl, APicture) && !http->ResponseTooLarge && APicture->Size() > 0;
        } catch (const std::exception&) {
            return false;
        }
    }

    // On the main thread. A failed fetch leaves no entry: the next reading asks again.
    void Answered(const std::string& AUrl, TMemoryStream* APicture, bool AAnswered) {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FAsked.erase(AUrl);
        }
        if (!AAnswered) return;
        APicture->SetPosition(0);
        PutHTMLImage(AUrl, APicture);
        for (TComponent* c : SceneList())
            if (auto* scene = dynamic_cast<TvxCustomScene*>(c)) scene->Invalidate();
    }

    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::string> FWaiting;
    std::set<std::string> FAsked;
    std::atomic<bool> FStopping{false};
    std::thread FWorker; // last: it starts once the rest is made
};

TMarkupWebPictures* Fetcher = nullptr;

} // namespace

void StartMarkupPictures() {
    DefaultSvgClass = TvxSvg::StaticClass();
    if (Fetcher) return;
    Fetcher = Create<TMarkupWebPictures>();
    HTMLImageRequest = [](const std::string& AUrl) {
        if (Fetcher) Fetcher->Request(AUrl);
    };
}

void EndMarkupPictures() {
    HTMLImageRequest = nullptr;
    if (Fetcher) Fetcher->Free();
    Fetcher = nullptr;
    DefaultSvgClass = nullptr;
}

bool MarkupWebPicturesStarted() { return Fetcher != nullptr && HTMLImageRequest != nullptr; }

} // namespace zf
