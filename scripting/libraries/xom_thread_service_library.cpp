// The "xomThreadService" library: scripts queue data objects on the framework's thread services, find,
// remove and clear queued work, pause and stall services, save and load queues, and follow the work
// through the services' events. The work itself is done by the services' handler classes. A script may make
// worker slots of its own for a service, which work through its queue on the script's thread.
#include <set>
#include <string_view>

#include "framework/element_tree.h"
#include "framework/log.h"
#include "framework/service_worker.h"
#include "framework/thread_data_object.h"
#include "framework/thread_service.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/lexer.h"
#include "platform/script/gui/binding_kit.h"
#include "rtl/streams.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace xom_thread_service_library {

using namespace bindlib;
using script_bind::Method;

namespace {

TxomThreadService* ServiceOf(VM& vm) {
    return Self<TxomThreadService>(vm);
}

// The script routines of a service's events; a routine taking the cancel flag as a var parameter may set it.
struct TatxomThreadServiceDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatxomThreadServiceDispatcher";
};

template <class... A>
void ServiceEvent(TatClass* c, const char* name, std::function<void(A...)> TxomThreadService::*field) {
    c->DefineEvent(name, [field](TObject* o, const TScriptRoutineRef& r) {
        using E = std::function<void(A...)>;
        auto* service = Self<TxomThreadService>(o);
        service->Lock();
        service->*field = EventFor<E, TatxomThreadServiceDispatcher>(r, service->*field, esAddEventOnBottom);
        service->Unlock();
    });
}

void BindHandler(TatLibrary& lib) {
    TatClass* handler = lib.BindClass("TxomThreadItemHandler", nullptr, TxomThreadItemHandler::StaticClass());
    BindSetUp(handler);
    // Registered, but gives the empty value.
    handler->BindProperty("ThreadID", [](TObject*) { return Variant(); }, nullptr);
    handler->BindProperty("Cached", [](TObject* o) { return Variant(static_cast<int32_t>(Self<TxomThreadItemHandler>(o)->Cached())); },
                          [](TObject* o, const Variant& v) {
                              int cached = ValueAsInteger(v);
                              if (cached < tihcNone || cached > tihcGlobal) throw ERangeError("Range check error");
                              Self<TxomThreadItemHandler>(o)->SetCached(static_cast<TxomThreadItemHandlerCache>(cached));
                          });
    lib.BindClass("TxomThreadHandlerCache", ClassOfLibrary("xomThread", "TxomThreadList"), TxomThreadHandlerCache::StaticClass());
}

void BindDataObjects(TatLibrary& lib) {
    TatClass* element = lib.BindClass("TxomThreadDataObject", ClassOfLibrary("XOM", "TXOMObject"), TxomThreadDataObject::StaticClass());
    BindSetUpTearDown(element);
    Proc(element, "Assign", 1, [](VM& vm) { Self<TxomThreadDataObject>(vm)->Assign(Arg<TOMObject>(vm, 0)); });
    element->BindProperty("Service", [](TObject* o) { return Obj(Self<TxomThreadDataObject>(o)->Service()); }, nullptr);
    // The element frees what it owns with itself: it takes only an object the script made and hands over,
    // and only while the element is still the script's own (a queued one is a worker's to read).
    element->BindProperty("DataOwned", [](TObject* o) { return Obj(Self<TxomThreadDataObject>(o)->DataOwned()); },
                          [](TObject* o, const Variant& v) {
                              auto* element = Self<TxomThreadDataObject>(o);
                              if (element->Queue() || element->Service() || HandedToProgram(*element))
                                  RaiseScriptError("Cannot change DataOwned of TxomThreadDataObject: the program owns it");
                              TObject* owned = ValueAsObject(v, static_cast<TClass>(nullptr), true);
                              TObject* old = element->DataOwned();
                              if (owned == old) return;
                              if (owned == element) RaiseScriptError("A TxomThreadDataObject cannot own itself");
                              HandScriptObjectOver(owned);
                              element->SetDataOwned(owned);
                              if (old) old->Free();
                          });
    // The payload: the element watches it, so a payload freed elsewhere (by the script, say) reads nil.
    element->BindProperty("Data", [](TObject* o) { return Obj(Self<TxomThreadDataObject>(o)->DataElement()); },
                          [](TObject* o, const Variant& v) { Self<TxomThreadDataObject>(o)->SetData(ArgOf<TcvElement>(v)); });
    element->BindProperty("DosIndex", [](TObject*) { return Variant(); }, [](TObject*, const Variant&) {});

    TatClass* queue = lib.BindClass("TxomThreadDataObjects", ClassOfLibrary("XOM", "TXOMClass"), TxomThreadDataObjects::StaticClass());
    Proc(queue, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    Method<&TxomThreadDataObjects::Clear>(queue, "Clear");
    Method<&TxomThreadDataObjects::QueueSize>(queue, "QueueSize");
    queue->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TxomThreadDataObjects>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TxomThreadDataObjects>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);
    queue->BindProperty("ErrorLog", [](TObject* o) { return Obj(Self<TxomThreadDataObjects>(o)->ErrorLog()); }, nullptr);
}

// A worker slot's list a script may add to: one of its own, not a service's.
TxomThreadItems* ScriptSlotList(VM& vm, int i) {
    auto* list = Arg<TxomThreadItems>(vm, i);
    if (list && list->Service()) RaiseScriptError("Cannot add to TxomThreadItems: the program owns it");
    return list;
}

TxomThreadItem* ScriptSlot(VM& vm, const char* member) {
    auto* slot = Self<TxomThreadItem>(vm);
    if (slot->ServiceSlot())
        RaiseScriptError(std::string(member) + " of a service's worker slot belongs to its worker thread");
    return slot;
}

// The object model's members that change an item or a list (moves, copies, assigns, loads, additions,
// property writes), which the slot and its list inherit: on the service's own slots and list they are
// refused, since the service walks them under its own lock while its workers run; elsewhere they do what
// they do on any item or list. Reading members pass.
void GuardInherited(TatClass* cls, bool (*programs)(const TObject*), std::initializer_list<std::string_view> reading) {
    std::set<std::string> seen;
    cls->ForEachOwnMethod([&](const TScriptMethodInfo& m) { seen.insert(script::LowerName(m.Name)); });
    cls->ForEachOwnProperty([&](const TScriptPropertyInfo& p) { seen.insert(script::LowerName(p.Name)); });
    for (std::string_view name : reading) seen.insert(script::LowerName(name));
    auto refuse = [programs](const TObject* o) {
        if (o && programs(o)) RaiseScriptError("Cannot change " + o->ClassName() + ": the program owns it");
    };
    std::vector<TScriptMethodInfo> methods;
    std::vector<TScriptPropertyInfo> properties;
    for (const TatClass* c = cls->Parent(); c; c = c->Parent()) {
        c->ForEachOwnMethod([&](const TScriptMethodInfo& m) {
            if (!m.IsClassMethod && seen.insert(script::LowerName(m.Name)).second) methods.push_back(m);
        });
        c->ForEachOwnProperty([&](const TScriptPropertyInfo& p) {
            if ((p.Setter || p.IndexedSetter || p.EventSetter) && seen.insert(script::LowerName(p.Name)).second)
                properties.push_back(p);
        });
    }
    for (TScriptMethodInfo& m : methods) {
        TScriptMethodInfo& bound = cls->BindMethod(m.Name, m.ArgCount, m.HasResult, [refuse, run = m.Method](VM& vm) {
            refuse(vm.MachineInstance());
            run(vm);
        });
        bound.MinArgCount = m.MinArgCount;
        bound.ByRef = m.ByRef;
    }
    for (TScriptPropertyInfo& p : properties) {
        TScriptPropertyInfo& bound = p.IndexCount > 0 ? cls->BindIndexedProperty(p.Name, p.IndexCount, p.IndexedGetter, nullptr)
                                                      : cls->BindProperty(p.Name, p.Getter, nullptr);
        if (p.Setter)
            bound.Setter = [refuse, write = p.Setter](TObject* o, const Variant& v) {
                refuse(o);
                write(o, v);
            };
        if (p.IndexedSetter)
            bound.IndexedSetter = [refuse, write = p.IndexedSetter](TObject* o, const Variant* ix, const Variant& v) {
                refuse(o);
                write(o, ix, v);
            };
        if (p.EventSetter)
            bound.EventSetter = [refuse, write = p.EventSetter](TObject* o, const TScriptRoutineRef& r) {
                refuse(o);
                write(o, r);
            };
    }
}

// The thread and its slot are its worker's, which reads them without a lock.
void RefuseWorkerField(const char* name) {
    RaiseScriptError(std::string("Cannot change ") + name + " of TxomThreadItemThread: its worker uses it");
}

void BindWorkers(TatLibrary& lib) {
    TatClass* thread = lib.BindClass("TxomThreadItemThread", ClassOfLibrary("xomThread", "TxomThread"), TxomThreadItemThread::StaticClass());
    BindSetUpTearDown(thread);
    thread->BindProperty("Data", [](TObject* o) { return Obj(Self<TxomThreadItemThread>(o)->Element()); },
                         [](TObject*, const Variant&) { RefuseWorkerField("Data"); });
    thread->BindProperty("Item", [](TObject* o) { return Obj(Self<TxomThreadItemThread>(o)->Item()); },
                         [](TObject*, const Variant&) { RefuseWorkerField("Item"); });

    // A slot a script makes (in no list or in a list of its own) has no worker thread: it works on the
    // script's thread, and only such a slot takes the script's Finish and Error.
    TatClass* item = lib.BindClass("TxomThreadItem", ClassOfLibrary("XOM", "TXOMObject"), TxomThreadItem::StaticClass());
    ClassMethod(item, "Create", 1, [](VM& vm) {
        TxomThreadItems* list = ScriptSlotList(vm, 0);
        TObject* made = CreateInstance(RtlClassOf(vm.MachineClass()), list);
        vm.SetResult(list ? Obj(made) : ScriptOwned(made));
    }).ClassOnly = true;
    ClassMethod(item, "CreateForService", 2, [](VM& vm) {
        TxomThreadItems* list = ScriptSlotList(vm, 0);
        TxomThreadItem* made = TxomThreadItem::CreateForService(list, Need<TxomThreadService>(vm, 1));
        vm.SetResult(list ? Obj(made) : ScriptOwned(made));
    }).ClassOnly = true;
    Proc(item, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    BindSetUpTearDown(item);
    Fn(item, "Execute", 1, [](VM& vm) {
        auto* slot = Self<TxomThreadItem>(vm);
        if (!slot->ServiceSlot()) {
            vm.SetResult(Variant(slot->ExecuteHere()));
            return;
        }
        // As StartElement does: under the service's lock, so the slot's worker either ends first or takes
        // the element itself.
        TxomThreadService* service = slot->Service();
        service->Lock();
        bool started = false;
        try {
            started = slot->Execute(Bool(vm, 0));
        } catch (...) {
            service->Unlock();
            throw;
        }
        service->Unlock();
        vm.SetResult(Variant(started));
    });
    Fn(item, "Finish", 0, [](VM& vm) { vm.SetResult(Obj(ScriptSlot(vm, "Finish")->FinishHere())); });
    Fn(item, "Error", 1, [](VM& vm) { vm.SetResult(Obj(ScriptSlot(vm, "Error")->ErrorHere(Str(vm, 0)))); });
    Method<&TxomThreadItem::IsRunning>(item, "IsRunning");
    Proc(item, "UpdatePosition", 1, [](VM& vm) { Self<TxomThreadItem>(vm)->UpdatePosition(static_cast<float>(vm.ArgValue(0).AsDouble())); });
    item->BindProperty("UseCoInitialize", [](TObject* o) { return Variant(Self<TxomThreadItem>(o)->UseCoInitialize()); },
                       [](TObject* o, const Variant& v) { Self<TxomThreadItem>(o)->SetUseCoInitialize(v.AsBoolean()); });
    item->BindProperty("ThreadPriority", [](TObject* o) { return Variant(static_cast<int32_t>(Self<TxomThreadItem>(o)->Priority())); },
                       [](TObject* o, const Variant& v) {
                           int priority = ValueAsInteger(v);
                           if (priority < tpIdle || priority > tpTimeCritical) throw ERangeError("Range check error");
                           Self<TxomThreadItem>(o)->SetPriority(static_cast<TThreadPriority>(priority));
                       });

    TatClass* items = lib.BindClass("TxomThreadItems", ClassOfLibrary("XOM", "TXOMClass"), TxomThreadItems::StaticClass());
    BindSetUp(items);
    Method<&TxomThreadItems::IsRunning>(items, "IsRunning");
    items->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TxomThreadItems>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            auto* list = Self<TxomThreadItems>(o);
            if (list->Service()) RaiseScriptError("Cannot change TxomThreadItems: the program owns it");
            list->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);

    GuardInherited(item, [](const TObject* o) { return static_cast<const TxomThreadItem*>(o)->ServiceSlot(); },
                   {"OMClass", "GetProperty", "Original", "Source", "Target", "PropCount", "Prop", "EntryString",
                    "SourceEntryString", "TargetEntryString", "AsString", "SaveToStream", "SaveToFile", "CountClasses",
                    "ReadProperties", "Validate"});
    GuardInherited(items, [](const TObject* o) { return static_cast<const TxomThreadItems*>(o)->Service() != nullptr; },
                   {"Destroy", "OMModel", "MaxReached", "QuotedGuidList", "Overlaps", "CountMarked", "CountUnMarked", "FirstMarked",
                    "FindItem", "FindClass", "AsString", "AsStream", "SaveToStream", "SaveToFile", "GetProperty",
                    "PropCount", "EntryString", "ReadProperties"});
}

void BindThreadService(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TxomThreadService", nullptr, TxomThreadService::StaticClass());
    BindSetUpTearDown(c);
    BindScriptLock<TxomThreadService, &TxomThreadService::Lock, &TxomThreadService::Unlock>(c, "Lock", "Unlock");
    Method<&TxomThreadService::FindDataObject>(c, "FindDataObject");
    Method<&TxomThreadService::FindNamedDataObject>(c, "FindNamedDataObject");
    Method<&TxomThreadService::DeleteElementFromQueue>(c, "DeleteElementFromQueue");
    Method<&TxomThreadService::Clear>(c, "Clear");
    Method<&TxomThreadService::Pause>(c, "Pause");
    Method<&TxomThreadService::Resume>(c, "Resume");
    Method<&TxomThreadService::Stall>(c, "Stall");
    Method<&TxomThreadService::Unstall>(c, "Unstall");
    Proc(c, "SaveToStream", 1, [](VM& vm) { ServiceOf(vm)->SaveToStream(Need<TStream>(vm, 0)); });
    Proc(c, "LoadFromStream", 1, [](VM& vm) { ServiceOf(vm)->LoadFromStream(Need<TStream>(vm, 0)); });
    Method<&TxomThreadService::SaveToFile>(c, "SaveToFile");
    Method<&TxomThreadService::LoadFromFile>(c, "LoadFromFile");
    // The queue frees what it takes, while the script frees what it made: a data object of the script's
    // goes into the queue (under its caption) as a new element with a copy of its payload and its handler
    // class, so neither frees the other's. One already in a queue of the service is started where it is.
    Proc(c, "StartElement", 1, [](VM& vm) {
        auto* element = Need<TxomThreadDataObject>(vm, 0);
        TxomThreadService* service = ServiceOf(vm);
        if (element->Queue()) {
            service->StartElement(element, -1);
            return;
        }
        TcvElement* payload = nullptr;
        if (TcvElement* data = element->DataElement()) {
            payload = Create<TcvElement>(nullptr);
            payload->Assign(data);
        }
        service->QueueElement(payload, element->HandlerClass(), element->Caption(), true, false, service->ShowProgress());
    });
    c->BindProperty("QueueSize", [](TObject* o) { return Variant(Self<TxomThreadService>(o)->QueueSize()); }, nullptr);
    c->BindProperty("Running", [](TObject* o) { return Variant(Self<TxomThreadService>(o)->Running()); }, nullptr);
    c->BindProperty("Paused", [](TObject* o) { return Variant(Self<TxomThreadService>(o)->Paused()); },
                    [](TObject* o, const Variant& v) { Self<TxomThreadService>(o)->SetPaused(v.AsBoolean()); });
    c->BindProperty("Stalled", [](TObject* o) { return Variant(Self<TxomThreadService>(o)->Stalled()); },
                    [](TObject* o, const Variant& v) { Self<TxomThreadService>(o)->SetStalled(v.AsBoolean()); });
    ServiceEvent<TObject*>(c, "OnStarted", &TxomThreadService::OnStarted);
    ServiceEvent<TObject*>(c, "OnStopped", &TxomThreadService::OnStopped);
    ServiceEvent<TObject*>(c, "OnPauseChanged", &TxomThreadService::OnPauseChanged);
    ServiceEvent(c, "OnElementAdded", &TxomThreadService::OnElementAdded);
    ServiceEvent(c, "OnElementHandled", &TxomThreadService::OnElementHandled);
    ServiceEvent(c, "OnElementCancelled", &TxomThreadService::OnElementCancelled);
    ServiceEvent(c, "OnElementError", &TxomThreadService::OnElementError);
    ServiceEvent(c, "OnQueueCleared", &TxomThreadService::OnQueueCleared);
    ServiceEvent(c, "OnQueueHandled", &TxomThreadService::OnQueueHandled);

    TatClass* synced = lib.BindClass("TxomSynchronizedThreadService", c, TxomSynchronizedThreadService::StaticClass());
    BindSetUp(synced);
}

void InitThreadServices(TatLibrary& lib) {
    LoadScripterLibrary("ucvElements");
    BindHandler(lib);
    BindDataObjects(lib);
    BindWorkers(lib);
    BindThreadService(lib);
    BindEventType<TtsNotifyTextEvent, TatxomThreadServiceDispatcher>(lib, "TtsNotifyTextEvent");
    BindEventType<TtsNotifyDataEvent, TatxomThreadServiceDispatcher>(lib, "TtsNotifyDataEvent");
    BindEventType<TtsNotifyQueueEvent, TatxomThreadServiceDispatcher>(lib, "TtsNotifyQueueEvent");
    Proc(lib, "Register", 0, [](VM&) { RegisterClass(TxomThreadService::StaticClass()); });
    // The program's pool, to read: replacing it would leave the program freeing an object a script made.
    lib.AddVariable("PublicThreadService", [] { return Obj(PublicThreadService()); }, nullptr);
    for (auto [name, value] : {std::pair{"tihcNone", 0}, {"tihcLocal", 1}, {"tihcGlobal", 2}, {"sehSuppressAndCancel", 0},
                               {"sehSuppressAndContinue", 1}, {"sehRaiseAndCancel", 2}, {"sehRaiseAndContinue", 3},
                               {"sehLocalLoggingAndCancel", 4}, {"sehLocalLoggingAndContinue", 5},
                               {"sehPublicLoggingAndCancel", 6}, {"sehPublicLoggingAndContinue", 7}})
        lib.BindConstant(name, value);
}

} // namespace

} // namespace xom_thread_service_library

void RegisterXomThreadServiceLibrary() {
    using namespace xom_thread_service_library;
    RegisterBindingLibrary("xomThreadService", &InitThreadServices);
}

} // namespace zf
