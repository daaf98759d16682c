// The demo's steps, in groups: the frame's exports, a device reached through
// vendor usages, and ZT devices behind a simulated base. A new group goes into
// allSteps() at the end of the file.
#include <cstdio>

#include "demo.h"

namespace demo {
namespace {
using Way = sim::HostCommandRoad::Crossing::Way;

// ---- the frame's exports ----

std::vector<Step> frameOpeningSteps() {
    // Builds the whole step list and drives three devices: one through vendor usages and two ZT
    // devices behind simulated bases. Each device group opens its device into Context, reads and
    // writes the ring, compares both the answers and the reports that crossed, and releases
    // everything. Steps after the opening one find their objects in Context and fail with a
    // message if these are missing. Order also matters across groups: CanUnload has to answer 1
    // before any object exists, 0 while device 1's command is alive and 1 again at the end, so
    // every group must release what it opened.
    return {
        {"install the host's logger: 0",
         [](Context& c) { return expect("SetLogger", c.plugin.setLogger(c.logger), 0); }},
        {"CanUnload with no object alive: 1", [](Context& c) { return expect("CanUnload", c.plugin.canUnload(), 1); }},
    };
}

std::vector<Step> frameClosingSteps() {
    // Belongs after all other groups, since the first check expects no object to be left. The
    // logger is removed last and so stays installed during that check.
    return {
        {"CanUnload after the last Release: 1", [](Context& c) { return expect("CanUnload", c.plugin.canUnload(), 1); }},
        {"remove the host's logger: 0",
         [](Context& c) { return expect("SetLogger(null)", c.plugin.setLogger(nullptr), 0); }},
    };
}

// ---- device 1: vendor usage 0xFFA2:0xE4 in a feature and an output report ----

constexpr int kVendorFeatureValue = 3;  // the device's VOIP ring, one above the host's value

bool openVendorDevice(Context& c) {
    // The same usage is declared twice: the feature report serves the read step, the output report
    // the write step.
    c.vendor.device = std::make_unique<sim::VendorDevice>(
        std::vector<sim::UsageDecl>{sim::featureValue(0xE4), sim::outValue(0xE4)});
    c.vendor.device->hid->setDeviceValue(0xFFA2, 0xE4, kVendorFeatureValue);
    c.vendor.command = c.plugin.getHostCommand(&c.vendor.device->device);
    // Obtained from the command and not released on its own; releaseVendorDevice releases the
    // command and then clears both pointers.
    c.vendor.settings = sim::settingsOf(c.vendor.command);
    std::printf("      feature value of 0xE4 on the device: %d\n", kVendorFeatureValue);
    return expect("host command with a settings table", c.vendor.settings != nullptr, 1);
}

bool readVendorRing(Context& c) {
    if (!c.vendor.settings) return expect("host command with a settings table", 0, 1);
    // A value no check accepts, so a status of 0 without a written ring is still caught.
    int ring = -1;
    const int status = c.vendor.settings->getVOIPRing(&ring);
    std::printf("      getVOIPRing -> %d, ring %d\n", status, ring);
    for (const auto& read : sim::eventsOf(*c.vendor.device->hid, sim::ReportEvent::ReadFeature))
        showReport(Way::In, "feature report read", read.bytes);
    // Leaves the write step with only its own events to look at.
    c.vendor.device->hid->clearEvents();
    return all({expect("status", status, 0), expect("VOIP ring", ring, kVendorFeatureValue - 1)});
}

bool writeVendorRing(Context& c) {
    if (!c.vendor.settings) return expect("host command with a settings table", 0, 1);
    const int status = c.vendor.settings->setVOIPRing(1);
    std::printf("      setVOIPRing(1) -> %d\n", status);
    const auto sent = sim::sentReports(*c.vendor.device->hid);
    for (const auto& report : sent) showReport(Way::Out, "output report", report);
    c.vendor.device->hid->clearEvents();
    // Report id 0, then 0xE4 as the test device lays it out (16 bits, low byte first): the value + 1.
    sim::zt::Bytes want(c.vendor.device->hid->caps.outputReportLength, 0);
    // Byte 0 is the report id and byte 2 the high byte, both left 0, so ring 1 is expected as 00
    // 02 00 and zeros up to the report's length. at() throws if the report is shorter than two
    // bytes.
    want.at(1) = 2;
    // sent[0] is touched only when exactly one report was sent.
    return all({expect("status", status, 0), expect("output reports", static_cast<long long>(sent.size()), 1) &&
                                                 expectBytes("output report", sent[0], want)});
}

bool releaseVendorDevice(Context& c) {
    // The command was created from this device, so it is released while the device still exists;
    // the assignment below then frees the device and nulls the pointers.
    if (c.vendor.command) c.vendor.command->Release();
    c.vendor = {};
    return true;
}

std::vector<Step> vendorRingSteps() {
    // The CanUnload check has to stay between opening and releasing, as it expects 0 because of
    // the living command.
    return {
        {"device 1 (vendor usage 0xFFA2:0xE4): GetHostCommand", openVendorDevice},
        {"CanUnload while device 1's host command is alive: 0",
         [](Context& c) { return expect("CanUnload", c.plugin.canUnload(), 0); }},
        {"read VOIP ring over the vendor usage: " + std::to_string(kVendorFeatureValue - 1), readVendorRing},
        {"write VOIP ring 1 over the vendor usage: output value 2", writeVendorRing},
        {"release device 1's host command", releaseVendorDevice},
    };
}

// ---- ZT devices behind a simulated base ----

struct ZtRingDevice {
    std::string label;  // "device 2"
    std::string what;
    const char* path;
    uint16_t setting;          // the ring setting the base lists
    sim::zt::Element value;    // its value on the base
    int ring;                  // what getVOIPRing reads from it
    sim::zt::Bytes ringWrite;  // the packet setVOIPRing(1) sends
};

// Fills the simulated base before opening it, so that its settings and commands are in place when
// the host starts to talk to it.
bool openZtDevice(Context& c, const ZtRingDevice& d) {
    sim::ZtDeviceOptions options;
    options.path = d.path;
    c.zt = std::make_unique<sim::HostCommandRoad>(options);
    auto& base = c.zt->base.root();
    // InitDevice reads this setting for the connection technologies: two byte arrays, each holding
    // a single 1.
    base.setSetting(0x0C04, {sim::zt::bytes({1}), sim::zt::bytes({1})});
    base.setSetting(d.setting, {d.value});
    // Listing the identifier as a command as well serves the write step, which expects a
    // perform-command packet, while the read step uses the setting.
    base.setCommand(d.setting);
    const bool open = c.zt->open(c.plugin.getHostCommand, c.plugin.getDeviceEvents);
    if (open) std::printf("      the base's input reports go to the device-events object's setInputReport\n");
    return expect("host command, settings table and device events", open, 1);
}

bool initZtDevice(Context& c) {
    if (!c.zt || !c.zt->command) return expect("host command", 0, 1);
    const int status = c.zt->command->InitDevice();
    std::printf("      InitDevice -> %d (version negotiation, metadata, connection technologies)\n", status);
    // Version request and reply, the metadata, then the connection technologies read.
    const std::string ways = showWire(*c.zt);
    c.zt->base.clearRecords();
    // The two "in" entries in a row are the version reply and the metadata, which has no request
    // of its own.
    return all({expect("status", status, 0), expectText("reports, in order", ways, "out in in out in")});
}

bool readZtRing(Context& c, int want) {
    if (!c.zt || !c.zt->settings) return expect("settings table", 0, 1);
    int ring = -1;
    const int status = c.zt->settings->getVOIPRing(&ring);
    std::printf("      getVOIPRing -> %d, ring %d\n", status, ring);
    const std::string ways = showWire(*c.zt);
    c.zt->base.clearRecords();
    return all({expect("status", status, 0), expect("VOIP ring", ring, want),
                expectText("reports, in order", ways, "out in")});
}

bool writeZtRing(Context& c, const sim::zt::Bytes& want) {
    if (!c.zt || !c.zt->settings) return expect("settings table", 0, 1);
    const int status = c.zt->settings->setVOIPRing(1);
    std::printf("      setVOIPRing(1) -> %d\n", status);
    const std::string ways = showWire(*c.zt);
    // Copied before clearRecords, because the packet is compared after the records are gone.
    const auto requests = c.zt->base.requests();
    c.zt->base.clearRecords();
    // A write is expected to be answered, hence "out in". requests[0] is read only when the count
    // is 1.
    return all({expect("status", status, 0), expectText("reports, in order", ways, "out in"),
                expect("packets sent", static_cast<long long>(requests.size()), 1) &&
                    expectBytes("packet sent", requests[0].bytes, want)});
}

bool releaseZtDevice(Context& c) {
    // close() runs on the living road before it is destroyed. The null test lets this step run
    // even when opening never created one.
    if (c.zt) c.zt->close();
    c.zt.reset();
    return true;
}

// The lambdas capture d by value, because main runs them long after this function has returned.
std::vector<Step> ztRingSteps(const ZtRingDevice& d) {
    return {
        {d.label + " (" + d.what + "): GetHostCommand, GetDeviceEvents", [d](Context& c) { return openZtDevice(c, d); }},
        {"InitDevice: 0", initZtDevice},
        {"read VOIP ring over ZT: " + std::to_string(d.ring), [d](Context& c) { return readZtRing(c, d.ring); }},
        {"write VOIP ring 1 over ZT", [d](Context& c) { return writeZtRing(c, d.ringWrite); }},
        {"release " + d.label + "'s objects", releaseZtDevice},
    };
}

// Ring 2 is stored as a plain u8 and read back unchanged, without the offset of one that device 1
// has. In the expected packet the second byte counts what follows it: 07 for 00 00 00 05 0F 16 01.
const ZtRingDevice kCurrentBase{"device 2", "ZT, a base that lists setting 0x0F16", "\\\\?\\hid#vid_047f&pid_0002#1",
                                0x0F16, sim::zt::u8(2), 2,
                                // perform command 0x0F16 to the base, u8 1
                                {0x10, 0x07, 0x00, 0x00, 0x00, 0x05, 0x0F, 0x16, 0x01}};
const ZtRingDevice kOlderBase{"device 3", "ZT, an older base that lists only 0x0F02, a ring byte per line",
                              "\\\\?\\hid#vid_047f&pid_0003#1", 0x0F02, sim::zt::bytes({0, 3, 1}), 3,
                              // perform command 0x0F02 to the base: line 1 (VOIP), ring 1
                              {0x10, 0x08, 0x00, 0x00, 0x00, 0x05, 0x0F, 0x02, 0x01, 0x01}};
}  // namespace

std::vector<Step> allSteps() {
    std::vector<Step> steps;
    // A braced list is evaluated and walked left to right, so this is the running order. New
    // groups go between the opening and closing ones, whose CanUnload checks need no object alive.
    for (auto group : {frameOpeningSteps(), vendorRingSteps(), ztRingSteps(kCurrentBase), ztRingSteps(kOlderBase),
                       callControlSteps(), displaySteps(), connectedDeviceSteps(), frameClosingSteps()})
        steps.insert(steps.end(), group.begin(), group.end());
    return steps;
}

}  // namespace demo
