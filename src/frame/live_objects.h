// The library's own objects that come back from the host (its host command,
// device events, connected-device addresses) are recognised here, without any
// run-time type data: each such object is entered in a process-wide registry
// for as long as it lives, and a pointer the host hands back is ours only when
// it is one of the interfaces of a live entry.
#pragma once

#include <type_traits>

#include "frame/host_type_names.h"
#include "frame/lifeline.h"
#include "platform/host_cast.h"

namespace dm {

namespace live_detail {
// One address per class: the kind of an entry.
template <class T>
struct Kind {
    static constexpr char tag = 0;
};
using View = const void* (*)(void* object);

void enter(void* object, const void* kind);
void leave(void* object);
// The entry of the kind whose view equals the address; null when none does.
// grab, when given, runs on the entry under the registry's lock, while the
// entry cannot leave.
void* find(const void* kind, const void* address, View view, void (*grab)(void* object, void* out) = nullptr,
           void* out = nullptr);
}  // namespace live_detail

// A member of each class whose objects come back from the host: the object is
// in the registry from this member's construction to its destruction.
class LiveObject {
public:
    template <class T>
    explicit LiveObject(T* self) : object_(self) {
        live_detail::enter(object_, &live_detail::Kind<T>::tag);
    }
    ~LiveObject() { live_detail::leave(object_); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

private:
    void* object_;
};

// The live T of which p is the interface I; null for a pointer that is not one
// of ours (foreign or malformed: it is never read).
template <class T, class I>
T* ownObject(I* p) {
    static_assert(std::is_base_of_v<I, T>);
    if (!p) return nullptr;
    auto view = [](void* object) -> const void* { return static_cast<I*>(static_cast<T*>(object)); };
    return static_cast<T*>(live_detail::find(&live_detail::Kind<T>::tag, p, view));
}

// The live T of which p is the interface I, with its lifeline (T's
// sharedLifeline()): empty for a pointer that is not one of ours, or for an
// object whose end has been asked for. The lifeline is taken while the object
// cannot leave the registry, so it is never read from a freed object.
template <class T, class I>
Held<T> heldObject(I* p) {
    static_assert(std::is_base_of_v<I, T>);
    if (!p) return {};
    auto view = [](void* object) -> const void* { return static_cast<I*>(static_cast<T*>(object)); };
    auto grab = [](void* object, void* out) {
        *static_cast<std::shared_ptr<Lifeline>*>(out) = static_cast<T*>(object)->sharedLifeline();
    };
    std::shared_ptr<Lifeline> line;
    T* own = static_cast<T*>(live_detail::find(&live_detail::Kind<T>::tag, p, view, grab, &line));
    if (!own || !line || line->ending()) return {};
    return Held<T>(std::move(line), own);
}

// Interface To of the object behind p: a static cast when p is one of our live
// Own objects, else the platform's cast of a host object (null for an object
// whose type data is foreign to both compilers or malformed).
template <class To, class Own, class From>
To* interfaceOf(From* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<To, From>) return static_cast<To*>(p);  // no cast at all
    if (Own* own = ownObject<Own>(p)) {
        if constexpr (std::is_base_of_v<To, Own>)
            return static_cast<To*>(own);
        else
            return nullptr;
    }
    return dm::platform::hostCast<To>(p);
}

}  // namespace dm
