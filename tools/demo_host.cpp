// Demo host: loads the plug-in as a device-manager host does, drives simulated
// devices through its exports and tells what went over the wire.
//
//   demo_host [--trace] [path of the plug-in]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dm_types.h"
#include "hostcommand_interfaces.h"
#include "event_records.h"
#include "sim/event_recorder.h"
#include "sim/host_command_road.h"
#include "sim/listener_road.h"
#include "sim/plugin_loader.h"
#include "sim/vendor_usages.h"

namespace {
using SetLoggerFn = int(DM_CDECL*)(LogCallback);
using CanUnloadFn = int(DM_CDECL*)();

// Set only in main's argument loop, before the plug-in is loaded. Every later access is a read, so
// log callbacks can test it without a lock.
bool trace = false;

// Installed whether or not tracing is on; the flag only decides if a line is printed. The
// parameters must keep the order of LogCallback, though the output puts function and context ahead
// of the message.
void DM_CDECL printLine(int level, const char* message, const char* function, const char* context) {
    if (trace) std::printf("      log %d [%s] %s %s\n", level, function, context, message);
}

// The limit counts bytes, not characters. {0x0A, 0xFF} gives "0A FF", 30 bytes with the default
// limit give the first 24 and " ...", and an empty vector gives an empty string.
std::string hex(const std::vector<uint8_t>& bytes, size_t limit = 24) {
    std::string out;
    // Room for a blank, two hex digits and the terminating null, which is the longest piece one
    // byte can produce.
    char buf[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", bytes[i]);
        out += buf;
    }
    if (bytes.size() > limit) out += " ...";
    return out;
}

// The position in the table is the message type, so the order of the names is the mapping: type 2
// is "get setting", type 10 is "event". A new name goes at the index of its type, and the bound 13
// below must grow with it.
const char* messageName(uint8_t type) {
    static const char* const names[] = {"raw engine message", "host protocol version", "get setting",
                                        "setting success",    "setting exception",     "perform command",
                                        "command success",    "command exception",     "protocol version",
                                        "metadata",           "event",                 "close session",
                                        "protocol rejection"};
    return type < 13 ? names[type] : "?";
}

// Puts the name and, for settings and commands, the identifier together: a packet of type 2 whose
// first 16-bit element is 0x0F16 reads "get setting 0x0F16". A packet the decoder refuses still
// gets a text, so showWire can print it.
std::string describe(const std::vector<uint8_t>& packet) {
    auto decoded = sim::zt::decode(packet);
    if (!decoded) return "undecodable";
    std::string text = messageName(decoded->type);
    // Types 2 to 7 are the get, perform, success and exception messages for settings and commands.
    // Other types, or a packet with no 16-bit element, show the name alone.
    if (auto id = decoded->firstU16(); id && decoded->type >= 2 && decoded->type <= 7) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " 0x%04X", *id);
        text += buf;
    }
    return text;
}

// The packets of one step on the ZT device, both ways.
void showWire(sim::HostCommandRoad& road) {
    const auto requests = road.base.requests();
    const auto reports = road.base.outputReports();
    // A packet that fits one report travels as report id, fragment 1 of 1, the packet, fill.
    const bool onePerPacket = reports.size() == requests.size();
    for (size_t i = 0; i < requests.size(); ++i) {
        std::printf("      host -> base  %-38s (%s)\n", hex(requests[i].bytes).c_str(),
                    describe(requests[i].bytes).c_str());
        // Equal counts are what makes i a valid index into reports and pairs each report with its
        // request. With 2 requests and 3 reports, the requests print alone and the three reports
        // follow as a group.
        if (onePerPacket)
            std::printf("        as report   %s (%zu bytes)\n", hex(reports[i], 14).c_str(), reports[i].size());
    }
    if (!onePerPacket)
        for (const auto& report : reports) std::printf("        report      %s\n", hex(report, 14).c_str());
    for (const auto& p : road.delivered())
        std::printf("      base -> host  %-38s (%s)\n", hex(p).c_str(), describe(p).c_str());
    // Both directions are emptied so that the next call shows only the packets of its own step.
    road.base.clearRecords();
    road.clearDelivered();
}

// Reads the ring, then writes it, showing the traffic after each call so the two don't mix. The
// statuses are printed but not returned, so they don't change the caller's result. A null road
// means there is no ZT traffic to show.
void readAndWrite(IDeviceSettings* settings, int write, const char* via, sim::HostCommandRoad* road) {
    // If getVOIPRing leaves the variable alone, the output shows -1, which can't be mistaken for
    // ring 0.
    int ring = -1;
    int status = settings->getVOIPRing(&ring);
    std::printf("    getVOIPRing -> %d, VOIP ring %d%s\n", status, ring, via);
    if (road) showWire(*road);
    status = settings->setVOIPRing(write);
    std::printf("    setVOIPRing(%d) -> %d\n", write, status);
    if (road) showWire(*road);
}

bool vendorDevice(sim::GetHostCommandFn getHostCommand) {
    std::printf("\nDevice 1: vendor usages, feature and output value 0xFFA2:0xE4\n");
    // The same usage is declared twice, as a feature value for the read and as an output value for
    // the write.
    sim::VendorDevice device({sim::featureValue(0xE4), sim::outValue(0xE4)});
    // With the mappings printed below, feature value 3 should read as VOIP ring 2, and
    // setVOIPRing(1) should put 2 into the output report.
    device.hid->setDeviceValue(0xFFA2, 0xE4, 3);
    std::printf("    the device's feature value of 0xE4 is 3\n");
    IHostCommandDisposable* command = getHostCommand(&device.device);
    IDeviceSettings* settings = sim::settingsOf(command);
    if (!settings) {
        std::printf("    GetHostCommand gave no settings interface\n");
        // The command object can exist without a settings interface, so it is released on this
        // path too. Otherwise it would still be alive when main asks CanUnload at the end.
        if (command) command->Release();
        return false;
    }
    readAndWrite(settings, 1, " (feature value - 1)", nullptr);
    for (const auto& report : sim::sentReports(*device.hid))
        std::printf("      output report %s (0xE4 = host value + 1)\n", hex(report, 3).c_str());
    // Releases the object while the device it was created from still exists. The settings pointer
    // came from this object and must not be used after this line.
    command->Release();
    return true;
}

// The identifier and its value are parameters so that one sequence serves both the newer and the
// older base. Success means that the objects could be opened; the results of InitDevice and of the
// ring calls are only printed.
bool ztDevice(sim::GetHostCommandFn getHostCommand, sim::GetDeviceEventsFn getDeviceEvents, const char* title,
              const char* path, uint16_t setting, sim::zt::Element value) {
    std::printf("\n%s\n", title);
    sim::ZtDeviceOptions options;
    options.path = path;
    sim::HostCommandRoad road(options);
    // The base gets its settings and its command before open, so they are in place when InitDevice
    // starts talking to it.
    road.base.root().setSetting(0x0C04, {sim::zt::bytes({1}), sim::zt::bytes({1})});
    road.base.root().setSetting(setting, {value});
    // The identifier is now known both as a setting, with the value given above, and as a command,
    // so the base has it for a get setting as well as for a perform command.
    road.base.root().setCommand(setting);
    if (!road.open(getHostCommand, getDeviceEvents)) {
        std::printf("    GetHostCommand and GetDeviceEvents gave no usable objects\n");
        return false;
    }
    std::printf("    GetHostCommand, GetDeviceEvents: the base's input reports go to setInputReport\n");
    std::printf("    InitDevice -> %d (version negotiation, metadata, connection technologies)\n",
                road.command->InitDevice());
    // Shows the packets of the handshake and clears them. Without this they would appear under
    // getVOIPRing in the next step.
    showWire(road);
    readAndWrite(road.settings, 1, " (ZT get setting)", &road);
    road.close();
    return true;
}
// ---- the headset's own buttons, as events the host receives ----

constexpr uint16_t kTalkUsage = 0xB7;   // the headset's call button
constexpr uint16_t kMuteState = 0x9C;   // the headset's mute state changed
// Holds 2 for muted and 1 for not muted, as toggleMute sets it, whereas kMuteState is an input
// usage that goes on and off.
constexpr uint16_t kDeviceMute = 0xB5;  // the mute state the device reports in its feature report

// What a subscriber got, one line per callback.
void showEvents(sim::EventRecorder& rec) {
    for (const auto& e : rec.all()) {
        // The payload size tells which events can be read as a ButtonEventRecord; others are shown
        // by slot name alone.
        if (e.bytes.size() == sizeof(ButtonEventRecord)) {
            const auto r = e.as<ButtonEventRecord>();
            std::printf("      host <- %-22s code %d, value %d, flag %d\n", e.slot.c_str(), r.code, r.value, r.flag ? 1 : 0);
        } else {
            std::printf("      host <- %s\n", e.slot.c_str());
        }
    }
    // The next step compares the number of events exactly, so leftovers from this one would make
    // it fail.
    rec.clear();
}

// The events must match in number, order, slot and all three record fields. The size comparison
// comes first and guards the loop, which keeps want[i] in range. Call it before showEvents, which
// empties the recorder.
bool expectButtons(sim::EventRecorder& rec, const std::vector<std::pair<std::string, ButtonEventRecord>>& want) {
    const auto got = rec.all();
    bool ok = got.size() == want.size();
    for (size_t i = 0; ok && i < got.size(); ++i) {
        const auto r = got[i].as<ButtonEventRecord>();
        ok = got[i].slot == want[i].first && r.code == want[i].second.code && r.value == want[i].second.value &&
             r.flag == want[i].second.flag;
    }
    if (!ok) std::printf("      unexpected events\n");
    return ok;
}

// Value initialisation leaves value at 0, and expectButtons compares that too. buttonRecord(5,
// true) therefore expects code 5, value 0 and flag true.
ButtonEventRecord buttonRecord(int code, bool flag = false) {
    ButtonEventRecord r{};
    r.code = code;
    r.flag = flag;
    return r;
}

// The headset presses its call button and lets go: a talk press, once.
bool pressCallButton(sim::HostCommandRoad& road, sim::EventRecorder& rec) {
    std::printf("    the headset presses its call button (0xFFA2:0x%02X on, then off)\n", kTalkUsage);
    road.base.setInputUsage(kTalkUsage, true);
    road.base.setInputUsage(kTalkUsage, false);
    // Waits for the reports to be handled before the recorder is read; otherwise the comparison
    // could run ahead of the callbacks.
    road.base.waitIdle();
    // One press and release must give two callbacks with code 7, first the talk-button one and
    // then the general one. The release must add nothing.
    const bool ok = expectButtons(rec, {{"onTalkButtonPressed", buttonRecord(7)}, {"onButtonPressed", buttonRecord(7)}});
    showEvents(rec);
    return ok;
}

// The headset mutes and unmutes: each change comes with the device's mute state.
bool toggleMute(sim::HostCommandRoad& road, sim::EventRecorder& rec) {
    bool ok = true;
    for (bool muted : {true, false}) {
        std::printf("    the headset %s (0xFFA2:0x%02X %s, mute state %d)\n", muted ? "mutes" : "unmutes", kMuteState,
                    muted ? "on" : "off", muted ? 2 : 1);
        // The reported state changes before the input usage does, so whoever reads it in answer to
        // the change finds the new value.
        road.device->hid->setDeviceValue(0xFFA2, kDeviceMute, muted ? 2 : 1);
        road.base.setInputUsage(kMuteState, muted);
        road.base.waitIdle();
        // The call stands left of && so that it runs even after an earlier failure. The same order
        // is used in the callers and in main: later steps are still driven and shown.
        ok = expectButtons(rec, {{"onMuteStateChanged", buttonRecord(5, muted)}}) && ok;
        showEvents(rec);
    }
    return ok;
}

bool headsetButtons(sim::GetHostCommandFn getHostCommand, sim::GetDeviceEventsFn getDeviceEvents) {
    std::printf("\nDevice 4: a base whose headset has a call button and a mute button\n");
    sim::ZtDeviceOptions options;
    options.path = "\\\\?\\hid#vid_047f&pid_0004#1";
    options.extraUsages = sim::eventInputUsages();
    // toggleMute sets this value, so the simulated device has to declare it along with the input
    // usages.
    options.extraUsages.push_back(sim::featureValue(kDeviceMute, 0x21));
    sim::HostCommandRoad road(options);
    if (!road.open(getHostCommand, getDeviceEvents)) {
        std::printf("    GetHostCommand and GetDeviceEvents gave no usable objects\n");
        return false;
    }
    auto* events = dynamic_cast<IDeviceEvents*>(road.events);
    sim::EventRecorder rec;
    rec.subscribe(*events);
    std::printf("    the host subscribes to every callback of the device-events object\n");
    bool ok = pressCallButton(road, rec);
    ok = toggleMute(road, rec) && ok;
    // The recorder is a local object, so it is taken off the callbacks before it goes out of
    // scope, and before close ends the use of the events object.
    rec.unsubscribe(*events);
    road.close();
    return ok;
}

// ---- call control: the listener between the headset and the host ----

// The host's listener callback: keeps each record's category and code.
class PrintingListener : public IDeviceListenerCallback {
public:
    // Each slot takes its code from a different field of the record. The two numbers are copied
    // during the callback, so the record need not outlive it.
    void deviceListenerCallbackSlot0(const ListenerEventRecord* r) override { add(0, r->category, r->button); }
    void deviceListenerCallbackSlot1(const ListenerEventRecord* r) override { add(1, r->category, r->stateCode); }
    void deviceListenerCallbackSlot2(const ListenerEventRecord* r) override { add(2, r->category, r->eventCode); }
    void deviceListenerCallbackSlot3(const ListenerEventRecord* r) override { add(3, r->category, r->secondGroupCode); }
    void deviceListenerCallbackSlot4(const ListenerEventRecord* r) override { add(4, r->category, r->presenceCode); }

    // The events since the last call, printed; "category.code" each, blank-separated.
    std::string take() {
        std::vector<std::array<int, 3>> events;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Swapping under the lock empties the list in one short step. The printing below then
            // runs without the lock and doesn't hold up a callback that wants to add an event.
            events.swap(events_);
        }
        std::string codes;
        for (const auto& [slot, category, code] : events) {
            std::printf("      listener event on slot %d: category %d (%s), code %d\n", slot, category,
                        categoryName(category), code);
            // The slot is printed but left out of the text. Events with category and code 1/7, 2/1
            // and 3/2 give "1.7 2.1 3.2", the form headsetDoes compares.
            codes += (codes.empty() ? "" : " ") + std::to_string(category) + "." + std::to_string(code);
        }
        return codes;
    }

private:
    static const char* categoryName(int category) {
        switch (category) {
            case 1: return "button";
            case 2: return "state";
            case 3: return "base event";
            case 4: return "second group";
            case 6: return "presence";
        }
        return "?";
    }
    void add(int slot, int category, int code) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back({slot, category, code});
    }
    // Guards events_, which callbacks fill through add while the demo's own thread empties it
    // through take.
    std::mutex mutex_;
    std::vector<std::array<int, 3>> events_;
};

// Members are destroyed in reverse order, host before road. So callControl unregisters the host
// and closes the road before this object goes away.
struct CallControl {
    sim::ListenerRoad road;
    PrintingListener host;
    // How many entries of road.muteWrites() newWrites has already returned.
    size_t shownWrites = 0;

    // The headset's actions, handled; then what the host heard against what it should.
    template <class Actions>
    bool headsetDoes(const char* what, Actions actions, const std::string& want) {
        std::printf("    %s\n", what);
        actions(road);
        // All events of the actions must have arrived before take empties the list, or a late one
        // would count towards the next step.
        road.waitIdle();
        const std::string got = host.take();
        if (got != want) std::printf("      unexpected events: %s, expected %s\n", got.c_str(), want.c_str());
        return got == want;
    }
    // The mute writes since the last call, as they crossed.
    std::vector<sim::Bytes> newWrites() {
        const auto all = road.muteWrites();
        // With 1 write shown and 3 recorded, this copies the last two. The minimum keeps the start
        // inside the list should it ever be shorter than the count.
        std::vector<sim::Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(shownWrites, all.size())),
                                      all.end());
        shownWrites = all.size();
        for (const auto& report : fresh) std::printf("      host -> device output report %s\n", hex(report, 8).c_str());
        return fresh;
    }
    bool wrote(const std::vector<sim::Bytes>& writes, uint8_t value) {
        // Exactly one report may have crossed, with the report id in byte 0 and the mute value in
        // byte 1. The size is tested before the bytes are read.
        const bool ok = writes.size() == 1 && writes[0].size() > 1 && writes[0][0] == sim::kMuteWriteReportId &&
                        writes[0][1] == value;
        if (!ok) std::printf("      expected one output report with usage 0xB5 = %d\n", value);
        return ok;
    }
    bool hostMutes(bool mute) {
        std::printf("    the host calls setMute(%s) -> %d\n", mute ? "true" : "false", road.listener->setMute(mute));
        // There is no wait between setMute and this check, so the write must have crossed by the
        // time the call returns. Muting expects 2, unmuting 1.
        return wrote(newWrites(), mute ? 2 : 1);
    }
    // Within 1000 ms of the last write the value waits for the delayed-mute timer.
    bool hostUnmutesInsideTheWindow() {
        std::printf("    the host calls setMute(false) -> %d inside the mute window\n", road.listener->setMute(false));
        // Has to be read straight after the call, before the wait below. If the value was written
        // at once, this consumes that write, the loop finds nothing new, and the step fails.
        const bool held = newWrites().empty();
        std::printf("      %s\n", held ? "held for the rest of the window" : "written at once");
        std::vector<sim::Bytes> writes;
        // Polls every 10 ms and stops at the first write. The 3 s limit leaves ample room beyond
        // the 1000 ms window.
        for (int i = 0; i < 300 && writes.empty(); ++i) {  // at most 3 s
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            writes = newWrites();
        }
        return held && wrote(writes, 1);
    }
};

bool callControl(sim::GetHostCommandFn getHostCommand, sim::GetDeviceEventsFn getDeviceEvents,
                 sim::GetDeviceListenerFn getDeviceListener) {
    std::printf("\nDevice 5: a headset behind a base, with a call-control listener\n");
    CallControl c;
    if (!c.road.open(getHostCommand, getDeviceEvents, getDeviceListener)) {
        std::printf("    GetHostCommand, GetDeviceEvents and GetDeviceListener gave no usable objects\n");
        return false;
    }
    std::printf("    regCbDeviceListener -> %d\n", c.road.listener->regCbDeviceListener(&c.host));
    // Three actions, three events in the same order: button 7, state 1, base event 2.
    bool ok = c.headsetDoes("the headset answers a call: talk, audio link on, VOIP talk",
                            [](sim::ListenerRoad& r) {
                                r.pressTalk();
                                r.setAudioLink(true);
                                r.setVoipTalk(true);
                            },
                            "1.7 2.1 3.2");
    ok = c.hostMutes(true) && ok;
    // pressMute is the same action in both steps, and its effect depends on the state before it.
    // The host has just muted, so this press unmutes and gives state 6; the next one mutes and
    // gives state 5.
    ok = c.headsetDoes("the headset unmutes itself", [](sim::ListenerRoad& r) { r.pressMute(); }, "2.6") && ok;
    ok = c.headsetDoes("the headset mutes itself", [](sim::ListenerRoad& r) { r.pressMute(); }, "2.5") && ok;
    // The window runs from the write made by hostMutes(true), so the two headset steps in between
    // must take less than 1000 ms for this value to be held.
    ok = c.hostUnmutesInsideTheWindow() && ok;
    // Three actions but only two events: switching VOIP talk off is expected to bring no event of
    // its own.
    ok = c.headsetDoes("the headset ends the call: talk, audio link off",
                       [](sim::ListenerRoad& r) {
                           r.pressTalk();
                           r.setAudioLink(false);
                           r.setVoipTalk(false);
                       },
                       "1.7 2.2") && ok;
    c.road.listener->unregCbDeviceListener(&c.host);
    c.road.close();
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    std::string path = DM_PLUGIN_PATH;
    // Whatever is not --trace counts as the path, and the last one given wins over the built-in
    // default.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0)
            trace = true;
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
    auto getHostCommand = lib.symbol<sim::GetHostCommandFn>("GetHostCommand");
    auto getDeviceEvents = lib.symbol<sim::GetDeviceEventsFn>("GetDeviceEvents");
    auto getDeviceListener = lib.symbol<sim::GetDeviceListenerFn>("GetDeviceListener");
    // All five exports are checked before the first is called, so no device is started with a
    // library that has only some of them.
    if (!setLogger || !canUnload || !getHostCommand || !getDeviceEvents || !getDeviceListener) {
        std::printf("the library lacks SetLogger, CanUnload, GetHostCommand, GetDeviceEvents or GetDeviceListener\n");
        return 1;
    }
    std::printf("SetLogger(host logger) -> %d%s\n", setLogger(&printLine), trace ? "" : " (--trace prints its lines)");
    // Gives the answer with no objects alive, to compare with the same call after the last device.
    // Neither value affects the exit code.
    std::printf("CanUnload() -> %d (no objects alive)\n", canUnload());

    bool ok = vendorDevice(getHostCommand);
    ok = ztDevice(getHostCommand, getDeviceEvents, "Device 2: ZT through a simulated base that lists setting 0x0F16",
                  "\\\\?\\hid#vid_047f&pid_0002#1", 0x0F16,
                  sim::zt::u8(2)) && ok;
    // The three bytes differ from one another, so the ring printed by getVOIPRing shows which
    // line's byte was used.
    ok = ztDevice(getHostCommand, getDeviceEvents, "Device 3: an older base that lists only 0x0F02, a ring byte per line",
                  "\\\\?\\hid#vid_047f&pid_0003#1", 0x0F02,
                  sim::zt::bytes({0, 3, 1})) && ok;
    ok = headsetButtons(getHostCommand, getDeviceEvents) && ok;
    ok = callControl(getHostCommand, getDeviceEvents, getDeviceListener) && ok;

    std::printf("\nAll objects released\nCanUnload() -> %d\n", canUnload());
    // Comes after the last device, so lines logged while objects were being released still reached
    // printLine.
    setLogger(nullptr);
    return ok ? 0 : 1;
}
