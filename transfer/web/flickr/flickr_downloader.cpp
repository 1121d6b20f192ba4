/*
 * Walks a user's Flickr sets, then the photos outside them, and saves the original file of each
 * photo or video that offers one. Download splits 100 percent into shares and hands them down
 * through DownloadSet, DownloadPhoto and DownloadSize to DownloadFile, which moves Position while
 * bytes arrive; the loops above then set Position to the exact end of each part. DoProgress is
 * where the progress callback runs and may set Cancelled, and the loops leave once it returns
 * true. A photo whose sizes or file cannot be fetched does not stop the run.
 * TFlickrDownloadHandler runs one downloader inside a queue job and forwards its progress and
 * errors.
 */
#include "transfer/web/flickr/flickr_downloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "framework/element_tree.h"
#include "framework/safe_file.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "helpers/guids.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "transfer/net/http_client.h"

namespace zf {

namespace {

// One decimal is kept, so 33.333 becomes 33.3; DoProgress compares these values to keep small
// steps from reaching the callback.
float Rounded(float value) {
    return std::round(value * 10.0f) / 10.0f;
}

// The last component of a name the service gives (a path, an address or a header's file name), safe to
// use inside a folder: "" when nothing usable is left.
std::string OneComponent(std::string name) {
    // The query goes first because it may itself hold a slash: "a/b_o.jpg?x=c/d" must give
    // "b_o.jpg", not "d".
    const size_t query = name.find_first_of("?#");
    if (query != std::string::npos) name.erase(query);
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    name = Trim(name);
    // Control characters, quotes and colons make the whole name unusable rather than being
    // dropped; callers then fall back to a name of their own.
    for (char ch : name)
        if (static_cast<unsigned char>(ch) < ' ' || ch == '"' || ch == ':') return "";
    if (name.empty() || name == "." || name == "..") return "";
    return name;
}

// A set's sub-folder: the title as a valid file name, never a step out of the target.
std::string SetFolderName(const std::string& title) {
    const std::string name = OneComponent(BuildValidFileName(title));
    // A leading dot is refused too, so a title cannot create a hidden folder.
    return name.empty() || name[0] == '.' ? std::string("Photo Set") : name;
}

// The extension of the file name a Content-Disposition header gives; "" when none or not a plain one.
std::string ServerExtension(const std::string& header) {
    // The lower-case copy serves only to find the field in any spelling; the name is cut from the
    // header itself, so the extension keeps its case.
    const std::string lower = LowerCase(header);
    const size_t at = lower.find("filename=");
    if (at == std::string::npos) return "";
    // 9 is the length of "filename=". From filename="b.JPG"; size=5 the next lines take the part
    // before the semicolon, drop the quotes, which OneComponent would refuse, and end with ".JPG".
    std::string name = header.substr(at + 9);
    name = name.substr(0, name.find(';'));
    name = OneComponent(StringReplace(Trim(name), "\"", "", {rfReplaceAll}));
    const size_t dot = name.rfind('.');
    // At least one and at most nine characters may follow the dot; the loop below then accepts
    // only letters and digits.
    if (dot == std::string::npos || dot + 1 >= name.size() || name.size() - dot > 10) return "";
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return "";
    return name.substr(dot);
}

} // namespace

// Calls OnProgress only when the rounded position differs from the last one reported, so a new
// StatusText alone does not trigger it. The callback gets Cancelled by reference; once it is set,
// the callback is not called again until Download clears it.
bool TFlickrDownloader::DoProgress() {
    const float rounded = Rounded(Position);
    if (!Cancelled && OnProgress && rounded != FLastReported) {
        OnProgress(this, Cancelled);
        FLastReported = rounded;
    }
    return Cancelled;
}

void TFlickrDownloader::Download() {
    Cancelled = false;
    if (Position != 0) {
        Position = 0;
        StatusText.clear();
        FLastReported = 0;
        if (DoProgress()) return;
    }
    if (!Flickr) throw Exception("No Flickr object assigned");
    if (TargetDir.empty()) throw Exception("No Flickr Download TargetDir specified");
    if (!WideDirectoryExists(TargetDir)) throw Exception("Flickr Download TargetDir doesn't exists");

    const std::string flickr = TranslateText("Flickr");
    auto sets = Flickr->GetPhotoSets();
    const int setCount = sets ? sets->Count() : 0;
    // One extra share is kept for the photos outside every set: four sets give 20 percent each and
    // leave 20 for the rest. Without any sets, or when the list could not be read, the rest gets
    // all 100.
    const float share = 100.0f / static_cast<float>(setCount + 1);
    for (int i = 0; i < setCount; ++i) {
        TFlickrPhotoset& set = *sets->Items(i);
        const float start = Position;
        StatusText = flickr + "." + set.GetTitle();
        if (DoProgress()) return;
        DownloadSet(set, share);
        // Computed from the start of the set, not added to Position, so a set that was empty,
        // failed or lacked a content length still ends exactly at its share.
        Position = start + share;
        if (DoProgress()) return;
    }
    sets.reset();

    // The photos outside every set, page by page.
    const std::string noSet = TranslateText("No Photo Set");
    const float start = Position;
    int page = 1, pages = 1, done = 0;
    while (page <= pages) {
        auto photos = Flickr->GetNotInSet(PageSize, page);
        // Stops on a failed call as well as on an empty page, so a page count that is too high
        // cannot keep the loop running.
        if (!photos || photos->Count() == 0) break;
        pages = std::max(photos->Pages, 1);
        // The total is never below the number of photos in hand, which keeps the divisions below
        // from dividing by zero and the share from being exceeded on this page.
        const int total = std::max(photos->Total, photos->Count());
        if (page == 1) {
            StatusText = flickr + "." + noSet;
            if (DoProgress()) return;
        }
        for (int i = 0; i < photos->Count(); ++i) {
            TFlickrPhoto& photo = *photos->Items(i);
            StatusText = flickr + "." + noSet + "." + photo.Title;
            if (DoProgress()) return;
            DownloadPhoto(nullptr, photo, share / static_cast<float>(total));
            ++done;
            // With start 80, share 20 and 250 of 1000 photos done, Position becomes 85. The
            // counter runs on across pages, because the total covers all of them.
            Position = start + share * static_cast<float>(done) / static_cast<float>(total);
            if (DoProgress()) return;
        }
        ++page;
    }
    // Rounding in the sums, or a loop that ended early, can leave Position short of 100; the final
    // report closes the gap.
    if (Position != 100) {
        Position = 100;
        DoProgress();
    }
}

// Divides the set's share evenly among its photos, whatever their file sizes. An empty or
// unreadable set returns at once, and Download moves Position past it.
void TFlickrDownloader::DownloadSet(TFlickrPhotoset& set, float share) {
    auto photos = Flickr->GetPhotosetPhotos(set.ID);
    if (!photos || photos->Count() == 0) return;
    const float start = Position;
    const int count = photos->Count();
    for (int i = 0; i < count; ++i) {
        TFlickrPhoto& photo = *photos->Items(i);
        StatusText = TranslateText("Flickr") + "." + set.GetTitle() + "." + photo.Title;
        if (DoProgress()) return;
        DownloadPhoto(&set, photo, share / static_cast<float>(count));
        Position = start + share * static_cast<float>(i + 1) / static_cast<float>(count);
        if (DoProgress()) return;
    }
}

void TFlickrDownloader::DownloadPhoto(TFlickrPhotoset* set, TFlickrPhoto& photo, float weight) {
    // The photo's client signs the size call.
    photo.Owner = Flickr->FlickrObject();
    if (!photo.Owner) return;
    TFlickrSizeList* sizes = nullptr;
    try {
        sizes = photo.GetSizes();
    } catch (const Exception& e) {
        if (Flickr->ErrorLog) Flickr->ErrorLog->Add("Error: " + e.Message());
        return;
    }
    if (!sizes) return;
    // The outer loop runs over the labels, so a "Video Original" anywhere in the list wins over an
    // "Original". Other sizes are not used as a substitute.
    for (const char* label : {"Video Original", "Original"})
        for (int i = sizes->Count() - 1; i >= 0; --i)
            if (SameText(sizes->Items(i).Label, label)) {
                DownloadSize(set, photo, weight, sizes->Items(i));
                return;
            }
}

void TFlickrDownloader::DownloadSize(TFlickrPhotoset* set, TFlickrPhoto& photo, float weight,
                                     const TFlickrSize& size) {
    std::string folder = WideIncludeTrailingPathDelimiter(TargetDir);
    if (FoldersForPhotoSet && set) folder = WideIncludeTrailingPathDelimiter(folder + SetFolderName(set->GetTitle()));
    WideForceDirectories(folder);
    std::string name;
    // A video's name is built from its ID instead of its source address; the server's extension
    // may still replace ".mov" in DownloadFile.
    if (SameText(size.Label, "Video Original")) {
        name = OneComponent("video_" + photo.ID + ".mov");
    } else {
        name = OneComponent(size.Source);
    }
    // The fallback for an address without a usable last component. If the ID does not give a clean
    // name either, the photo is skipped.
    if (name.empty()) name = OneComponent("photo_" + photo.ID + ".jpg");
    if (name.empty()) return;
    std::string fileName = folder + name;
    DownloadFile(size.Source, fileName, weight);
}

namespace {

// The file a download replaces: the end of a chain of links (so a link stays a link), or the name itself.
std::string ReplacedFile(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(fileName, error);
    return error ? fileName : real.string();
}

} // namespace

bool TFlickrDownloader::DownloadFile(const std::string& url, std::string& fileName, float weight) {
    // The file arrives under a new temporary name beside its place: a failed or cut download leaves the old
    // file as it was.
    std::string temporary;
    FContentLength = 0;
    FReceived = 0;
    // Progress inside the file is counted from here, so DownloadFile can be given any part of the
    // scale.
    FPartStart = Position;
    bool answered = false;
    std::string disposition;
    int64_t size = 0;
    int result = 0;
    {
        TcvHTTPSend http;
        // Runs for each block transferred. A cancel raised by DoProgress here takes effect on the
        // following call, which sets StopFlag; a cancel on the last block is caught by the test
        // after the transfer.
        http.OnWork = [&](TObject*, THTTPWorkMode mode, int32_t count) {
            if (Cancelled) http.StopFlag = true;
            if (mode != hwmRead) return;
            // The length is known only once the answer's headers are in, so it is read at the
            // first received block. Without a usable value the file is still saved, just with no
            // progress of its own.
            if (FContentLength == 0) {
                std::string length = Trim(http.GetHeaderValue("Content-Length"));
                length = Trim(length.substr(0, length.find(';')));
                FContentLength = std::atoll(length.c_str());
            }
            if (FContentLength <= 0) return;
            FReceived += count;
            // With weight 20, a start of 40 and 500 of 1000 bytes received, Position is 50.
            Position = static_cast<float>(FReceived) / static_cast<float>(FContentLength) * weight + FPartStart;
            DoProgress();
        };
        try {
            Owned<TFileStream> file = CreateTemporaryBeside(ReplacedFile(fileName) + ".part", temporary);
            // The body goes to the file as it arrives: a video of gigabytes never sits in memory.
            http.ResponseBody = file.get();
            http.MaxResponseSize = MaxFileSize;
            answered = http.Get(url, file.get());
            size = file->Size();
            // On the disk before it takes the name.
            if (answered && ::fsync(file->Handle()) != 0) answered = false;
        } catch (const Exception& e) {
            if (Flickr && Flickr->ErrorLog) Flickr->ErrorLog->Add("Error: " + e.Message());
        }
        // The status and header are copied out before the client goes. The file stream is already
        // closed here, so the temporary can be removed or renamed below.
        result = http.ResultCode;
        disposition = http.GetHeaderValue("Content-Disposition");
    }
    // An empty body counts as a failure even with status 200, and so does an exception, which
    // leaves answered false or size 0. The temporary's name is empty if it could not be created.
    if (!answered || result != 200 || size == 0 || Cancelled) {
        std::error_code ignored;
        if (!temporary.empty()) std::filesystem::remove(temporary, ignored);
        if (Flickr && Flickr->ErrorLog && !Cancelled)
            Flickr->ErrorLog->Add("Error: " + url + ": " + std::to_string(result));
        return false;
    }
    // The server's extension corrects the one guessed from the address: "b.jpg" becomes "b.png". A
    // difference in case alone keeps the name as it was. The caller sees the change through
    // fileName.
    if (const std::string extension = ServerExtension(disposition); !extension.empty()) {
        const std::string renamed = WideChangeFileExt(fileName, extension);
        if (!SameText(renamed, fileName)) fileName = renamed;
    }
    // A read-only file is the user's to keep; one replaced keeps its mode.
    const std::string target = ReplacedFile(fileName);
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0;
    std::error_code failed;
    // Renaming over a file needs rights to the folder, not to the file, so the read-only state has
    // to be tested here explicitly.
    if (replaces && WideFileIsReadOnly(target)) {
        std::filesystem::remove(temporary, failed);
        if (Flickr && Flickr->ErrorLog) Flickr->ErrorLog->Add("Error: " + fileName + " is read-only");
        return false;
    }
    try {
        CommitTemporary(temporary, target); // with the mode, owner and group of a file it replaces
    } catch (const Exception&) {
        std::filesystem::remove(temporary, failed);
        return false;
    }
    return true;
}

// --- the job ---------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TFlickrDownloadHandler)

void TFlickrDownloadHandler::Execute(TxomThreadDataObject* element) {
    // The base class goes first; the service and the error list are used only after it has run.
    TFlickrBaseHandle::Execute(element);
    Job = element;
    TFlickrDownloader downloader;
    downloader.Flickr = FFlickrService.get();
    TcvElement* data = element->DataElement();
    const Variant target = data ? data->GetProp("TargetDir") : Variant();
    downloader.TargetDir = VarIsEmpty(target) || VarIsNull(target) ? std::string() : VarToStr(target);
    // Download refuses a folder that does not exist, so the job creates it beforehand. An empty
    // target is left for Download to reject with its own message.
    if (!downloader.TargetDir.empty()) WideForceDirectories(downloader.TargetDir);
    downloader.OnProgress = [element](TFlickrDownloader* sender, bool& cancel) {
        element->UpdateProgress(sender->StatusText, sender->Position);
        cancel = element->Cancelled();
    };
    BeforeDownload(&downloader);
    // The destructor does the closing work on every way out, including a cancel and a rethrown
    // exception. It is declared after the downloader and so is destroyed before it, which means
    // AfterDownload still gets a live object; Job is cleared last so that AfterDownload can use
    // it.
    struct After {
        TFlickrDownloadHandler* Handler;
        TFlickrDownloader* Downloader;
        TxomThreadDataObject* Element;
        ~After() {
            Handler->AfterDownload(Downloader);
            Element->CloseProgressItem();
            Handler->Job = nullptr;
        }
    } after{this, &downloader, element};
    const int errorsBefore = FErrors ? FErrors->Count() : 0;
    try {
        downloader.Download();
    } catch (const std::exception& e) {
        // Without a worker thread the caller gets the exception itself; on a thread it is turned
        // into a job error.
        if (!Thread()) throw;
        Error(e.what());
        return;
    }
    // What could not be fetched goes to the queue's log; the rest was downloaded.
    if (FErrors && FErrors->Count() > errorsBefore && Thread()) {
        std::string lines;
        // Starts at the count taken before the download, so older entries are not reported again.
        for (int i = errorsBefore; i < FErrors->Count(); ++i)
            lines += FErrors->Strings(i) + "\n";
        Error(lines);
    }
}

} // namespace zf
