/*
 * Plays a base and its nodes behind a test device: the plug-in's requests are reassembled,
 * decoded, recorded and answered, and events and input reports are sent on demand. onOutput runs
 * on the writer's thread, finds the node by route and takes packets from its handler or from
 * tableAnswer; answer and spoil turn them into report groups, which the pump delivers on its own
 * thread. One mutex in SimBase guards the nodes, records and input state. tableAnswer, answer,
 * spoil and the methods ending in Locked expect it to be held.
 */
#include "sim/device/sim_base.h"

#include <algorithm>
#include <stdexcept>

namespace sim {

namespace {
constexpr uint16_t kZtPage = 0xFFA2;
constexpr uint16_t kZtUsage = 0xBE;

// WrongId changes the first element where it repeats the request's identifier, so packets without
// a leading u16 have to be told apart first.
bool hasIdentifier(const zt::Packet& p) { return !p.elements.empty() && p.elements[0].kind == zt::Element::Kind::U16; }

// The u32 operands of a file-transfer success reply, by reply code.
size_t fileTransferOperands(uint16_t code) {
    switch (code) {
        case 0x8005:
        case 0x8006:
        case 0x8007: return 2;
        case 0x8000:
        case 0x8001:
        case 0x8002:
        case 0x8003:
        case 0x8004:
        case 0x800A:
        case 0x800B:
        case 0x800C: return 1;
        default: return 0;
    }
}
// Final, so the shared pointer's destruction of it is not a warning.
struct ZtTestDevice final : TestDevice {
    using TestDevice::TestDevice;
};
}  // namespace

std::shared_ptr<TestDevice> makeZtDevice(const ZtDeviceOptions& o) {
    std::vector<UsageDecl> usages = o.extraUsages;
    // The same usage and report id are declared for both directions: SimBase looks up the output
    // declaration to recognise requests and the input one to address its answers.
    UsageDecl out{kZtPage, kZtUsage, HID_REPORT_OUTPUT, o.reportId, false};
    UsageDecl in = out;
    in.type = HID_REPORT_INPUT;
    usages.push_back(out);
    usages.push_back(in);
    auto hid = std::make_shared<TestHid>(std::move(usages), o.inputLength, o.outputLength);
    if (o.path.empty()) return std::make_shared<ZtTestDevice>(std::move(hid));
    return std::make_shared<ZtTestDevice>(std::move(hid), o.path);
}

std::vector<UsageDecl> eventInputUsages() {
    std::vector<UsageDecl> u;
    auto in = [&](uint16_t usage, uint8_t id, bool button = true) {
        UsageDecl d{kZtPage, usage, HID_REPORT_INPUT, id, button};
        u.push_back(d);
    };
    // These are values, not buttons, so setInputUsage refuses them; setInputValue takes them, and
    // sendVersions can send them.
    for (uint16_t v : {0x84, 0x85, 0x86, 0x91, 0x8D, 0x49, 0x71, 0xB4}) in(v, kFirmwareReportId, false);
    in(0x88, kDfuReportId, false);
    in(0x30, kPipeReportId, false);
    u.push_back(UsageDecl{kZtPage, 0x30, HID_REPORT_OUTPUT, kPipeReportId, false});
    in(0x8C, kMocReportId, false);
    for (uint16_t b : {0x20, 0x21, 0x32, 0x34, 0x3B, 0x50, 0x51, 0x52, 0x54, 0x56, 0x5E, 0x60, 0x61, 0x62, 0x63,
                       0x64, 0x65, 0x66, 0x67, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x70, 0x72, 0x73})
        in(b, kLineReportId);
    for (uint16_t b : {0x78, 0x80, 0x81, 0x82, 0x8A, 0x8B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA4, 0xA5, 0xA6,
                       0xB1, 0xB2, 0xB3, 0xB5, 0xB6, 0xB7, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBF, 0xC1, 0xC3,
                       0xC7, 0xD0, 0xD1, 0xD5, 0xDD, 0xDE, 0xE9, 0xEA, 0xEB, 0xF8, 0xF9})
        in(b, kButtonReportId);
    // A value that shares its report id with the buttons, so once set it travels along whenever
    // one of those buttons changes.
    in(0x9B, kButtonReportId, false);
    return u;
}

// The leading u16 is the setting or command identifier, or the operation code of a file transfer.
// Other packets have none, so a fault plan limited to one identifier passes them by.
std::optional<uint16_t> Request::id() const {
    if (packet.kind == zt::KindFileTransfer || packet.type == zt::GetSetting || packet.type == zt::PerformCommand)
        return packet.firstU16();
    return std::nullopt;
}

// ---- Node ----

Node::Node(SimBase& base, const zt::Route& route) : base_(base), route_(route) {}

// A node has no mutex of its own. Its setters take the base's, the one onOutput holds while it
// reads the node.
void Node::setVersion(uint8_t lowest, uint8_t highest) {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    version_ = std::make_pair(lowest, highest);
}

void Node::ignoreVersionRequests() {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    // With no version a host version request gets no table answer, and so no metadata follows it
    // either.
    version_.reset();
}

void Node::setMetadata(Metadata metadata) {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    metadata_ = std::move(metadata);
}

Metadata Node::metadata() const {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    return metadata_;
}

void Node::setMetadataTiming(MetadataTiming timing, dm::Millis lateDelay) {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    timing_ = timing;
    lateDelay_ = lateDelay;
}

// Keeps the advertised identifiers free of duplicates: one already listed keeps its place, and one
// put again as unlisted is taken out. The caller holds the lock.
void Node::list(std::vector<uint16_t>& ids, uint16_t id, bool listed) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (listed && it == ids.end()) ids.push_back(id);
    if (!listed && it != ids.end()) ids.erase(it);
}

void Node::put(bool setting, uint16_t id, Answer answer, bool listed) {
    // The answer and the advertised list change under one lock, so metadata built meanwhile cannot
    // show half of the change. An unlisted identifier is still answered; it is just not
    // advertised.
    std::lock_guard<std::mutex> lock(base_.mutex_);
    (setting ? settings_ : commands_)[id] = std::move(answer);
    list(setting ? metadata_.settings : metadata_.commands, id, listed);
}

void Node::setSetting(uint16_t id, std::vector<zt::Element> value, bool listed) {
    put(true, id, {zt::SettingSuccess, std::move(value)}, listed);
}

void Node::failSetting(uint16_t id, std::vector<zt::Element> extra, bool listed) {
    // The identifier is not stored with the elements; tableAnswer puts it in front when it
    // replies.
    put(true, id, {zt::SettingException, std::move(extra)}, listed);
}

void Node::setCommand(uint16_t id, std::vector<zt::Element> reply, bool listed) {
    put(false, id, {zt::CommandSuccess, std::move(reply)}, listed);
}

void Node::failCommand(uint16_t id, std::vector<zt::Element> extra, bool listed) {
    put(false, id, {zt::CommandException, std::move(extra)}, listed);
}

void Node::injectFault(FaultPlan plan) {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    // Replaces the earlier plan together with what was left of its count.
    fault_ = plan;
}

void Node::setFaultEvent(uint16_t id, std::vector<zt::Element> elements) {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    // Sent around an answer when the plan's fault is EventBefore or EventAfter.
    faultEventId_ = id;
    faultEventElements_ = std::move(elements);
}

void Node::setShiftedSource(bool shifted) {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    // Affects the packets the node builds itself: table answers, metadata and events. A handler
    // sets the route of its own packets.
    shifted_ = shifted;
}

void Node::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    handler_ = std::move(handler);
}

zt::Route Node::source() const { return shifted_ ? zt::shiftRight(route_) : route_; }

zt::Packet Node::packet(uint8_t type, std::vector<zt::Element> elements, uint8_t kind) const {
    zt::Packet p;
    p.kind = kind;
    p.type = type;
    p.route = source();
    p.elements = std::move(elements);
    return p;
}

zt::Packet Node::metadataLocked() const {
    // Takes no lock, because answer calls it with the mutex held and locking a std::mutex twice on
    // one thread is undefined.
    return packet(zt::Metadata, {zt::u16s(metadata_.commands), zt::u16s(metadata_.settings),
                                 zt::u16s(metadata_.events), zt::bytes(metadata_.extra)});
}

zt::Packet Node::metadataPacket() const {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    return metadataLocked();
}

zt::Packet Node::eventLocked(uint16_t id, std::vector<zt::Element> elements) const {
    // The event's identifier travels as the first element, ahead of the caller's.
    elements.insert(elements.begin(), zt::u16(id));
    return packet(zt::Event, std::move(elements));
}

zt::Packet Node::eventPacket(uint16_t id, std::vector<zt::Element> elements) const {
    std::lock_guard<std::mutex> lock(base_.mutex_);
    return eventLocked(id, std::move(elements));
}

// ---- SimBase ----

SimBase::SimBase(TestDevice& device) : device_(device) {
    const UsageDecl* out = device.hid->find(kZtPage, kZtUsage, HID_REPORT_OUTPUT);
    if (!out) throw std::invalid_argument("device declares no ZT output report");
    const UsageDecl* in = device.hid->find(kZtPage, kZtUsage, HID_REPORT_INPUT);
    outputId_ = out->reportId;
    // A device without a ZT input usage is answered on the output report id.
    inputId_ = in ? in->reportId : out->reportId;
    inputLength_ = device.hid->caps.inputReportLength;
    outputLength_ = device.hid->caps.outputReportLength;
    // The root exists from the start. Requests to another route are recorded but left unanswered
    // until node has created it.
    nodes_[zt::kRoot].reset(new Node(*this, zt::kRoot));
    // The hook found here still receives the reports that are not ZT output, and the destructor
    // puts it back.
    previous_ = std::move(device.hid->onOutput);
    device.hid->onOutput = [this](HidReportType type, const Bytes& report) { onOutput(type, report); };
}

SimBase::~SimBase() { device_.hid->onOutput = std::move(previous_); }

Node& SimBase::node(const zt::Route& route) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = nodes_[route];
    // Nodes are held by pointer, so a returned reference stays good when more routes are added.
    if (!slot) slot.reset(new Node(*this, route));
    return *slot;
}

std::vector<zt::Bytes> SimBase::inputFragments(const zt::Bytes& packet, bool pad) const {
    return zt::fragment(packet, inputId_, inputLength_, pad);
}

void SimBase::sendEvent(uint16_t id, std::vector<zt::Element> elements, const zt::Route& from, dm::Millis delay) {
    // node and eventPacket lock the mutex one after the other, so the caller must not hold it. A
    // route not used before gets its node here and answers requests from then on.
    send(node(from).eventPacket(id, std::move(elements)), delay);
}

void SimBase::sendMetadata(const zt::Route& from, dm::Millis delay) { send(node(from).metadataPacket(), delay); }

void SimBase::send(const zt::Packet& packet, dm::Millis delay) { sendBytes(zt::encode(packet), delay); }

// The fragments go in as one group, so no other report can come between them.
void SimBase::sendBytes(const zt::Bytes& packet, dm::Millis delay) { pump_.push(inputFragments(packet), delay); }

void SimBase::sendReports(std::vector<zt::Bytes> reports, dm::Millis delay) { pump_.push(std::move(reports), delay); }

bool SimBase::setInputUsage(uint16_t usage, bool on, dm::Millis delay) {
    const UsageDecl* u = device_.hid->find(kZtPage, usage, HID_REPORT_INPUT);
    if (!u || !u->button) return false;
    zt::Bytes report;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The state is kept per report id because a report carries the whole set: with 0x20 on,
        // switching 0x21 on sends a report with both set.
        auto& state = inputState_[u->reportId];
        int& value = state[{kZtPage, usage}];
        // An unchanged usage sends nothing, yet counts as success.
        if (value == (on ? 1 : 0)) return true;
        value = on ? 1 : 0;
        // The device's own value changes at once, even when the report is delayed, so a direct
        // read can be ahead of the report.
        device_.hid->setDeviceValue(kZtPage, usage, value);
        report = TestReport::encode(*device_.hid, HID_REPORT_INPUT, u->reportId, state);
    }
    pump_.push(std::move(report), delay);
    return true;
}

void SimBase::setInputValue(uint16_t usage, int value) {
    const UsageDecl* u = device_.hid->find(kZtPage, usage, HID_REPORT_INPUT);
    if (!u) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Sends nothing. The value goes out with the next report that setInputUsage builds for the
    // same report id.
    inputState_[u->reportId][{kZtPage, usage}] = value;
    device_.hid->setDeviceValue(kZtPage, usage, value);
}

void SimBase::sendMoc(uint8_t usage, uint8_t state, dm::Millis delay) {
    const UsageDecl* u = device_.hid->find(kZtPage, 0x8C, HID_REPORT_INPUT);
    // Built by hand as id, usage and state, with room for these three bytes whatever the device's
    // input length. An undeclared usage leaves the id at 0.
    zt::Bytes report(std::max<size_t>(3, device_.hid->caps.inputReportLength), 0);
    report[0] = u ? u->reportId : 0;
    report[1] = usage;
    report[2] = state;
    pump_.push(std::move(report), delay);
}

void SimBase::sendVersions(const std::map<uint16_t, int>& values, dm::Millis delay) {
    const UsageDecl* u = device_.hid->find(kZtPage, 0x84, HID_REPORT_INPUT);
    if (!u) u = device_.hid->find(kZtPage, 0x85, HID_REPORT_INPUT);
    // A fresh map instead of the stored input state, so these values are not repeated in later
    // reports.
    std::map<std::pair<uint16_t, uint16_t>, int> keyed;
    for (const auto& [usage, value] : values) keyed[{kZtPage, usage}] = value;
    pump_.push(TestReport::encode(*device_.hid, HID_REPORT_INPUT, u ? u->reportId : 0, keyed), delay);
}

void SimBase::sendInput(zt::Bytes report, dm::Millis delay) { pump_.push(std::move(report), delay); }


HidPipePeer& SimBase::enableHidPipe(uint8_t outputReportId, uint8_t inputReportId) {
    pipe_ = std::make_unique<HidPipePeer>(*device_.hid, outputReportId, inputReportId);
    // Answers pass through the pump, so they reach the plug-in on the pump's thread and not inside
    // its write. The delay is read for each answer, so a change applies from the next one.
    pipe_->deliver = [this](const Bytes& report) { pump_.push({report}, dm::Millis{pipeDelay_.load()}); };
    return *pipe_;
}

std::vector<Request> SimBase::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<zt::Bytes> SimBase::outputReports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outputReports_;
}

size_t SimBase::fragmentErrors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fragmentErrors_ + reassembler_.abandoned();
}

size_t SimBase::undecodable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return undecodable_;
}

void SimBase::clearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clears the recorded requests and reports; the error counters keep their values.
    requests_.clear();
    outputReports_.clear();
}

// Runs inside the plug-in's report write: decode and queue, never deliver here.
void SimBase::onOutput(HidReportType type, const Bytes& report) {
    // Anything but a ZT output report goes to the earlier hook, without the lock.
    if (type != HID_REPORT_OUTPUT || report.empty() || report[0] != outputId_) {
        if (previous_) previous_(type, report);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    outputReports_.push_back(report);
    // The writer fills every fragment up to the full report length.
    if (report.size() != outputLength_) {
        ++fragmentErrors_;
        // The fragments gathered so far are given up along with the wrong-sized one.
        reassembler_.reset();
        return;
    }
    auto status = reassembler_.add(report);
    if (status == zt::Reassembler::Status::Error) ++fragmentErrors_;
    if (status != zt::Reassembler::Status::Complete) return;
    auto decoded = zt::decode(reassembler_.packet());
    if (!decoded) {
        ++undecodable_;
        return;
    }
    const zt::Bytes& all = reassembler_.packet();
    // Initialisers in braces are evaluated left to right, so packetBytes reads decoded before it
    // is moved from.
    Request request{zt::packetBytes(all, *decoded), std::move(*decoded)};
    requests_.push_back(request);
    auto it = nodes_.find(request.packet.route);
    if (it == nodes_.end()) return;
    Node& node = *it->second;
    // A handler may use the base and its nodes, so it runs without the lock.
    std::optional<std::vector<zt::Packet>> custom;
    // A copy taken under the lock, so the handler may replace itself through setHandler while it
    // runs.
    if (Node::Handler handler = node.handler_) {
        lock.unlock();
        custom = handler(request);
        lock.lock();
    }
    // Pushed with the mutex held. The pump calls its sink with its own lock released, so a sink
    // that uses the base waits for this mutex without blocking the push.
    for (auto& burst : answer(node, request, std::move(custom))) pump_.push(std::move(burst.reports), burst.delay);
}

std::vector<zt::Packet> SimBase::tableAnswer(Node& node, const Request& request, bool& version) {
    const zt::Decoded& p = request.packet;
    version = false;
    if (p.kind == zt::KindFileTransfer) {
        auto op = request.id();
        if (!op || *op == 0x0009) return {};  // a write without acknowledgement gets none
        // Operation 1 is answered with 0x8001 and one zero, operation 7 with 0x8007 and two zeros.
        // This is the plain reply of a node whose handler does not take file transfers.
        uint16_t code = static_cast<uint16_t>(0x8000 | *op);
        std::vector<zt::Element> elements{zt::u16(code)};
        for (size_t i = 0; i < fileTransferOperands(code); ++i) elements.push_back(zt::u32(0));
        return {node.packet(p.type, std::move(elements), zt::KindFileTransfer)};
    }
    if (p.kind != zt::KindType1) return {};
    switch (p.type) {
        case zt::HostVersion:
            if (!node.version_) return {};
            // Tells answer to send the metadata after this reply.
            version = true;
            return {node.packet(zt::DeviceVersion, {zt::u8(node.version_->first), zt::u8(node.version_->second)})};
        case zt::GetSetting:
        case zt::PerformCommand: {
            auto id = request.id();
            if (!id) return {};
            const bool setting = p.type == zt::GetSetting;
            auto& table = setting ? node.settings_ : node.commands_;
            auto it = table.find(*id);
            // Unknown identifiers get an exception, as a device answers them.
            Node::Answer a = it != table.end()
                                 ? it->second
                                 : Node::Answer{setting ? zt::SettingException : zt::CommandException, {}};
            // The table entry was copied, so the identifier is added to this reply and not to the
            // stored answer. Success and exception replies both begin with it.
            a.elements.insert(a.elements.begin(), zt::u16(*id));
            return {node.packet(a.type, std::move(a.elements))};
        }
        default: return {};
    }
}

std::vector<SimBase::Burst> SimBase::answer(Node& node, const Request& request,
                                            std::optional<std::vector<zt::Packet>> custom) {
    bool version = false;
    std::vector<zt::Packet> packets;
    // version stays false for a handler's packets, so a handler that answers a host version
    // request has to supply the metadata itself.
    if (custom)
        packets = std::move(*custom);
    else
        packets = tableAnswer(node, request, version);
    // Leaves before the fault plan is looked at, so a request that gets no reply does not use up
    // its count.
    if (packets.empty()) return {};

    FaultPlan& plan = node.fault_;
    auto id = request.id();
    // A negative remaining has no limit, and zero means the plan is spent. With remaining 2 and
    // onlyId 0x0A02, the first two answered requests for that identifier are spoilt; others in
    // between are left alone and do not count.
    bool spoilt = plan.fault != Fault::None && plan.remaining != 0 && (!plan.onlyId || plan.onlyId == id);
    if (spoilt && plan.remaining > 0) --plan.remaining;
    const Fault fault = spoilt ? plan.fault : Fault::None;
    const dm::Millis delay = spoilt ? plan.delay : dm::Millis{0};

    std::vector<Burst> bursts;
    Burst main{spoil(node, packets, fault, id.value_or(0)), delay};
    // The proper answer joins the same group, so it comes straight after the spoilt reports and
    // shares their delay.
    if (spoilt && plan.answerAfter) {
        auto proper = spoil(node, packets, Fault::None, 0);
        main.reports.insert(main.reports.end(), proper.begin(), proper.end());
    }
    // NoAnswer without answerAfter leaves no reports, and then the metadata is held back too.
    const bool answered = !main.reports.empty();
    bursts.push_back(std::move(main));

    if (version && answered && node.timing_ != MetadataTiming::Never) {
        // Built apart from spoil, so the fault does not alter the metadata; only the plan's delay
        // carries over. With a delay of 100 ms and a late delay of 500 ms it is due after 600 ms.
        auto reports = inputFragments(zt::encode(node.metadataLocked()));
        if (node.timing_ == MetadataTiming::BackToBack)
            bursts.front().reports.insert(bursts.front().reports.end(), reports.begin(), reports.end());
        else
            bursts.push_back({std::move(reports),
                              delay + (node.timing_ == MetadataTiming::Late ? node.lateDelay_ : kAtOnceGap)});
    }
    return bursts;
}

zt::Bytes SimBase::garbage(size_t size) {
    // At least one byte, because the first one is overwritten below.
    zt::Bytes out(std::max<size_t>(size, 1));
    for (auto& b : out) {
        // A linear congruential step. Its state carries over between calls, and the top byte is
        // used because the low bits of such a generator repeat after short periods.
        noise_ = noise_ * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(noise_ >> 24);
    }
    out[0] = static_cast<uint8_t>(0xF0 | (out[0] & 0x0F));  // no packet kind has this nibble
    return out;
}

std::vector<zt::Bytes> SimBase::spoil(Node& node, const std::vector<zt::Packet>& packets, Fault fault,
                                      uint16_t requestId) {
    std::vector<zt::Bytes> out;
    auto add = [&out](std::vector<zt::Bytes> reports) { out.insert(out.end(), reports.begin(), reports.end()); };
    // The event is encoded as it stands, whatever the fault. It goes out once, before or after the
    // whole set of packets and not around each.
    auto event = [&] { add(inputFragments(zt::encode(node.eventLocked(node.faultEventId_, node.faultEventElements_)))); };
    if (fault == Fault::NoAnswer) return out;
    if (fault == Fault::EventBefore) event();
    // Works on a copy, since answer may pass the same packets again for the proper reply.
    for (zt::Packet p : packets) {
        // A reply to 0x0A02 goes out as 0x0A03. Packets that do not begin with the request's
        // identifier pass unchanged, such as a version reply or a file-transfer reply, which
        // begins with its reply code.
        if (fault == Fault::WrongId && hasIdentifier(p) && p.elements[0].number == requestId)
            p.elements[0].number = static_cast<uint16_t>(requestId + 1);
        zt::Bytes bytes = zt::encode(p);
        switch (fault) {
            case Fault::Duplicate:
                add(inputFragments(bytes));
                add(inputFragments(bytes));
                break;
            case Fault::IncompleteFragments: {
                auto reports = inputFragments(bytes);
                // Each report claims one fragment more than were made: a packet of two says three,
                // so the receiver is left waiting for one that does not come.
                for (auto& r : reports) r[2] = static_cast<uint8_t>(reports.size() + 1);
                add(std::move(reports));
                break;
            }
            case Fault::ShortReports: {
                auto reports = inputFragments(bytes);
                // Two bytes end the report before its fragment count at index 2.
                for (auto& r : reports) r.resize(2);
                add(std::move(reports));
                break;
            }
            case Fault::Truncated:
                bytes.pop_back();
                // Sent without padding, as a filler byte could otherwise stand in for the one
                // removed.
                add(inputFragments(bytes, false));
                break;
            // As long as the real packet, so it is cut into the same number of fragments.
            case Fault::Garbage: add(inputFragments(garbage(bytes.size()))); break;
            case Fault::OversizedCount: {
                // Elements start at byte 4 in a KindType2 packet and at byte 6 in the others. The
                // loop walks to the first element that carries a count and sets that count to
                // 65535; in a setting reply of a u16 and a string, this is at byte 8.
                size_t offset = p.kind == zt::KindType2 ? 4 : 6;
                bool patched = false;
                for (const auto& e : p.elements) {
                    using K = zt::Element::Kind;
                    if (e.kind == K::Bytes || e.kind == K::U16s || e.kind == K::String) {
                        bytes[offset] = bytes[offset + 1] = 0xFF;
                        patched = true;
                        break;
                    }
                    offset += e.size();
                }
                if (!patched) {
                    // With no counted element, the low twelve bits of the first two bytes are set
                    // instead, giving 4095. The upper four bits, which hold the packet kind, are
                    // kept.
                    bytes[0] |= 0x0F;
                    bytes[1] = 0xFF;
                }
                add(inputFragments(bytes));
                break;
            }
            // Also serves WrongId and the two event faults, whose work is done outside the switch.
            default: add(inputFragments(bytes)); break;
        }
    }
    if (fault == Fault::EventAfter) event();
    return out;
}

}  // namespace sim
