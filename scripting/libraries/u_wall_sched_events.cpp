// The image model's events into script routines through the unit's dispatcher: objects cross as handles,
// the transfer method as its ordinal, texts as texts; a request's reply comes back from the routine's var
// parameter.

#include "scripting/libraries/u_wall_sched_events.h"

#include "framework/element_tree.h"
#include "model/image_collection.h"
#include "model/image_items.h"
#include "model/portfolio.h"
#include "platform/script/library.h"

namespace zf::wall_sched {

namespace {

// E appears only in the return type, so the compiler cannot deduce it and each caller below has to
// name it.
template <class E>
E HandlerFor(const TScriptRoutineRef& routine) {
    // The empty E() stands where an existing handler would go, and esReplaceEvent asks for
    // replacement, so the program's earlier handler is not called along with the routine.
    return EventFor<E, TatuWallSchedDispatcher>(routine, E(), esReplaceEvent);
}

} // namespace

void BindWallSchedEventTypes(TatLibrary& lib) {
    using D = TatuWallSchedDispatcher;
    // Every event type is registered with the same dispatcher class that HandlerFor uses. A new
    // event needs a line here and a function of its own below.
    BindEventType<TGalleryEvent, D>(lib, "TGalleryEvent");
    BindEventType<TCollectionEvent, D>(lib, "TCollectionEvent");
    BindEventType<TCollectionEvent2, D>(lib, "TCollectionEvent2");
    BindEventType<TTransferEvent, D>(lib, "TTransferEvent");
    BindEventType<TImageEvent, D>(lib, "TImageEvent");
    BindEventType<TCommandEvent, D>(lib, "TCommandEvent");
    BindEventType<TRequestEvent, D>(lib, "TRequestEvent");
    BindEventType<TImageItemsEvent, D>(lib, "TImageItemsEvent");
}

// These are ordinary functions so that BindModelEvent can take their address. It deduces the event
// type from both the field and the function, so pairing a field with the wrong one does not
// compile.
TGalleryEvent GalleryEventFor(const TScriptRoutineRef& routine) { return HandlerFor<TGalleryEvent>(routine); }
TCollectionEvent CollectionEventFor(const TScriptRoutineRef& routine) { return HandlerFor<TCollectionEvent>(routine); }
TCollectionEvent2 CollectionEvent2For(const TScriptRoutineRef& routine) {
    return HandlerFor<TCollectionEvent2>(routine);
}
TTransferEvent TransferEventFor(const TScriptRoutineRef& routine) { return HandlerFor<TTransferEvent>(routine); }
TImageEvent ImageEventFor(const TScriptRoutineRef& routine) { return HandlerFor<TImageEvent>(routine); }
TCommandEvent CommandEventFor(const TScriptRoutineRef& routine) { return HandlerFor<TCommandEvent>(routine); }
TRequestEvent RequestEventFor(const TScriptRoutineRef& routine) { return HandlerFor<TRequestEvent>(routine); }
TImageItemsEvent ImageItemsEventFor(const TScriptRoutineRef& routine) { return HandlerFor<TImageItemsEvent>(routine); }

} // namespace zf::wall_sched
