/*
 * Compares the host's name with one fixed string, character by character, so a shorter name fails
 * at its terminator and a longer one afterwards.
 */
#include "listeners/listener_name.h"

#include <cstddef>

namespace dm::listeners {

ListenerKind listenerKind(const DMChar* name) {
    constexpr char kDisplay[] = "BaseDisplayDeviceListener2";
    if (!name) return ListenerKind::CallControl;
    size_t i = 0;
    for (; kDisplay[i]; ++i) {
        if (name[i] != static_cast<DMChar>(kDisplay[i])) return ListenerKind::CallControl;
    }
    return name[i] == 0 ? ListenerKind::Display : ListenerKind::CallControl;
}

}  // namespace dm::listeners
