#pragma once
// The rows of the XMP schema catalogue, as data. Each namespace and each structure template holds its
// entries as lines of a small notation that the catalogue builder reads:
//
//   [two blanks per level]prefix:Name: kind[; option]...
//
// kind: text, whole, decimal, date, datetime, boolean, fixed (a constant text), struct, "struct text"
// (a structure whose data type stays text), lang (a language alternative of text), or "Bag|Seq|Alt of" one
// of text, whole, decimal, datetime, none. Options: caption=..., edit=etXxx, tag=n, default=value,
// elements=struct|seq|alt|var, elemedit=etXxx, template=Name, cascade=no, recursive, qualifier=Caption,
// items=v,v (default elements), choices=Caption=value|... (a value [v,v] after a choice gives its
// elements), samechoices=a|b (caption, command and value the same text), help=... (last: takes the rest).
// Values: #n a number, ~ Null, anything else a text (empty allowed). Indented lines are the fields of the
// entry above them.

#include <string_view>

namespace zf::catalogue {

struct TNamespaceRow {
    const char* Prefix;
    const char* Caption;
    const char* URI;
    int PropertyCount; // top-level entries, for the check of the data
    std::string_view Rows;
};

struct TTemplateRow {
    const char* Name;
    // adobe: structure, no type, Content the URI, Id the prefix; exif: the same with Id "exif" and Content
    // as given; extension: only the element kind becomes structure; plus: structure only; ownedplus: plus
    // with structure elements; rendition: a choice list on a text entry.
    const char* Kind;
    const char* Prefix;
    const char* URI;
    std::string_view Fields;
};

extern const TNamespaceRow Namespaces[22];
extern const TTemplateRow Templates[];
extern const int TemplateCount;

} // namespace zf::catalogue
