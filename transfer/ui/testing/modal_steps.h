#pragma once
// Plays the user in front of the modal dialogs an action shows: each step waits (checking every few
// milliseconds from the main loop) for a dialog of its class on the screen and acts on it.

#include <glib.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/lcl/screen.h"

namespace zf::modaltest {

// The modal dialog of that class on the screen now (the newest one), nullptr when none.
template <class T> T* Showing() {
    T* found = nullptr;
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) found = frame;
    return found;
}

struct Step {
    std::function<bool()> Ready;
    std::function<void()> Act;
};

// Acts on the dialog of class T once it shows and no dialog of the classes Above is open over it.
template <class T, class... Above> Step On(std::function<void(T*)> act) {
    return {[] { return Showing<T>() != nullptr && ((Showing<Above>() == nullptr) && ...); },
            [act] { act(Showing<T>()); }};
}

// Runs the action with the steps waiting; answers the action's result. Steps left when it returns are
// dropped.
struct Player {
    std::vector<Step> Steps;
    size_t Next = 0;
    bool Running = true;
};

// A source of its own per step: a step that acts from inside its source may open a nested dialog, and
// GLib does not run a source again while it is being dispatched.
inline void Schedule(const std::shared_ptr<Player>& player) {
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 5,
        [](gpointer data) -> gboolean {
            std::shared_ptr<Player> p = *static_cast<std::shared_ptr<Player>*>(data);
            if (!p->Running || p->Next >= p->Steps.size()) return G_SOURCE_REMOVE;
            if (!p->Steps[p->Next].Ready()) return G_SOURCE_CONTINUE;
            Step& step = p->Steps[p->Next++];
            if (p->Next < p->Steps.size()) Schedule(p);
            step.Act();
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Player>(player), [](gpointer data) { delete static_cast<std::shared_ptr<Player>*>(data); });
}

// Runs the action with the steps waiting; answers the action's result. Steps left when it returns are
// dropped.
template <class Action> auto WithSteps(std::vector<Step> steps, Action action) {
    auto player = std::make_shared<Player>(Player{std::move(steps)});
    if (!player->Steps.empty()) Schedule(player);
    auto result = action();
    player->Running = false;
    return result;
}

} // namespace zf::modaltest
