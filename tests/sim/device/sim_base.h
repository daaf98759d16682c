// A simulated base station: the device end of the ZT protocol on a TestDevice.
// It takes the plug-in's output reports, joins and decodes the ZT packets with
// the test host's own codec, records them, and answers through the device's
// input pump, so answers arrive on the pump's thread, never inside the write.
//
//   auto device = sim::makeZtDevice();
//   sim::SimBase base(*device);
//   base.root().setSetting(0x0F16, {sim::zt::u8(2)});
//   base.connect([&](const uint8_t* r, uint32_t n) { /* the plug-in's input entry */ });
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/device/hid_pipe_peer.h"
#include "sim/device/input_pump.h"
#include "sim/device/sim_zt.h"
#include "sim/host/test_device.h"

namespace sim {

struct ZtDeviceOptions {
    uint8_t reportId = 0x09;  // of the ZT report (0xFFA2:0xBE), input and output
    uint16_t inputLength = 64;
    uint16_t outputLength = 64;
    std::string path;  // empty: the TestDevice default
    std::vector<UsageDecl> extraUsages;
};

// A TestDevice that declares the ZT usage as an output and an input value.
std::shared_ptr<TestDevice> makeZtDevice(const ZtDeviceOptions& options = {});

// Input report ids of eventInputUsages().
inline constexpr uint8_t kFirmwareReportId = 0x01;  // version values 0x84 0x85 0x86 0x91 0x8D 0x49 0x71 0xB4
inline constexpr uint8_t kDfuReportId = 0x02;       // 0x88
inline constexpr uint8_t kPipeReportId = 0x03;      // 0x30, also as output
inline constexpr uint8_t kMocReportId = 0x04;       // 0x8C
inline constexpr uint8_t kLineReportId = 0x07;      // on/off usages 0x21-0x73 and 0x20 (an unlisted one)
inline constexpr uint8_t kButtonReportId = 0x08;    // on/off usages 0x78-0xF9, and the dial-pad value 0x9B
// The special input reports a base of the family has, and every on/off usage
// that its events turn into events, in two ordinary input reports.
std::vector<UsageDecl> eventInputUsages();

// When a node's metadata follows its protocol-version reply.
enum class MetadataTiming {
    AtOnce,      // shortly after the reply (kAtOnceGap), well inside one wait step
    BackToBack,  // in the same burst as the reply, no gap at all
    Late,        // after the node's late delay
    Never,
};
inline constexpr dm::Millis kAtOnceGap{20};

// How a node spoils its answers.
enum class Fault {
    None,
    NoAnswer,
    Late,                 // the proper answer after FaultPlan::delay
    WrongId,              // element 0 of the answer is the request's identifier + 1
    Duplicate,            // every answer packet twice
    EventBefore,          // the node's fault event just before the answer
    EventAfter,           // ... just after it
    IncompleteFragments,  // the fragments announce one more than are sent
    ShortReports,         // every fragment cut to 2 bytes, shorter than its header
    Truncated,            // the packet's last byte is missing, the last report ends early
    Garbage,              // the packet's bytes replaced (kind nibble 0xF, then noise)
    OversizedCount,       // first list element counts 0xFFFF items; without a list, L says 4095
};

//   node.injectFault(sim::FaultPlan(sim::Fault::Late).forId(0x0F16).after(700ms).times(1));
struct FaultPlan {
    FaultPlan(Fault f = Fault::None) : fault(f) {}
    FaultPlan& forId(uint16_t id) { onlyId = id; return *this; }
    FaultPlan& times(int n) { remaining = n; return *this; }
    FaultPlan& thenAnswer() { answerAfter = true; return *this; }
    FaultPlan& after(dm::Millis d) { delay = d; return *this; }

    Fault fault;
    std::optional<uint16_t> onlyId;  // only answers to this identifier; none: every answer
    int remaining = -1;              // answers still to spoil; -1: all
    bool answerAfter = false;        // the spoilt form first, then the proper answer
    dm::Millis delay{0};             // applies to the spoilt answer
};

// The lists a node reports in its metadata packet.
struct Metadata {
    std::vector<uint16_t> commands;
    std::vector<uint16_t> settings;
    std::vector<uint16_t> events;
    zt::Bytes extra;  // the fourth list
};

// A packet the base took from the plug-in.
struct Request {
    zt::Bytes bytes;  // 2 + L bytes, as written (fill bytes cut)
    zt::Decoded packet;
    // Identifier of a get-setting, perform-command or file-transfer request.
    std::optional<uint16_t> id() const;
};

class SimBase;

// One ZT node: the base itself (the root) or a device connected behind it.
// Thread-safe; changes apply to the next request.
class Node {
public:
    // A custom answer; nullopt leaves the request to the node's tables. Runs on
    // the writer's thread without the base's lock; faults apply to its packets.
    using Handler = std::function<std::optional<std::vector<zt::Packet>>(const Request&)>;

    const zt::Route& route() const { return route_; }

    void setVersion(uint8_t lowest, uint8_t highest);
    void ignoreVersionRequests();
    void setMetadata(Metadata metadata);
    Metadata metadata() const;
    void setMetadataTiming(MetadataTiming timing, dm::Millis lateDelay = dm::Millis{1000});

    // Table answers; "listed" adds the identifier to the metadata lists (false removes it).
    void setSetting(uint16_t id, std::vector<zt::Element> value, bool listed = true);
    void failSetting(uint16_t id, std::vector<zt::Element> extra = {}, bool listed = true);
    void setCommand(uint16_t id, std::vector<zt::Element> reply = {}, bool listed = true);
    void failCommand(uint16_t id, std::vector<zt::Element> extra = {}, bool listed = true);

    void injectFault(FaultPlan plan);
    void setFaultEvent(uint16_t id, std::vector<zt::Element> elements = {});
    // Packets from this node carry its route one nibble to the right (02 10 00 00
    // for 21 00 00 00), as the plug-in must accept.
    void setShiftedSource(bool shifted);
    void setHandler(Handler handler);

    // Packets of this node, ready to send.
    zt::Packet metadataPacket() const;
    zt::Packet eventPacket(uint16_t id, std::vector<zt::Element> elements = {}) const;

private:
    friend class SimBase;
    struct Answer {
        uint8_t type;
        std::vector<zt::Element> elements;
    };
    Node(SimBase& base, const zt::Route& route);
    // Callers hold the base's mutex.
    zt::Route source() const;
    zt::Packet packet(uint8_t type, std::vector<zt::Element> elements, uint8_t kind = zt::KindType1) const;
    zt::Packet metadataLocked() const;
    zt::Packet eventLocked(uint16_t id, std::vector<zt::Element> elements) const;
    void list(std::vector<uint16_t>& ids, uint16_t id, bool listed);
    void put(bool setting, uint16_t id, Answer answer, bool listed);

    SimBase& base_;
    zt::Route route_;
    std::optional<std::pair<uint8_t, uint8_t>> version_{{1, 2}};
    Metadata metadata_;
    MetadataTiming timing_ = MetadataTiming::AtOnce;
    dm::Millis lateDelay_{1000};
    std::map<uint16_t, Answer> settings_;
    std::map<uint16_t, Answer> commands_;
    FaultPlan fault_;
    uint16_t faultEventId_ = 0x0A0F;
    std::vector<zt::Element> faultEventElements_;
    bool shifted_ = false;
    Handler handler_;
};

class SimBase {
public:
    // Hooks the device's output; the device must declare the ZT usage as an
    // output (std::invalid_argument otherwise). Reports of other ids go on to
    // the hook that was there before.
    explicit SimBase(TestDevice& device);
    // Unhooks. Destroy it after the plug-in's objects for the device and before
    // whatever the sink delivers to.
    ~SimBase();
    SimBase(const SimBase&) = delete;
    SimBase& operator=(const SimBase&) = delete;

    Node& root() { return node(zt::kRoot); }
    // Created on first use; requests to a route without a node go unanswered.
    Node& node(const zt::Route& route);

    // Where the device's input reports go (the plug-in's input entry).
    void connect(InputPump::Sink sink) { pump_.setSink(std::move(sink)); }
    InputPump& pump() { return pump_; }
    bool waitIdle(dm::Millis timeout = dm::Millis{10000}) { return pump_.waitIdle(timeout); }

    // Unsolicited traffic, through the pump.
    void sendEvent(uint16_t id, std::vector<zt::Element> elements = {}, const zt::Route& from = zt::kRoot,
                   dm::Millis delay = dm::Millis{0});
    void sendMetadata(const zt::Route& from = zt::kRoot, dm::Millis delay = dm::Millis{0});
    void send(const zt::Packet& packet, dm::Millis delay = dm::Millis{0});
    void sendBytes(const zt::Bytes& packet, dm::Millis delay = dm::Millis{0});  // fragmented as they are
    void sendReports(std::vector<zt::Bytes> reports, dm::Millis delay = dm::Millis{0});  // input reports as given
    // Device input beside ZT, through the same pump and in order with it. The
    // base keeps the on/off state of its input usages per report id and sends
    // the usage's whole input report on each change (none when nothing
    // changed); the state is also what the device's feature reads answer.
    // False when the device has no such input button.
    bool setInputUsage(uint16_t usage, bool on, dm::Millis delay = dm::Millis{0});
    // A value of an input report, carried by that report's next send.
    void setInputValue(uint16_t usage, int value);
    // The MOC report (usage 0x8C's id): [id, usage, state], zero-filled to the input length.
    void sendMoc(uint8_t usage, uint8_t state, dm::Millis delay = dm::Millis{0});
    // The firmware-version report (usage 0x84's id, else 0x85's) with these values.
    void sendVersions(const std::map<uint16_t, int>& values, dm::Millis delay = dm::Millis{0});
    // One input report exactly as given: short reports, unknown ids.
    void sendInput(zt::Bytes report, dm::Millis delay = dm::Millis{0});

    // Packet bytes as this device's input reports.
    std::vector<zt::Bytes> inputFragments(const zt::Bytes& packet, bool pad = true) const;

    // The device end of the HID pipe (usage 0xFFA2:0x30, which the device
    // must declare): its answers come back as input reports through the
    // pump, after the pipe delay, as the ZT answers do.
    HidPipePeer& enableHidPipe(uint8_t outputReportId, uint8_t inputReportId);
    HidPipePeer* hidPipe() { return pipe_.get(); }
    void setHidPipeDelay(dm::Millis delay) { pipeDelay_.store(delay.count()); }

    // What the plug-in wrote.
    std::vector<Request> requests() const;
    std::vector<zt::Bytes> outputReports() const;  // every ZT output report
    size_t fragmentErrors() const;  // wrong report length, number or count
    size_t undecodable() const;     // complete packets the codec refused
    void clearRecords();

    uint8_t outputReportId() const { return outputId_; }
    uint8_t inputReportId() const { return inputId_; }
    uint16_t inputLength() const { return inputLength_; }
    uint16_t outputLength() const { return outputLength_; }

private:
    friend class Node;
    struct Burst {
        std::vector<zt::Bytes> reports;
        dm::Millis delay;
    };
    void onOutput(HidReportType type, const zt::Bytes& report);
    std::vector<Burst> answer(Node& node, const Request& request, std::optional<std::vector<zt::Packet>> custom);
    std::vector<zt::Packet> tableAnswer(Node& node, const Request& request, bool& version);
    std::vector<zt::Bytes> spoil(Node& node, const std::vector<zt::Packet>& packets, Fault fault, uint16_t requestId);
    zt::Bytes garbage(size_t size);

    TestDevice& device_;
    std::function<void(HidReportType, const Bytes&)> previous_;
    uint8_t outputId_ = 0;
    uint8_t inputId_ = 0;
    uint16_t inputLength_ = 0;
    uint16_t outputLength_ = 0;

    mutable std::mutex mutex_;  // everything below and every node; taken before the pump's
    std::map<zt::Route, std::unique_ptr<Node>> nodes_;
    zt::Reassembler reassembler_;
    std::vector<Request> requests_;
    std::vector<zt::Bytes> outputReports_;
    size_t fragmentErrors_ = 0;
    size_t undecodable_ = 0;
    uint32_t noise_ = 0x2545F491;
    std::map<uint8_t, std::map<std::pair<uint16_t, uint16_t>, int>> inputState_;  // per input report id

    std::atomic<long long> pipeDelay_{0};
    InputPump pump_;  // its thread stops before the pipe goes
    std::unique_ptr<HidPipePeer> pipe_;  // last: unhooked first
};

}  // namespace sim
