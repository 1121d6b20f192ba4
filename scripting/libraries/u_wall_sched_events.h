#pragma once
// Script routines as handlers of the image model's events. A routine assigned to an event property takes
// the place of the program's handler (nil removes it); it receives the event's arguments, and what it puts
// into a var parameter (a request's AReply) is the program's answer. While a routine is set, the event
// holds a dispatcher of the unit (TatuWallSchedDispatcher).

#include "model/model_events.h"
#include "platform/script/bindings.h"
#include "platform/script/event_dispatch.h"

namespace zf::wall_sched {

struct TatuWallSchedDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatuWallSchedDispatcher";
};

// The unit's eight event types, each with the dispatcher, before the library's own class.
void BindWallSchedEventTypes(TatLibrary& lib);

// The handler that runs `routine` for each event type; an empty handler for an unarmed routine.
TGalleryEvent GalleryEventFor(const TScriptRoutineRef& routine);
TCollectionEvent CollectionEventFor(const TScriptRoutineRef& routine);
TCollectionEvent2 CollectionEvent2For(const TScriptRoutineRef& routine);
TTransferEvent TransferEventFor(const TScriptRoutineRef& routine);
TImageEvent ImageEventFor(const TScriptRoutineRef& routine);
TCommandEvent CommandEventFor(const TScriptRoutineRef& routine);
TRequestEvent RequestEventFor(const TScriptRoutineRef& routine);
TImageItemsEvent ImageItemsEventFor(const TScriptRoutineRef& routine);

// Binds the event property `name` of class T held in `field`; `handlerFor` is one of the above.
template <class T, class E>
void BindModelEvent(TatClass* cls, const char* name, E T::*field, E (*handlerFor)(const TScriptRoutineRef&)) {
    cls->DefineEvent(name, [field, handlerFor](TObject* o, const TScriptRoutineRef& routine) {
        static_cast<T*>(o)->*field = handlerFor(routine);
    });
}

} // namespace zf::wall_sched
