// TTif::RawDynamicDimensions: the developed size of a camera's RAW pictures, from a table by maker and model.
#include <string_view>
#include <vector>

#include "metadata/tif.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// One table row: the key texts that identify a body and the picture size they share. Rows are read
// in order and the first hit ends the search, so moving a row can change the result for other
// models.
struct TRawSizeRow {
    // Alternative names of one body, such as "1200D" and "Kiss X70"; one of them inside the model
    // text is enough. Case is free here, because the lookup puts both sides into upper case. The
    // views point at string literals, which live as long as the program.
    std::vector<std::string_view> Keys;
    // Width and height are kept as text because they are only joined into "WxH" and never
    // calculated with.
    const char* Width;
    const char* Height;
};

// The rows of one maker. Keys are compared only within the group chosen by MakerGroup, so the same
// short key may stand under two makers without a clash.
struct TRawSizeMaker {
    // At most five capital letters, since the make is cut to five characters before it is
    // compared: "OLYMPUS" is looked up as "OLYMP". A longer name here could not match.
    std::string_view Maker;
    // May be empty, as for CASIO and SANYO: the maker is then known, but no model gives a size.
    std::vector<TRawSizeRow> Rows;
};

// Within a maker the first row with a key inside the model wins, so a longer key stands before a shorter
// one it contains. An empty key matches every model.
const std::vector<TRawSizeMaker>& RawSizeTable() {
    // Built once, on the first call, and kept to the end of the program, so pointers to its
    // entries stay valid. Order matters in many places: "D800" contains "D80", so the D810/D800
    // row stands first, or a D800 would get 3872x2592 instead of 7360x4912. In the same way "1D
    // Mark III" stands before "1D Mark II", "FZ1000" before "FZ100", "S2000" before "S200" and
    // "POWERSHOT S30" before "POWERSHOT S3".
    static const std::vector<TRawSizeMaker> table = {
        {"NIKON",
         {{{"DF"}, "4928", "3280"},       {{"D2XS"}, "4288", "2848"},
          {{"D5500", "D5300", "D5200"}, "6000", "4000"},
          {{"D5100"}, "4928", "3264"},    {{"D3300"}, "6000", "4000"},   {{"D3200"}, "6016", "4000"},
          {{"D3100"}, "4608", "3072"},    {{"D610"}, "6016", "4016"},    {{"D600"}, "6016", "4016"},
          {{"D40"}, "3008", "2000"},      {{"D4S"}, "4928", "3280"},     {{"D4"}, "4928", "3280"},
          {{"D810", "D800"}, "7360", "4912"},
          {{"D80"}, "3872", "2592"},      {{"P6000"}, "4224", "3168"},   {{"D90"}, "4288", "2848"},
          {{"D200"}, "3872", "2592"},     {{"D300"}, "4288", "2848"},    {{"D7200"}, "6000", "4000"},
          {{"D7100"}, "6000", "4000"},    {{"D7000"}, "4928", "3264"},   {{"D750"}, "6016", "4016"},
          {{"D700"}, "4256", "2832"},     {{"D70"}, "3008", "2000"},     {{"D70S"}, "3008", "2000"},
          {{"D50"}, "3008", "2000"},      {{"D2HS"}, "2464", "1632"},    {{"D2H"}, "2464", "1632"},
          {{"D2X"}, "4288", "2848"},      {{"D3"}, "4256", "2832"},      {{"D1H"}, "2000", "1312"},
          {{"D1X"}, "3008", "2000"},      {{"D100"}, "3008", "2000"},    {{"D1"}, "2000", "1312"}}},
        {"CANON",
         {{{"1D C"}, "5184", "3456"},
          {{"1D Mark IV", "1DM4"}, "4896", "3264"},
          {{"1D Mark III", "1DM3"}, "3888", "2592"},
          {{"1D Mark II", "1DM2"}, "3504", "2336"},
          {{"5DS"}, "8688", "5792"},
          {{"5D Mark III"}, "5760", "3840"},
          {{"5D Mark II"}, "5616", "3744"},
          {{"5D"}, "4368", "2912"},
          {{"1200D", "Kiss X70"}, "5184", "3456"},
          {{"1100D", "Kiss X50"}, "4272", "2848"},
          {{"1000D", "Kiss Digital F", "Kiss F Digital"}, "3888", "2592"},
          {{"700D", "REBEL T5i", "Kiss Digital X7", "Kiss X7"}, "5184", "3456"},
          {{"650D", "REBEL T4i", "Kiss Digital X6", "Kiss X6"}, "5184", "3456"},
          {{"600D", "REBEL T3i", "Kiss Digital X5", "Kiss X5"}, "5184", "3456"},
          {{"550D", "REBEL T2i", "Kiss Digital X4", "Kiss X4"}, "5184", "3456"},
          {{"500D", "REBEL T1i", "Kiss Digital X3", "Kiss X3"}, "4752", "3168"},
          {{"450D", "REBEL XSi", "Kiss Digital X2", "Kiss X2"}, "4272", "2848"},
          {{"400D", "REBEL XTi", "Kiss Digital X"}, "3906", "2602"},
          {{"350D", "REBEL XT", "Kiss Digital N"}, "3456", "2304"},
          {{"300D", "REBEL", "Kiss"}, "3072", "2048"},
          {{"100D", "REBEL SL1"}, "5184", "3456"},
          {{"REBEL T5"}, "5184", "3456"},
          {{"REBEL T3"}, "4272", "2848"},
          {{"REBEL XS"}, "3888", "2592"},
          {{"6D"}, "5472", "3648"},          {{"7D MARK II"}, "5472", "3648"},  {{"7D"}, "5184", "3456"},
          {{"10D"}, "3072", "2048"},         {{"20D"}, "3504", "2336"},         {{"30D"}, "3504", "2336"},
          {{"40D"}, "3888", "2592"},         {{"50D"}, "4752", "3168"},         {{"60D"}, "5184", "3456"},
          {{"70D"}, "5472", "3648"},
          {{"1DS MARK II", "1DMARK2"}, "4992", "3328"},
          {{"1DS"}, "4064", "2704"},
          {{"POWERSHOT G15"}, "4000", "3000"}, {{"POWERSHOT G16"}, "4000", "3000"},
          {{"POWERSHOT G12"}, "3648", "2736"}, {{"POWERSHOT G11"}, "3648", "2736"},
          {{"POWERSHOT G10"}, "4416", "3312"}, {{"POWERSHOT G9"}, "4000", "3000"},
          {{"POWERSHOT G7 X"}, "5472", "3648"}, {{"POWERSHOT G7"}, "3648", "2736"},
          {{"POWERSHOT G6"}, "3072", "2304"},  {{"POWERSHOT G5"}, "2592", "1944"},
          {{"POWERSHOT G3"}, "2272", "1704"},  {{"POWERSHOT G2"}, "2272", "1704"},
          {{"POWERSHOT G1"}, "2048", "1536"},  {{"POWERSHOT S80"}, "3264", "2448"},
          {{"POWERSHOT S70"}, "3104", "2328"}, {{"POWERSHOT S60"}, "2592", "1944"},
          {{"POWERSHOT S50"}, "2592", "1944"}, {{"POWERSHOT S45"}, "2272", "1704"},
          {{"POWERSHOT S40"}, "2272", "1704"}, {{"POWERSHOT S30"}, "2048", "1536"},
          {{"POWERSHOT S3"}, "2816", "2112"},  {{"POWERSHOT S2"}, "2592", "1944"},
          {{"POWERSHOT S1"}, "2048", "1536"},  {{"POWERSHOT PRO1"}, "3264", "2448"},
          {{"POWERSHOT PRO90"}, "1856", "1392"}}},
        {"PHASE", {{{""}, "2728", "2048"}}},
        {"NOKIA", {{{"LUMIA 1020"}, "3072", "1728"}}},
        {"PENTA",
         {{{"K-7"}, "4672", "3104"}, {{"K-5"}, "4928", "3264"}, {{"K-3"}, "6016", "4000"},
          {{"K20D"}, "4672", "3104"}, {{"K10D"}, "3872", "2592"}, {{"K100D"}, "3008", "2008"},
          {{"K110D"}, "3008", "2008"}}},
        {"OLYMP",
         {{{"E-3"}, "3648", "2736"}, {{"E-400"}, "3648", "2736"}, {{"E-410"}, "3648", "2736"},
          {{"E-420"}, "3648", "2736"}, {{"E-510"}, "3648", "2736"}, {{"E-520"}, "3648", "2736"},
          {{"570UZ"}, "3968", "2976"}, {{"550UZ"}, "3648", "2736"}, {{"510UZ"}, "3264", "2448"}}},
        {"CASIO", {}},
        {"FUJIF",
         {{{"X-T1"}, "4896", "3264"}, {{"S5Pro"}, "4256", "2848"}, {{"S3Pro"}, "4256", "2848"},
          {{"S2Pro"}, "4256", "2848"}, {{"S1Pro"}, "3040", "2016"}, {{"S9800"}, "4608", "3456"},
          {{"S9900W"}, "4608", "3456"}, {{"S2000"}, "3648", "2736"}, {{"S1500"}, "3648", "2736"},
          {{"S200"}, "3664", "2748"}, {{"X-A2"}, "4896", "3264"}, {{"X-A1"}, "4896", "3264"}}},
        {"SANYO", {}},
        {"MINOL", {{{"DYNAX 7D"}, "3008", "2008"}}},
        {"PANAS",
         {{{"DMC-FZ30"}, "3264", "2448"}, {{"DMC-LX3"}, "3648", "2736"}, {{"DMC-TZ60"}, "4896", "3672"},
          {{"DMC-GH4"}, "4608", "3456"}, {{"GM1"}, "4592", "3448"},      {{"LF1"}, "4000", "3000"},
          {{"FZ35"}, "4000", "3000"},     {{"FZ38"}, "4000", "3000"},     {{"FZ50"}, "3648", "2736"},
          {{"FZ1000"}, "5472", "3648"},   {{"FZ100"}, "4320", "3240"},    {{"FZ150"}, "4000", "3000"},
          {{"FZ200"}, "4000", "3000"},    {{"G10"}, "4000", "3000"},      {{"G6"}, "4608", "3456"},
          {{"G5"}, "4608", "3456"},       {{"G3"}, "4592", "3448"},       {{"G2"}, "4000", "3000"},
          {{"G1"}, "4000", "3000"},       {{"GF7"}, "4592", "3448"},      {{"GF6"}, "4592", "3448"},
          {{"GF5"}, "4000", "3000"},      {{"GF3"}, "4000", "3000"},      {{"GF2"}, "4000", "3000"},
          {{"GF1"}, "4000", "3000"},      {{"GH3"}, "4608", "3456"},      {{"GH2"}, "4608", "3456"},
          {{"GH1"}, "4000", "3000"},      {{"GX7"}, "4592", "3448"},      {{"GX1"}, "4592", "3448"},
          {{"L1"}, "3136", "2352"},       {{"LC1"}, "2560", "1920"},      {{"LX7"}, "3648", "2736"},
          {{"LX5"}, "3648", "2736"},      {{"LX3"}, "3648", "2736"},      {{"LX2"}, "4224", "2376"},
          {{"LX1"}, "3840", "2160"}}},
        {"EPSON", {{{"R-D1"}, "3008", "2000"}}},
        {"SONY",
         {{{"DSC-R1"}, "3888", "2592"}, {{"A350"}, "4592", "3056"}, {{"A300"}, "3872", "2592"},
          {{"A200"}, "3872", "2592"}, {{"A100"}, "3872", "2592"}, {{"A700"}, "4272", "2848"}}},
    };
    return table;
}

// Picks the maker's rows for a make already in upper case and cut to five characters, or nullptr
// when no name fits. The tests run in a fixed order and the first that holds decides.
const TRawSizeMaker* MakerGroup(const std::string& makeKey) {
    // Finds the entry by its exact name, so a name in the lists below must be spelled as in the
    // table; otherwise the result is nullptr, as for an unknown maker.
    auto group = [](std::string_view maker) -> const TRawSizeMaker* {
        for (const TRawSizeMaker& entry : RawSizeTable())
            if (entry.Maker == maker) return &entry;
        return nullptr;
    };
    // In a key of at most five characters a five-letter name can only be found when it is the
    // whole key. The looser test makes a difference only for "SONY", which still matches with one
    // more character before or after it.
    auto contains = [&](std::string_view maker) { return makeKey.find(maker) != std::string::npos; };
    for (std::string_view maker : {"NIKON", "CANON", "PHASE", "NOKIA", "PENTA"})
        if (contains(maker)) return group(maker);
    // Ricoh makes the Pentax bodies.
    if (contains("RICOH")) return group("PENTA");
    // These four are compared as a whole, which for five-letter names and a five-character key
    // gives the same answer as the search above.
    for (std::string_view maker : {"OLYMP", "CASIO", "FUJIF", "SANYO"})
        if (makeKey == maker) return group(maker);
    for (std::string_view maker : {"MINOL", "PANAS", "EPSON", "SONY"})
        if (contains(maker)) return group(maker);
    return nullptr;
}

} // namespace

// Gives the size as text, such as "7360x4912", or an empty string when the picture is not RAW, the
// maker is unknown or no row fits the model. For make "NIKON CORPORATION" and model "NIKON D810"
// the make becomes "NIKON", the rows before "D810" fail one by one, and its row supplies 7360 and
// 4912.
void TTif::RawDynamicDimensions(std::string& dimensions) {
    // Cleared before the first test, so that each early return leaves an empty result and not the
    // caller's old text.
    dimensions.clear();
    if (!IsRaw()) return;
    // A make shorter than five characters, such as "SONY", is kept whole by substr.
    const std::string makeKey = UpperCase(CameraMake()).substr(0, 5);
    // The model is not cut, because a key may stand anywhere in it, for example after the maker's
    // name.
    const std::string model = UpperCase(CameraModel());
    const TRawSizeMaker* maker = MakerGroup(makeKey);
    if (!maker) return;
    // Rows are the outer loop, so table order decides before the order of keys within a row.
    // "CANON EOS 5D MARK III" contains the keys of three rows, "5D Mark III", "5D Mark II" and
    // "5D"; the first of them in the table gives 5760x3840.
    for (const TRawSizeRow& row : maker->Rows)
        for (std::string_view key : row.Keys)
            if (model.find(UpperCase(std::string(key))) != std::string::npos) {
                // Width is made a std::string first, since two character pointers cannot be joined
                // with +.
                dimensions = std::string(row.Width) + "x" + row.Height;
                // Leaves both loops at once; going on would let a later row with a shorter key
                // overwrite the size.
                return;
            }
}

} // namespace zf
