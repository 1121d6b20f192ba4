/*
 * Turns what SQLite reports about a result column into a field definition, and converts date-time
 * values between SQLite's forms and TDateTime. SQLiteFieldDefs walks a cursor's columns and hands
 * each declared type and storage class to SQLiteFieldDef, which searches the prefix table and then
 * works out size, scale and precision from the parenthesised numbers. Date-times are read from
 * text by splitting at separators, or from numbers by shifting the Julian day; writing applies the
 * same shift the other way. No state is kept between calls; the cursor functions read its current
 * row.
 */
#include "data/sqlite/sqlite3_field_map.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace zf {

namespace {

// Name is compared with an upper-cased declared type, so an entry has to be in upper case to
// match.
struct TFieldMapEntry {
    const char* Name;
    TFieldType Type;
};

// First entry whose name begins the upper-cased declared type wins: INT catches INTEGER, DATETIME and
// TIMESTAMP come before DATE and TIME.
const TFieldMapEntry FieldMap[] = {
    {"INT", ftInteger},       {"INTEGER", ftInteger},   {"NUMBER", ftInteger},     {"LARGEINT", ftLargeint},
    {"BIGINT", ftLargeint},   {"WORD", ftWord},         {"SMALLINT", ftSmallint},  {"TINYINT", ftSmallint},
    {"WORD", ftWord},         {"BOOLEAN", ftBoolean},   {"REAL", ftFloat},         {"FLOAT", ftFloat},
    {"DOUBLE", ftFloat},      {"TIMESTAMP", ftDateTime}, {"DATETIME", ftDateTime}, {"DATE", ftDate},
    {"TIME", ftTime},         {"CURRENCY", ftCurrency}, {"VARCHAR", ftWideString}, {"CHAR", ftWideString},
    {"NUMERIC", ftBCD},       {"DECIMAL", ftBCD},       {"TEXT", ftWideString},    {"CLOB", ftMemo},
    {"BLOB", ftBlob},         {"NCHAR", ftFixedWideChar}, {"NVARCHAR", ftWideString}, {"BINARY", ftBlob},
};

const int DefaultStringSize = 255;
const int MaxStringSize = 8192;

bool IsStringLike(TFieldType type) {
    return type == ftString || type == ftBytes || type == ftVarBytes || type == ftFixedChar ||
           type == ftWideString || type == ftFixedWideChar;
}

// The numbers in the first parentheses of a declared type; missing or malformed ones are -1.
void ParenthesisedNumbers(const std::string& declared, int& first, int& second) {
    first = second = -1;
    size_t open = declared.find('(');
    size_t close = declared.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos)
        return;
    // "NUMERIC(10, 2)" leaves "10, 2" here and gives 10 and 2; "VARCHAR(40)" has no comma, so
    // second stays -1.
    std::string inner = declared.substr(open + 1, close - open - 1);
    size_t comma = inner.find(',');
    auto number = [](const std::string& text) {
        size_t begin = text.find_first_not_of(' ');
        size_t end = text.find_last_not_of(' ');
        if (begin == std::string::npos)
            return -1;
        std::string digits = text.substr(begin, end - begin + 1);
        // Nine digits always fit an int, so atoi cannot overflow. A sign is not a digit: "(-5)"
        // gives -1, which callers treat as no number.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            return -1;
        return std::atoi(digits.c_str());
    };
    first = number(inner.substr(0, comma));
    if (comma != std::string::npos)
        second = number(inner.substr(comma + 1));
}

const double JulianDayOffset = 2415018.5; // the Julian day of 30 December 1899

// Accepts an optional sign and one to nine digits, nothing else. On failure value is left
// untouched, so a caller must set it before use.
bool ParseInt(const std::string& text, int& value) {
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i == text.size() || text.size() - i > 9)
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k])))
            return false;
    value = std::atoi(text.c_str());
    return true;
}

// The text up to the next separator (or the end); pos moves past the separator.
std::string NextPart(const std::string& text, size_t& pos, char separator) {
    if (pos > text.size())
        return "";
    size_t end = text.find(separator, pos);
    if (end == std::string::npos)
        end = text.size();
    std::string part = text.substr(pos, end - pos);
    // When no separator was found this puts pos at size + 1, which makes the next call return ""
    // and tells TimeFromText that nothing follows.
    pos = end + 1;
    return part;
}

TDateTime DateFromText(const std::string& text) {
    size_t pos = 0;
    int year, month, day;
    // Declarators are initialised from left to right, so the three calls take year, month and day
    // in turn while pos moves on.
    std::string y = NextPart(text, pos, '-'), m = NextPart(text, pos, '-'), d = NextPart(text, pos, ' ');
    if (!ParseInt(y, year) || !ParseInt(m, month) || !ParseInt(d, day))
        return 0;
    return EncodeDate(year, month, day); // an impossible date raises the runtime's error
}

TDateTime TimeFromText(const std::string& text, bool interval) {
    size_t pos = 0;
    int hour, minute, second, ms;
    std::string h = NextPart(text, pos, ':'), m = NextPart(text, pos, ':'), s = NextPart(text, pos, '.');
    // All three parts are required: "14:05" leaves the seconds empty and the result is 0.
    if (!ParseInt(h, hour) || !ParseInt(m, minute) || !ParseInt(s, second))
        return 0;
    // Without a '.' pos is one past the end, where substr would throw, hence the test. ParseInt
    // leaves ms unset when it fails, so it is zeroed here.
    if (!ParseInt(pos <= text.size() ? text.substr(pos) : "", ms))
        ms = 0;
    if (!interval)
        return EncodeTime(hour, minute, second, ms);
    // An interval may pass 23 hours; anything else out of range raises the runtime's time error.
    if (minute > 59 || second > 59 || ms > 999 || hour < 0 || minute < 0 || second < 0 || ms < 0)
        EncodeTime(hour, minute, second, ms);
    // Days as a fraction: "36:30:00" is 131400 seconds, or about 1.5208.
    return ((hour * 60.0 + minute) * 60.0 + second + ms / 1000.0) / 86400.0;
}

} // namespace

TDateTime SQLiteDateTimeFromText(const std::string& text, TFieldType type) {
    bool interval = type == ftTime;
    // The blank is looked for first because a full date-time also contains '-' and ':', and would
    // otherwise be taken for a date alone.
    size_t blank = text.find(' ');
    if (blank != std::string::npos)
        return DateFromText(text.substr(0, blank)) + TimeFromText(text.substr(blank + 1), interval);
    if (text.find('-') != std::string::npos)
        return DateFromText(text);
    if (text.find(':') != std::string::npos)
        return TimeFromText(text, interval);
    return 0;
}

TDateTime SQLiteColumnDateTime(const TSQLite3Cursor& cursor, int column, TFieldType type) {
    if (cursor.ColumnKind(column) == TSqlValueKind::Text)
        return SQLiteDateTimeFromText(cursor.ColumnText(column), type);
    double value = cursor.ColumnFloat(column);
    // The size of the number decides its form: 2415019.5 is a Julian day and becomes 1.0, while
    // 1.0 is returned unchanged.
    return value > 1721059.5 ? value - JulianDayOffset : value;
}

// Undoes the shift made by SQLiteColumnDateTime: 1.25 is stored as 2415019.75 and read back as
// 1.25. This holds for values above -693959; lower ones land at or below the reader's limit and
// would come back unshifted.
TSqlValue SQLiteDateTimeValue(TDateTime value) {
    return TSqlValue::Real(value + JulianDayOffset);
}

std::string FieldTypeName(TFieldType type) {
    // Indexed by the enum value, so the order must stay that of TFieldType; a member added there
    // needs its name at the same place here.
    static const char* const names[] = {
        "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency",
        "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo",
        "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor", "ftFixedChar",
        "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet", "ftOraBlob", "ftOraClob",
        "ftVariant", "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar",
        "ftWideMemo",
    };
    return names[type];
}

TSQLiteFieldDef SQLiteFieldDef(const std::string& declaredType, TSqlValueKind storage) {
    std::string upper = declaredType;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    TSQLiteFieldDef def;
    if (!upper.empty())
        for (const TFieldMapEntry& entry : FieldMap)
            if (upper.compare(0, std::char_traits<char>::length(entry.Name), entry.Name) == 0) {
                def.DataType = entry.Type;
                break;
            }
    // Reached for an empty declared type or one that no prefix fits. Text, and any kind not
    // listed, becomes a wide string.
    if (def.DataType == ftUnknown) {
        switch (storage) {
        case TSqlValueKind::Integer: def.DataType = ftLargeint; break;
        case TSqlValueKind::Float: def.DataType = ftFloat; break;
        case TSqlValueKind::Blob: def.DataType = ftBlob; break;
        default: def.DataType = ftWideString; break;
        }
    }

    int first, second;
    ParenthesisedNumbers(upper, first, second);
    if (IsStringLike(def.DataType)) {
        // "VARCHAR(40)" gives 40, "VARCHAR" 255 and "VARCHAR(20000)" is cut to 8192.
        def.Size = first < 0 ? DefaultStringSize : std::min(first, MaxStringSize);
    } else if (def.DataType == ftBCD) {
        int precision = first < 0 ? 18 : first;
        int scale = second < 0 ? 0 : second;
        // Whole numbers of up to 18 digits fit a 64-bit integer, so a plain "NUMERIC" or
        // "NUMERIC(10)" becomes ftLargeint, with Size and Precision left at 0.
        if (precision <= 18 && scale == 0) {
            def.DataType = ftLargeint;
        } else {
            // ftBCD is kept for at most 14 digits before the point and 4 after it. "NUMERIC(10,2)"
            // has 8 and 2 and stays ftBCD; "NUMERIC(20,2)" with 18 and "NUMERIC(12,6)" with 6
            // decimals become ftFMTBcd.
            def.DataType = (precision - scale > 14 || scale > 4) ? ftFMTBcd : ftBCD;
            def.Size = scale;
            def.Precision = precision;
        }
    }
    return def;
}

std::vector<TSQLiteFieldDef> SQLiteFieldDefs(const TSQLite3Cursor& cursor) {
    std::vector<TSQLiteFieldDef> defs;
    std::set<std::string> used; // upper-cased: field names are found ignoring case
    auto key = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    for (int column = 0; column < cursor.ColumnCount(); ++column) {
        TSQLiteFieldDef def = SQLiteFieldDef(cursor.ColumnDeclType(column), cursor.ColumnKind(column));
        std::string name = cursor.ColumnName(column);
        // Each try starts again from the column's own name, so columns "a", "a_1", "a" become "a",
        // "a_1", "a_2". Case is ignored: "A" after "a" becomes "A_1".
        for (int n = 1; used.count(key(name)); ++n)
            name = cursor.ColumnName(column) + "_" + std::to_string(n);
        used.insert(key(name));
        def.Name = name;
        def.FieldNo = column + 1;
        defs.push_back(def);
    }
    return defs;
}

} // namespace zf
