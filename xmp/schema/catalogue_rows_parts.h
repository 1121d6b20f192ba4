/*
 * Shares the row texts between the sources that define them and the code that builds the
 * catalogue. The extern is essential: a const at namespace scope has internal linkage by default,
 * so a source defining a text without including these declarations would hide it, and users of the
 * name would fail to link.
 */
#pragma once
// The row texts of the catalogue, one per namespace and per structure template (catalogue_rows_*.cpp).

#include <string_view>

namespace zf::catalogue {

extern const std::string_view DcRows, PhotoshopRows, XapRows, XapRightsRows, XapMMRows, XapBJRows, XapTPgRows,
    PdfRows, ResourceRefFields, ResourceEventFields, VersionFields, JobFields, DimensionsFields,
    RenditionClassChoices;
extern const std::string_view TiffRows, ExifRows, ExifEXRows, AuxRows, ExifTableFields, ExifFlashFields,
    ExifCFAPatternFields, ExifDeviceSettingsFields;
extern const std::string_view RegionRows, IptcCoreRows, IptcExtRows, PlusRows, AreaFields, ContactInfoFields,
    CvTermFields, PersonDetailsFields, ProductDetailsFields, EmbeddedRightsFields, LinkedRightsFields, LocationFields,
    PlusImageSupplierFields, PlusImageCreatorFields, PlusLicensorFields, PlusLicenseeFields, PlusEndUserFields,
    PlusCopyrightOwnerFields;
extern const std::string_view CcsRows, CcdRows, MediaproRows, ExpressionMediaRows, LightroomRows, MicrosoftPhotoRows;

} // namespace zf::catalogue
