#pragma once
// TAviMetaParser reads what an AVI movie tells about itself: it indexes the RIFF chunks once (AviIndex),
// then reads the main header (frame size), a camera's "ncdt" tag list and thumbnail, a "QVMI" TIFF
// directory, the "IDIT" or INFO "ICRD" date, the file's creation time or the date in the first video frame,
// the INFO title, artist, copyright and comment, and gives them as "tag" elements of Tags, each with the
// "mappedtagnr" of the TIFF/EXIF tag it stands for.

#include <cstdint>
#include <string>

#include "rtl/date_time.h"
#include "rtl/object.h"

namespace zf {

class TcvElement;
class TStream;

class TAviMetaParser : public TObject {
    ZF_CLASS(TAviMetaParser, TObject)
public:
    TAviMetaParser();
    ~TAviMetaParser() override;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    TcvElement* AviIndex() const { return FAviIndex; }
    TcvElement* Tags() const { return FTags; }

    // True when Tags has at least one child.
    bool Parse(TStream* stream);
    void BuildIndex(TStream* stream);
    static bool IsIndexedChunk(const std::string& id);
    static int NikonTagToExif(int number);
    static std::string MonthNumber(const std::string& text);
    static int BcdToInt(uint8_t value) { return (value / 16) * 10 + value % 16; }

private:
    void ReadList(TStream* stream, TcvElement* parent, int depth);
    void AddTag(const Variant& value, int mapped);
    void ReadAvih(TStream* stream, TcvElement* element);
    void ReadNcdt(TStream* stream, TcvElement* element);
    void ReadNikonTags(TStream* stream);
    void ReadQVMI(TStream* stream, TcvElement* element);
    void ReadIDIT(TStream* stream, TcvElement* element);
    // The RIFF INFO date; false when it holds none that can be read.
    bool ReadICRD(TStream* stream, TcvElement* element);
    // Title, artist, copyright and comment of the RIFF INFO list.
    void ReadInfoTexts(TStream* stream);
    // A chunk's text up to its first zero, blanks and line ends around it removed.
    static std::string ChunkText(TStream* stream, TcvElement* element);
    // "Mon Mar 03 14:05:09 2003"; 0 for other texts.
    static TDateTime CLibraryDate(const std::string& text);
    bool ReadFileDates();
    void ReadMoviDate(TStream* stream, TcvElement* element);

    std::string FFileName;
    TcvElement* FAviIndex = nullptr;
    TcvElement* FTags = nullptr;
};

} // namespace zf
