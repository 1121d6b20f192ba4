// Image regions, IPTC Core, IPTC Extension and PLUS, with their structure templates.

#include "xmp/schema/catalogue_rows_parts.h"

namespace zf::catalogue {

// Depth is given by blanks alone, two to a level. mwg-rs:RegionList stands at one level below
// mwg-rs:Regions, and mwg-rs:Area with four blanks at two, so the nine lines make a single
// top-level entry. Taking two blanks from mwg-rs:Area would turn it from a field of one region
// into a neighbour of the whole list. RegionList is a Bag of none because its elements are
// structures and have no simple type of their own.
const std::string_view RegionRows = R"(
mwg-rs:Regions: struct; default=; help=The regions of the picture with their names and kinds.
  mwg-rs:AppliedToDimensions: struct; template=Dimensions
  mwg-rs:RegionList: Bag of none; elements=struct
    mwg-rs:Area: text; template=Area
    mwg-rs:Type: text
    mwg-rs:Name: text
    mwg-rs:Description: text
    mwg-rs:FocusUsage: text
    mwg-rs:BarCodeValue: text
)";

// The scene codes are texts of six digits with a leading zero. The default 011900 selects action;
// written as #011900 it would be the number 11900 and match no choice. The editor is given with
// elemedit because a choice is made for each element of the Bag, so one picture can have several
// scenes.
const std::string_view IptcCoreRows = R"(
Iptc4xmpCore:CountryCode: text; tag=100; help=The ISO code of the country shown in the picture.
Iptc4xmpCore:CreatorContactInfo: struct; template=ContactInfo; help=The contact information of the creator of the picture.
Iptc4xmpCore:IntellectualGenre: text; edit=etMemo; tag=4; help=The nature, intellectual or journalistic characteristic of the picture.
Iptc4xmpCore:Location: text; tag=92; help=The name of a sublocation shown in the picture.
Iptc4xmpCore:Scene: Bag of text; elemedit=etComboBox; default=011900; caption=IPTC Scene(s); choices=headshot=010100|half-length=010200|full-length=010300|profile=010400|rear view=010500|single=010600|couple=010700|two=010800|group=010900|general view=011000|panoramic view=011100|aerial view=011200|under-water=011300|night scene=011400|satellite=011500|exterior view=011600|interior view=011700|close-up=011800|action=011900|performing=012000|posing=012100|symbolic=012200|off-beat=012300|movie scene=012400; help=The scene of the picture, as IPTC scene codes.
Iptc4xmpCore:SubjectCode: Bag of text; tag=12; caption=IPTC Subject Code(s); help=The subject of the picture, as IPTC subject codes.
)";

const std::string_view IptcExtRows = R"(
Iptc4xmpExt:AddlModelInfo: text; caption=Additional model info; help=Information about the ethnicity and other facets of the models in the picture.
Iptc4xmpExt:ArtworkOrObject: Bag of none; elements=struct; caption=Artwork or object in the image; help=A set of metadata about artwork or an object in the picture.
  Iptc4xmpExt:AOCopyrightNotice: text; caption=Copyright notice
  Iptc4xmpExt:AOCurrentCopyrightOwnerName: text; caption=Current Copyright Owner Name
  Iptc4xmpExt:AOCurrentCopyrightOwnerId: text; caption=Current Copyright Owner ID
  Iptc4xmpExt:AOCurrentLicensorName: text; caption=Current Licensor Name
  Iptc4xmpExt:AOCurrentLicensorId: text; caption=Current Licensor ID
  Iptc4xmpExt:AOCreator: Seq of text; caption=Creator
  Iptc4xmpExt:AOCreatorId: text; caption=Creator ID
  Iptc4xmpExt:AODateCreated: date; caption=Date created
  Iptc4xmpExt:AOCircaDateCreated: text; caption=Circa Date Created
  Iptc4xmpExt:AOStylePeriod: Bag of text; caption=Style Period
  Iptc4xmpExt:AOSource: text; caption=Source
  Iptc4xmpExt:AOSourceInvNo: text; caption=Source Inventory Number
  Iptc4xmpExt:AOSourceInvURL: text; caption=Source Inventory URL
  Iptc4xmpExt:AOContentDescription: lang; caption=Content Description
  Iptc4xmpExt:AOContributionDescription: lang; caption=Contribution Description
  Iptc4xmpExt:AOPhysicalDescription: lang; caption=Physical Description
  Iptc4xmpExt:AOTitle: lang; caption=Title
Iptc4xmpExt:OrganisationInImageCode: Bag of text; caption=Code of organisation in the image; help=Codes of the organisations or companies featured in the picture.
Iptc4xmpExt:AboutCvTerm: Bag of none; template=CvTerm; caption=CV-Term About Image; help=Terms of controlled vocabularies that describe the content of the picture.
Iptc4xmpExt:CVterm: Bag of text; elemedit=etURI; caption=Controlled Vocabulary Term; help=Terms from a controlled vocabulary that describe the picture.
Iptc4xmpExt:LocationShown: Bag of none; template=Location; help=The locations shown in the picture.
Iptc4xmpExt:ModelAge: Bag of whole; default=#18; caption=Model age; help=The ages of the human models at the time the picture was taken.
Iptc4xmpExt:OrganisationInImageName: Bag of text; caption=Name of organisation in the image; help=Names of the organisations or companies featured in the picture.
Iptc4xmpExt:PersonInImage: Bag of text; caption=Person in the image; help=Names of the persons shown in the picture.
Iptc4xmpExt:PersonInImageWDetails: Bag of none; template=PersonDetails; caption=Person Shown in the Image with Details; help=Enter details about person(s) shown in the image. It is not required to list all, just those which can be recognized.
Iptc4xmpExt:ProductInImage: Bag of none; template=ProductDetails; caption=Product Shown in the image; help=Products shown in the picture.
Iptc4xmpExt:DigImageGUID: text; caption=Digital Image Identifier; help=A globally unique identifier of the digital picture.
Iptc4xmpExt:DigitalSourcefileType: text; edit=etComboBox; caption=Physical type of original photo; choices=Scan from film=scanfilm|Scan from transparency (including slide)=scantransparancy|Scan from print=scanprint|Camera RAW=cameraraw|Camera TIFF=cameratiff|Camera JPEG=camerajpeg; help=The type of the source file of the digital picture.
Iptc4xmpExt:DigitalSourceType: text; edit=etComboBox; caption=Type of source for this photo; choices=Digitised from a negative on film=http://cv.iptc.org/newscodes/digitalsourcetype/negativeFilm|Digitised from a positive on film=http://cv.iptc.org/newscodes/digitalsourcetype/positiveFilm|Digitised from a print on non-transparent medium=http://cv.iptc.org/newscodes/digitalsourcetype/print|Created by software=http://cv.iptc.org/newscodes/digitalsourcetype/softwareImage|Original digital capture of a real life scene=http://cv.iptc.org/newscodes/digitalsourcetype/digitalCapture; help=The type of the source of the digital picture.
Iptc4xmpExt:Event: lang; edit=etMemo; help=The name or description of the event at which the picture was taken.
Iptc4xmpExt:RegistryId: Bag of none; elements=struct; caption=Registry Identifier; help=Identifiers of the picture in registries.
  Iptc4xmpExt:RegItemId: text; caption=Item Identifier
  Iptc4xmpExt:RegOrgId: text; caption=Organisation Identifier
Iptc4xmpExt:LocationCreated: Bag of none; template=Location; help=The location where the picture was created.
Iptc4xmpExt:MaxAvailHeight: whole; caption=Maximum available height; help=The maximum available height of the picture in pixels.
Iptc4xmpExt:MaxAvailWidth: whole; caption=Maximum available width; help=The maximum available width of the picture in pixels.
Iptc4xmpExt:EmbdEncRightsExpr: Bag of none; template=EmbeddedRights; caption=Embedded Encoded Rights Expression; help=Shows an encoded rights expression. These values cannot be changed by metadata panels.
Iptc4xmpExt:LinkedEncRightsExpr: Bag of none; template=LinkedRights; caption=Linked Encoded Rights Expression; help=A link to an encoded rights expression.
)";

// Choice values are full vocabulary addresses, and the code at the end belongs to its property:
// Not Required ends in CR-NRQ for the credit line but in CW-NRQ for the content warning. The age
// codes cannot be built from the number, as 15 to 25 use AG-A and 14 or Under uses AG-U14.
// Captions may contain commas, as in the JPEG choice, because choices are parted by bars.
// plus:Licensee and plus:EndUser are of kind struct text, unlike plus:Licensor, so their data type
// stays text.
const std::string_view PlusRows = R"(
plus:Version: text; caption=Plus Version; help=The version of the PLUS standard in use.
plus:Licensee: struct text; template=PlusLicensee; caption=Plus Licensee; help=The party or parties to whom the license is granted.
plus:EndUser: struct text; template=PlusEndUser; help=The party or parties receiving and using the licensed picture.
plus:Licensor: struct; template=PlusLicensor; help=The person or company that grants the license.
plus:LicensorNotes: lang; help=Notes from the licensor about the license.
plus:MediaSummaryCode: text; help=The PLUS media summary code of the license.
plus:LicenseStartDate: date; help=The date from which the license is valid.
plus:LicenseEndDate: date; help=The date on which the license ends.
plus:MediaConstraints: lang; help=Constraints on the media in which the picture may be used.
plus:RegionConstraints: lang; help=Constraints on the regions in which the picture may be used.
plus:ProductOrServiceConstraints: lang; caption=Product/Service Constraints; help=Constraints on products or services with which the picture may be used.
plus:ImageFileConstraints: Bag of text; edit=etURL; help=Constraints on the file of the picture.
plus:ImageAlterationConstraints: Bag of text; edit=etURL; help=Constraints on changes to the picture.
plus:ImageDuplicationConstraints: Bag of text; edit=etURL; help=Constraints on copies of the picture.
plus:ModelReleaseStatus: text; edit=etComboBox; choices=None=http://ns.useplus.org/ldf/vocab/MR-NON|Not Applicable=http://ns.useplus.org/ldf/vocab/MR-NAP|Unlimited Model Releases=http://ns.useplus.org/ldf/vocab/MR-UMR|Limited or Incomplete Model Releases=http://ns.useplus.org/ldf/vocab/MR-LMR; help=Whether the models in the picture have released its use.
plus:ModelReleaseID: Bag of text; caption=Model Release Id; help=Identifiers of the model releases.
plus:MinorModelAgeDisclosure: text; edit=etComboBox; choices=Age Unknown=http://ns.useplus.org/ldf/vocab/AG-UNK|Age 25 or Over=http://ns.useplus.org/ldf/vocab/AG-A25|Age 24=http://ns.useplus.org/ldf/vocab/AG-A24|Age 23=http://ns.useplus.org/ldf/vocab/AG-A23|Age 22=http://ns.useplus.org/ldf/vocab/AG-A22|Age 21=http://ns.useplus.org/ldf/vocab/AG-A21|Age 20=http://ns.useplus.org/ldf/vocab/AG-A20|Age 19=http://ns.useplus.org/ldf/vocab/AG-A19|Age 18=http://ns.useplus.org/ldf/vocab/AG-A18|Age 17=http://ns.useplus.org/ldf/vocab/AG-A17|Age 16=http://ns.useplus.org/ldf/vocab/AG-A16|Age 15=http://ns.useplus.org/ldf/vocab/AG-A15|Age 14 or Under=http://ns.useplus.org/ldf/vocab/AG-U14; help=The age of the youngest model shown in the picture.
plus:PropertyReleaseStatus: text; edit=etComboBox; choices=None=http://ns.useplus.org/ldf/vocab/PR-NON|Not Applicable=http://ns.useplus.org/ldf/vocab/PR-NAP|Unlimited Property Releases=http://ns.useplus.org/ldf/vocab/PR-UPR|Limited or Incomplete Property Releases=http://ns.useplus.org/ldf/vocab/PR-LPR; help=Whether the owners of property shown in the picture have released its use.
plus:PropertyReleaseID: Bag of text; caption=Property Release Id; help=Identifiers of the property releases.
plus:OtherConstraints: lang; help=Other constraints on the use of the picture.
plus:CreditLineRequired: text; edit=etComboBox; choices=Not Required=http://ns.useplus.org/ldf/vocab/CR-NRQ|Credit on Image=http://ns.useplus.org/ldf/vocab/CR-COI|Credit Adjacent To Image=http://ns.useplus.org/ldf/vocab/CR-CAI|Credit in Credits Area=http://ns.useplus.org/ldf/vocab/CR-CCA; help=Whether and where a credit line is required.
plus:AdultContentWarning: text; edit=etComboBox; choices=Not Required=http://ns.useplus.org/ldf/vocab/CW-NRQ|Adult Content Warning Required=http://ns.useplus.org/ldf/vocab/CW-AWR|Unknown=http://ns.useplus.org/ldf/vocab/CW-UNK; help=Whether an adult content warning is required.
plus:OtherLicenseRequirements: lang; help=Other requirements of the license.
plus:TermsAndConditionsText: lang; caption=Terms And Conditions; help=The terms and conditions of the license.
plus:TermsAndConditionsURL: text; edit=etURL; help=A web address of the terms and conditions of the license.
plus:OtherConditions: lang; help=Other conditions of the license.
plus:ImageType: text; edit=etComboBox; choices=Photographic Image=http://ns.useplus.org/ldf/vocab/TY-PHO|Illustrated Image=http://ns.useplus.org/ldf/vocab/TY-ILL|Multimedia or Composited Image=http://ns.useplus.org/ldf/vocab/TY-MCI|Video=http://ns.useplus.org/ldf/vocab/TY-VID|Other=http://ns.useplus.org/ldf/vocab/TY-OTR; help=The type of the picture.
plus:LicensorImageID: text; edit=etURL; help=The licensor's identifier of the picture.
plus:FileNameAsDelivered: text; edit=etURL; caption=Filename As Delivered; help=The file name of the picture as delivered to the licensee.
plus:ImageFileFormatAsDelivered: text; edit=etComboBox; choices=JPEG Interchange Formats (JPG, JIF, JFIF)=http://ns.useplus.org/ldf/vocab/FF-JPG|Tagged Image File Format (TIFF)=http://ns.useplus.org/ldf/vocab/FF-TIF|Graphics Interchange Format (GIF)=http://ns.useplus.org/ldf/vocab/FF-GIF|Proprietary RAW Image Format=http://ns.useplus.org/ldf/vocab/FF-RAW|Digital Negative (DNG)=http://ns.useplus.org/ldf/vocab/FF-DNG|Encapsulated PostScript (EPS)=http://ns.useplus.org/ldf/vocab/FF-EPS|Windows Bitmap (BMP)=http://ns.useplus.org/ldf/vocab/FF-BMP|Photoshop Document (PSD)=http://ns.useplus.org/ldf/vocab/FF-PSD|Macintosh Picture (PICT)=http://ns.useplus.org/ldf/vocab/FF-PIC|Portable Network Graphics (PNG)=http://ns.useplus.org/ldf/vocab/FF-PNG|Windows Media Photo (HD Photo)=http://ns.useplus.org/ldf/vocab/FF-WMP|Other=http://ns.useplus.org/ldf/vocab/FF-OTR; help=The file format of the picture as delivered.
plus:ImageFileSizeAsDelivered: text; edit=etComboBox; choices=Up to 1 MB=http://ns.useplus.org/ldf/vocab/SZ-U01|Up to 10 MB=http://ns.useplus.org/ldf/vocab/SZ-U10|Up to 30 MB=http://ns.useplus.org/ldf/vocab/SZ-U30|Up to 50 MB=http://ns.useplus.org/ldf/vocab/SZ-U50|Greater than 50 MB=http://ns.useplus.org/ldf/vocab/SZ-G50; help=The size of the picture file as delivered.
plus:CopyrightStatus: text; edit=etComboBox; choices=Protected=http://ns.useplus.org/ldf/vocab/CS-PRO|Public Domain=http://ns.useplus.org/ldf/vocab/CS-PUB|Unknown=http://ns.useplus.org/ldf/vocab/CS-UNK; help=The copyright status of the picture.
plus:CopyrightRegistrationNumber: text; help=The registration number of the copyright.
plus:FirstPublicationDate: date; help=The date the picture was first published.
plus:CopyrightOwner: struct; elements=struct; template=PlusCopyrightOwner; caption=Copyright owner; help=The owners of the copyright of the picture.
plus:CopyrightOwnerImageID: text; help=The copyright owner's identifier of the picture.
plus:ImageCreator: struct; template=PlusImageCreator; help=The creator of the picture.
plus:ImageCreatorImageID: text; help=The creator's identifier of the picture.
plus:ImageSupplier: struct; template=PlusImageSupplier; help=The supplier of the picture.
plus:ImageSupplierImageID: text; help=The supplier's identifier of the picture.
plus:LicenseeImageID: text; help=The licensee's identifier of the picture.
plus:LicenseeImageNotes: lang; help=Notes of the licensee about the picture.
plus:OtherImageInfo: lang; help=Other information about the picture.
plus:LicenseID: text; help=The identifier of the license.
plus:LicensorTransactionID: Bag of text; help=The licensor's identifiers of the transaction.
plus:LicenseeTransactionID: Bag of text; help=The licensee's identifiers of the transaction.
plus:LicenseeProjectReference: Bag of text; help=The licensee's references of the project.
plus:LicenseTransactionDate: date; help=The date of the license transaction.
plus:Reuse: text; edit=etComboBox; choices=Repeat Use=http://ns.useplus.org/ldf/vocab/RE-REU|Not Applicable=http://ns.useplus.org/ldf/vocab/RE-NAP; help=Whether the license is a repeat use of the picture.
plus:OtherLicenseDocuments: Bag of text; help=Other documents of the license.
plus:OtherLicenseInfo: lang; help=Other information about the license.
plus:Custom1: Bag of text; elements=alt; caption=Custom 01; help=A custom field of the license.
plus:Custom2: Bag of text; elements=alt; caption=Custom 02; help=A custom field of the license.
plus:Custom3: Bag of text; elements=alt; caption=Custom 03; help=A custom field of the license.
plus:Custom4: Bag of text; elements=alt; caption=Custom 04; help=A custom field of the license.
plus:Custom5: Bag of text; elements=alt; caption=Custom 05; help=A custom field of the license.
plus:Custom6: Bag of text; elements=alt; caption=Custom 06; help=A custom field of the license.
plus:Custom7: Bag of text; elements=alt; caption=Custom 07; help=A custom field of the license.
plus:Custom8: Bag of text; elements=alt; caption=Custom 08; help=A custom field of the license.
plus:Custom9: Bag of text; elements=alt; caption=Custom 09; help=A custom field of the license.
plus:Custom10: Bag of text; elements=alt; caption=Custom 10; help=A custom field of the license.
)";

// The numbers are decimal because with the default unit, normalized, they are fractions of the
// picture size. In a picture 4000 pixels wide, a stArea:w of 0.1 covers 400 pixels, and the region
// keeps its place when the picture is scaled. Whole numbers could express only 0 and 1 here.
const std::string_view AreaFields = R"(
stArea:x: decimal
stArea:y: decimal
stArea:w: decimal; caption=Width
stArea:h: decimal; caption=Height
stArea:unit: text; edit=etComboBoxText; default=normalized
)";

// Mail addresses, phone numbers and web addresses each share one text with commas between them, as
// the etCommaText editor shows; they are not lists, so no element can be addressed by itself.
// Captions may end in a closing parenthesis, but that character directly followed by a double
// quote would end the raw literal.
const std::string_view ContactInfoFields = R"(
Iptc4xmpCore:CiAdrCity: text; caption=City
Iptc4xmpCore:CiAdrCtry: text; caption=Country
Iptc4xmpCore:CiAdrExtadr: text; edit=etMemo; caption=Address
Iptc4xmpCore:CiAdrPcode: text; caption=Postal Code
Iptc4xmpCore:CiAdrRegion: text; caption=State/Province
Iptc4xmpCore:CiEmailWork: text; edit=etCommaText; caption=EMail Address(es)
Iptc4xmpCore:CiTelWork: text; edit=etCommaText; caption=Phone Number(s)
Iptc4xmpCore:CiUrlWork: text; edit=etCommaText; caption=Web URL(s)
)";

// Two places use this template: Iptc4xmpExt:AboutCvTerm for the picture and
// Iptc4xmpExt:PersonCharacteristic for a person in it. A term is identified by CvTermId together
// with CvId, the vocabulary it comes from; only its name is a language alternative, since
// identifiers are not translated.
const std::string_view CvTermFields = R"(
Iptc4xmpExt:CvTermId: text; caption=CV-Term ID
Iptc4xmpExt:CvTermName: lang; caption=CV-Term name
Iptc4xmpExt:CvId: text; caption=CV-Term CV ID
Iptc4xmpExt:CvTermRefinedAbout: text; caption=Refined 'about' relationship of the CV-Term
)";

// PersonCharacteristic brings in a second template, so the data goes three levels deep: the Bag
// PersonInImageWDetails, a person in it, and the CvTerm structures of that person. The plain
// Iptc4xmpExt:PersonInImage is a separate property that holds just names.
const std::string_view PersonDetailsFields = R"(
Iptc4xmpExt:PersonId: text; caption=Identifier
Iptc4xmpExt:PersonName: lang; caption=Name
Iptc4xmpExt:PersonCharacteristic: Bag of none; caption=Characteristics; template=CvTerm
Iptc4xmpExt:PersonDescription: lang; caption=Description
)";

// The GTIN is a text although it consists of digits. Fourteen digits can start with zeros, which a
// number would drop, and a value such as 99999999999999 does not fit into 32 bits. The help here
// asks for 14 digits, but the row itself does not check the length.
const std::string_view ProductDetailsFields = R"(
Iptc4xmpExt:ProductName: lang; caption=Name
Iptc4xmpExt:ProductGTIN: text; caption=GTIN; help=Enter the 14 digit Global Trade Item Number (GTIN) of the product as defined by GS1.
Iptc4xmpExt:ProductDescription: lang; caption=Description
)";

// The expression itself is stored in EncRightsExpr, and the other two fields say how to read it:
// the encoding of the text and the language it is written in. The three belong together, so
// replacing the expression alone can leave the other two describing the old one.
const std::string_view EmbeddedRightsFields = R"(
Iptc4xmpExt:EncRightsExpr: text; caption=Encoded Rights Expression
Iptc4xmpExt:RightsExprEncType: text; caption=Encoding type
Iptc4xmpExt:RightsExprLangId: text; caption=Rights Expression Language ID
)";

// Differs from EmbeddedRightsFields only in the first field, which holds a link instead of the
// expression. The last two lines are the same in both, so a change to one of them, such as a new
// caption, has to be made in both strings.
const std::string_view LinkedRightsFields = R"(
Iptc4xmpExt:LinkedRightsExpr: text; caption=Link to Encoded Rights Expression
Iptc4xmpExt:RightsExprEncType: text; caption=Encoding type
Iptc4xmpExt:RightsExprLangId: text; caption=Rights Expression Language ID
)";

// The choices of WorldRegion repeat each name on both sides of the equals sign because caption and
// stored text are the same. A caption translated on the left must leave the right side alone.
// Country name and country code are separate texts, and nothing here keeps them in agreement when
// one is edited.
const std::string_view LocationFields = R"(
Iptc4xmpExt:WorldRegion: text; edit=etComboBoxText; choices=World=World|Africa=Africa|South America=South America|Oceania=Oceania|North America=North America|Asia=Asia|Europe=Europe|Antarctica=Antarctica
Iptc4xmpExt:CountryName: text
Iptc4xmpExt:CountryCode: text; caption=Country ISO-Code
Iptc4xmpExt:ProvinceState: text; caption=Province/State
Iptc4xmpExt:City: text
Iptc4xmpExt:Sublocation: text
Iptc4xmpExt:LocationId: text; caption=Location Identifier
)";

// The preprocessor does not replace names inside a string literal. Each use therefore closes the
// raw literal, names the macro and opens a new raw literal; the compiler joins the three
// neighbouring literals into one text. Six field strings below share this default, and the name is
// undefined again after the last of them.
#define ZF_PLUS_ID "http://ns.useplus.org/ldf/xmp/1.0/your_plus_id"

// Here the literal after the macro starts with a semicolon, so the option list goes on in the same
// row: the joined text reads default=, the address, then ; caption=Supplier ID. Without that
// semicolon the caption would become part of the default value.
const std::string_view PlusImageSupplierFields = R"(
plus:ImageSupplierID: text; edit=etURL; default=)" ZF_PLUS_ID R"(; caption=Supplier ID
plus:ImageSupplierName: text; caption=Supplier Name
)";

// The literal after the macro starts with a line break, and that break ends the row of
// plus:ImageCreatorID. If it were removed, the row of plus:ImageCreatorName would run on as part
// of the default address and the field would be lost.
const std::string_view PlusImageCreatorFields = R"(
plus:ImageCreatorID: text; edit=etURL; default=)" ZF_PLUS_ID R"(
plus:ImageCreatorName: text
)";

// Two phone numbers are held in numbered pairs of fields and not in a list: LicensorTelephoneType1
// says what kind of number LicensorTelephone1 is, and the same goes for 2. The pairs must be moved
// or cleared together. Both type fields carry the same five choices, written out twice, so a new
// kind of phone has to be added to each.
const std::string_view PlusLicensorFields = R"(
plus:LicensorID: text; edit=etURL; default=)" ZF_PLUS_ID R"(
plus:LicensorName: text
plus:LicensorStreetAddress: text; caption=Licensor Address
plus:LicensorExtendedAddress: text; caption=Licensor Address Detail
plus:LicensorCity: text
plus:LicensorRegion: text; caption=Licensor State or Province
plus:LicensorPostalCode: text
plus:LicensorCountry: text
plus:LicensorTelephoneType1: text; edit=etComboBox; caption=Licensor Telephone Type 1; choices=work=http://ns.useplus.org/ldf/vocab/work|cell=http://ns.useplus.org/ldf/vocab/cell|fax=http://ns.useplus.org/ldf/vocab/fax|home=http://ns.useplus.org/ldf/vocab/home|pager=http://ns.useplus.org/ldf/vocab/pager
plus:LicensorTelephone1: text; caption=Licensor Telephone 1
plus:LicensorTelephoneType2: text; edit=etComboBox; caption=Licensor Telephone Type 2; choices=work=http://ns.useplus.org/ldf/vocab/work|cell=http://ns.useplus.org/ldf/vocab/cell|fax=http://ns.useplus.org/ldf/vocab/fax|home=http://ns.useplus.org/ldf/vocab/home|pager=http://ns.useplus.org/ldf/vocab/pager
plus:LicensorTelephone2: text; caption=Licensor Telephone 2
plus:LicensorEmail: text
plus:LicensorURL: text; edit=etURL; default=http://
)";

const std::string_view PlusLicenseeFields = R"(
plus:LicenseeID: text; edit=etURL; default=)" ZF_PLUS_ID R"(
plus:LicenseeName: text
)";

// The kind struct text stands on plus:EndUser and not here; these two lines describe the fields in
// the same way as for the roles of kind struct.
const std::string_view PlusEndUserFields = R"(
plus:EndUserID: text; edit=etURL; default=)" ZF_PLUS_ID R"(
plus:EndUserName: text
)";

const std::string_view PlusCopyrightOwnerFields = R"(
plus:CopyrightOwnerID: text; edit=etURL; default=)" ZF_PLUS_ID R"(
plus:CopyrightOwnerName: text
)";

#undef ZF_PLUS_ID

} // namespace zf::catalogue
