/*
 * Combines lists of relational objects by copying, moving or freeing their items. Selector copies
 * run through ApplySOF, tested copies through CopyWhere, in-place filters through RemoveWhere and
 * relation walks through TRelationWalk, so each public routine mostly checks its lists and picks a
 * test or a pair of links. Results are added to what the target list already holds. The copying
 * loops read the list's count before they start, which lets a list be its own target without its
 * new copies being visited. Some routines match objects by GUID and others by address, and the two
 * are not interchangeable.
 */
#include "framework/om_set_operations.h"

#include <unordered_set>
#include <vector>

#include "framework/om_unit.h"

namespace zf {

namespace {

// Neither argument is checked here, so callers rule out a missing target or object first.
void CopyInto(TOMClass* target, TOMObject* obj) { target->Add()->Assign(obj); }

// The object is freed by the move, so neither it nor a reference into it may be used afterwards.
void Remove(TOMObject* obj) { obj->MoveTo(TrashBin); }

// An unset link arrives here as none and so matches no GUID, not even an empty one.
bool HasGUID(TOMObject* obj, const std::string& guid) { return obj && obj->GUID() == guid; }

// Frees, from the last to the first, the objects of list that the test picks.
template <class Test>
void RemoveWhere(TOMClass* list, Test test) {
    // Going backwards, a removal shifts only objects that were already tested.
    for (int i = list->Count() - 1; i >= 0; --i) {
        // With 5 objects, if freeing index 4 also takes 2 and 3, the count drops to 2; i = 3 and i
        // = 2 are skipped and the loop goes on at 1.
        if (i >= list->Count()) continue; // freeing one object took others with it
        TOMObject* obj = list->Items(i);
        if (test(obj)) Remove(obj);
    }
}

// Returns a copy that belongs to the caller; the list's own object keeps its links as they were.
TOMObject* SwapSOF(TOMObject* obj, TOMLink a, TOMLink b, bool& isNew) {
    // Resolved on the object first: the free-standing copy has no list to look its links up in.
    for (TOMLink link : {olSource, olTarget, olTarget2}) obj->Link(link);
    TOMObject* copy = Create<TOMObject>();
    copy->Assign(obj);
    // This has to follow Assign, which brings the links to be exchanged into the copy.
    copy->ExchangeLinks(a, b);
    isNew = true;
    return copy;
}

// Copies into result, for each object found at the `to` end of relations whose `from` end is the start
// object, that object; with recursive the walk goes on from each object found. Ends match by GUID after
// look-up, or with byIdentity by the already cached object itself. Each object is walked from once.
class TRelationWalk {
public:
    // The walker keeps the pointers without owning them, and the lists must be present: the two
    // Walk helpers check that before building one.
    TRelationWalk(TOMClass* relations, TOMLink from, TOMLink to, bool byIdentity, bool recursive, TOMClass* result)
        : FRelations(relations), FFrom(from), FTo(to), FByIdentity(byIdentity), FRecursive(recursive),
          FResult(result) {}

    // Walks depth first. With relations A->B and B->A, a recursive run from A copies B, then A; A
    // was marked as visited at the start, so the walk ends there.
    void Run(TOMObject* start) {
        if (!start) return;
        // Relations copied into their own list are not walked again.
        const int count = FRelations->Count();
        // One level of the walk: the object whose relations are sought and the index of the next
        // relation to test. Keeping levels in a vector spares the call stack on long chains.
        struct Frame {
            TOMObject* Start;
            int Next;
        };
        std::vector<Frame> stack;
        if (FirstVisit(start)) stack.push_back({start, 0});
        while (!stack.empty()) {
            // The reference is invalid once push_back grows the vector, so nothing may use frame
            // after the push at the end of the loop body.
            Frame& frame = stack.back();
            if (frame.Next >= count) {
                stack.pop_back();
                continue;
            }
            // Next advances before the walk goes deeper, so on return this level resumes with the
            // following relation.
            TOMObject* relation = FRelations->Items(frame.Next++);
            if (!Matches(relation, frame.Start)) continue;
            TOMObject* found = relation->Link(FTo);
            if (!found) continue;
            // The copy comes before the visited test: an object reached through two relations is
            // copied twice but walked from once.
            CopyInto(FResult, found);
            if (FRecursive && FirstVisit(found)) stack.push_back({found, 0});
        }
    }

private:
    // By identity, a relation whose link has not been resolved yet does not match, since
    // CachedLink looks nothing up. By GUID, Link resolves it first.
    bool Matches(TOMObject* relation, TOMObject* start) const {
        if (FByIdentity) return relation->CachedLink(FFrom) == start;
        return HasGUID(relation->Link(FFrom), start->GUID());
    }

    // Uses the same notion of sameness as Matches; insert reports true only when the key was not
    // in the set. By GUID, two objects with equal GUIDs count as one.
    bool FirstVisit(TOMObject* obj) {
        if (FByIdentity) return FVisitedObjects.insert(obj).second;
        return FVisitedGUIDs.insert(obj->GUID()).second;
    }

    TOMClass* FRelations;
    TOMLink FFrom;
    TOMLink FTo;
    bool FByIdentity;
    bool FRecursive;
    TOMClass* FResult;
    // A walk fills only one of the two sets, chosen by FByIdentity. They are not cleared between
    // runs, so the helpers build a new walker for each call.
    std::unordered_set<std::string> FVisitedGUIDs;
    std::unordered_set<const TOMObject*> FVisitedObjects;
};

void WalkByGUID(TOMClass* relations, TOMObject* start, TOMLink from, TOMLink to, TOMClass* result, bool recursive) {
    if (!relations || !result) return;
    TRelationWalk(relations, from, to, false, recursive, result).Run(start);
}

// Returns the list passed in, or none if none was passed, when relations or its SourceClass is
// missing.
TOMClass* WalkByIdentity(TOMClass* relations, TOMObject* start, TOMLink from, TOMLink to, bool recursive,
                         TOMClass* result) {
    if (!relations || !relations->SourceClass()) return result;
    // The new list has no owner, so the caller has to free it. It is made even when start is none,
    // and is then returned empty.
    if (!result) result = Create<TOMClass>(relations->SourceClass()->ItemClass(), nullptr, "");
    TRelationWalk(relations, from, to, true, recursive, result).Run(start);
    return result;
}

// Whether the relation's link is set and carries end's GUID; an end given as none matches anything.
bool EndMatches(TOMObject* relation, TOMLink link, TOMObject* end) {
    return !end || HasGUID(relation->Link(link), end->GUID());
}

// Compares the stored text only, so a link whose object cannot be found can still match.
bool StoredEndMatches(TOMObject* relation, TOMLink link, const std::string& guid) {
    return guid.empty() || relation->LinkGUID(link) == guid;
}

// Runs the test right before each copy, so a test that looks into target sees the copies made
// earlier in the same loop. RemoveDuplicates depends on this.
template <class Test>
void CopyWhere(TOMClass* list, TOMClass* target, Test test) {
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        TOMObject* obj = list->Items(i);
        if (test(obj)) CopyInto(target, obj);
    }
}

// Copies each object's link into target unless target holds an object with its GUID already.
void UniqueLinks(TOMClass* list, TOMClass* target, TOMLink link) {
    if (!list || !target) return;
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        // Link may return none for an unset link; such objects add nothing to target.
        TOMObject* linked = list->Items(i)->Link(link);
        if (linked && !target->FindItem(linked->GUID())) CopyInto(target, linked);
    }
}

} // namespace

// --- selector-driven copies ---------------------------------------------------------------------

TOMObject* CopySOF(TOMObject* obj, bool& isNew) {
    // The object still belongs to its list, and isNew = false keeps ApplySOF from freeing it.
    isNew = false;
    return obj;
}

// May return none, in which case ApplySOF skips the object, so target can gain fewer objects than
// list holds.
TOMObject* SourceSOF(TOMObject* obj, bool& isNew) {
    isNew = false;
    return obj->Source();
}

TOMObject* TargetSOF(TOMObject* obj, bool& isNew) {
    isNew = false;
    return obj->Target();
}

TOMObject* Target2SOF(TOMObject* obj, bool& isNew) {
    isNew = false;
    return obj->Target2();
}

// A relation with Source A and Target B gives a copy with Source B and Target A.
TOMObject* SwapSourceTargetSOF(TOMObject* obj, bool& isNew) { return SwapSOF(obj, olSource, olTarget, isNew); }
TOMObject* SwapSourceTarget2SOF(TOMObject* obj, bool& isNew) { return SwapSOF(obj, olSource, olTarget2, isNew); }
TOMObject* SwapTargetTarget2SOF(TOMObject* obj, bool& isNew) { return SwapSOF(obj, olTarget, olTarget2, isNew); }

void ApplySOF(TOMClass* list, TSelectObjectFunc selector, TOMClass* target, TOMObject* from) {
    if (!list || !target || !selector) return;
    // An object of another list is ignored and the copy starts at 0. With five objects and from at
    // index 2, objects 2, 3 and 4 are copied.
    int start = from && from->Collection() == list ? from->Index() : 0;
    // Objects copied into their own list are not visited again.
    const int count = list->Count();
    for (int i = start; i < count; ++i) {
        bool isNew = false;
        TOMObject* selected = selector(list->Items(i), isNew);
        if (!selected) continue;
        // Frees a selector-made object at the end of each pass, after it has been copied. For an
        // object that belongs to a list it holds none, so nothing is freed.
        Owned<TOMObject> made(isNew ? selected : nullptr);
        CopyInto(target, selected);
    }
}

void OMCopy(TOMClass* list, TOMClass* target, TOMObject* from) { ApplySOF(list, CopySOF, target, from); }
void Sources(TOMClass* list, TOMClass* target) { ApplySOF(list, SourceSOF, target, nullptr); }
void Targets(TOMClass* list, TOMClass* target) { ApplySOF(list, TargetSOF, target, nullptr); }
void Targets2(TOMClass* list, TOMClass* target) { ApplySOF(list, Target2SOF, target, nullptr); }
void SwapSourceTarget(TOMClass* list, TOMClass* target) { ApplySOF(list, SwapSourceTargetSOF, target, nullptr); }
void SwapSourceTarget2(TOMClass* list, TOMClass* target) { ApplySOF(list, SwapSourceTarget2SOF, target, nullptr); }
void SwapTargetTarget2(TOMClass* list, TOMClass* target) { ApplySOF(list, SwapTargetTarget2SOF, target, nullptr); }

// --- set operations -----------------------------------------------------------------------------

void Minus(TOMClass* a, TOMClass* b, TOMClass* result) {
    if (!a || !b || !result) return;
    // Duplicates in a survive: GUIDs 1, 1, 2 minus a list holding 2 give 1, 1.
    CopyWhere(a, result, [&](TOMObject* obj) { return !b->FindItem(obj->GUID()); });
}

void Intersection(TOMClass* a, TOMClass* b, TOMClass* result) {
    if (!a || !b || !result) return;
    // The copies are taken from a, so where the two lists hold different data under one GUID, a's
    // data wins.
    CopyWhere(a, result, [&](TOMObject* obj) { return b->FindItem(obj->GUID()) != nullptr; });
}

void Reveal(TOMClass* source, TOMClass* hidden, TOMClass* target) {
    if (!source || !hidden || !target) return;
    // The result follows the order of hidden, not of source, and a GUID listed twice in hidden is
    // copied twice.
    const int count = hidden->Count();
    for (int i = 0; i < count; ++i)
        if (TOMObject* real = source->FindItem(hidden->Items(i)->GUID())) CopyInto(target, real);
}

void Hide(TOMClass* list, TOMClass* target) {
    if (!list || !target) return;
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        TOMObject* obj = list->Items(i);
        // The entry is not filled by Assign: it gets just the GUID, by which Reveal later finds
        // the full object, and the Original.
        TOMObject* entry = target->Add();
        entry->SetGUID(obj->GUID());
        entry->SetOriginal(obj->Original());
    }
}

void Move(TOMClass* list, TOMClass* target) {
    if (!list) return;
    // The pointers are gathered first because each MoveTo takes an object out of list and shifts
    // the indexes of the rest.
    std::vector<TOMObject*> objects;
    for (int i = 0; i < list->Count(); ++i) objects.push_back(list->Items(i));
    for (TOMObject* obj : objects) obj->MoveTo(target);
}

void RemoveDuplicates(TOMClass* list, TOMClass* target) {
    if (!list) return;
    if (target) {
        // A second object with the same GUID finds the copy of the first in target and is skipped;
        // list itself stays unchanged.
        CopyWhere(list, target, [&](TOMObject* obj) { return !target->FindItem(obj->GUID()); });
        return;
    }
    // Keeps the first object of each GUID. For A, B, A, A with p = 0, B stays, the A at index 2 is
    // freed, the last A moves to index 2 and is freed too, leaving A, B.
    for (int p = 0; p < list->Count(); ++p) {
        // Held as a copy of the text, and the count is read again on each pass, because the list
        // shrinks during the loop.
        const std::string guid = list->Items(p)->GUID();
        int i = p + 1;
        while (i < list->Count()) {
            TOMObject* obj = list->Items(i);
            if (obj->GUID() == guid)
                Remove(obj); // the next object moves up to i
            else
                ++i;
        }
    }
}

void UniqueTargets(TOMClass* list, TOMClass* target) { UniqueLinks(list, target, olTarget); }
void UniqueSources(TOMClass* list, TOMClass* target) { UniqueLinks(list, target, olSource); }
void UniqueTarget2s(TOMClass* list, TOMClass* target) { UniqueLinks(list, target, olTarget2); }

void FindGUID(TOMClass* list, const std::string& guid, TOMClass* target) {
    if (!list || !target) return;
    // Copies all matches, including several objects that share the GUID.
    CopyWhere(list, target, [&](TOMObject* obj) { return obj->GUID() == guid; });
}

void FindName(TOMClass* list, const std::string& name, TOMClass* target) {
    if (!list || !target) return;
    CopyWhere(list, target, [&](TOMObject* obj) { return obj->Name() == name; });
}

// --- filters ------------------------------------------------------------------------------------

void FilterOnName(TOMClass* list, const std::string& name) {
    if (!list) return;
    RemoveWhere(list, [&](TOMObject* obj) { return obj->Name() != name; });
}

void FilterOnSource(TOMClass* list, TOMObject* source) {
    if (!list) return;
    // Compares addresses, so an object whose Source is a different object with an equal GUID is
    // removed. With source none, only objects without a Source stay.
    RemoveWhere(list, [&](TOMObject* obj) { return obj->Source() != source; });
}

void FilterBeforeTime(TOMClass* list, TDateTime time) {
    if (!list) return;
    // Either stamp is enough to keep an object. For time 10, stamps 8 and 12 keep it, while 10 and
    // 10 remove it because equal is not after.
    RemoveWhere(list, [&](TOMObject* obj) { return !(obj->TimeStamp() > time || obj->UpdateTime() > time); });
}

// --- relation walks -----------------------------------------------------------------------------

void TargetsOfSource(TOMClass* relations, TOMObject* source, TOMClass* result, bool recursive) {
    // The link to match comes first and the link to collect second; swapping them reverses the
    // walk, as SourcesOfTarget does.
    WalkByGUID(relations, source, olSource, olTarget, result, recursive);
}

void SourcesOfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive) {
    WalkByGUID(relations, target, olTarget, olSource, result, recursive);
}

void Targets2OfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive) {
    WalkByGUID(relations, target, olTarget, olTarget2, result, recursive);
}

void TargetsOfTarget2(TOMClass* relations, TOMObject* target2, TOMClass* result, bool recursive) {
    WalkByGUID(relations, target2, olTarget2, olTarget, result, recursive);
}

TOMClass* Targets2OfSource(TOMClass* relations, TOMObject* source, bool recursive, TOMClass* result) {
    // Use the returned list, since it is a new one when result was none.
    return WalkByIdentity(relations, source, olSource, olTarget2, recursive, result);
}

TOMClass* SourcesOfTarget2(TOMClass* relations, TOMObject* target2, bool recursive, TOMClass* result) {
    return WalkByIdentity(relations, target2, olTarget2, olSource, recursive, result);
}

// --- finding relations --------------------------------------------------------------------------

bool TargetExist(TOMClass* relations, TOMObject* source) {
    // A missing source gives false, even if some relation has no Source.
    if (!relations || !source) return false;
    for (int i = 0; i < relations->Count(); ++i)
        if (relations->Items(i)->Source() == source) return true;
    return false;
}

TOMObject* FindFirstDefined(TOMClass* relations, TOMObject* source, TOMObject* target, TOMObject* target2) {
    // Unlike FindDefined, both source and target are required here; only target2 may be left out.
    // The relation returned still belongs to relations and is not a copy.
    if (!relations || !source || !target) return nullptr;
    for (int i = 0; i < relations->Count(); ++i) {
        TOMObject* relation = relations->Items(i);
        if (EndMatches(relation, olSource, source) && EndMatches(relation, olTarget, target) &&
            EndMatches(relation, olTarget2, target2))
            return relation;
    }
    return nullptr;
}

void FindDefined(TOMClass* relations, TOMObject* source, TOMObject* target, TOMClass* result, TOMObject* target2) {
    if (!relations || !result) return;
    // Set before copying, so that the copied relations have lists in which to look up their links.
    result->DefineRelations(relations->SourceClass(), relations->TargetClass(), relations->Target2Class());
    CopyWhere(relations, result, [&](TOMObject* relation) {
        return EndMatches(relation, olSource, source) && EndMatches(relation, olTarget, target) &&
               EndMatches(relation, olTarget2, target2);
    });
}

void FindDefined2(TOMClass* relations, const std::string& sourceGUID, const std::string& targetGUID,
                  TOMClass* result, const std::string& target2GUID) {
    if (!relations || !result) return;
    result->DefineRelations(relations->SourceClass(), relations->TargetClass(), relations->Target2Class());
    // Empty texts for all three ends copy every relation.
    CopyWhere(relations, result, [&](TOMObject* relation) {
        return StoredEndMatches(relation, olSource, sourceGUID) && StoredEndMatches(relation, olTarget, targetGUID) &&
               StoredEndMatches(relation, olTarget2, target2GUID);
    });
}

} // namespace zf
