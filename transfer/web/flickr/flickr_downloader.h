#pragma once
// TFlickrDownloader copies a user's whole Flickr library into a folder: the full-size file of every photo
// and video, set by set (each into a sub-folder named after the set, when FoldersForPhotoSet), then the
// photos outside every set (into the folder itself), with a percentage and cancelling. Every file is
// written to a temporary name beside its place and renamed over it only when complete; names that come
// from the service are cut to one clean file-name component. TFlickrDownloadHandler runs it as a job of the
// Flickr transfer service (TFlickrFileService::AddDownload).

#include <cstdint>
#include <functional>
#include <string>

#include "transfer/web/flickr/flickr_transfer.h"

namespace zf {

struct TFlickrSize;

class TFlickrDownloader;
using TFlickrProgressEvent = std::function<void(TFlickrDownloader* sender, bool& cancel)>;

class TFlickrDownloader {
public:
    virtual ~TFlickrDownloader() = default;

    // Raises for a missing facade or target folder, before any call to Flickr.
    virtual void Download();
    virtual void DownloadSet(TFlickrPhotoset& set, float share);
    virtual void DownloadPhoto(TFlickrPhotoset* set, TFlickrPhoto& photo, float weight);
    virtual void DownloadSize(TFlickrPhotoset* set, TFlickrPhoto& photo, float weight, const TFlickrSize& size);
    // GET of url into fileName (through a temporary file); True when a non-empty file arrived. fileName
    // takes the extension of a name the server gives.
    bool DownloadFile(const std::string& url, std::string& fileName, float weight);
    bool DoProgress();

    std::string TargetDir;
    TFlickrService* Flickr = nullptr;  // not owned
    bool FoldersForPhotoSet = true;
    TFlickrProgressEvent OnProgress;
    // Photos asked for per page of those outside every set.
    int PageSize = 500;
    // A file larger than this (bytes) is refused and nothing of it stays; originals and videos are far
    // smaller.
    int64_t MaxFileSize = int64_t(8) << 30;

    float Position = 0;
    std::string StatusText;
    bool Cancelled = false;

private:
    float FPartStart = 0;
    int64_t FContentLength = 0;
    int64_t FReceived = 0;
    float FLastReported = 0;
};

class TFlickrDownloadHandler : public TFlickrBaseHandle {
    ZF_CLASS(TFlickrDownloadHandler, TFlickrBaseHandle)
public:
    void Execute(TxomThreadDataObject* element) override;
    virtual void BeforeDownload(TFlickrDownloader* /*downloader*/) {}
    virtual void AfterDownload(TFlickrDownloader* /*downloader*/) {}

    TxomThreadDataObject* Job = nullptr;
};

} // namespace zf
