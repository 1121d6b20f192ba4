#pragma once
// TOMService: the object model's service object (one global instance, OMService), exposing the set
// operations, the trash bin and a GUID source to the framework and to scripts.

#include <string>

#include "framework/om_set_operations.h"

namespace zf {

class TOMSettings;

class TOMService : public TObject {
    ZF_CLASS(TOMService, TObject)
public:
    // Report the start, progress, end or failure of a method to the object model's debug hook.
    virtual void Start(const std::string& unitName, const std::string& className, const std::string& methodName,
                       const std::string& comment);
    virtual void During(const std::string& unitName, const std::string& className, const std::string& methodName,
                        const std::string& comment);
    virtual void Stop(const std::string& unitName, const std::string& className, const std::string& methodName,
                      const std::string& comment);
    virtual void Error(const std::string& unitName, const std::string& className, const std::string& methodName,
                       const std::string& comment);

    TOMClass* TrashBin() const;
    void SetSettings(TOMSettings* settings);
    TOMSettings* GetSettings() const;
    // A new GUID in the braced form with hyphens.
    std::string NewGUID() const;

    void Copy(TOMClass* source, TOMClass* target, TOMObject* from);
    void Move(TOMClass* list, TOMClass* target);
    void Hide(TOMClass* list, TOMClass* target);
    void Reveal(TOMClass* source, TOMClass* hidden, TOMClass* target);
    void Minus(TOMClass* a, TOMClass* b, TOMClass* result);
    // The same as Minus.
    void Outersection(TOMClass* a, TOMClass* b, TOMClass* result);
    void Intersection(TOMClass* a, TOMClass* b, TOMClass* result);
    void Targets(TOMClass* list, TOMClass* target);
    void Targets2(TOMClass* list, TOMClass* target);
    void FindName(TOMClass* list, const std::string& name, TOMClass* target);
    void RemoveDuplicates(TOMClass* list, TOMClass* target);
    void TargetsOfSource(TOMClass* relations, TOMObject* source, TOMClass* result, bool recursive);
    void SourcesOfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive);
    void TargetsOfTarget2(TOMClass* relations, TOMObject* target2, TOMClass* result, bool recursive);
    void Targets2OfTarget(TOMClass* relations, TOMObject* target, TOMClass* result, bool recursive);
    void FindDefined(TOMClass* relations, TOMObject* source, TOMObject* target, TOMClass* result,
                     TOMObject* target2 = nullptr);
    void FindDefined2(TOMClass* relations, const std::string& sourceGUID, const std::string& targetGUID,
                      TOMClass* result, const std::string& target2GUID = "");
};

} // namespace zf
