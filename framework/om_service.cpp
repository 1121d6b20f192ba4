/*
 * Offers the relational model's list operations, settings and debug tracing as methods of one
 * object. The methods keep no state in the service: they pass their arguments to functions and
 * variables of the zf namespace, so all TOMService objects work on the same trash bin and
 * settings. List results are not returned but go to a list that the caller passes in.
 */
#include "framework/om_service.h"

#include "helpers/guids.h"
#include "framework/om_unit.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TOMService)

void TOMService::Start(const std::string& unitName, const std::string& className, const std::string& methodName,
                       const std::string& comment) {
    // During, Stop and Error make this same call. The hook is not told which of the four it came
    // from, so a caller that needs the difference must put it in the texts.
    OMDebugHook(unitName, className, methodName, comment);
}

void TOMService::During(const std::string& unitName, const std::string& className, const std::string& methodName,
                        const std::string& comment) {
    OMDebugHook(unitName, className, methodName, comment);
}

void TOMService::Stop(const std::string& unitName, const std::string& className, const std::string& methodName,
                      const std::string& comment) {
    OMDebugHook(unitName, className, methodName, comment);
}

void TOMService::Error(const std::string& unitName, const std::string& className, const std::string& methodName,
                       const std::string& comment) {
    OMDebugHook(unitName, className, methodName, comment);
}

// The zf:: prefix is needed, here and below: inside the class the bare name means the method
// itself. This is the list that TOMObject::MoveTo compares with, and moving an object there frees
// it.
TOMClass* TOMService::TrashBin() const { return zf::TrashBin; }
// Just the pointer is stored, so the settings object must live as long as it can be read through
// GetSettings.
void TOMService::SetSettings(TOMSettings* settings) { OMSettings = settings; }
TOMSettings* TOMService::GetSettings() const { return OMSettings; }
// False asks for the braced form, the one TLazyGUID makes after MakeBracedWhenRead; GUIDs made by
// default are compact. FindItem compares texts exactly, so the two forms never match.
std::string TOMService::NewGUID() const { return CreateGUIDString(false); }

void TOMService::Copy(TOMClass* source, TOMClass* target, TOMObject* from) { OMCopy(source, target, from); }
void TOMService::Move(TOMClass* list, TOMClass* target) { zf::Move(list, target); }
void TOMService::Hide(TOMClass* list, TOMClass* target) { zf::Hide(list, target); }
void TOMService::Reveal(TOMClass* source, TOMClass* hidden, TOMClass* target) { zf::Reveal(source, hidden, target); }
void TOMService::Minus(TOMClass* a, TOMClass* b, TOMClass* result) { zf::Minus(a, b, result); }
// Does the same as Minus, with the arguments in the same order; a change to zf::Minus shows in
// both.
void TOMService::Outersection(TOMClass* a, TOMClass* b, TOMClass* result) { zf::Minus(a, b, result); }
void TOMService::Intersection(TOMClass* a, TOMClass* b, TOMClass* result) { zf::Intersection(a, b, result); }
void TOMService::Targets(TOMClass* list, TOMClass* target) { zf::Targets(list, target); }
void TOMService::Targets2(TOMClass* list, TOMClass* target) { zf::Targets2(list, target); }

void TOMService::FindName(TOMClass* list, const std::string& name, TOMClass* target) {
    zf::FindName(list, name, target);
}

void TOMService::RemoveDuplicates(TOMClass* list, TOMClass* target) { zf::RemoveDuplicates(list, target); }

void TOMService::TargetsOfSource(TOMClass* relations, TOMObject* source, TOMClass* result, bool recursive) {
    zf::TargetsOfSource(relations, source, result, recursive);
}

void TOMService::SourcesOfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive) {
    zf::SourcesOfTarget(relations, target, result, recursive);
}

void TOMService::TargetsOfTarget2(TOMClass* relations, TOMObject* target2, TOMClass* result, bool recursive) {
    zf::TargetsOfTarget2(relations, target2, result, recursive);
}

void TOMService::Targets2OfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive) {
    zf::Targets2OfTarget(relations, target, result, recursive);
}

void TOMService::FindDefined(TOMClass* relations, TOMObject* source, TOMObject* target, TOMClass* result,
                             TOMObject* target2) {
    // The result list stands before target2, here and in FindDefined2, so the third link's
    // argument does not follow the other two.
    zf::FindDefined(relations, source, target, result, target2);
}

void TOMService::FindDefined2(TOMClass* relations, const std::string& sourceGUID, const std::string& targetGUID,
                              TOMClass* result, const std::string& target2GUID) {
    // Takes the ends as GUID texts, so the caller needs no objects at hand.
    zf::FindDefined2(relations, sourceGUID, targetGUID, result, target2GUID);
}

} // namespace zf
