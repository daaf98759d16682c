// The counting wrapper around every object handed to the host.
#pragma once

#include <utility>

#include "frame/lifetime.h"
#include "host_device.h"

// T supplies a constructor taking the host device, a Release slot that destroys
// the object, and a virtual destructor. Only Release counts out.
template <class T>
class DLLwrap : public T {
public:
    explicit DLLwrap(IDevice* device) : T(device) {
        // Counting in cannot throw; were it to, the T part is unwound by the language.
        dm::countWrapperIn();
    }

    decltype(std::declval<T&>().Release()) Release() override {
        if constexpr (std::is_void_v<decltype(std::declval<T&>().Release())>) {
            T::Release();
            dm::countWrapperOut();
        } else {
            auto result = T::Release();
            dm::countWrapperOut();
            return result;
        }
    }
};
