/*
 * Holds the lists of named objects and methods that a caller offers to scripts, and hands both to
 * the installed handler. The caller fills them with AddCustomObject, Add or Merge, then calls
 * ExecuteCustomScriptObjects, which keeps the one script lock while the handler works on the lists
 * and perhaps adds entries. Lookups ignore letter case and take the first match. Entries point at
 * the caller's objects without owning them, so those objects must outlive their use through a
 * list.
 */
#include "framework/script_objects/custom_scripting.h"

#include "framework/named_lock.h"
#include "rtl/string_utils.h"

namespace zf {

TCustomScriptHandler CustomScriptHandler;
TScriptFileRunner ScriptFileRunner;

namespace {

// Made on the first call, so the lock can also be taken while other statics are still being set
// up.
TxomCriticalSection& ScriptingLock() {
    static TxomCriticalSection lock("uCustomScripting");
    return lock;
}

} // namespace

ZF_PUBLISHED(TCustomScriptObject) {
    using T = TCustomScriptObject;
    c.Property("ObjectName", &T::ObjectName, &T::SetObjectName);
}

void TCustomScriptObject::Assign(TOMObject* source) {
    auto* other = dynamic_cast<TCustomScriptObject*>(source);
    if (!other) return;
    FObjectName = other->FObjectName;
    FObjectRef = other->FObjectRef;
}

ZF_IMPLEMENT_CLASS(TCustomScriptObjects)

TCustomScriptObjects::TCustomScriptObjects(TPersistent* owner, const std::string& name)
    : TXOMClass(TCustomScriptObject::StaticClass(), owner, name) {}

TCustomScriptObject* TCustomScriptObjects::Items(int index) const {
    return static_cast<TCustomScriptObject*>(TXOMClass::Items(index));
}

TCustomScriptObject* TCustomScriptObjects::FindObject(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->ObjectName(), name)) return Items(i);
    return nullptr;
}

// An existing entry keeps its first spelling and only its reference changes: adding Picture and
// then PICTURE leaves one entry named Picture with the second reference.
TCustomScriptObject* TCustomScriptObjects::AddCustomObject(const std::string& name, TObject* obj) {
    TCustomScriptObject* item = FindObject(name);
    if (!item) {
        item = static_cast<TCustomScriptObject*>(Add());
        item->SetObjectName(name);
    }
    item->SetObjectRef(obj);
    return item;
}

void TCustomScriptObjects::Merge(TCustomScriptObjects* other) {
    if (!other || other == this) return;
    // Read once before the loop, as the first Add already makes the list non-empty. Copying thus
    // skips the name lookup and keeps two equal names of the source as two entries, where the
    // other branch would fold them into one.
    const bool empty = Count() == 0;
    for (int i = 0; i < other->Count(); ++i) {
        TCustomScriptObject* source = other->Items(i);
        if (empty)
            static_cast<TCustomScriptObject*>(Add())->Assign(source);
        else
            AddCustomObject(source->ObjectName(), source->ObjectRef());
    }
}

ZF_PUBLISHED(TCustomScriptMethod) {
    using T = TCustomScriptMethod;
    c.Property("MethodName", &T::MethodName, &T::SetMethodName);
    c.Property("ParameterCount", &T::ParameterCount, &T::SetParameterCount);
    c.Property("ResultDataKind", &T::ResultDataKind, &T::SetResultDataKind);
}

void TCustomScriptMethod::Assign(TOMObject* source) {
    auto* other = dynamic_cast<TCustomScriptMethod*>(source);
    if (!other) return;
    FMethodName = other->FMethodName;
    FParameterCount = other->FParameterCount;
    FResultClass = other->FResultClass;
    FResultDataKind = other->FResultDataKind;
}

ZF_IMPLEMENT_CLASS(TCustomScriptMethods)

TCustomScriptMethods::TCustomScriptMethods(TPersistent* owner, const std::string& name)
    : TXOMClass(TCustomScriptMethod::StaticClass(), owner, name) {}

TCustomScriptMethod* TCustomScriptMethods::Items(int index) const {
    return static_cast<TCustomScriptMethod*>(TXOMClass::Items(index));
}

TCustomScriptMethod* TCustomScriptMethods::FindMethod(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->MethodName(), name)) return Items(i);
    return nullptr;
}

void TCustomScriptMethods::Merge(TCustomScriptMethods* other) {
    if (!other || other == this) return;
    const int count = other->Count();
    // Nothing is matched by name, so merging the same list twice gives each method two entries;
    // FindMethod then returns the earlier one.
    for (int i = 0; i < count; ++i) static_cast<TCustomScriptMethod*>(Add())->Assign(other->Items(i));
}

void LockCustomScripting() { ScriptingLock().Acquire(); }

void UnlockCustomScripting() { ScriptingLock().Release(); }

bool ExecuteCustomScriptObjects(TCustomScriptObjects* objects, TCustomScriptMethods* methods) {
    // The copy keeps the callable alive while it runs, even if the handler replaces
    // CustomScriptHandler from within.
    const TCustomScriptHandler handler = CustomScriptHandler;
    if (!handler) return false;
    LockCustomScripting();
    struct TUnlock {
        ~TUnlock() { UnlockCustomScripting(); }
    } unlock;
    handler(objects, methods);
    return true;
}

} // namespace zf
