// The counting wrapper around every object handed to the host.
#pragma once

#include <concepts>
#include <utility>

#include "frame/lifeline.h"
#include "frame/lifetime.h"
#include "host_device.h"

namespace dm {
// An object that other threads call back once it is published (a subscriber to
// device events) publishes itself only when it is whole: the wrapper builds it
// with attachLater, calls attach() once its own constructor has run, and
// detach() before destruction starts, so no callback meets a vtable pointer
// that is still being written.
struct AttachLater {};
inline constexpr AttachLater attachLater{};

template <class T>
concept AttachesLater = std::constructible_from<T, IDevice*, AttachLater> && requires(T& t) {
    t.attach();
    t.detach();
};

// An object whose end waits for the calls in progress (frame/lifeline.h):
// lifeline() is the one its calls enter, endsOnOwnThread() tells a thread
// that its destructor joins.
template <class T>
concept EndsWhenUnused = requires(T& t) {
    { t.lifeline() } -> std::same_as<Lifeline&>;
    { t.sharedLifeline() } -> std::same_as<std::shared_ptr<Lifeline>>;
    { t.endsOnOwnThread() } -> std::same_as<bool>;
};
}  // namespace dm

// T supplies a constructor taking the host device, a Release slot that destroys
// the object, and a virtual destructor. Only Release counts out, once the
// object is gone: for an object with a lifeline that is when the last call in
// progress has left it, which may be after Release has returned.
template <class T>
class DLLwrap : public T {
public:
    explicit DLLwrap(IDevice* device)
        requires(!dm::AttachesLater<T>)
        : T(device) {
        // Counting in cannot throw; were it to, the T part is unwound by the language.
        dm::countWrapperIn();
    }

    explicit DLLwrap(IDevice* device)
        requires dm::AttachesLater<T>
        : T(device, dm::attachLater) {
        T::attach();  // a throw unwinds T, whose destructor detaches what was attached
        dm::countWrapperIn();
    }

    decltype(std::declval<T&>().Release()) Release() override {
        if constexpr (dm::AttachesLater<T>) T::detach();
        if constexpr (dm::EndsWhenUnused<T>) {
            static_assert(std::is_void_v<decltype(std::declval<T&>().Release())>);
            // The lifeline outlives the object for the holders waiting for its end.
            T::lifeline().end(
                [this, line = T::sharedLifeline()] {
                    T::Release();
                    line->endRan();
                    dm::countWrapperOut();
                },
                [this] { return T::endsOnOwnThread(); });
        } else if constexpr (std::is_void_v<decltype(std::declval<T&>().Release())>) {
            T::Release();
            dm::countWrapperOut();
        } else {
            auto result = T::Release();
            dm::countWrapperOut();
            return result;
        }
    }
};
