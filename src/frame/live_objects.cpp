/*
 * Keeps a list of live objects, each with its kind, and searches it linearly under one lock for
 * the object whose interface has a given address.
 */
#include "frame/live_objects.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace dm::live_detail {
namespace {
struct Registry {
    std::mutex mutex;  // a leaf: nothing else is taken while it is held
    std::vector<std::pair<void*, const void*>> entries;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void enter(void* object, const void* kind) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.entries.emplace_back(object, kind);
}

void leave(void* object) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = std::find_if(r.entries.begin(), r.entries.end(), [&](const auto& e) { return e.first == object; });
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
    if (it == r.entries.end()) return;
    *it = r.entries.back();
    r.entries.pop_back();
}

void* find(const void* kind, const void* address, View view, void (*grab)(void* object, void* out), void* out) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The kind is compared first, since view casts the untyped pointer to that kind's class and
    // suits no other entry.
    for (const auto& [object, k] : r.entries)
        if (k == kind && view(object) == address) {
            if (grab) grab(object, out);
            return object;
        }
    return nullptr;
}
}  // namespace dm::live_detail
