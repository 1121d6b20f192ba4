#pragma once
// TIPTCTags: the IPTC data sets of one picture as a list of names and text values, read from a file, edited
// by name (fields tied to the same picture property kept in step) and written back together with the
// creation date and time and the originating program.

#include <cstdint>
#include <string>

#include "model/model_base.h"

namespace zf {

class TStrings;

class TIPTCTag : public TCVAObject {
    ZF_CLASS(TIPTCTag, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;

    int32_t IPTCTagNumber() const { return FIPTCTagNumber; }
    void SetIPTCTagNumber(int32_t v) { FIPTCTagNumber = v; }
    const std::string& IPTCTagName() const { return FIPTCTagName; }
    void SetIPTCTagName(const std::string& v) { FIPTCTagName = v; }
    // A data set that may repeat (keywords and the like) holds its values as comma text.
    const std::string& IPTCTagValue() const { return FIPTCTagValue; }
    void SetIPTCTagValue(const std::string& v) { FIPTCTagValue = v; }
    int32_t TableValue() const { return FTableValue; }
    void SetTableValue(int32_t v) { FTableValue = v; }
    const std::string& IPTCTagDescription() const { return FIPTCTagDescription; }
    void SetIPTCTagDescription(const std::string& v) { FIPTCTagDescription = v; }

private:
    int32_t FIPTCTagNumber = 0;
    std::string FIPTCTagName;
    std::string FIPTCTagValue;
    int32_t FTableValue = 0;
    std::string FIPTCTagDescription;
};

class TIPTCTags : public TCVAClass {
    ZF_CLASS(TIPTCTags, TCVAClass)
public:
    explicit TIPTCTags(TPersistent* owner = nullptr, const std::string& name = "");
    TIPTCTag* Items(int index) const override { return static_cast<TIPTCTag*>(TCVAClass::Items(index)); }

    // Names are compared without regard to case.
    TIPTCTag* FindTag(const std::string& name);
    TIPTCTag* FindTag2(int32_t number);
    // Sets the value of the data set name (adding it); nullptr for a name the IPTC table does not know.
    TIPTCTag* AddIPTCValue(const std::string& name, const std::string& value);
    // Sets an existing value and, in turn, the fields tied to the same picture property.
    void UpdateIPTCValue(const std::string& name, const std::string& value);
    void UpdateIPTCValuesFromTags(TIPTCTags* source, bool onlyFilled);
    // Appends each name (only the marked with onlyMarked) that strings does not hold yet.
    void TagsToList(TStrings* strings, bool onlyMarked);
    // An empty item for every data set of the table that has none.
    void ReadEmptyIPTCSet();
    // The data sets of fileName (with onlyPresent false, first an empty item for every one of the table).
    bool ReadFromFile(const std::string& fileName, bool onlyPresent);
    // Writes the set into fileName's IPTC record (data sets it does not hold are removed; those whose value
    // did not change keep their bytes), with the creation date and time and the program, and the XMP
    // brought in line. The file's last-write time stays. False for a file that may not be updated.
    bool WriteToFile(const std::string& fileName);
};

} // namespace zf
