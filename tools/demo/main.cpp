// Demo host: loads the plug-in as a device-manager host does, runs the named
// steps of steps.cpp against simulated devices and exits non-zero when any
// answer is not the expected one.
//
//   demo_host [--trace] [path of the plug-in]
#include <cstdio>
#include <cstring>
#include <string>

#include "demo.h"
#include "sim/host/plugin_loader.h"

namespace {
// Loads the plug-in, resolves its exports into the context the steps share, and runs the steps in
// list order. A failed step is noted by number and the run goes on. The exit code is 0 only if the
// library loaded, all five exports were found and no step failed.
bool trace = false;

// The first step installs this through context.logger. It stays silent unless main has seen
// --trace.
void DM_CDECL printLine(int level, const char* message, const char* function, const char* context) {
    if (trace) std::printf("        log %d [%s] %s %s\n", level, function, context, message);
}
}  // namespace

int main(int argc, char** argv) {
    std::string path = DM_PLUGIN_PATH;
    // Any argument other than --trace is taken as the path, and the last one wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0)
            trace = true;
        else
            path = argv[i];
    }
    std::printf(
        "A host loads the headset plug-in, drives six simulated devices through its exports and shows each "
        "report that crosses, with the ZT packet it carries; every step checks the plug-in's answer.\n");
    std::printf("Plug-in: %s%s\n", path.c_str(), trace ? "" : " (--trace also prints its log lines)");
    sim::PluginLibrary lib(path);
    if (!lib.loaded()) {
        std::printf("could not load: %s\n", lib.error().c_str());
        return 1;
    }
    // Declared after lib, so it is destroyed first, while the plug-in's code is still loaded for
    // objects a step left behind.
    demo::Context context;
    context.logger = &printLine;
    context.plugin.setLogger = lib.symbol<demo::SetLoggerFn>("SetLogger");
    context.plugin.canUnload = lib.symbol<demo::CanUnloadFn>("CanUnload");
    context.plugin.getHostCommand = lib.symbol<sim::GetHostCommandFn>("GetHostCommand");
    context.plugin.getDeviceEvents = lib.symbol<sim::GetDeviceEventsFn>("GetDeviceEvents");
    context.plugin.getDeviceListener = lib.symbol<sim::GetDeviceListenerFn>("GetDeviceListener");
    const auto& x = context.plugin;
    // Checked once here, so the steps call the exports without null tests.
    if (!x.setLogger || !x.canUnload || !x.getHostCommand || !x.getDeviceEvents || !x.getDeviceListener) {
        std::printf("the library lacks SetLogger, CanUnload, GetHostCommand, GetDeviceEvents or GetDeviceListener\n");
        return 1;
    }

    const auto steps = demo::allSteps();
    std::string failed;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::printf("\n[%zu] %s\n", i + 1, steps[i].name.c_str());
        // Uses the numbering of the printed headings: failures in the first and third steps give "
        // [1] [3]".
        if (!steps[i].run(context)) failed += " [" + std::to_string(i + 1) + "]";
    }
    if (failed.empty()) {
        std::printf("\nAll %zu steps answered as expected.\n", steps.size());
        return 0;
    }
    std::printf("\nUnexpected answers in steps%s.\n", failed.c_str());
    return 1;
}
