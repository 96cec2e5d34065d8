/*
 * Keeps a process-wide list of callbacks and calls them in the order they were added.
 */
#include "engine/FrameHooks.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    FrameHooks::Hook hook;
};
std::vector<Entry>& hooks() {
    static std::vector<Entry> list;
    return list;
}
int g_nextId = 1;
}  // namespace

int FrameHooks::add(Hook hook) {
    hooks().push_back({g_nextId, std::move(hook)});
    // Ids count up and are not reused after remove() or clear().
    return g_nextId++;
}

void FrameHooks::remove(int id) {
    auto& list = hooks();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id == id) {
            list.erase(it);
            return;
        }
    }
}

void FrameHooks::run(float dt) {
    // Index loop: a hook may add or remove hooks.
    auto& list = hooks();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Called through a copy, because an add() or remove() inside the hook can move or destroy
        // the stored one.
        auto hook = list[i].hook;
        hook(dt);
    }
}

void FrameHooks::clear() { hooks().clear(); }

}  // namespace engine
