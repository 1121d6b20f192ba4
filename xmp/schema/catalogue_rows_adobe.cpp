// Dublin Core, Photoshop, XMP Basic, Rights, Media Management, Basic Job Ticket, Paged-Text and PDF, with the
// Adobe structure templates.

#include "xmp/schema/catalogue_rows_parts.h"

namespace zf::catalogue {

// The raw literal opens with a line break, so the first line of the text is empty and the 15
// entries follow, one to a line. Seq is used where order matters, as in dc:creator with its order
// of precedence; Bag promises no order. In dc:subject, elemedit sets the editor of the single
// keywords, while edit, as in dc:description, sets that of the entry itself. A row added or
// dropped here changes the number of top-level entries that PropertyCount has to match.
const std::string_view DcRows = R"(
dc:contributor: Bag of text; caption=Contributors; help=Contributors to the resource (other than the authors).
dc:coverage: text; help=The extent or scope of the resource.
dc:creator: Seq of text; tag=80; caption=Creators; help=The authors of the resource, listed in order of precedence.
dc:date: Seq of datetime; caption=Dates; help=Dates associated with events in the life cycle of the resource.
dc:description: lang; edit=etMemo; tag=120; caption=Descriptions; help=A textual description of the content of the resource.
dc:format: text; edit=etComboBoxText; help=The file format used when saving the resource, as a MIME type.
dc:identifier: text; help=An unambiguous reference to the resource within a given context.
dc:language: Bag of text; caption=Used Languages; help=The languages used in the resource.
dc:publisher: Bag of text; caption=Publishers; help=Publishers of the resource.
dc:relation: Bag of text; caption=Relationships; help=Relationships to other documents.
dc:rights: lang; edit=etMemo; tag=116; caption=Rights Statements; help=Informal rights statements, selected by language.
dc:source: text; help=The unique identifier of the work from which this resource was derived.
dc:subject: Bag of text; elemedit=etEdit; tag=25; caption=Subjects/Keywords; help=Descriptive phrases or keywords that specify the topic of the content of the resource.
dc:title: lang; tag=5; caption=Titles; help=The title of the document, or the name given to the resource.
dc:type: Bag of text; caption=Document Types; help=The nature or genre of the resource.
)";

// A leading # decides the type of a default or choice value. photoshop:ColorMode is whole, so its
// default is #3, which selects RGB Color from its own list; a plain 3 would be a text. The range
// of photoshop:Urgency stands in its help text alone, because the notation has no option for
// limits.
const std::string_view PhotoshopRows = R"(
photoshop:AuthorsPosition: text; tag=85; help=The position of the author of the resource.
photoshop:CaptionWriter: text; tag=122; help=The writer of the description.
photoshop:Category: text; tag=15; help=Category. Limited to 3 7-bit ASCII characters
photoshop:City: text; tag=90; help=The city where the picture was taken.
photoshop:Country: text; tag=101; help=The country where the picture was taken.
photoshop:Credit: text; tag=110; caption=Credit Line; help=The credit line of the picture.
photoshop:DateCreated: datetime; tag=55; help=The date the intellectual content of the resource was created.
photoshop:Headline: text; tag=105; help=A brief synopsis of the content.
photoshop:Instructions: text; edit=etMemo; tag=40; help=Special instructions for the use of the resource.
photoshop:ICCProfile: text; caption=ICC Profile; help=The colour profile embedded in the picture.
photoshop:Source: text; tag=115; help=The original owner of the copyright of the resource.
photoshop:State: text; tag=95; caption=State/Province; help=The province or state where the picture was taken.
photoshop:SupplementalCategories: Bag of text; tag=20; help=Supplemental categories of the resource.
photoshop:TransmissionReference: text; tag=103; help=The original transmission reference.
photoshop:Urgency: whole; tag=10; default=#1; help=Urgency. Valid range is 1-8
photoshop:ColorMode: whole; edit=etComboBox; default=#3; choices=Bitmap=#0|Grayscale=#1|Indexed=#2|RGB Color=#3|CMYK Color=#4|Value 5=#5|Value 6=#6|Multichannel=#7|Duotone=#8|Lab=#9; help=The colour mode of the picture.
photoshop:SidecarForExtension: text; caption=Sidecar for Extension; help=The file extension of the picture this sidecar belongs to.
)";

// Two blanks of indentation make the four xapGImg lines fields of xap:Thumbnails, so these 15
// lines give 11 top-level entries; without the blanks they would count as properties of their own.
// In xap:Rating the default ~ means no value at all, which differs from #0, the choice for no
// star. The help of xap:Identifier contains a semicolon, which works only because help comes last
// and takes the rest of the line.
const std::string_view XapRows = R"(
xap:Advisory: Bag of text; edit=etURL; default=http://; caption=Advisories; help=Properties that were edited outside the authoring application.
xap:BaseURL: text; edit=etURL; default=http://; help=The base URL for relative URLs in the document content.
xap:CreateDate: datetime; help=The date and time the resource was originally created.
xap:CreatorTool: text; help=The name of the first known tool used to create the resource.
xap:Identifier: Bag of text; caption=Identifiers; qualifier=Scheme; help=Unordered identifiers of the resource; the qualifier xmpidq:Scheme denotes the identification system.
xap:Label: text; edit=etComboBoxText; choices=No Label=|Red=Red|Yellow=Yellow|Green=Green|Blue=Blue|Purple=Purple; help=A word or short phrase that identifies the document as a member of a user-defined collection.
xap:MetadataDate: datetime; help=The date and time that any metadata for this resource was last changed. It should be the same as or more recent than xap:ModifyDate
xap:ModifyDate: datetime; help=The date and time the resource was last modified.
xap:Nickname: text; help=A short informal name for the resource.
xap:Rating: whole; edit=etComboBox; default=~; choices=no star=#0|1 star=#1|2 stars=#2|3 stars=#3|4 stars=#4|5 stars=#5; help=A number that indicates the document's status relative to other documents.
xap:Thumbnails: Alt of none; elements=struct; id=xapGImg; default=http://ns.adobe.com/xap/1.0/g/img/; help=Thumbnail pictures of the resource.
  xapGImg:height: whole
  xapGImg:width: whole
  xapGImg:format: fixed; default=JPEG
  xapGImg:image: text; caption=Image Content
)";

// xapRights:Marked has three states, so it is a text and not a boolean: ~ for undefined, which is
// also the default, and the texts False and True.
const std::string_view XapRightsRows = R"(
xapRights:Certificate: text; edit=etURL; default=http://; help=A web URL for a rights management certificate.
xapRights:Marked: text; edit=etComboBox; default=~; caption=Rights-managed resource?; choices=Undefined=~|Public Domain=False|Copyrighted=True; help=Whether this is a rights-managed resource.
xapRights:Owner: Bag of text; caption=Owners; help=The legal owners of the resource.
xapRights:UsageTerms: lang; edit=etMemo; help=Instructions on how the resource can be legally used.
xapRights:WebStatement: text; edit=etURL; help=The location of a web page describing the owner and rights statement.
)";

// Entries with a template take their fields from it instead of listing them here.
// xapMM:DerivedFrom is a single ResourceRef, while xapMM:Ingredients adds elements=struct to hold
// several. A change to ResourceRef therefore reaches DerivedFrom, Ingredients and ManagedFrom at
// once. In default=uuid: the last colon belongs to the value, and the semicolon after it closes
// the option.
const std::string_view XapMMRows = R"(
xapMM:DerivedFrom: struct; template=ResourceRef; caption=Original Document Reference; help=A reference to the original document from which this one is derived.
xapMM:DocumentID: text; edit=etURI; default=uuid:; help=The common identifier for all versions and renditions of the document.
xapMM:History: struct; elements=struct; template=ResourceEvent; help=The high-level actions that resulted in this resource.
xapMM:InstanceID: text; edit=etURI; default=uuid:; help=An identifier for a specific incarnation of the document, updated each time it is saved.
xapMM:Ingredients: struct; elements=struct; template=ResourceRef; help=References to resources that were incorporated into this one.
xapMM:ManagedFrom: struct; template=ResourceRef; help=A reference to the document as it was before it was managed.
xapMM:Manager: text; help=The name of the asset management system that manages the resource.
xapMM:ManageTo: text; edit=etURI; default=uuid:; help=A URI identifying the managed resource to the asset management system.
xapMM:ManageUI: text; edit=etURI; default=uuid:; help=A URI that can be used to access information about the managed resource.
xapMM:ManagerVariant: text; help=A particular variant of the asset management system.
xapMM:RenditionClass: text; template=RenditionClass; help=The rendition class name for this resource.
xapMM:RenditionParams: text; caption=Rendition Parameters; help=Additional rendition parameters that are too complex or verbose to encode in the rendition class.
xapMM:VersionID: text; help=The document version identifier for this resource.
xapMM:Versions: struct; elements=struct; template=Version; help=The version history associated with this resource.
xapMM:PreservedFileName: text; help=The file name of the resource when it was first managed.
)";

// A single entry, whose name, id and URL fields come from the Job template and not from indented
// lines.
const std::string_view XapBJRows = R"(
xapBJ:JobRef: struct; template=Job; caption=Job References; help=References to external jobs that involve this document.
)";

// The Dimensions template used here also serves mwg-rs:AppliedToDimensions, so a change to it
// affects picture regions as well as page sizes.
const std::string_view XapTPgRows = R"(
xapTPg:MaxPageSize: struct; template=Dimensions; caption=Largest Document Page; help=The size of the largest page in the document.
xapTPg:NPages: whole; caption=Page Count; help=The number of pages in the document.
)";

// pdf:Keywords is one text with commas inside it, unlike dc:subject, which keeps each keyword as
// its own element of a Bag.
const std::string_view PdfRows = R"(
pdf:Keywords: text; edit=etCommaText; help=Comma separated list of keywords
pdf:PDFVersion: text; caption=PDF Version; help=The PDF file version.
pdf:Producer: text; help=The name of the tool that created the PDF document.
)";

// Names are case-sensitive in XML: stRef:instanceID here and xapMM:InstanceID are two different
// names, so the small first letters must stay. The rendition class is a nested template that puts
// a choice list on a text field.
const std::string_view ResourceRefFields = R"(
stRef:instanceID: text; edit=etURI; default=uuid:
stRef:documentID: text; edit=etURI; default=uuid:
stRef:versionID: text
stRef:renditionClass: text; template=RenditionClass
stRef:renditionParams: text
stRef:manager: text
stRef:managerVariant: text
stRef:manageTo: text; edit=etURI; default=uuid:
stRef:manageUI: text; edit=etURI; default=uuid:
)";

// In samechoices the words serve as both caption and stored value, so rewording version_updated
// for display would also change the value that is written.
const std::string_view ResourceEventFields = R"(
stEvt:action: text; edit=etComboBoxText; samechoices=converted|copied|created|cropped|edited|filtered|formatted|version_updated|printed|published|managed|produced|resized
stEvt:instanceID: text; edit=etURI; default=uuid:
stEvt:parameters: text
stEvt:softwareAgent: text
stEvt:when: datetime
)";

// Templates nest: an element of xapMM:Versions takes these fields, and its stVer:event takes those
// of ResourceEvent in turn. The chain ends there, as ResourceEvent refers to no further template.
const std::string_view VersionFields = R"(
stVer:comments: text
stVer:event: struct; template=ResourceEvent; caption=Events
stVer:modifyDate: datetime
stVer:modifier: text
stVer:version: text
)";

// The default of stJob:url ends in two slashes and is followed by a semicolon, which ends the
// option and is not part of the value.
const std::string_view JobFields = R"(
stJob:name: text
stJob:id: text; caption=ID
stJob:url: text; edit=etURL; default=http://; caption=URL
)";

// The sizes are decimal because units such as inch need fractions, for example 8.5 by 11. The
// default unit has to be one of the listed choices, and a width or height means nothing without
// it.
const std::string_view DimensionsFields = R"(
stDim:w: decimal; caption=Width
stDim:h: decimal; caption=Height
stDim:unit: text; edit=etComboBoxText; default=inch; samechoices=inch|mm|pixel|pica|point
)";

// Not in row notation: no line break at the start, no names or kinds, just values parted by bars
// in the style of samechoices. A stray blank or line break would become part of a value.
const std::string_view RenditionClassChoices = "default|thumbnail|screen|proof|draft|low-res";

} // namespace zf::catalogue
