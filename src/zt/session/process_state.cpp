#include "zt/session/process_state.h"

#include "zt/session/controller.h"

namespace dm::zt {
namespace {
// One object, so its members are built in declaration order and torn down in reverse.
ProcessState processState;
}  // namespace

ProcessState& state() { return processState; }

boost::condition_variable_any& responseReceivedFor(const DMString& path) {
    std::lock_guard<ResponseMutex> lock(processState.responseMutex);
    return processState.responseReceivedByPath.try_emplace(path).first->second;
}

void setConnectedDeviceHooks(const ConnectedDeviceHooks& hooks) {
    std::lock_guard<std::mutex> lock(processState.connectedHooksMutex);
    processState.connectedHooks = hooks;
}

ConnectedDeviceHooks connectedDeviceHooks() {
    std::lock_guard<std::mutex> lock(processState.connectedHooksMutex);
    return processState.connectedHooks;
}
}  // namespace dm::zt
