#pragma once
// Routines that combine lists of relational objects: copies, hiding and revealing, moves, differences and
// intersections by GUID, filters, and walks along the links of relation objects.
//
// Copying an object into a list means the list's Add followed by the new item's Assign; removing an object
// means moving it to the trash bin, which frees it. GUIDs compare as exact texts, names as exact texts
// unless said otherwise. Objects are visited in index order. A missing list makes a routine do nothing.

#include <string>

#include "framework/om_class.h"

namespace zf {

// --- selector-driven copies ---

// Picks an object for an object of a list, or none. A selector that makes a new object sets isNew, and
// ApplySOF frees that object once it has been copied.
using TSelectObjectFunc = TOMObject* (*)(TOMObject* obj, bool& isNew);

TOMObject* CopySOF(TOMObject* obj, bool& isNew);
TOMObject* SourceSOF(TOMObject* obj, bool& isNew);
TOMObject* TargetSOF(TOMObject* obj, bool& isNew);
TOMObject* Target2SOF(TOMObject* obj, bool& isNew);
// Free-standing copies with two links exchanged (GUID texts and cached objects); the object's links are
// resolved first so that the copy can still reach their objects.
TOMObject* SwapSourceTargetSOF(TOMObject* obj, bool& isNew);
TOMObject* SwapSourceTarget2SOF(TOMObject* obj, bool& isNew);
TOMObject* SwapTargetTarget2SOF(TOMObject* obj, bool& isNew);

// Copies selector(O) into target for every object O of list from `from` on (from the start for none).
void ApplySOF(TOMClass* list, TSelectObjectFunc selector, TOMClass* target, TOMObject* from);

void OMCopy(TOMClass* list, TOMClass* target, TOMObject* from = nullptr);
void Sources(TOMClass* list, TOMClass* target);
void Targets(TOMClass* list, TOMClass* target);
void Targets2(TOMClass* list, TOMClass* target);
void SwapSourceTarget(TOMClass* list, TOMClass* target);
void SwapSourceTarget2(TOMClass* list, TOMClass* target);
void SwapTargetTarget2(TOMClass* list, TOMClass* target);

// --- set operations ---

// Copies into result each object of a whose GUID b does not hold / holds.
void Minus(TOMClass* a, TOMClass* b, TOMClass* result);
void Intersection(TOMClass* a, TOMClass* b, TOMClass* result);
// For each object of hidden, copies the object of source with its GUID, when there is one, into target.
void Reveal(TOMClass* source, TOMClass* hidden, TOMClass* target);
// Adds to target a hidden entry (GUID and Original) for each object of list.
void Hide(TOMClass* list, TOMClass* target);
// Moves every object of list to target; none or the trash bin frees them.
void Move(TOMClass* list, TOMClass* target);
// With target: copies into it each object of list whose GUID it does not hold yet. Without: frees every
// object of list whose GUID an earlier object has.
void RemoveDuplicates(TOMClass* list, TOMClass* target);
// Copy each object's Target (Source, Target2) into target unless target holds an object with its GUID.
void UniqueTargets(TOMClass* list, TOMClass* target);
void UniqueSources(TOMClass* list, TOMClass* target);
void UniqueTarget2s(TOMClass* list, TOMClass* target);
void FindGUID(TOMClass* list, const std::string& guid, TOMClass* target);
void FindName(TOMClass* list, const std::string& name, TOMClass* target);

// --- filters: remove (free) the objects of list that ... ---

// ... have another Name.
void FilterOnName(TOMClass* list, const std::string& name);
// ... have another Source than the object source.
void FilterOnSource(TOMClass* list, TOMObject* source);
// ... have neither TimeStamp nor UpdateTime after time.
void FilterBeforeTime(TOMClass* list, TDateTime time);

// --- relation walks ---
// relations holds relation objects; each match copies the object at the relation's other end into result.
// With recursive, the walk goes on from each object found; it stops at an object already visited in that
// walk, so relations that form a cycle end.

// Relations whose Source has source's GUID give their Target.
void TargetsOfSource(TOMClass* relations, TOMObject* source, TOMClass* result, bool recursive);
// Relations whose Target has target's GUID give their Source.
void SourcesOfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive);
// Relations whose Target has target's GUID give their Target2.
void Targets2OfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive);
// Relations whose Target2 has target2's GUID give their Target.
void TargetsOfTarget2(TOMClass* relations, TOMObject* target2, TOMClass* result, bool recursive);
// Relations whose already cached Source (Target2) is the object itself give their Target2 (Source); no
// link is looked up for the match. Without result a new list without owner is made, of the item class
// of relations' SourceClass (nothing happens when relations has none); the result is returned.
TOMClass* Targets2OfSource(TOMClass* relations, TOMObject* source, bool recursive, TOMClass* result);
TOMClass* SourcesOfTarget2(TOMClass* relations, TOMObject* target2, bool recursive, TOMClass* result);

// --- finding relations ---

// Whether some relation's Source is the object source.
bool TargetExist(TOMClass* relations, TOMObject* source);
// The first relation linking source's GUID to target's GUID (and, when given, to target2's GUID).
TOMObject* FindFirstDefined(TOMClass* relations, TOMObject* source, TOMObject* target, TOMObject* target2 = nullptr);
// Gives result the relation lists of relations, then copies into it every relation whose links match the
// given ends (an end given as none matches anything).
void FindDefined(TOMClass* relations, TOMObject* source, TOMObject* target, TOMClass* result,
                 TOMObject* target2 = nullptr);
// The same with the link GUID texts as stored (an empty text matches anything), looking nothing up.
void FindDefined2(TOMClass* relations, const std::string& sourceGUID, const std::string& targetGUID,
                  TOMClass* result, const std::string& target2GUID = "");

} // namespace zf
