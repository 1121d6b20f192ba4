#include "transfer/net/ftp_list.h"

#include <cctype>
#include <cstring>

namespace zf {

ZF_IMPLEMENT_CLASS(TFTPListRec)
ZF_IMPLEMENT_CLASS(TFTPList)

namespace {

struct TToken {
    size_t Start, End;
};

// The blank-separated words of a line, each by its place in the line.
std::vector<TToken> Tokens(const std::string& line) {
    std::vector<TToken> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i == line.size()) break;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        tokens.push_back({start, i});
    }
    return tokens;
}

// A number of at most 18 digits, the whole word; -1 otherwise.
int64_t Number(const std::string& word) {
    if (word.empty() || word.size() > 18) return -1;
    int64_t n = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

int Month(const std::string& word) {
    static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() != 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (strncasecmp(word.c_str(), names[m], 3) == 0) return m + 1;
    return 0;
}

// "HH:MM" into hour and minute.
bool ClockTime(const std::string& word, int& hour, int& minute) {
    size_t colon = word.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || word.size() - colon - 1 != 2) return false;
    int64_t h = Number(word.substr(0, colon)), m = Number(word.substr(colon + 1));
    if (h < 0 || h > 23 || m < 0 || m > 59) return false;
    hour = static_cast<int>(h);
    minute = static_cast<int>(m);
    return true;
}

bool ParseUnix(const std::string& line, const std::vector<TToken>& t, TDateTime today, TFTPListRec& rec) {
    auto word = [&](size_t i) { return line.substr(t[i].Start, t[i].End - t[i].Start); };
    const std::string mode = word(0);
    if (mode.size() < 10 || !std::strchr("-dlcbps", mode[0])) return false;
    // The month's word: after the mode, the links and the owner (the group may be missing), before the
    // day, the time or year, and the name.
    for (size_t m = 3; m + 3 < t.size(); ++m) {
        const int month = Month(word(m));
        const int64_t size = Number(word(m - 1)), day = Number(word(m + 1));
        if (!month || size < 0 || day < 1 || day > 31) continue;
        int year = 0, hour = 0, minute = 0, todayYear = 0, todayMonth = 0, todayDay = 0;
        DecodeDate(today, todayYear, todayMonth, todayDay);
        const std::string when = word(m + 2);
        if (ClockTime(when, hour, minute)) {
            year = todayYear;
            if (month > todayMonth || (month == todayMonth && day > todayDay)) --year;
        } else {
            const int64_t y = Number(when);
            if (y < 1900 || y > 9999) continue;
            year = static_cast<int>(y);
        }
        std::string name = line.substr(t[m + 3].Start);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
        if (mode[0] == 'l') {
            const size_t arrow = name.find(" -> ");
            if (arrow != std::string::npos) name.erase(arrow);
        }
        if (name.empty()) return false;
        TDateTime time = 0;
        if (!TryEncodeDateTime(year, month, static_cast<int>(day), hour, minute, 0, 0, time)) time = 0;
        rec.FileName = name;
        rec.Directory = mode[0] == 'd';
        rec.Readable = mode[1] == 'r';
        rec.FileSize = size;
        rec.FileTime = time;
        rec.Permission = mode.substr(1, 9);
        return true;
    }
    return false;
}

bool ParseDos(const std::string& line, const std::vector<TToken>& t, TFTPListRec& rec) {
    if (t.size() < 4) return false;
    auto word = [&](size_t i) { return line.substr(t[i].Start, t[i].End - t[i].Start); };
    const std::string date = word(0), clock = word(1), kind = word(2);
    if (date.size() < 8 || date[2] != '-' || date[5] != '-') return false;
    const int64_t month = Number(date.substr(0, 2)), day = Number(date.substr(3, 2));
    int64_t year = Number(date.substr(6));
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) return false;
    if (date.size() == 8) year += year < 70 ? 2000 : 1900;
    if (clock.size() < 6) return false;
    const std::string half = clock.substr(clock.size() - 2);
    int hour = 0, minute = 0;
    if (!ClockTime(clock.substr(0, clock.size() - 2), hour, minute) || hour > 12) return false;
    if (strncasecmp(half.c_str(), "PM", 2) == 0) hour = hour % 12 + 12;
    else if (strncasecmp(half.c_str(), "AM", 2) == 0) hour = hour % 12;
    else return false;
    const bool directory = kind == "<DIR>";
    const int64_t size = directory ? 0 : Number(kind);
    if (size < 0) return false;
    std::string name = line.substr(t[3].Start);
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
    TDateTime time = 0;
    if (!TryEncodeDateTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), hour, minute, 0, 0,
                           time))
        time = 0;
    rec.FileName = name;
    rec.Directory = directory;
    rec.Readable = true;
    rec.FileSize = size;
    rec.FileTime = time;
    rec.Permission.clear();
    return true;
}

} // namespace

bool ParseFTPListLine(const std::string& line, TDateTime today, TFTPListRec& rec) {
    const std::vector<TToken> tokens = Tokens(line);
    if (tokens.empty()) return false;
    if (!ParseUnix(line, tokens, today, rec) && !ParseDos(line, tokens, rec)) return false;
    rec.OriginalLine = line;
    return true;
}

TFTPList::TFTPList() : FLines(std::make_unique<TStringList>()) {}

TFTPList::~TFTPList() = default;

TFTPListRec* TFTPList::Items(int index) const {
    return index < 0 || index >= Count() ? nullptr : FItems[static_cast<size_t>(index)].get();
}

void TFTPList::Clear() {
    FLines->Clear();
    FItems.clear();
}

void TFTPList::ParseLines(bool full) {
    FItems.clear();
    const TDateTime today = Date();
    for (int i = 0; i < FLines->Count(); ++i) {
        const std::string& line = FLines->Strings(i);
        auto rec = std::make_unique<TFTPListRec>();
        if (full ? ParseFTPListLine(line, today, *rec) : !line.empty()) {
            if (!full) {
                rec->FileName = line;
                rec->OriginalLine = line;
            }
            FItems.push_back(std::move(rec));
        }
    }
}

} // namespace zf
