#pragma once
// TFTPList: a client's last folder listing, its lines as the server sent them and the entries read from
// them. Full listings in the Unix form ("-rw-r--r-- 1 owner group 12 Dec 19 13:00 name") and the DOS form
// ("12-19-26  01:00PM  <DIR>  name") are read; a name listing gives entries with names only. Lines of
// neither form (a "total" line, say) give no entry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/date_time.h"
#include "rtl/object.h"
#include "rtl/string_list.h"

namespace zf {

class TFTPListRec : public TObject {
    ZF_CLASS(TFTPListRec, TObject)
public:
    std::string FileName;
    bool Directory = false;
    // Whether the listing grants its owner reading (a DOS listing always does).
    bool Readable = false;
    int64_t FileSize = 0;
    // Local time as listed; 0 when the listing gives none that reads.
    TDateTime FileTime = 0;
    // The permission letters of a Unix listing ("rw-r--r--"), empty otherwise.
    std::string Permission;
    std::string OriginalLine;
};

class TFTPList : public TObject {
    ZF_CLASS(TFTPList, TObject)
public:
    TFTPList();
    ~TFTPList() override;

    TStringList* Lines() const { return FLines.get(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // nullptr outside 0..Count-1.
    TFTPListRec* Items(int index) const;
    // Empties the lines and the entries.
    void Clear();
    // Reads the entries from Lines anew: each line as a full listing's entry, or as a bare name.
    void ParseLines(bool full);

private:
    std::unique_ptr<TStringList> FLines;
    std::vector<std::unique_ptr<TFTPListRec>> FItems;
};

// One line of a full listing read into rec; false when it is of neither form. `today` dates Unix entries
// that give a time and no year (within the last year up to today).
bool ParseFTPListLine(const std::string& line, TDateTime today, TFTPListRec& rec);

} // namespace zf
