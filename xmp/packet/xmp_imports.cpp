// TXMP imports of other packets (with edit states), keywords, and the removals of technical, non-cascading
// and named properties and of the recipe schema.

#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {

// Merges params into this packet's design, matching by command at each level: what is absent is
// added, what exists is assigned or, when edit states count, cleared. Nested calls pass rebuild as
// false, so the document is built once, after the outermost loop.
void TXMP::ImportParams(TMacroParams* params, bool whole, bool rebuild, bool skipEmpty, bool useEditStates,
                        bool copyEditState) {
    if (!params) return;
    for (int i = 0; i < params->Count(); ++i) {
        TMacroParam* s = params->Items(i);
        TMacroParamEditState es = s->EditState();
        const bool only = s->EditStateOnlyEmpty();
        if (useEditStates) {
            // An alternative with no state of its own takes over the state of its first element,
            // so an edit recorded only there still counts.
            if (es == esNone && s->ParamType() == ptAlternative && s->HasArrayContent() && s->ArrayContent()->Count() > 0)
                es = s->ArrayContent()->Items(0)->EditState();
            // With edit states, structures are merged field by field, so fields the source lacks
            // stay in the target. The continue then bypasses the empty check, the clearing and the
            // sub-parameters below.
            if (s->ParamType() == ptStructure) {
                TMacroParam* d = FXMPDesign->FindCommand(s->ParamCommand(), true);
                if (!d) d = AddParamToDesign(s, whole);
                if (!d) continue;
                for (int j = 0; s->HasCustomParams() && j < s->CustomParams()->Count(); ++j) {
                    TMacroParam* f = s->CustomParams()->Items(j);
                    if (TMacroParam* field = d->CustomParams()->FindCommand(f->ParamCommand(), false))
                        field->AssignContent(f, useEditStates, copyEditState);
                    else
                        d->CustomParams()->AddCopy(f);
                }
                continue;
            }
        }
        // Two kinds of empty parameter get past skipEmpty: groups, whose sub-parameters still need
        // a visit, and those marked esClear, whose emptiness is the message. An empty title marked
        // esClear thus reaches the Free below.
        if (skipEmpty && s->IsEmpty() && s->ParamType() != ptGroup && !(useEditStates && es == esClear)) continue;
        TMacroParam* d = FXMPDesign->FindCommand(s->ParamCommand(), true);
        if (!d) {
            if ((d = AddParamToDesign(s, whole))) {
                // Sets the state worked out above, which for an alternative may be that of its
                // first element.
                d->SetEditState(es);
                d->SetEditStateOnlyEmpty(only);
            }
        } else if (d->ParamType() != ptGroup) {
            // Existing groups never get here: their own content is left alone and only their
            // sub-parameters are merged.
            if (useEditStates && es == esClear) {
                d->Free();
                d = nullptr;
            } else {
                d->AssignContent(s, useEditStates, copyEditState);
            }
        }
        // Sub-parameters are looked up from the design's root by command, so the recursion does
        // not need d and also runs after d was freed.
        if (s->HasSubParams()) ImportParams(s->SubParams(), whole, false, skipEmpty, useEditStates, copyEditState);
    }
    if (rebuild) BuildDocument();
}

// Changes the design only; with rebuild false the document is not rebuilt here. The other packet's
// Mapped flag decides how missing parameters are added.
bool TXMP::ImportFromXMP(TXMP* other, bool skipEmpty, bool useEditStates) {
    if (other) ImportParams(other->XMPDesign()->Params(), other->Mapped(), false, skipEmpty, useEditStates, true);
    return false;
}

bool TXMP::ImportFromFile(const std::string& fileName, bool skipEmpty, bool useEditStates) {
    Owned<TXMP> other(Create<TXMP>());
    // Switched off before parsing, since ImportFromXMP hands this flag on as the whole argument.
    other->SetMapped(false);
    other->ParseFile(fileName);
    return ImportFromXMP(other.get(), skipEmpty, useEditStates);
}

bool TXMP::ImportFromStrings(TStrings* lines, bool skipEmpty, bool useEditStates) {
    Owned<TXMP> other(Create<TXMP>());
    other->SetMapped(false);
    other->LoadFromStrings(lines, "");
    // Has to come before the import, because ImportParams reads the edit states from the source's
    // parameters.
    if (useEditStates) other->XMPDesign()->TakeEditStates(FXMPDesign.get());
    return ImportFromXMP(other.get(), skipEmpty, useEditStates);
}

// Finds the keyword bag in the design, else adds it from the model, else builds it by hand
// together with its schema group. With clear set and no keywords, the bag is simply emptied.
TMacroParam* TXMP::AddKeywords(TStrings* keywords, bool clear) {
    TMacroParam* node = FindDesignProperty(xmpns::Dc, "dc:subject");
    if (!node) node = AddParamToDesign(FindModelProperty(xmpns::Dc, "dc:subject"), true);
    if (!node) {
        TMacroParam* schema = FXMPDesign->FindContent(xmpns::Dc, false);
        if (!schema)
            schema = FXMPDesign->Params()->AddParam("dc", "dc", xmpns::Dc, ptGroup, "dc", MDT::dtString, etDefault);
        node = schema->SubParams()->AddParam("Subjects/Keywords", "dc:subject", "", ptBag, "dc", MDT::dtString,
                                             etDefault);
        node->SetTag(25);
    }
    if (clear) node->ArrayContent()->Clear();
    // Each keyword is checked against the bag as it stands by then, so "sea" given twice in one
    // list is added once.
    for (int i = 0; keywords && i < keywords->Count(); ++i)
        if (!node->ArrayContent()->FindContent(keywords->Strings(i), false)) node->AddArrayElement(keywords->Strings(i));
    return node;
}

// Appends to the list without emptying it first. True means at least one keyword was found.
bool TXMP::EnumKeywords(TStrings* list) {
    TMacroParam* node = list ? FindDesignProperty(xmpns::Dc, "dc:subject") : nullptr;
    if (!node || !node->HasArrayContent()) return false;
    for (int i = 0; i < node->ArrayContent()->Count(); ++i)
        list->Add(VarToStr(node->ArrayContent()->Items(i)->Content()));
    return node->ArrayContent()->Count() > 0;
}

// Removing the exif and tiff schemas also takes away the photo dates and the GPS stamp stored in
// them. The all flag adds the lens, file and rating data.
void TXMP::RemoveTechnical(bool all, bool keepEdited) {
    auto remove = [&](TMacroParam* p) {
        // For a whole schema keepEdited looks at the state of the group itself, not at those of
        // its members.
        if (p && (!keepEdited || p->EditState() == esNone)) p->Free();
    };
    auto schema = [&](const char* command) { return FXMPDesign->Params()->FindCommand(command, false); };
    for (const char* s : {"tiff", "exif", "exifEX"}) remove(schema(s));
    if (all) {
        remove(schema("aux"));
        remove(FXMPDesign->FindIdCommand("xapMM", "xapMM:PreservedFileName", true));
        remove(FXMPDesign->FindIdCommand("dc", "dc:format", true));
        remove(FXMPDesign->FindIdCommand("photoshop", "photoshop:ICCProfile", true));
        if (TMacroParam* rating = FXMPDesign->FindIdCommand("xap", "xap:Rating", true)) {
            // Only the first character counts: "3.5" gives 3 and the rating stays, while null, "0"
            // and "-1" all give 0 and it is removed.
            std::string text = VarIsNull(rating->Content()) ? std::string("0") : VarToStr(rating->Content());
            int32_t stars = 0;
            if (text.empty() || text[0] == '-' || !TryStrToInt(text.substr(0, 1), stars)) stars = 0;
            if (stars < 1) remove(rating);
        }
    }
    remove(schema("ccs"));
    remove(FXMPDesign->FindIdCommand("photoshop", "photoshop:DateCreated", true));
}

void TXMP::RemoveNonCascadable(TStrings* list) {
    // Declared outside the if because list points into it until the loop below has finished.
    Owned<TStringList> own;
    if (!list) {
        own.reset(Create<TStringList>());
        if (XMPModel) XMPModel->EnumNonCascadableParams(own.get());
        list = own.get();
    }
    for (int i = 0; i < list->Count(); ++i)
        while (TMacroParam* p = FXMPDesign->Params()->FindCommand(list->Strings(i), true)) p->Free();
}

void TXMP::RemoveParamCommands(TStrings* list) {
    for (int i = 0; list && i < list->Count(); ++i) RemoveParam(list->Strings(i));
}

// "exif:*" frees everything found under the prefix exif, while "dc:format" frees that one
// property. A name without a colon is ignored.
void TXMP::RemoveParam(const std::string& name) {
    size_t colon = name.find(':');
    if (colon == std::string::npos) return;
    std::string prefix = Trim(name.substr(0, colon)), local = Trim(name.substr(colon + 1));
    TMacroParam* p = local == "*" ? FXMPDesign->FindID(prefix, false) : FXMPDesign->FindIdCommand(prefix, name, true);
    if (p) p->Free();
}

// False means there was no recipe to remove. HasRecipe uses the same lookup, and the two must stay
// in step.
bool TXMP::RemoveRecipe() {
    TMacroParam* recipe = FXMPDesign->FindID("cles", false);
    if (!recipe) return false;
    recipe->Free();
    return true;
}

bool TXMP::HasRecipe() const {
    return FXMPDesign->FindID("cles", false) != nullptr;
}

} // namespace zf
