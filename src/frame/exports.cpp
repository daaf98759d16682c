#include "frame/exports.h"

#include "frame/lifetime.h"
#include "frame/log.h"

extern "C" {
int DM_CDECL SetLogger(LogCallback callback) {
    dm::setLogCallback(callback);
    return 0;
}

int DM_CDECL CanUnload() { return dm::canUnload() ? 1 : 0; }
}
