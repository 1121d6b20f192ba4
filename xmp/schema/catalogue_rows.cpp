/*
 * Puts the row data from the included parts header together into two constant tables, one of
 * namespaces and one of templates for structured values. A namespace row joins a prefix, a title
 * and a URI with the rows of its properties; a template row joins a name, a group word, a prefix
 * and a URI with its fields. The code here only holds data and runs no logic, so a change to a row
 * reaches whatever reads the tables.
 */
#include "xmp/schema/catalogue_rows.h"

#include "xmp/schema/catalogue_rows_parts.h"

namespace zf::catalogue {

// The size is written out, so it has to change together with the rows: one row too many does not
// compile, but one too few does and leaves a zero-initialised row at the end. XML compares
// namespace URIs as exact text, so the final slash counts; the MicrosoftPhoto row is the only one
// here without it.
const TNamespaceRow Namespaces[22] = {
    {"dc", "Dublin Core Schema", "http://purl.org/dc/elements/1.1/", 15, DcRows},
    {"photoshop", "Photoshop Schema", "http://ns.adobe.com/photoshop/1.0/", 17, PhotoshopRows},
    {"xap", "XMP Basic Schema", "http://ns.adobe.com/xap/1.0/", 11, XapRows},
    {"xapRights", "XMP Right Management Schema", "http://ns.adobe.com/xap/1.0/rights/", 5, XapRightsRows},
    {"xapMM", "XMP Media Management Schema", "http://ns.adobe.com/xap/1.0/mm/", 15, XapMMRows},
    {"xapBJ", "XMP Basic Job Ticket Schema", "http://ns.adobe.com/xap/1.0/bj/", 1, XapBJRows},
    {"xapTPg", "XMP Paged-Text Schema", "http://ns.adobe.com/xap/1.0/t/pg/", 2, XapTPgRows},
    {"pdf", "Adobe PDF Schema", "http://ns.adobe.com/pdf/1.3/", 3, PdfRows},
    {"tiff", "Tiff Properties Schema", "http://ns.adobe.com/tiff/1.0/", 25, TiffRows},
    {"mwg-rs", "Image Region Metadata", "http://www.metadataworkinggroup.com/schemas/regions/", 1, RegionRows},
    {"exif", "EXIF-Specific Properties Schema", "http://ns.adobe.com/exif/1.0/", 79, ExifRows},
    {"exifEX", "EXIF 2.3 Schema", "http://cipa.jp/exif/1.0/", 6, ExifEXRows},
    {"aux", "EXIF-Additional Properties Schema", "http://ns.adobe.com/exif/1.0/aux/", 2, AuxRows},
    {"Iptc4xmpCore", "IPTC Core XMP Schema", "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", 6, IptcCoreRows},
    {"Iptc4xmpExt", "IPTC Extension Schema", "http://iptc.org/std/Iptc4xmpExt/2008-02-29/", 21, IptcExtRows},
    {"plus", "PLUS Schema", "http://ns.useplus.org/ldf/xmp/1.0/", 61, PlusRows},
    {"ccs", "Corvanta Core Schema", "http://ns.corvanta.com/xmp/ccs/1.0/", 8, CcsRows},
    {"ccd", "Corvanta Custom Data Schema", "http://ns.corvanta.com/xmp/ccd/1.0/", 0, CcdRows},
    {"mediapro", "iView MediaPro Schema", "http://ns.iview-multimedia.com/mediapro/1.0/", 3, MediaproRows},
    {"expressionmedia", "Expression Media Schema", "http://ns.microsoft.com/expressionmedia/1.0/", 3,
     ExpressionMediaRows},
    {"lr", "Lightroom Schema", "http://ns.adobe.com/lightroom/1.0/", 1, LightroomRows},
    {"MicrosoftPhoto", "Microsoft Photo Schema 1.0", "http://ns.microsoft.com/photo/1.0", 1, MicrosoftPhotoRows},
};

// The compiler counts these rows, so one can be added without touching a size. Rows with the same
// group word stand together. A prefix may come without a URI, as in the three rows after
// ExifTable, and ExifTable itself repeats the URI of the exif row in Namespaces, so the two must
// stay equal.
const TTemplateRow Templates[] = {
    {"ResourceRef", "adobe", "stRef", "http://ns.adobe.com/xap/1.0/sType/ResourceRef#", ResourceRefFields},
    {"ResourceEvent", "adobe", "stEvt", "http://ns.adobe.com/xap/1.0/sType/ResourceEvent#", ResourceEventFields},
    {"Version", "adobe", "stVer", "http://ns.adobe.com/xap/1.0/sType/Version#", VersionFields},
    {"Job", "adobe", "stJob", "http://ns.adobe.com/xap/1.0/sType/Job#", JobFields},
    {"Dimensions", "adobe", "stDim", "http://ns.adobe.com/xap/1.0/sType/Dimensions#", DimensionsFields},
    {"Area", "adobe", "stArea", "http://ns.adobe.com/xmp/sType/Area#", AreaFields},
    {"RenditionClass", "rendition", "", "", RenditionClassChoices},
    {"ExifTable", "exif", "exif", "http://ns.adobe.com/exif/1.0/", ExifTableFields},
    {"ExifFlash", "exif", "exif", "", ExifFlashFields},
    {"ExifCFAPattern", "exif", "exif", "", ExifCFAPatternFields},
    {"ExifDeviceSettings", "exif", "exif", "", ExifDeviceSettingsFields},
    {"GPSCoordinate", "gps", "", "", ""},
    {"ContactInfo", "contact", "Iptc4xmpCore", "", ContactInfoFields},
    {"CvTerm", "extension", "", "", CvTermFields},
    {"PersonDetails", "extension", "", "", PersonDetailsFields},
    {"ProductDetails", "extension", "", "", ProductDetailsFields},
    {"EmbeddedRights", "extension", "", "", EmbeddedRightsFields},
    {"LinkedRights", "extension", "", "", LinkedRightsFields},
    {"Location", "extension", "", "", LocationFields},
    {"PlusImageSupplier", "plus", "", "", PlusImageSupplierFields},
    {"PlusImageCreator", "plus", "", "", PlusImageCreatorFields},
    {"PlusLicensor", "plus", "", "", PlusLicensorFields},
    {"PlusLicensee", "plus", "", "", PlusLicenseeFields},
    {"PlusEndUser", "plus", "", "", PlusEndUserFields},
    {"PlusCopyrightOwner", "ownedplus", "", "", PlusCopyrightOwnerFields},
};
// Taken from the array itself, so it follows every added or removed row; it is 25 now. The cast
// turns the unsigned result of std::size into an int.
const int TemplateCount = static_cast<int>(std::size(Templates));

} // namespace zf::catalogue
