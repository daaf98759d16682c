// Demo host: loads the plug-in as a device-manager host does and shows what it answers.
#include <cstdio>
#include <cstring>
#include <string>

#include "dm_types.h"
#include "sim/log_recorder.h"
#include "sim/plugin_loader.h"

namespace {
using SetLoggerFn = int(DM_CDECL*)(LogCallback);
using CanUnloadFn = int(DM_CDECL*)();

bool verbose = false;

void DM_CDECL printLine(int level, const char* message, const char* function, const char* context) {
    if (verbose) std::printf("  log %d [%s] %s %s\n", level, function, context, message);
}
}  // namespace

int main(int argc, char** argv) {
    std::string path = DM_PLUGIN_PATH;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0)
            verbose = true;
        else
            path = argv[i];
    }
    std::printf("Loading plug-in %s\n", path.c_str());
    sim::PluginLibrary lib(path);
    if (!lib.loaded()) {
        std::printf("could not load: %s\n", lib.error().c_str());
        return 1;
    }
    auto setLogger = lib.symbol<SetLoggerFn>("SetLogger");
    auto canUnload = lib.symbol<CanUnloadFn>("CanUnload");
    if (!setLogger || !canUnload) {
        std::printf("the library lacks SetLogger or CanUnload\n");
        return 1;
    }
    std::printf("SetLogger(host logger) -> %d\n", setLogger(&printLine));
    std::printf("CanUnload() -> %d (no objects alive)\n", canUnload());
    setLogger(nullptr);
    return 0;
}
