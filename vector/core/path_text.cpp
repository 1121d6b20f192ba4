/*
 * Turns path text into a point list and back. SetData first looks the text up in a process-wide
 * cache; on a miss a reader splits it into command letters and numbers, and each letter runs
 * through the path's own building methods. The points are then stored in binary form for the next
 * path given the same text. Data goes the other way and writes only absolute move, line, curve and
 * close commands, so relative commands come back as absolute ones.
 */
#include "vector/core/path_text.h"

#include <string_view>

#include "framework/cache.h"
#include "framework/lazy_global.h"
#include "rtl/memory_stream.h"
#include "vector/core/path_data.h"
#include "vector/core/vx_numbers.h"

namespace zf {

namespace {

TLazyGlobal<TCache> gPathDataCache;

// Each distinct text is parsed once per process; its points are kept in the binary "Path" form. The cache
// lives as long as the process: paths may be parsed until the very end.
TCache* PathDataCache() {
    return gPathDataCache.Get([] { return Create<TCache>(nullptr, 1000); });
}

constexpr std::string_view CommandLetters = "zmlchvsqtaZMLCHVSQTA";

// Reads the tokens of one path text; p is the position of the next character.
class TPathTextReader {
public:
    explicit TPathTextReader(std::string text) : S(std::move(text)) {}

    size_t Position() const { return p; }

    // Takes all adjacent letters at once: "zm 5,5" gives "zm", and each letter in turn then reads
    // its arguments from what follows the run. Empty when the next character is no command letter.
    std::string CommandRun() {
        SkipBlanks();
        const size_t start = p;
        while (p < S.size() && CommandLetters.find(S[p]) != std::string_view::npos) ++p;
        return S.substr(start, p - start);
    }

    // Digits, ".", "e", a leading "-" and a "-" after "e": "10-20" is two numbers, "+" and "E" end one.
    float Number() {
        SkipBlanks();
        const size_t start = p;
        while (p < S.size()) {
            const char ch = S[p];
            const bool taken = (ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' ||
                               (ch == '-' && (p == start || S[p - 1] == 'e'));
            if (!taken) break;
            ++p;
        }
        return vxStrToFloat(S.substr(start, p - start));
    }

    // Blanks and commas are skipped around both numbers, so "10,20" and "10 , 20" read alike, and
    // the position ends on the first character of the next group, where Repeats looks.
    TvxPoint Point() {
        SkipBlanksAndCommas();
        const float x = Number();
        SkipBlanksAndCommas();
        const float y = Number();
        SkipBlanksAndCommas();
        return {x, y};
    }

    // Another group of the same command follows (".5" does not start one).
    bool Repeats() const { return p < S.size() && ((S[p] >= '0' && S[p] <= '9') || S[p] == '-'); }

private:
    void SkipBlanks() {
        while (p < S.size() && S[p] == ' ') ++p;
    }
    void SkipBlanksAndCommas() {
        while (p < S.size() && (S[p] == ' ' || S[p] == ',')) ++p;
    }

    std::string S;
    size_t p = 0;
};

// Each group is read in full before the path is touched, so a group that throws while being read
// adds nothing, while the groups before it stay.
void RunCommand(TvxPathData& path, TPathTextReader& reader, char letter) {
    switch (letter) {
    case 'Z':
    case 'z': path.ClosePath(); break;
    case 'M':
    case 'm': {
        const TvxPoint first = reader.Point();
        if (letter == 'M')
            path.MoveTo(first);
        else
            path.MoveToRel(first);
        // Further pairs after a move are lines: "M 0,0 10,0 10,10" gives one move and two lines.
        while (reader.Repeats()) {
            const TvxPoint next = reader.Point();
            if (letter == 'M')
                path.LineTo(next);
            else
                path.LineToRel(next);
        }
        break;
    }
    case 'L':
    case 'l':
        do {
            const TvxPoint p = reader.Point();
            if (letter == 'L')
                path.LineTo(p);
            else
                path.LineToRel(p);
        } while (reader.Repeats());
        break;
    case 'C':
    case 'c':
        do {
            // Named variables fix the reading order; as call arguments the three reads could run
            // in any order.
            const TvxPoint c1 = reader.Point();
            const TvxPoint c2 = reader.Point();
            const TvxPoint e = reader.Point();
            if (letter == 'C')
                path.CurveTo(c1, c2, e);
            else
                path.CurveToRel(c1, c2, e);
        } while (reader.Repeats());
        break;
    case 'S':
    case 's':
        do {
            const TvxPoint c2 = reader.Point();
            const TvxPoint e = reader.Point();
            if (letter == 'S')
                path.SmoothCurveTo(c2, e);
            else
                path.SmoothCurveToRel(c2, e);
        } while (reader.Repeats());
        break;
    case 'H': path.HLineTo(reader.Number()); break;
    case 'h': path.HLineToRel(reader.Number()); break;
    case 'V': path.VLineTo(reader.Number()); break;
    case 'v': path.VLineToRel(reader.Number()); break;
    case 'Q':
    case 'q':
        reader.Point();
        reader.Point();
        break;
    case 'T':
    case 't': reader.Point(); break;
    case 'A':
    case 'a': {
        // "A 5,5 0 0,1 10,0" reads radius (5, 5), angle 0, flags (0, 1), so a small arc with sweep
        // on, and end (10, 0).
        const TvxPoint radius = reader.Point();
        const float angle = reader.Number();
        const TvxPoint flags = reader.Point();
        TvxPoint end = reader.Point();
        const TvxPoint current = path.LastPoint();
        // Only the end point is relative; it is made absolute here because AddArcSvg takes both
        // ends as they are.
        if (letter == 'a') end = {current.X + end.X, current.Y + end.Y};
        path.AddArcSvg(current, radius, angle, flags.X == 1, flags.Y == 1, end);
        break;
    }
    default: break;
    }
}

} // namespace

size_t PathDataCacheCount() { return static_cast<size_t>(PathDataCache()->Count()); }

std::string TvxPathData::Data() const {
    std::string text;
    auto point = [&](TvxPoint p) { text += vxFloatToStr(p.X, 3) + "," + vxFloatToStr(p.Y, 3) + " "; };
    for (size_t i = 0; i < FPoints.size(); ++i) {
        const TvxPathPoint& p = FPoints[i];
        switch (p.Kind) {
        case vxPathPointMoveTo:
            text += "M ";
            point(p.Point);
            break;
        case vxPathPointLineTo:
            text += "L ";
            point(p.Point);
            break;
        case vxPathPointCurveTo:
            if (i + 2 >= FPoints.size()) return text; // an incomplete curve ends the text
            text += "C ";
            point(p.Point);
            point(FPoints[i + 1].Point);
            point(FPoints[i + 2].Point);
            // With the loop's own step this passes all three points of the curve.
            i += 2;
            break;
        case vxPathPointClose: text += "Z "; break;
        }
    }
    return text;
}

void TvxPathData::SetData(const std::string& text) {
    TCache* cache = PathDataCache();
    // The key holds the text as given, before line breaks are dropped, so texts that differ only
    // in those have separate entries.
    const std::string key = "DATA" + text;
    {
        // Held until ReadPath is done, because the item's stream and its position are shared by
        // all who look up this text. An earlier reading leaves the position moved, hence the
        // rewind.
        TCacheLock lock(cache);
        if (TCacheItem* item = cache->FindItem(key)) {
            item->Stream()->SetPosition(0);
            ReadPath(item->Stream());
            return;
        }
    }

    std::string s;
    s.reserve(text.size());
    // The reader skips only spaces as blanks; a line break left before a command letter would end
    // the loop below.
    for (char ch : text)
        if (ch != '\t' && ch != '\n' && ch != '\r') s += ch; // a line break between digits joins them
    FPoints.clear();
    TPathTextReader reader(std::move(s));
    for (;;) {
        const size_t start = reader.Position();
        for (char letter : reader.CommandRun()) {
            try {
                RunCommand(*this, reader, letter);
            } catch (const std::exception&) {
                // A malformed command drops the rest of its own work; the next letter goes on.
            }
        }
        // A round that moves nothing means the end of the text or a character no command takes;
        // the rest is ignored. Trailing spaces only cost one more round.
        if (reader.Position() == start) break;
    }

    // The points are stored even when some commands failed, so the same text gives the same path
    // from the cache.
    TMemoryStream stream;
    WritePath(&stream);
    cache->Put(key, &stream);
    Change();
}

} // namespace zf
