// The "uXOMNotifier" library: scripts broadcast commands with element payloads on the program's notifier
// (or another one), subscribe receivers whose events run script routines, and take part in requests by
// answering in the request's element.
#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/notifier_service.h"
#include "framework/queued_broadcast.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/gui/binding_kit.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace uxom_notifier_library {

using namespace bindlib;
using script_bind::Method;

namespace {

// The objects a broadcast carries in its element's Data slots.
void* DataArg(VM& vm, int i) {
    // No class is given, so an object of whatever class will do, and nil is let through for an
    // empty slot. The pointer becomes void* from TObject*, so whoever reads the slot has to cast
    // it back to TObject* before going to a derived class.
    return ValueAsObject(vm.ArgValue(i), static_cast<TClass>(nullptr), true);
}
// Nil is accepted as well: a broadcast may have no sender, and the receiver control's members
// below take nil as a sign to keep the one in the structure.
TObject* SenderArg(VM& vm, int i) {
    return ValueAsObject(vm.ArgValue(i), static_cast<TClass>(nullptr), true);
}

// The script routine of a receiver's events: sender, command and element (and, for a request, the handled
// flag, which a routine taking it as a var parameter sets to claim the request).
struct TatuXOMNotifierDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatuXOMNotifierDispatcher";
};

// The notify structure of the receiver control's two members: a record wrapper with Sender, Command and
// Data; anything else fails the script.
TxomNotifyMessage MessageArg(VM& vm, int i) {
    // The fields are read by name into a new native message, so changes to the message do not
    // reach the script's record. The element is different: it is the script's own object, and an
    // answer written into it is seen by the script.
    TatRecordWrapper& w = TatRecordWrapper::Of(vm.ArgValue(i));
    return {ValueAsObject(w["Sender"], static_cast<TClass>(nullptr), true), VarToStr(w["Command"]),
            ArgOf<TcvElement>(w["Data"])};
}

// Both members take the sender first and the structure second. They call the control directly,
// without a notifier in between, so just this one receiver is reached.
void BindControl(TatClass* c) {
    Proc(c, "ReceiveNotification", 2, [](VM& vm) {
        TxomNotifyMessage message = MessageArg(vm, 1);
        // The structure has a sender of its own. The separate argument wins when it is given, and
        // with nil the structure's stays, so the message has to be unpacked before this test.
        if (TObject* sender = SenderArg(vm, 0)) message.Sender = sender;
        Self<TNotifyXOMReceiverControl>(vm)->Notify(nullptr, message);
    });
    Fn(c, "ReceiveRequest", 2, [](VM& vm) {
        TxomNotifyMessage message = MessageArg(vm, 1);
        if (TObject* sender = SenderArg(vm, 0)) message.Sender = sender;
        // Bound as a function, since a request has an outcome: what the control's Request returns
        // is the script's result.
        vm.SetResult(Self<TNotifyXOMReceiverControl>(vm)->Request(nullptr, message));
    });
}

// The broadcast members of a notifier, on the notifier `of` gives (nothing when it gives none).
template <class Of>
void BindBroadcasts(Of of, const std::function<void(const char*, int, TScriptMethod)>& bind, bool library) {
    // Each lambda takes its own copy of `of`, because it runs long after this function has
    // returned. The arguments are read inside the test, so without a notifier the call does
    // nothing at all, and a wrongly typed argument raises no error either.
    bind("BroadcastQuick", 5, [of](VM& vm) {
        if (TxomNotifier* n = of(vm)) n->BroadcastQuick(SenderArg(vm, 0), Str(vm, 1), DataArg(vm, 2), DataArg(vm, 3), Str(vm, 4));
    });
    bind("BroadcastText", 3, [of](VM& vm) {
        if (TxomNotifier* n = of(vm)) n->BroadcastText(SenderArg(vm, 0), Str(vm, 1), Str(vm, 2));
    });
    bind("BroadcastObject", 5, [of](VM& vm) {
        if (TxomNotifier* n = of(vm)) n->BroadcastObject(SenderArg(vm, 0), Str(vm, 1), DataArg(vm, 2), DataArg(vm, 3), DataArg(vm, 4));
    });
    bind("BroadcastObjectText", 6, [of](VM& vm) {
        if (TxomNotifier* n = of(vm))
            n->BroadcastObjectText(SenderArg(vm, 0), Str(vm, 1), DataArg(vm, 2), DataArg(vm, 3), DataArg(vm, 4), Str(vm, 5));
    });
    // The library's routine gives no Data2 and Data3.
    bind("BroadcastObjectVariant", library ? 4 : 6, [of, library](VM& vm) {
        // Argument 3 goes on as the variant it is, without conversion. For the library's routine
        // the conditions also keep arguments 4 and 5 from being read, as it is declared with four
        // arguments and has no such positions.
        if (TxomNotifier* n = of(vm))
            n->BroadcastObjectVariant(SenderArg(vm, 0), Str(vm, 1), DataArg(vm, 2), vm.ArgValue(3),
                                      library ? nullptr : DataArg(vm, 4), library ? nullptr : DataArg(vm, 5));
    });
    bind("Broadcast", 3, [of](VM& vm) {
        if (TxomNotifier* n = of(vm)) n->Broadcast(SenderArg(vm, 0), Str(vm, 1), Arg<TcvElement>(vm, 2));
    });
}

void BindNotifier(TatClass* c) {
    BindSetUpTearDown(c);
    BindScriptLock<TxomNotifier, &TxomNotifier::Lock, &TxomNotifier::Unlock>(c, "Lock", "Unlock");
    // A receiver without owner: the script's.
    Fn(c, "CreateReceiver", 0, [](VM& vm) { vm.SetResult(ScriptOwned(Self<TxomNotifier>(vm)->CreateReceiver(nullptr))); });
    // Here the notifier is the object the script calls on. Passing false gives
    // BroadcastObjectVariant all six arguments, and the names are bound unchanged.
    BindBroadcasts([](VM& vm) { return Self<TxomNotifier>(vm); },
                   [c](const char* name, int args, TScriptMethod m) { Proc(c, name, args, std::move(m)); }, false);
    // Kept out of BindBroadcasts, whose members are procedures: a request returns a result. The
    // library's counterpart is PublicBroadcastRequest, bound among the routines.
    Fn(c, "BroadcastRequest", 3, [](VM& vm) {
        vm.SetResult(Self<TxomNotifier>(vm)->BroadcastRequest(SenderArg(vm, 0), Str(vm, 1), Arg<TcvElement>(vm, 2)));
    });
    Proc(c, "RegisterControl", 1, [](VM& vm) { Self<TxomNotifier>(vm)->RegisterControl(Need<TNotifyXOMReceiverControl>(vm, 0)); });
    Proc(c, "UnregisterControl", 1, [](VM& vm) {
        Self<TxomNotifier>(vm)->UnregisterControl(Need<TNotifyXOMReceiverControl>(vm, 0));
    });
}

void BindReceiver(TatClass* c) {
    c->DefineConstructor("Create", 1, [](VM& vm) {
        // The instance is made from the class the script named, not from a fixed one, so a derived
        // class gets an object of its own type. Setting MinArgCount to 0 lets a script leave the
        // owner out.
        vm.SetResult(Obj(CreateInstance(RtlClassOf(vm.MachineClass()), Arg<TComponent>(vm, 0))));
    }).MinArgCount = 0;
    c->DefineConstructor("CreateForNotifier", 2, [](VM& vm) {
        // The cast holds because the constructor is defined on this class, so the machine class is
        // this one or a descendant. Both arguments must be given here, as no lower minimum is set.
        auto* receiver = static_cast<TxomNotifyReceiver*>(CreateInstance(RtlClassOf(vm.MachineClass()), Arg<TComponent>(vm, 0)));
        receiver->SetNotifier(Arg<TxomNotifier>(vm, 1));
        vm.SetResult(Obj(receiver));
    });
    BindSetUpTearDown(c);
    c->DefineEvent("OnNotification", [](TObject* o, const TScriptRoutineRef& r) {
        auto* receiver = Self<TxomNotifyReceiver>(o);
        // The handler already in place goes into EventFor together with esAddEventOnBottom, and
        // what comes back is stored in its stead. Passing the old one is what lets a new routine
        // join it; without it, an earlier subscription would be lost.
        receiver->SetOnNotification(EventFor<TxomNotification, TatuXOMNotifierDispatcher>(r, receiver->OnNotification(), esAddEventOnBottom));
    });
    c->DefineEvent("OnRequest", [](TObject* o, const TScriptRoutineRef& r) {
        auto* receiver = Self<TxomNotifyReceiver>(o);
        receiver->SetOnRequest(EventFor<TxomRequest, TatuXOMNotifierDispatcher>(r, receiver->OnRequest(), esAddEventOnBottom));
    });
}

void BindNotifyService(TatClass* c) {
    c->DefineConstructor("Create", 1, [](VM& vm) {
        vm.SetResult(Obj(CreateInstance(RtlClassOf(vm.MachineClass()), Arg<TComponent>(vm, 0))));
    }).MinArgCount = 0;
    // Frees the object the script calls on, so the script must not use its reference afterwards.
    Proc(c, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    BindScriptLock<TxomNotifyService, &TxomNotifyService::Lock, &TxomNotifyService::Unlock>(c, "Lock", "Unlock");
    Method<&TxomNotifyService::Install>(c, "Install");
    Method<&TxomNotifyService::Deinstall>(c, "Deinstall");
    Method<&TxomNotifyService::Initialize>(c, "Initialize");
    Method<&TxomNotifyService::Finalize>(c, "Finalize");
    Fn(c, "CreateReceiver", 0, [](VM& vm) { vm.SetResult(ScriptOwned(Self<TxomNotifyService>(vm)->CreateReceiver())); });
    // The nil setter makes this and Receiver read-only: a script reaches the service's objects but
    // cannot exchange them.
    c->BindProperty("Notifier", [](TObject* o) { return Obj(Self<TxomNotifyService>(o)->Notifier()); }, nullptr);
    c->BindProperty("Receiver", [](TObject* o) { return Obj(Self<TxomNotifyService>(o)->Receiver()); }, nullptr);
}

void BindNotifierRoutines(TatLibrary& lib) {
    Proc(lib, "Register", 0, [](VM&) { RegisterClasses({TxomNotifyReceiver::StaticClass(), TxomNotifier::StaticClass()}); });
    Proc(lib, "BroadcastAsyncForNotifier", 5, [](VM& vm) {
        BroadcastAsyncForNotifier(Arg<TxomNotifier>(vm, 0), SenderArg(vm, 1), Str(vm, 2), Arg<TcvElement>(vm, 3), Int(vm, 4));
    });
    // The notifier is asked for at each call and not once at binding time, so a later change of
    // the program's notifier is followed, and while there is none the routines do nothing.
    BindBroadcasts([](VM&) { return PublicNotifier(); },
                   [&lib](const char* name, int args, TScriptMethod m) {
                       // BroadcastQuick becomes PublicBroadcastQuick, and so on for the rest. The
                       // joined string is a temporary that lives until the end of this statement,
                       // so its characters may be used during the call but not kept by pointer.
                       Proc(lib, (std::string("Public") + name).c_str(), args, std::move(m));
                   },
                   true);
    Proc(lib, "PublicBroadcastAsync", 3, [](VM& vm) {
        // The same path as BroadcastAsyncForNotifier, with the program's notifier put in and -1
        // fixed for the last argument, which scripts can choose in the general routine.
        BroadcastAsyncForNotifier(PublicNotifier(), SenderArg(vm, 0), Str(vm, 1), Arg<TcvElement>(vm, 2), -1);
    });
    Fn(lib, "PublicBroadcastRequest", 3, [](VM& vm) {
        vm.SetResult(PublicBroadcastRequest(SenderArg(vm, 0), Str(vm, 1), Arg<TcvElement>(vm, 2)));
    });
    Fn(lib, "PublicBroadcastRequestQuick", 3, [](VM& vm) {
        // The script's value is the starting answer, which receivers may change. Two things come
        // back: the result tells whether the request was handled, and argument 2 carries the
        // answer. It is written back in either case, so index 2 must stay marked as by reference.
        bool answer = vm.ArgValue(2).AsBoolean();
        bool handled = PublicBroadcastRequestQuick(SenderArg(vm, 0), Str(vm, 1), answer);
        vm.SetResult(handled);
        vm.WriteBackArg(2, Variant(answer));
    }).SetByRefArgs({2});
    // The program's notifier, to read: replacing it would leave the program's own unowned or make the
    // program broadcast through an object a script or a service frees.
    lib.AddVariable("PublicNotifier", [] { return Obj(PublicNotifier()); }, nullptr);
    lib.BindConstant("ncmSync", static_cast<int32_t>(ncmSync));
    lib.BindConstant("ncmAsync", static_cast<int32_t>(ncmAsync));
}

void InitNotifier(TatLibrary& lib) {
    // Comes before the bindings because the broadcasts and requests here take elements as their
    // payload, and scripts need that library's classes to work with them.
    LoadScripterLibrary("ucvElements");
    BindControl(lib.BindClass("TNotifyXOMReceiverControl", nullptr, TNotifyXOMReceiverControl::StaticClass()));
    BindNotifier(lib.BindClass("TxomNotifier", nullptr, TxomNotifier::StaticClass()));
    BindReceiver(lib.BindClass("TxomNotifyReceiver", nullptr, TxomNotifyReceiver::StaticClass()));
    BindNotifyService(lib.BindClass("TxomNotifyService", nullptr, TxomNotifyService::StaticClass()));
    BindEventType<TxomNotification, TatuXOMNotifierDispatcher>(lib, "TxomNotification");
    BindEventType<TxomRequest, TatuXOMNotifierDispatcher>(lib, "TxomRequest");
    BindNotifierRoutines(lib);
}

} // namespace

} // namespace uxom_notifier_library

// Just stores the initialiser under the library's name. The classes, routines and constants come
// into being when InitNotifier is run with the library to fill.
void RegisterUXOMNotifierLibrary() {
    using namespace uxom_notifier_library;
    RegisterBindingLibrary("uXOMNotifier", &InitNotifier);
}

} // namespace zf
