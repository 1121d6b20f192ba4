#pragma once
// The catalog facade, labels: label trees and paths, assignments, labels from a picture's place, event and
// person fields, tag strings, and the full-text search.

#include <string>
#include <vector>

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogItemProp;
class TCatalogItemProps;
class TCatalogPropCategory;
class TCatalogSearchAlternatives;
class TCatalogSearchResultItems;
class TXMP;

// Label paths from outside (XMP, tag strings) are cut to this many parts.
inline constexpr int cMaxLabelPathDepth = 32;

// --- label records ---
void StorePropTree(TCatalog* catalog, TCatalogItemProp* label, const std::string& parentGUID, bool recursive);
bool LoadProp(TCatalog* catalog, const std::string& guid, TCatalogItemProp* label, bool fromTable);
int LoadItemLabels(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* list);
bool FindLabelsByName(TCatalog* catalog, const std::string& name, TCatalogItemProps* list,
                      const std::string& parentGUID, bool exact = true, int limit = 0);
bool FindCategoryByName(TCatalog* catalog, const std::string& name, TCatalogPropCategory* category);
// The label's name with its category and ancestors joined by separator: "name (path)" when parenthesised,
// else "category<sep>ancestor<sep>name".
void LabelPathText(TCatalog* catalog, TCatalogItemProp* label, const std::string& separator, std::string& text,
                   bool parenthesised);
std::vector<std::string> LoadLabelAncestors(TCatalog* catalog, TCatalogItemProp* label);
std::string GetLabelTopGUID(TCatalog* catalog, TCatalogItemProp* label);
// The label of that name (ignoring case) directly under the parent into label.
bool FindLabelUnderParent(TCatalog* catalog, const std::string& name, const std::string& parentGUID,
                          TCatalogItemProp* label);
// The GUID of the label of that name under the parent, made when create is set; empty when there is none.
void FindOrCreateLabelUnderParent(TCatalog* catalog, const std::string& name, const std::string& parentGUID,
                                  std::string& guid, bool create);
// The first part names a category (a path of one part belongs to the default category), each further part a
// label under the previous one; found, or made when create is set. True when a category and a label were
// reached; label receives the last.
bool ResolvePropPath(TCatalog* catalog, const std::string& path, TCatalogItemProp* label, bool create,
                     const std::string& separator);

// --- assignments ---
// Assigns and, unless the label's value code is "A", marks its last use.
void StoreLabelAssignment(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label);
void AssignLabel(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label);
bool UnassignLabel(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label, bool withParents,
                   bool withChildren);

// --- labels from picture metadata ---
void EventLabelFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
void PersonLabelsFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
void PlaceLabelsFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, int depth);
// The picture's "mwg-rs:Regions" become the areas of its main record.
void AreasFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);

// --- tag strings ---
bool IsRatingTagString(TCatalog* catalog, const std::string& text);
bool AddFileWithTagString(TCatalog* catalog, const std::string& fileName, const std::string& tagString);

// --- search ---
int SearchFullText(TCatalog* catalog, const std::string& text, TCatalogSearchResultItems* results, int limit,
                   const std::vector<std::string>& contentTypes = {}, const std::vector<std::string>& contentGroups = {});
int SearchAlternatives(TCatalog* catalog, const std::string& text, TCatalogSearchAlternatives* results, int limit,
                       const std::vector<std::string>& contentTypes = {},
                       const std::vector<std::string>& contentGroups = {});

} // namespace zf
