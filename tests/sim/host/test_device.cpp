/*
 * Simulates a HID device in memory. A TestHid holds the declared usages, the device's values, the
 * scripted failures and the event log, and the device, its attributes and its reports share it.
 * Setters on a report change its own state; send and writeReport pass bytes to onOutput,
 * sendFeature stores the state as device values, and readFeature and readInput bring device values
 * back. The byte layout follows declaration order and is written by encodeWith and read by decode
 * and getUsages, so those three must change together.
 */
#include "sim/host/test_device.h"

#include <algorithm>
#include <cstring>

namespace sim {

WString wide(const std::string& ascii) {
    WString out;
    // Going through unsigned char keeps a byte above 127 positive: 0xE9 becomes 233, not a
    // sign-extended value. Bytes map one to one, with no UTF-8 decoding.
    for (unsigned char c : ascii) out.push_back(static_cast<DMChar>(c));
    return out;
}

std::string narrow(const WString& text) {
    std::string out;
    for (DMChar c : text) out.push_back(static_cast<uint32_t>(c) < 128 ? static_cast<char>(c) : '?');
    return out;
}

// ---- TestHid ----

TestHid::TestHid(std::vector<UsageDecl> usages, uint16_t inputLength, uint16_t outputLength, uint16_t topPage)
    : usages_(std::move(usages)) {
    // The indexes keep pointers into usages_, so that vector must not grow or be replaced once
    // this loop has run.
    for (const auto& u : usages_) {
        byKey_.emplace(key(u.page, u.usage, u.type), &u);  // the first declaration wins, as in a scan
        // Keyed with type 0 for lookups that ignore the report type: a usage declared first as
        // input and then as output is found as the input one.
        byUsage_.emplace(key(u.page, u.usage, 0), &u);
        if (u.type >= 0 && u.type < static_cast<int>(std::size(byType_))) byType_[u.type].push_back(&u);
    }
    caps.usagePage = topPage;
    caps.inputReportLength = inputLength;
    caps.outputReportLength = outputLength;
    caps.featureReportLength = outputLength;
}

const UsageDecl* TestHid::find(uint16_t page, uint16_t usage, HidReportType type) const {
    auto it = byKey_.find(key(page, usage, type));
    return it == byKey_.end() ? nullptr : it->second;
}

const UsageDecl* TestHid::findAny(uint16_t page, uint16_t usage) const {
    auto it = byUsage_.find(key(page, usage, 0));
    return it == byUsage_.end() ? nullptr : it->second;
}

const std::vector<const UsageDecl*>& TestHid::usagesOf(HidReportType type) const {
    // The method returns a reference, so a type out of range needs an empty list that outlives the
    // call.
    static const std::vector<const UsageDecl*> none;
    return type >= 0 && type < static_cast<int>(std::size(byType_)) ? byType_[type] : none;
}

void TestHid::setDeviceValue(uint16_t page, uint16_t usage, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The key has no report type, so a usage declared both as input and as feature shares one
    // device value.
    deviceValues_[{page, usage}] = value;
}

int TestHid::deviceValue(uint16_t page, uint16_t usage) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = deviceValues_.find({page, usage});
    return it == deviceValues_.end() ? 0 : it->second;
}

std::map<std::pair<uint16_t, uint16_t>, int> TestHid::deviceValues(HidReportType type) const {
    std::map<std::pair<uint16_t, uint16_t>, int> values;
    visitDeviceValues(type, [&values](const UsageDecl& u, int value) { values[{u.page, u.usage}] = value; });
    return values;
}

std::vector<ReportEvent> TestHid::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

void TestHid::clearEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

void TestHid::record(ReportEvent e) {
    if (!recordEvents) return;
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
}

void TestHid::failSlot(int slot, bool fail) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clearing a failure keeps a status set by failSlotWith, so failing the slot again brings that
    // status back.
    if (fail)
        failingSlots_.insert(slot);
    else
        failingSlots_.erase(slot);
}

bool TestHid::slotFails(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failingSlots_.count(slot) != 0;
}

void TestHid::failSlotWith(int slot, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    failingSlots_.insert(slot);
    failStatus_[slot] = status;
}

int TestHid::failStatus(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = failStatus_.find(slot);
    // The status defaults to 1. Only writeRaw, send, readDevice and readRaw ask for it; the other
    // report calls return a plain 1 when they fail.
    return it == failStatus_.end() ? 1 : it->second;
}

// ---- TestDeviceAttributes ----

TestDeviceAttributes::TestDeviceAttributes(std::shared_ptr<TestHid> h) : hid(std::move(h)) {
    for (const auto& u : hid->usages()) {
        // Only output usages enter the two caps tables, split into buttons and values, while the
        // item table takes usages of every type.
        if (u.type == HID_REPORT_OUTPUT) {
            if (u.button) {
                ButtonCapsEntry e{};
                e.usagePage = u.page;
                e.reportId = u.reportId;
                e.usage = u.usage;
                buttonCaps_.push_back(e);
            } else {
                ValueCapsEntry e{};
                e.usagePage = u.page;
                e.reportId = u.reportId;
                e.usage = u.usage;
                e.isRange = u.isRange ? 1 : 0;
                valueCaps_.push_back(e);
            }
        }
        UsageItem item{};
        item.flags = u.constant ? 1u : 0u;
        // Assignment lets the last declaration of a page and usage win here, whereas the indexes
        // of TestHid keep the first.
        items_[{u.page, u.usage}] = item;
    }
}

const DeviceCaps* TestDeviceAttributes::getCaps() { return noCaps ? nullptr : &hid->caps; }
// The object serves as its own caps table and usage item table, so these pointers live exactly as
// long as it does.
IReportCapsTable* TestDeviceAttributes::getReportCaps() { return this; }
IUsageItemTable* TestDeviceAttributes::getUsageItems() { return noUsageTable ? nullptr : this; }

bool TestDeviceAttributes::hasUsage(uint16_t page, uint16_t usage) { return hid->findAny(page, usage) != nullptr; }

bool TestDeviceAttributes::hasButtonUsage(uint16_t page, uint16_t usage, HidReportType type) {
    const UsageDecl* u = hid->find(page, usage, type);
    return u && u->button;
}

bool TestDeviceAttributes::hasUsageOfType(uint16_t usage, HidReportType type) {
    // The page is not given, so the keyed index cannot help; a match on any page is enough.
    for (const auto& u : hid->usages())
        if (u.usage == usage && u.type == type) return true;
    return false;
}

bool TestDeviceAttributes::hasValueUsage(uint16_t page, uint16_t usage, HidReportType type) {
    const UsageDecl* u = hid->find(page, usage, type);
    return u && !u->button;
}

IReport* TestDeviceAttributes::createReport(HidReportType type) {
    if (noReports) return nullptr;
    // The caller owns the report and gives it back through release(). The report holds its own
    // share of hid, so it can outlive this object.
    return new TestReport(hid, type);
}

// An empty table is still a success, with a null pointer and a count of 0. Otherwise the pointer
// leads into a member vector and must not be used after this object is gone.
int TestDeviceAttributes::getOutputButtonCaps(const ButtonCapsEntry** entries, uint32_t* count) {
    *entries = buttonCaps_.empty() ? nullptr : buttonCaps_.data();
    *count = static_cast<uint32_t>(buttonCaps_.size());
    return 0;
}

int TestDeviceAttributes::getOutputValueCaps(const ValueCapsEntry** entries, uint32_t* count) {
    *entries = valueCaps_.empty() ? nullptr : valueCaps_.data();
    *count = static_cast<uint32_t>(valueCaps_.size());
    return 0;
}

const UsageItem* TestDeviceAttributes::findUsageItem(uint16_t page, uint16_t usage) {
    auto it = items_.find({page, usage});
    return it == items_.end() ? nullptr : &it->second;
}

const UsageItem* TestDeviceAttributes::findUsageItem2(uint16_t, uint16_t) { return nullptr; }

// ---- TestReport ----

TestReport::TestReport(std::shared_ptr<TestHid> hid, HidReportType type) : hid_(std::move(hid)), type_(type) {
    size_t len = type == HID_REPORT_INPUT ? hid_->caps.inputReportLength : hid_->caps.outputReportLength;
    buffer_.assign(len, 0);
    // The destructor lowers liveReports but not createdReports, so a test can tell reports still
    // held from reports ever made.
    ++hid_->liveReports;
    ++hid_->createdReports;
}

TestReport::~TestReport() { --hid_->liveReports; }

// The report must come from new, as createReport makes it, and must not be touched after this
// call.
void TestReport::release() { delete this; }

int TestReport::setUsage(uint16_t page, uint16_t usage, uint8_t on) {
    if (fails(1)) return 1;
    state[{page, usage}] = on ? 1 : 0;
    // Kept apart from state so that applyUsages can set it again: after setUsage turns a usage on
    // and readInput overwrites it with 0, applyUsages makes it 1 again. Staged entries are not
    // removed by applying them.
    staged_[{page, usage}] = on ? 1 : 0;
    hid_->record({ReportEvent::SetUsage, type_, page, usage, on});
    return 0;
}

int TestReport::selectValue(uint16_t page, uint16_t usage) {
    if (fails(2)) return 1;
    // Remembered for applyValue, getValue, readDevice and readRaw. The usage is not checked
    // against the declarations here.
    selected_ = {page, usage};
    return 0;
}

const UsageState* TestReport::findUsage(uint16_t usage) {
    // Only usages the parsed report carries: those declared in this report type.
    for (const auto& [key, value] : state)
        if (key.second == usage && hid_->find(key.first, key.second, type_)) {
            // The result lives in a member, so the next successful call overwrites what an earlier
            // pointer shows.
            found_.state = static_cast<uint32_t>(value);
            return &found_;
        }
    return nullptr;
}

int TestReport::applyUsages() {
    if (fails(5)) return 1;
    for (const auto& [key, v] : staged_) state[key] = v;
    return 0;
}

int TestReport::setUsageInReport(uint8_t reportId, uint16_t page, uint16_t usage, uint8_t on) {
    if (fails(6)) return 1;
    state[{page, usage}] = on ? 1 : 0;
    ReportEvent e{ReportEvent::SetUsageInReport, type_, page, usage, on};
    e.reportId = reportId;
    hid_->record(e);
    return 0;
}

int TestReport::applyValue(int value) {
    if (fails(11)) return 1;
    state[selected_] = value;
    hid_->record({ReportEvent::ApplyValue, type_, selected_.first, selected_.second, value});
    return 0;
}

int TestReport::setValue(uint16_t page, uint16_t usage, int value) {
    if (fails(12)) return 1;
    state[{page, usage}] = value;
    hid_->record({ReportEvent::SetValue, type_, page, usage, value});
    return 0;
}

int TestReport::findReportId(uint16_t page, uint16_t usage, uint8_t* reportId) {
    if (fails(16)) return 1;
    const UsageDecl* u = hid_->find(page, usage, type_);
    // Unless strictReportIds is set, a usage not declared for this report's type takes the report
    // id of its first declaration of another type.
    if (!u && !hid_->strictReportIds) u = hid_->findAny(page, usage);
    if (!u) return 1;
    *reportId = u->reportId;
    return 0;
}

uint32_t TestReport::getMaxUsageListLength(uint16_t page) {
    uint32_t n = 0;
    // Buttons of all report types and ids on the page are counted, so this is an upper limit for
    // what getUsages can list.
    for (const auto& u : hid_->usages()) n += u.page == page && u.button;
    return n;
}

namespace {
// encode's layout, with the value of each usage from valueOf(usage).
template <class ValueOf>
Bytes encodeWith(const TestHid& hid, HidReportType type, uint8_t reportId, ValueOf valueOf) {
    // The report id comes first, then one byte for a button and two, low byte first, for a value.
    // Report 1 with a pressed button and the value 300 (0x012C) gives 01 01 2C 01, followed by
    // zeros up to the report length.
    Bytes out(1, reportId);
    for (const UsageDecl* u : hid.usagesOf(type)) {
        if (u->reportId != reportId) continue;
        const int v = valueOf(*u);
        if (u->button) {
            out.push_back(static_cast<uint8_t>(v ? 1 : 0));
        } else {
            out.push_back(static_cast<uint8_t>(v & 0xFF));
            out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
    }
    size_t len = type == HID_REPORT_INPUT ? hid.caps.inputReportLength : hid.caps.outputReportLength;
    // Only padding is done: a layout longer than the declared length is kept whole.
    if (out.size() < len) out.resize(len, 0);
    return out;
}

template <class Values>
int valueIn(const Values& values, const UsageDecl& u) {
    auto it = values.find({u.page, u.usage});
    return it == values.end() ? 0 : it->second;
}
}  // namespace

Bytes TestReport::encode(const TestHid& hid, HidReportType type, uint8_t reportId,
                         const std::map<std::pair<uint16_t, uint16_t>, int>& values) {
    return encodeWith(hid, type, reportId, [&values](const UsageDecl& u) { return valueIn(values, u); });
}

bool TestReport::decode(const TestHid& hid, HidReportType type, const uint8_t* report, uint32_t length,
                        uint16_t page, uint16_t usage, int* value) {
    if (!report || length < 1) return false;
    uint32_t pos = 1;
    for (const UsageDecl* d : hid.usagesOf(type)) {
        const UsageDecl& u = *d;
        // Usages of other report ids take no room in this report, so they are skipped without
        // moving pos.
        if (u.reportId != report[0]) continue;
        uint32_t width = u.button ? 1 : 2;
        if (pos + width > length) return false;
        // The two bytes are joined and read as signed: 2C 01 gives 300, and FF FF gives -1 rather
        // than 65535.
        if (u.page == page && u.usage == usage) {
            *value = u.button ? (report[pos] ? 1 : 0) : static_cast<int16_t>(report[pos] | (report[pos + 1] << 8));
            return true;
        }
        pos += width;
    }
    return false;
}

int TestReport::getUsages(uint16_t page, uint16_t* list, uint32_t* count, const uint8_t* report, uint32_t length) {
    if (fails(18) || !list || !count) return 1;
    // One pass over the report's layout, as decode reads it: a report too
    // short for a usage ends the list there.
    uint32_t n = 0;
    uint32_t pos = 1;
    for (const UsageDecl* d : hid_->usagesOf(type_)) {
        const UsageDecl& u = *d;
        if (!report || length < 1) break;
        if (u.reportId != report[0]) continue;
        const uint32_t width = u.button ? 1 : 2;
        if (pos + width > length) break;
        if (u.page == page && u.button && report[pos]) {
            // On entry *count is the room in list. When it runs out the call fails and leaves
            // *count as it was, though the entries that fitted are already written.
            if (n >= *count) return 1;
            list[n++] = u.usage;
        }
        pos += width;
    }
    *count = n;
    return 0;
}

int TestReport::parseUsages() { return fails(20) ? 1 : 0; }

int TestReport::getValue(uint16_t page, uint16_t usage, int* value) {
    if (fails(22) || !value) return 1;
    // The host parses the value that was selected, no other.
    if (selected_ != std::make_pair(page, usage)) return 1;
    auto it = state.find({page, usage});
    // A selected usage that was never set or read has no value, which is a failure and not a 0.
    if (it == state.end()) return 1;
    *value = it->second;
    return 0;
}

int TestReport::getReportValue(uint16_t page, uint16_t usage, const uint8_t* report, uint32_t length, int* value) {
    if (fails(28) || !value) return 1;
    // Reads the caller's bytes and not this report's state, so no earlier selectValue is needed.
    return decode(*hid_, type_, report, length, page, usage, value) ? 0 : 1;
}

int TestReport::usageListDifference(const uint16_t* previous, const uint16_t* current, uint16_t* made,
                                    uint16_t* broken, uint32_t length) {
    if (fails(32)) return 1;
    // Each list runs to its first 0 or to length; read in place (the four
    // buffers are the caller's own, none the same).
    auto countOf = [length](const uint16_t* l) {
        uint32_t n = 0;
        while (l && n < length && l[n] != 0) ++n;
        return n;
    };
    // A null list counts as empty, and its end pointer is then null as well, so the searches below
    // find nothing in it.
    const uint32_t prevCount = countOf(previous), curCount = countOf(current);
    const uint16_t *prevEnd = previous + prevCount, *curEnd = current + curCount;
    uint32_t m = 0, b = 0;
    // With previous {4, 5}, current {5, 7} and length 4, made becomes {7, 0} and broken {4, 0}.
    for (const uint16_t* u = current; u != curEnd; ++u)
        if (std::find(previous, prevEnd, *u) == prevEnd && m < length) made[m++] = *u;
    for (const uint16_t* u = previous; u != prevEnd; ++u)
        if (std::find(current, curEnd, *u) == curEnd && b < length) broken[b++] = *u;
    // The closing 0 is written only if there is room: a list filled to length ends without one.
    if (m < length) made[m] = 0;
    if (b < length) broken[b] = 0;
    return 0;
}

int TestReport::writeRaw(const uint8_t* bytes, uint32_t length) {
    if (fails(33)) return hid_->failStatus(33);
    // The buffer takes the size of what was written, and getReportBuffer shows it from then on.
    // The bytes are not decoded into state.
    buffer_.assign(bytes, bytes + length);
    ReportEvent e{ReportEvent::WriteRaw, type_};
    e.bytes = buffer_;
    hid_->record(e);
    if (hid_->onRawOutput && type_ == HID_REPORT_OUTPUT) hid_->onRawOutput(buffer_);
    return 0;
}

int TestReport::send() {
    if (fails(34)) return hid_->failStatus(34);
    ReportEvent e{ReportEvent::Send, type_};
    // The report id is that of the first usage in state declared for this type, or 0 if there is
    // none. Usages in state that belong to another report id are left out of the bytes.
    uint8_t id = 0;
    for (const auto& [key, v] : state) {
        (void)v;
        const UsageDecl* u = hid_->find(key.first, key.second, type_);
        if (u) {
            id = u->reportId;
            break;
        }
    }
    e.bytes = encodeWith(*hid_, type_, id, [this](const UsageDecl& u) { return valueIn(state, u); });
    e.reportId = id;
    hid_->record(e);
    // Called after record has released the mutex, so the handler may itself use TestHid, for
    // example to set a device value.
    if (hid_->onOutput) hid_->onOutput(type_, e.bytes);
    return 0;
}

int TestReport::writeReport(const uint8_t* bytes, uint32_t length) {
    if (fails(35)) return 1;
    ReportEvent e{ReportEvent::WriteReport, type_};
    e.bytes.assign(bytes, bytes + length);
    hid_->record(e);
    if (hid_->onOutput) hid_->onOutput(type_, e.bytes);
    return 0;
}

int TestReport::sendFeature() {
    if (fails(37)) return 1;
    // The whole state is stored, whatever type its usages were declared with.
    for (const auto& [key, v] : state) hid_->setDeviceValue(key.first, key.second, v);
    ReportEvent e{ReportEvent::SendFeature, type_};
    hid_->record(e);
    return 0;
}

int TestReport::getReportBuffer(uint8_t** buffer, uint32_t* length) {
    if (fails(38) || !buffer || !length) return 1;
    *buffer = buffer_.data();
    *length = static_cast<uint32_t>(buffer_.size());
    return 0;
}

int TestReport::readDevice(int slot, HidReportType from, ReportEvent::Kind kind) {
    if (fails(slot)) return hid_->failStatus(slot);
    // The device's values for the selected usage and every usage of that type.
    state.reserve(state.size() + hid_->usagesOf(from).size());
    // Values are merged in: usages of this type are overwritten, and other entries of state stay.
    hid_->visitDeviceValues(from, [this](const UsageDecl& u, int value) { state[{u.page, u.usage}] = value; });
    // With recording off, the bytes are not encoded, as they serve only the event.
    if (!hid_->recordEvents) return 0;
    ReportEvent e{kind, type_, selected_.first, selected_.second};
    const UsageDecl* u = hid_->find(selected_.first, selected_.second, from);
    e.reportId = u ? u->reportId : 0;
    // Every usage of that type now holds the device's value.
    e.bytes = encodeWith(*hid_, from, e.reportId, [this](const UsageDecl& d) { return state.find({d.page, d.usage})->second; });
    hid_->record(std::move(e));
    return 0;
}

int TestReport::readFeature() { return readDevice(39, HID_REPORT_FEATURE, ReportEvent::ReadFeature); }

int TestReport::readInput() { return readDevice(41, HID_REPORT_INPUT, ReportEvent::ReadInput); }

int TestReport::readRaw(uint8_t* buffer, uint32_t length) {
    if (fails(42) || !buffer) return hid_->failStatus(42);
    Bytes data;
    // A scripted answer is used as it is, and an empty one counts as no answer.
    if (hid_->onRead) data = hid_->onRead(type_);
    if (data.empty()) {
        // No scripted answer: the device's current input values in report layout.
        const UsageDecl* u = hid_->find(selected_.first, selected_.second, HID_REPORT_INPUT);
        data = encode(*hid_, HID_REPORT_INPUT, u ? u->reportId : 0, hid_->deviceValues(HID_REPORT_INPUT));
    }
    // A short answer is filled up with zeros and a long one is cut: 3 bytes read into a buffer of
    // 8 leave five zeros.
    std::memset(buffer, 0, length);
    std::memcpy(buffer, data.data(), std::min<size_t>(length, data.size()));
    hid_->record({ReportEvent::ReadRaw, type_});
    return 0;
}

// ---- TestDevice ----

TestDevice::TestDevice(std::shared_ptr<TestHid> h, const std::string& p) : hid(std::move(h)), path(p) {
    // A null hid is replaced by one without usages before the attributes are built, because their
    // constructor reads it.
    if (!hid) hid = std::make_shared<TestHid>(std::vector<UsageDecl>{});
    attributes = std::make_unique<TestDeviceAttributes>(hid);
}

namespace {
int copyText(const std::string& text, DMChar* buffer, int capacity) {
    // The terminating 0 needs room too: five characters fit a capacity of 6 but not of 5. On
    // failure the buffer is left untouched.
    if (!buffer || capacity <= 0 || static_cast<int>(text.size()) >= capacity) return 1;
    for (size_t i = 0; i < text.size(); ++i) buffer[i] = static_cast<DMChar>(static_cast<unsigned char>(text[i]));
    buffer[text.size()] = 0;
    return 0;
}
}  // namespace

int TestDevice::getDevicePath(DMChar* buffer, int capacity) { return failPath ? 1 : copyText(path, buffer, capacity); }

int TestDevice::getDeviceName(DMChar* buffer, int capacity) { return copyText(name, buffer, capacity); }

bool TestDevice::beginRequest() {
    // A refused request is not counted, so beginRequests equals endRequests when each accepted
    // request was ended.
    if (refuseRequests) return false;
    ++beginRequests;
    return true;
}

void TestDevice::endRequest() { ++endRequests; }

int TestDevice::getDeviceAttributes(IDeviceAttributes** out) {
    // The device keeps ownership of the attributes it hands out, so the pointer must not be used
    // after the device is gone.
    if (failAttributes || !out) return 1;
    *out = attributes.get();
    return 0;
}

int TestDevice::getHostCommand(IHostCommand** out) {
    // Without a hostCommand set, the call fails, which lets a test play a device that has none;
    // getDeviceEvents works the same way.
    if (!out || !hostCommand) return 1;
    *out = hostCommand;
    return 0;
}

int TestDevice::getDeviceEvents(IDeviceEvents** out) {
    if (!out || !deviceEvents) return 1;
    *out = deviceEvents;
    return 0;
}

}  // namespace sim
