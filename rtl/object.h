#pragma once
// TObject, the root of every class of the system, with its class information (TClass),
// the creation and freeing helpers, the class registry and the handle table for objects seen as numbers.
//
// A class declares itself with ZF_CLASS in its body and implements its class information in its .cpp
// with ZF_IMPLEMENT_CLASS (no published properties) or ZF_PUBLISHED (followed by the publishing body):
//
//   class TShape : public TPersistent {
//       ZF_CLASS(TShape, TPersistent)
//   public:
//       int Width() const; void SetWidth(int v);
//   };
//
//   ZF_PUBLISHED(TShape) {
//       c.Property("Width", &TShape::Width, &TShape::SetWidth).Default(0);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/typinfo.h"

namespace zf {

template <class T>
class TClassBuilder;

struct TClassInfo {
    std::string ClassName;
    TClass ClassParent = nullptr;
    // Makes an instance with the class's creation argument (the owner of a component, the collection of
    // an item; ignored by other classes); empty for abstract classes.
    std::function<TObject*(TObject* arg)> Factory;
    std::vector<TPropInfo> OwnProperties;
    TPropList Properties; // all published properties, inherited first; filled once the class is built

    bool InheritsFrom(TClass other) const;
};

class TObject {
public:
    using inherited = void;

    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    const std::string& ClassName() const { return ClassType()->ClassName; }
    bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

    // Run after the most derived constructor and before the destructor, so virtual calls reach the
    // most derived class; Create() and Free() call them.
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}

    // Runs BeforeDestruction, then deletes the object.
    void Free();

    static void Publish(TClassBuilder<TObject>&) {}

private:
    friend int64_t ObjectHandle(TObject* obj);
    int64_t FHandle = 0;
};

// The plain event: a handler that is told who sent it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// --- creation and freeing -------------------------------------------------------------------------

template <class T, class... Args>
T* Create(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    try {
        obj->AfterConstruction();
    } catch (...) {
        obj->Free();
        throw;
    }
    return obj;
}

template <class T>
void FreeAndNil(T*& obj) {
    T* o = obj;
    obj = nullptr;
    if (o) o->Free();
}

struct TObjectDeleter {
    void operator()(TObject* obj) const {
        if (obj) obj->Free();
    }
};
// An object owned by one scope or member; freed through Free().
template <class T>
using Owned = std::unique_ptr<T, TObjectDeleter>;

template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
    return Owned<T>(Create<T>(std::forward<Args>(args)...));
}

// Creates an instance of a class known only by its class information (streams, scripts).
// Raises EInvalidOperation for an abstract class.
TObject* CreateInstance(TClass cls, TObject* arg = nullptr);

// Downcast by the class information (rtl/class_cast.h).
template <class T, class S>
T* ClassCast(S* obj);

namespace detail {
// True when T declares itself with ZF_CLASS, so that its class information is its own and not an ancestor's.
template <class T>
concept DeclaresClass = std::is_base_of_v<TObject, T> && std::is_same_v<decltype(&T::ClassType), TClass (T::*)() const>;
} // namespace detail

// Checked downcast: raises EInvalidCast ("Invalid type cast") when obj is not a T. nullptr stays nullptr.
template <class T>
T* As(TObject* obj) {
    if (!obj) return nullptr;
    T* t;
    if constexpr (detail::DeclaresClass<T>)
        t = ClassCast<T>(obj);
    else
        t = dynamic_cast<T*>(obj);
    if (t) return t;
    throw EInvalidCast("Invalid type cast");
}
template <class T>
bool Is(const TObject* obj) {
    if constexpr (detail::DeclaresClass<T>)
        return ClassCast<T>(const_cast<TObject*>(obj)) != nullptr;
    else
        return dynamic_cast<const T*>(obj) != nullptr;
}

// --- class registry -----------------------------------------------------------------------------

void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
// nullptr when no class of that name (ignoring case) is registered.
TClass GetClass(std::string_view name);
// Raises EClassNotFound ("Class "x" not found").
TClass FindClass(std::string_view name);

// --- objects as numbers -------------------------------------------------------------------------

// A number standing for a live object, never reused; 0 for nullptr.
int64_t ObjectHandle(TObject* obj);
// The object of a handle; nullptr for 0. A stale or forged handle raises EInvalidCast.
TObject* ObjectFromHandle(int64_t handle);

// --- class information --------------------------------------------------------------------------

namespace detail {

template <class T>
concept ConstructedWithArg = requires { typename T::TCreateArg; } && std::is_constructible_v<T, typename T::TCreateArg>;

template <class T>
TObject* ConstructInstance([[maybe_unused]] TObject* arg) {
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else if constexpr (ConstructedWithArg<T>) {
        using Arg = std::remove_pointer_t<typename T::TCreateArg>;
        static_assert(DeclaresClass<Arg>, "a creation argument's class declares itself with ZF_CLASS");
        Arg* typed = ClassCast<Arg>(arg);
        if (arg && !typed) throw EInvalidCast("Invalid type cast");
        return new T(typed);
    } else if constexpr (std::is_default_constructible_v<T>) {
        return new T();
    } else {
        return nullptr;
    }
}

void FinishClassInfo(TClassInfo& info);

} // namespace detail

template <class T>
const TClassInfo* BuildClassInfo(const char* name, void (*publish)(TClassBuilder<T>&)) {
    auto* info = new TClassInfo; // lives as long as the program, like the original's class records
    info->ClassName = name;
    if constexpr (!std::is_void_v<typename T::inherited>) {
        // The class casts trust the parent chain to follow the C++ bases.
        static_assert(std::is_base_of_v<typename T::inherited, T>, "ZF_CLASS names a base of the class");
        info->ClassParent = T::inherited::StaticClass();
    }
    if constexpr (!std::is_abstract_v<T>) info->Factory = &detail::ConstructInstance<T>;
    TClassBuilder<T> builder(*info);
    publish(builder);
    detail::FinishClassInfo(*info);
    return info;
}

#define ZF_CLASS(Self, Parent)                                                  \
public:                                                                         \
    using inherited = Parent;                                                   \
    static ::zf::TClass StaticClass();                                          \
    ::zf::TClass ClassType() const override { return StaticClass(); }           \
    static void Publish(::zf::TClassBuilder<Self>& c);                          \
                                                                                \
private:

#define ZF_PUBLISHED(Self)                                                                   \
    ::zf::TClass Self::StaticClass() {                                                       \
        static const ::zf::TClassInfo* info = ::zf::BuildClassInfo<Self>(#Self, &Self::Publish); \
        return info;                                                                         \
    }                                                                                        \
    void Self::Publish([[maybe_unused]] ::zf::TClassBuilder<Self>& c)

#define ZF_IMPLEMENT_CLASS(Self) \
    ZF_PUBLISHED(Self) {}

} // namespace zf

#include "rtl/class_builder.h"
#include "rtl/class_cast.h"
