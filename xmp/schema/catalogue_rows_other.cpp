// The catalog schema, the custom-data namespace and the schemas of other picture programs.

#include "xmp/schema/catalogue_rows_parts.h"

namespace zf::catalogue {

// Each row gives a command, a type and then settings parted by semicolons. An indented row is a
// field of the nearest row above with less indent, so spaces carry meaning: ccs:TagStructure holds
// ccs:SubLabels, which holds a second ccs:SubLabels. That inner one is marked recursive in place
// of listing its fields again, which keeps the text finite although labels may nest further. The
// help setting stands last because its text may itself contain semicolons. The default of #0 is
// read back as the integer 0, while a bare default= gives content whose text is empty. The eight
// unindented rows are the properties counted for ccs.
const std::string_view CcsRows = R"(
ccs:TagStructure: Bag of none; elements=struct; samechoices=parent|child; help=Unsorted array of catalog tags
  ccs:ParentReference: text; edit=etURI; help=The unique reference to the parent catalog label; if no parent label, enter the category reference or keep empty
  ccs:Reference: text; edit=etURI; help=The unique reference for the catalog label; optionally keep empty
  ccs:LabelName: text; help=The name of the catalog label
  ccs:SubLabels: Bag of none; elements=struct; help=Unsorted array of sub labels
    ccs:Reference: text; edit=etURI; help=The unique reference for the catalog label; optionally keep empty
    ccs:LabelName: text; help=The name of the catalog label
    ccs:SubLabels: Bag of none; elements=struct; recursive; help=Unsorted array of sub labels
    ccs:Relations: Bag of none; elements=struct; help=Unsorted array of relationships
      ccs:Reference: text; edit=etURI; help=The unique reference for the relationship; optionally keep empty
      ccs:RelationType: text; caption=Relationship Type; help=The type of the relationship (parent or child) related to the active label
      ccs:ParentRule: text; help=the descrition for the relationship from parent to child
      ccs:ChildRule: text; help=the descrition for the relationship from child to parent
      ccs:LabelReference: text; edit=etURI; help=The unique reference for the related catalog label
      ccs:LabelPathName: text; help=A full hierarchical path name of the related catalog label; separated with a double colon (::)
ccs:ImageRef: text; caption=Image Reference; help=Unique CCS reference to the image
ccs:TagString: text; help=A flattened string of assigned catalog label
ccs:SubVersions: Bag of text; elements=struct; help=Unsorted array of sub versions for this document
  ccs:VersRef: text; caption=Reference; help=Unique CCS reference to the sub-version
  ccs:FileName: text; caption=FileName; help=CCS filename to the sub-version
ccs:MainVersionFile: struct text; caption=Main Version; help=The physical file name of the main document that this document is assigned to
  ccs:MainRef: text; default=#0; caption=Reference; help=Unique CCS reference to the main version
  ccs:FileName: text; default=#0; caption=FileName; help=CCS filename to the main version
ccs:VersionPlaceHolders: Bag of text; edit=etComboBoxText; samechoices=none|album display|web display|slide shows|e-mailing|printing|custom 1|custom 2|custom 3|custom 4|custom 5; help=Unsorted array of version place holders
ccs:AreaTags: Bag of text; elements=struct; help=Unsorted array of area tags for this document
  ccs:AreaAppliedDimX: whole; default=; caption=Applied Dimension X; help=The X dimension when applied
  ccs:AreaAppliedDimY: whole; default=; caption=Applied Dimension Y; help=The Y dimension when applied
  ccs:AreaCaption: text; caption=Caption; help=The caption of the Area tag
  ccs:AreaDescription: text; edit=etMemo; caption=Description; help=The full description of the Area Tag
  ccs:AreaOriginalX: whole; default=; caption=Defining Image Width; help=The width in pixels of the image used to area tag the image. This may or may not be the original image width. The area region should be calculated using the region dimensions related to the defining Image Width and Image Height
  ccs:AreaOriginalY: whole; default=; caption=Defining Image Height; help=The height in pixels of the image used to area tag the image. This may or may not be the original image width. The area region should be calculated using the region dimensions related to the defining Image Width and Image Height
  ccs:AreaRegionLeft: whole; default=; caption=Region Left; help=The region area within the dimensions ccs:AreaOriginalX and ccs:AreaOriginalY that is used as a boundy for the image.
  ccs:AreaRegionTop: whole; default=; caption=Region Top; help=The region area within the dimensions ccs:AreaOriginalX and ccs:AreaOriginalY that is used as a boundy for the image.
  ccs:AreaRegionRight: whole; default=; caption=Region Right; help=The region area within the dimensions ccs:AreaOriginalX and ccs:AreaOriginalY that is used as a boundy for the image.
  ccs:AreaRegionBottom: whole; default=; caption=Region Bottom; help=The region area within the dimensions ccs:AreaOriginalX and ccs:AreaOriginalY that is used as a boundy for the image.
  ccs:AreaColor: text; help=The HTML color to be used to represent this area
ccs:Portfolios: Bag of text; help=Unsorted array of delimited portfolio names
)";

// The ccd group keeps its place between ccs and mediapro in the catalogue, and the count test
// compares groups by position. A row added here raises the property count, which must then be
// raised to match in the Namespaces table, in the test's expected list and in its total of 286.
const std::string_view CcdRows = "";

// Tag 118 stands on the People rows of both mediapro and expressionmedia, so the tag number alone
// does not tell which property is meant; the prefix is needed as well. Each unindented command
// must start with the prefix of its own namespace, which the catalogue test checks.
const std::string_view MediaproRows = R"(
mediapro:People: Bag of text; tag=118; help=The people category from iView/Expression Media
mediapro:CatalogSets: Bag of text; help=The Catalog Sets category from iView/Expression Media
mediapro:Status: text; help=The iView/Expression Media image status
)";

// The same three properties as in mediapro, under the second prefix. Since the prefix is written
// out in each row, the two texts cannot share their rows, and a change to a type, tag or help text
// has to be made in both to keep them alike.
const std::string_view ExpressionMediaRows = R"(
expressionmedia:People: Bag of text; tag=118; help=The people category from iView/Expression Media
expressionmedia:CatalogSets: Bag of text; help=The Catalog Sets category from iView/Expression Media
expressionmedia:Status: text; help=The iView/Expression Media image status
)";

// The help text must stay equal, character for character, to the description of dc:subject,
// because a test compares the two. Reword both together. The caption is what tells this keyword
// list apart from the other one on display.
const std::string_view LightroomRows = R"(
lr:hierarchicalSubject: Bag of text; elemedit=etEdit; caption=Lightroom Keywords; help=Descriptive phrases or keywords that specify the topic of the content of the resource.
)";

// The value is a whole number that counts percent, and the caption names its origin because the
// catalogue also has an xap:Rating. Tests pin the tag 18249 and this group's place as the last of
// the 22.
const std::string_view MicrosoftPhotoRows = R"(
MicrosoftPhoto:Rating: whole; tag=18249; caption=Microsoft Rating; help=Microsoft Rating Percent
)";

} // namespace zf::catalogue
