#pragma once
// The named objects and methods a caller offers to user scripts before it expands a mask or applies a step,
// and the one entry that hands them to the script host. The host installs CustomScriptHandler; until one
// does, the offer answers false and the lists stay as the caller made them.

#include <functional>
#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/enum_info.h"
#include "rtl/variant.h"

namespace zf {

enum TCustomTypeKind {
    ctkNone,
    ctkInteger,
    ctkChar,
    ctkEnumeration,
    ctkFloat,
    ctkString,
    ctkSet,
    ctkClass,
    ctkMethod,
    ctkWChar,
    ctkLString,
    ctkWString,
    ctkVariant,
    ctkArray,
    ctkRecord,
    ctkInterface
};
ZF_ENUM_NAMES(TCustomTypeKind, "ctkNone", "ctkInteger", "ctkChar", "ctkEnumeration", "ctkFloat", "ctkString",
              "ctkSet", "ctkClass", "ctkMethod", "ctkWChar", "ctkLString", "ctkWString", "ctkVariant", "ctkArray",
              "ctkRecord", "ctkInterface")

class TCustomScriptObject : public TXOMObject {
    ZF_CLASS(TCustomScriptObject, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    using TXOMObject::Assign;
    // Another script object gives its name and reference; anything else is ignored.
    void Assign(TOMObject* source) override;

    const std::string& ObjectName() const { return FObjectName; }
    void SetObjectName(const std::string& v) { FObjectName = v; }
    // Not owned.
    TObject* ObjectRef() const { return FObjectRef; }
    void SetObjectRef(TObject* v) { FObjectRef = v; }

private:
    std::string FObjectName;
    TObject* FObjectRef = nullptr;
};

class TCustomScriptObjects : public TXOMClass {
    ZF_CLASS(TCustomScriptObjects, TXOMClass)
public:
    explicit TCustomScriptObjects(TPersistent* owner = nullptr, const std::string& name = "");
    TCustomScriptObject* Items(int index) const override;
    // The first object of that name in any letter case, or none.
    TCustomScriptObject* FindObject(const std::string& name) const;
    // The object of that name (added when missing) now refers to obj.
    TCustomScriptObject* AddCustomObject(const std::string& name, TObject* obj);
    // Into an empty list: copies of other's objects; else each of other's names added or updated.
    void Merge(TCustomScriptObjects* other);
};

// What a script method runs with the script's arguments; its answer is the script's result.
using TCustomScriptMethodHandler = std::function<Variant(const std::vector<Variant>& args)>;

class TCustomScriptMethod : public TXOMObject {
    ZF_CLASS(TCustomScriptMethod, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    using TXOMObject::Assign;
    // Name, parameter count, result class and kind; the handler stays (it is not a stored property).
    void Assign(TOMObject* source) override;

    const std::string& MethodName() const { return FMethodName; }
    void SetMethodName(const std::string& v) { FMethodName = v; }
    int32_t ParameterCount() const { return FParameterCount; }
    void SetParameterCount(int32_t v) { FParameterCount = v; }
    TClass ResultClass() const { return FResultClass; }
    void SetResultClass(TClass v) { FResultClass = v; }
    TCustomTypeKind ResultDataKind() const { return FResultDataKind; }
    void SetResultDataKind(TCustomTypeKind v) { FResultDataKind = v; }
    TCustomScriptMethodHandler MethodHandler;

private:
    std::string FMethodName;
    int32_t FParameterCount = 0;
    TClass FResultClass = nullptr;
    TCustomTypeKind FResultDataKind = ctkNone;
};

class TCustomScriptMethods : public TXOMClass {
    ZF_CLASS(TCustomScriptMethods, TXOMClass)
public:
    explicit TCustomScriptMethods(TPersistent* owner = nullptr, const std::string& name = "");
    TCustomScriptMethod* Items(int index) const override;
    TCustomScriptMethod* FindMethod(const std::string& name) const;
    // Every method of other added as a new copy, in order (the handler does not go along).
    void Merge(TCustomScriptMethods* other);
};

// The script host's part; methods may be none.
using TCustomScriptHandler = std::function<void(TCustomScriptObjects* objects, TCustomScriptMethods* methods)>;
extern TCustomScriptHandler CustomScriptHandler;

// The script host's runner of a script file, with the objects and methods the script may reach by name.
// Errors of the script leave through it. `cancelled` (may be empty) tells whether the work the script runs
// for was cancelled, and the script is then stopped; it is asked on another thread, so it only reads.
// None until the host installs one.
using TScriptFileRunner = std::function<void(const std::string& fileName, TCustomScriptObjects* objects,
                                             TCustomScriptMethods* methods, const std::function<bool()>& cancelled)>;
extern TScriptFileRunner ScriptFileRunner;

// The unit's lock "uCustomScripting": one handler call at a time, from any thread.
void LockCustomScripting();
void UnlockCustomScripting();

// Calls the handler under the lock (released also when it raises) and answers true; false without one.
bool ExecuteCustomScriptObjects(TCustomScriptObjects* objects, TCustomScriptMethods* methods);

} // namespace zf
