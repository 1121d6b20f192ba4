// The image model's events into script routines: objects cross as handles, the transfer method as its
// ordinal, texts as texts; a request's reply comes back from the routine's var parameter.

#include "scripting/libraries/u_wall_sched_events.h"

#include <vector>

#include "framework/element_tree.h"
#include "model/image_collection.h"
#include "model/image_items.h"
#include "model/portfolio.h"
#include "rtl/variant.h"

namespace zf::wall_sched {

namespace {

// The handler that hands the event's arguments to the routine; `answer` takes back what the routine left
// in its var parameters.
template <class E, class... A>
E HandlerFor(const TScriptRoutineRef& routine, std::vector<Variant> (*pack)(A...),
             void (*answer)(const std::vector<Variant>&, A...) = nullptr) {
    if (!routine.Armed()) return nullptr;
    return [routine, pack, answer](A... a) {
        std::vector<Variant> args = pack(a...);
        if (routine.RunRoutineWithArgs(args) && answer) answer(args, a...);
    };
}

std::vector<Variant> PackSenderAnd(TObject* sender, TObject* subject) {
    return {VarFromObject(sender), VarFromObject(subject)};
}

} // namespace

TGalleryEvent GalleryEventFor(const TScriptRoutineRef& routine) {
    return HandlerFor<TGalleryEvent>(
        routine, +[](TObject* s, TImageGallery* g) { return PackSenderAnd(s, g); });
}

TCollectionEvent CollectionEventFor(const TScriptRoutineRef& routine) {
    return HandlerFor<TCollectionEvent>(
        routine, +[](TObject* s, TImageCollection* c) { return PackSenderAnd(s, c); });
}

TCollectionEvent2 CollectionEvent2For(const TScriptRoutineRef& routine) {
    return HandlerFor<TCollectionEvent2>(
        routine, +[](TObject* s, TImageCollection* c, bool selectedOnly) {
            std::vector<Variant> args = PackSenderAnd(s, c);
            args.emplace_back(selectedOnly);
            return args;
        });
}

TTransferEvent TransferEventFor(const TScriptRoutineRef& routine) {
    return HandlerFor<TTransferEvent>(
        routine, +[](TObject* s, TImageCollection* c, bool selectedOnly, int32_t method) {
            std::vector<Variant> args = PackSenderAnd(s, c);
            args.emplace_back(selectedOnly);
            args.emplace_back(method);
            return args;
        });
}

TImageEvent ImageEventFor(const TScriptRoutineRef& routine) {
    return HandlerFor<TImageEvent>(
        routine, +[](TObject* s, TImageItem* i) { return PackSenderAnd(s, i); });
}

TCommandEvent CommandEventFor(const TScriptRoutineRef& routine) {
    return HandlerFor<TCommandEvent>(
        routine, +[](TObject* s, const std::string& command, TcvElement* data) {
            return std::vector<Variant>{VarFromObject(s), Variant(command), VarFromObject(data)};
        });
}

TRequestEvent RequestEventFor(const TScriptRoutineRef& routine) {
    return HandlerFor<TRequestEvent>(
        routine,
        +[](TObject* s, const std::string& request, Variant& reply) {
            return std::vector<Variant>{VarFromObject(s), Variant(request), reply};
        },
        +[](const std::vector<Variant>& args, TObject*, const std::string&, Variant& reply) { reply = args[2]; });
}

TImageItemsEvent ImageItemsEventFor(const TScriptRoutineRef& routine) {
    return HandlerFor<TImageItemsEvent>(
        routine, +[](TObject* s, TImageItems* i) { return PackSenderAnd(s, i); });
}

} // namespace zf::wall_sched
