#include "frame/exports.h"

#include "frame/lifetime.h"
#include "frame/log.h"
#include "frame/xcptnet.h"

extern "C" {
int DM_CDECL SetLogger(LogCallback callback) {
    dm::setLogCallback(callback);
    return 0;
}

// A failure to read the count answers 0: unloading is never advised on doubt.
int DM_CDECL CanUnload() {
    return xcptnet([] { return dm::canUnload() ? 1 : 0; });
}
}
