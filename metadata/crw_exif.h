#pragma once
// TCRWExif reads the camera settings of a Canon CRW raw file without walking its heaps: it copies the tail
// of the root heap (the last record's data up to the root directory, both named by the file's last eight
// bytes) and reads 55 items at fixed offsets within it. Make and model go into a metadata container.

#include <cstdint>
#include <string>

#include "rtl/object.h"

namespace zf {

class TMemoryStream;
class TTif;

enum class TCRWItem {
    timestamp, fileformat, _owner, vendor, camera_model, camera_firmware, camera_serial, shutter_speed,
    bulb_duration, aperature, iso, creative_modes, autofocus_mode, auto_manual_focus1, auto_manual_focus2,
    metering_mode, photo_in_sequence, shutter_delay, driver_mode, white_point, exposure_compensation,
    focus_distance_lower, focus_distance_upper, zoom_range_lower, zoom_range_upper, focal_length_used,
    flash_compensation, parameter_contrast, parameter_saturation, parameter_sharpness, parameter_colortone,
    flash_mode, orientation, rotation, aeb_in_sequence, aeb_bracket_value, cf_2, cf_3, cf_4, cf_5, cf_6, cf_7,
    cf_8, cf_9, cf_10, cf_11, cf_12, cf_13, cf_14, cf_15, x_gamma, x_whitepoint, x_lensid, x_colortemp,
    crw_items_last
};
constexpr int CRWItemCount = static_cast<int>(TCRWItem::crw_items_last) + 1;

struct TCRWProperty {
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t Value = 0;
    std::string Text;
    // 0: 16-bit number, 1: 32-bit number of Size bytes, 2: text of Size bytes.
    uint8_t Kind = 0;
    std::string Display;
};

class TCRWExif : public TObject {
    ZF_CLASS(TCRWExif, TObject)
public:
    TCRWExif();
    ~TCRWExif() override;

    TMemoryStream* Block() const { return FBlock; }
    const TCRWProperty& Items(TCRWItem item) const { return FItems[static_cast<int>(item)]; }

    // Nothing is decoded (and no error raised) when the file cannot be read or its range is impossible.
    void LoadFromFile(const std::string& fileName);
    // Make and model into IFD0, replacing what is there, even when empty.
    void AssignToTif(TTif* tif);

    void InitItems();
    void ClearItems();
    void ReadItems();
    void DecodeTexts();

private:
    TMemoryStream* FBlock = nullptr;
    TCRWProperty FItems[CRWItemCount];
};

} // namespace zf
