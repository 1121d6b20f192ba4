// The disk file system's searches for files by mask and age, and for folders.

#include "framework/file_system.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Ends a search at the end of the scope, whatever happens.
class TSearchScope {
public:
    // The file system is only borrowed: it must outlive the scope.
    explicit TSearchScope(TxomBaseFileSystem* fileSystem) : FFileSystem(fileSystem) {}
    // Closing here covers the early returns, the normal end of the loop and an exception alike. It
    // also runs after a failed WideFindFirst.
    ~TSearchScope() { FFileSystem->WideFindClose(Rec); }
    // A copy would close the same search a second time.
    TSearchScope(const TSearchScope&) = delete;
    TSearchScope& operator=(const TSearchScope&) = delete;

    // The find calls fill this record directly, and the destructor hands the same one to
    // WideFindClose.
    TXOMSearchRec Rec;

private:
    TxomBaseFileSystem* FFileSystem;
};

bool StartsWithDot(const std::string& text) {
    return !text.empty() && text[0] == '.';
}

} // namespace

// Takes the files of one folder, then calls itself for each sub-folder. folder must end with its
// delimiter, because names are built by plain joining.
void TxomDiskFileSystem::CollectCandidates(const std::string& folder, const std::string& mask,
                                           TDateTime minDate, bool recursive, int maxCount,
                                           TStrings* candidates, TStrings* oldFiles) {
    // An extension list cannot serve as a search pattern, so everything is fetched and
    // WideSearchFiles sorts out the extensions afterwards.
    const std::string pattern = StartsWithDot(mask) || mask.find(',') != std::string::npos ? "*.*" : mask;
    int added = 0;
    {
        // The inner block ends this search before the descent, so a deep tree does not keep one
        // search open per level.
        TSearchScope search(this);
        int result = WideFindFirst(folder + pattern, faAnyFile & ~(faSysFile | faVolumeId), search.Rec);
        for (; result == 0; result = WideFindNext(search.Rec)) {
            const TXOMSearchRec& entry = search.Rec;
            if ((entry.Attr & (faSymLink | faDirectory)) != 0 || StartsWithDot(entry.Name)) continue;
            // A minDate of 0 or less turns the age test off; a file written exactly at minDate is
            // kept.
            if (minDate > 0 && FileTimeToLocalDateTime(entry.LastWriteTime) < minDate) {
                // Old files go past the counter below, so they use up nothing of maxCount.
                if (oldFiles) oldFiles->Add(folder + entry.Name);
                continue;
            }
            candidates->Add(folder + entry.Name);
            // A full folder ends the collection for this mask, sub-folders included.
            if (maxCount != -1 && ++added >= maxCount) return;
        }
    }
    if (!recursive) return;
    auto subFolders = MakeOwned<TStringList>();
    // Only direct sub-folders are fetched, since the recursion below does the descending; a
    // recursive list would visit deeper folders repeatedly.
    WideSearchFolders(folder, subFolders.get(), false);
    for (int i = 0; i < subFolders->Count(); ++i) {
        CollectCandidates(WideIncludeTrailingBackslash(subFolders->Strings(i)), mask, minDate, recursive,
                          maxCount, candidates, oldFiles);
        // Unlike added, which starts at zero in each call, this count spans all folders and masks
        // so far.
        if (maxCount != -1 && candidates->Count() >= maxCount) return;
    }
}

// Works in two passes: CollectCandidates gathers names, then each is tested against the masks or
// extensions and appended to list.
bool TxomDiskFileSystem::WideSearchFiles(const std::string& folder, const std::string& mask, TStrings* list,
                                         TDateTime minDate, bool recursive, int maxCount,
                                         TStrings* oldFiles) {
    // The root keeps its delimiter, so that "/" can be searched.
    std::string bare = WideExcludeTrailingBackslash(folder);
    if (!WideDirectoryExists(bare.empty() ? folder : bare)) return false;
    const int startCount = list->Count();
    const std::string base = WideIncludeTrailingBackslash(folder);
    auto maskItems = MakeOwned<TStringList>();
    auto candidates = MakeOwned<TStringList>();

    const bool extensionList = StartsWithDot(mask);
    // The closing comma makes whole extensions comparable: ".jpg,.png" becomes ".JPG,.PNG,", where
    // ".JPG," is found but ".JP," is not.
    const std::string extensions = extensionList ? AnsiUpperCase(mask) + "," : std::string();
    if (extensionList) {
        CollectCandidates(base, extensions, minDate, recursive, maxCount, candidates.get(), oldFiles);
    } else {
        maskItems->SetCommaText(mask);
        for (int i = 0; i < maskItems->Count(); ++i) {
            if (StartsWithDot(maskItems->Strings(i))) maskItems->SetStrings(i, "*" + maskItems->Strings(i));
            CollectCandidates(base, maskItems->Strings(i), minDate, recursive, maxCount, candidates.get(),
                              oldFiles);
        }
    }

    bool found = false;
    for (int i = 0; i < candidates->Count(); ++i) {
        const std::string candidate = candidates->Strings(i);
        bool matches = false;
        if (extensionList) {
            const std::string ext = AnsiUpperCase(WideExtractFileExt(candidate));
            // Without the test for empty, a file without extension would look for "," and match.
            matches = !ext.empty() && extensions.find(ext + ",") != std::string::npos;
        } else {
            for (int m = 0; m < maskItems->Count() && !matches; ++m)
                matches = WideMatchesMask(candidate, maskItems->Strings(m));
        }
        if (!matches) continue;
        list->Add(candidate);
        found = true;
        // Names that were in list before the call do not count towards the limit.
        if (maxCount > 0 && list->Count() - startCount >= maxCount) break;
    }
    return found;
}

bool TxomDiskFileSystem::WideSearchFolders(const std::string& folder, TStrings* list, bool recursive) {
    const int startCount = list->Count();
    const std::string base = WideIncludeTrailingBackslash(folder);
    {
        TSearchScope search(this);
        int result = WideFindFirst(base + "*.*", faDirectory | faSysFile | faSymLink, search.Rec);
        for (; result == 0; result = WideFindNext(search.Rec)) {
            const TXOMSearchRec& entry = search.Rec;
            // The leading dot also rules out "." and "..", and leaving out links keeps the
            // recursion from running in circles.
            if (StartsWithDot(entry.Name) || (entry.Attr & faSymLink) != 0 || (entry.Attr & faDirectory) == 0)
                continue;
            list->Add(base + entry.Name);
        }
    }
    // The end is fixed before descending because the nested calls append to the same list. With 2
    // old entries and 3 new ones the loop visits 2 to 4; each nested call handles its own
    // additions.
    const int endCount = list->Count();
    if (endCount == startCount) return false;
    if (recursive)
        for (int i = startCount; i < endCount; ++i)
            WideSearchFolders(list->Strings(i), list, true);
    return true;
}

} // namespace zf
