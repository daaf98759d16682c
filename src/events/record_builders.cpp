/*
 * Fills the fixed-layout records that the events object fires, and holds small device and trace
 * helpers. Each record starts with all its bytes zeroed, then gets its fields, with text cut to
 * fit and terminated. The specialised builders start from the general ones and add what differs.
 */
#include "events/record_builders.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "frame/log.h"

namespace dm::events {

namespace {
// N is deduced from the array, so the cut follows the field's size; one unit is kept for the
// terminator.
template <size_t N>
void copyText(DMChar (&to)[N], const DMString& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.data(), n, to);
    to[n] = 0;
}

template <size_t N>
void copyName(char (&to)[N], const std::string& name) {
    const size_t n = std::min(name.size(), N - 1);
    std::memcpy(to, name.data(), n);
    to[n] = 0;
}

template <class Record>
Record zeroed() {
    Record r;
    std::memset(&r, 0, sizeof r);  // padding too: the host reads the record by position
    return r;
}
}  // namespace

DeviceEventRecord makeDeviceEventRecord(int kind, int value, const DMString& text) {
    auto r = zeroed<DeviceEventRecord>();
    r.value = value;
    r.kind = kind;
    copyText(r.text, text);
    return r;
}

DeviceEventRecord makeVolumeEventRecord(int level) {
    auto r = makeDeviceEventRecord(23, 0, DMString());
    r.levelParam = level;
    return r;
}

DeviceEventRecord makeNamedDeviceEventRecord(int kind, const DMString& text, const std::string& name) {
    auto r = makeDeviceEventRecord(kind, 0, DMString());
    copyName(r.name, name);
    copyText(r.text, text);
    return r;
}

MobilePresenceRecord makeMobilePresenceRecord(int state, const std::string& name) {
    auto r = zeroed<MobilePresenceRecord>();
    r.state = state;
    // Tested before copying, so a name that is too long is left out rather than cut as copyName
    // would do.
    if (!name.empty() && name.size() < sizeof r.name) copyName(r.name, name);
    return r;
}

BaseEventRecord makeBaseEventRecord(int code) {
    auto r = zeroed<BaseEventRecord>();
    r.code = code;
    return r;
}

BaseEventRecord makeBaseEventRecordFromList(std::span<const uint16_t> list) {
    auto r = makeBaseEventRecord(1);
    // Fixed whatever the list holds: 5 identifiers still give count 32, with zeros after the
    // fifth.
    r.count = 32;
    const size_t n = std::min(list.size(), std::size(r.values));
    for (size_t i = 0; i < n; ++i) r.values[i] = list[i];
    return r;
}

DMString getDevicePathString(IDevice* device) {
    constexpr int kCapacity = 200;
    if (!device) return DMString();
    DMChar buffer[kCapacity + 1] = {};  // the extra unit keeps a host that fills all 200 terminated
    // Only a result of 1 counts as refusal; after any other the buffer is taken as it is.
    if (device->getDevicePath(buffer, kCapacity) == 1) return DMString();
    return DMString(buffer);
}

IReport* createInputReport(IDevice* device) {
    if (!device) return nullptr;
    IDeviceAttributes* attributes = nullptr;
    // The result is not looked at; a pointer still null afterwards tells that there are no
    // attributes.
    device->getDeviceAttributes(&attributes);
    return attributes ? attributes->createReport(HID_REPORT_INPUT) : nullptr;
}

void tracePhrase(const char* function, const char* phrase) {
    dm::whenLogging([&] {
        std::ostringstream line;
        line << function << phrase;
        logStreamTrace(line, function);
    });
}

}  // namespace dm::events
