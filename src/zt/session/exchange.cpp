// One request, one reply: the exchanges of the settings catalogue.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "zt/session/controller.h"
#include "zt/session/device_settings.h"
#include "zt/session/input_thread.h"
#include "zt/session/process_state.h"

namespace {
void info(const char* message, const char* function) { dm::logLine(4, message, function); }
void error(const char* message, const char* function) { dm::logLine(2, message, function); }
// The wait's line ends in 1 when a store ended the wait, 0 when the time ran out.
void waitLine(const char* text, bool stored, const char* function) {
    // The text is joined inside the callback, so the string is built only if whenLogging runs it.
    dm::whenLogging([&] { dm::logBuilt(4, std::string(text) + (stored ? "1" : "0"), function); });
}

// Meant for the host's own request: it expects element 0 to be there. Received packets are read
// through carriedValue instead, which can report a missing element.
uint16_t identifier(const ZTPacket& packet) { return getElementValue<uint16_t>(packet.getElement(0)); }

// The first two bytes of element 1, first byte low; missing bytes count as 0.
// Nothing when the packet ended before element 1.
std::optional<unsigned> tuningTag(const ZTPacket& packet) {
    auto bytes = packet.carriedValue<std::vector<uint8_t>>(1);
    if (!bytes) return std::nullopt;
    unsigned low = bytes->size() > 0 ? (*bytes)[0] : 0;
    unsigned high = bytes->size() > 1 ? (*bytes)[1] : 0;
    // The bytes 0x34, 0x12 give 0x34 + 256 * 0x12 = 0x1234; a lone 0x34 gives 0x0034.
    return low + 256 * high;
}

// Whether a received packet repeats the request's identifier; one that ended
// before its identifier repeats none.
bool sameIdentifier(const ZTPacket& request, const ZTPacket& reply) {
    // An empty optional equals no value, so a reply cut short compares false without a separate
    // test.
    return reply.carriedValue<uint16_t>(0) == identifier(request);
}
// A reply with this tag is accepted for whatever tag the request carried. The bytes FF 00 and a
// lone FF both read as this value, since a missing high byte counts as 0.
constexpr unsigned kAnyTuningTag = 0x00FF;

// Ends the host's request bracket once, also when the exchange unwinds.
class EndRequestGuard {
public:
    // The device is kept only when beginRequest returned true, so endRequest is never called for a
    // bracket that did not open. A null device makes the guard do nothing.
    explicit EndRequestGuard(IDevice* device) : device_(device && device->beginRequest() ? device : nullptr) {}
    ~EndRequestGuard() { end(); }
    void end() {
        if (device_) device_->endRequest();
        // Forgetting the device lets an exchange end the bracket early and the destructor run
        // later without a second endRequest.
        device_ = nullptr;
    }
    // A copy would hold the same device and end its bracket a second time.
    EndRequestGuard(const EndRequestGuard&) = delete;
    EndRequestGuard& operator=(const EndRequestGuard&) = delete;

private:
    IDevice* device_;
};
}  // namespace

// What differs between the exchanges that share exchange(): their log lines, waiting times, checks
// before the send and the test that recognises a reply.
struct ZTDeviceSettings::ExchangeRules {
    enum class Support { Command, Setting, None };
    const char* function;
    const char* disabledLine;
    const char* waitLine;
    const char* vectorMissing;
    const char* notReceived;
    // The longest single wait; after each one the filed packets are searched again.
    dm::Millis step;
    // The time allowed for the whole exchange, counted from the return of the send.
    dm::Millis limit;
    // Which support query the identifier must pass before anything is sent; None skips the query.
    Support support;
    bool needsHostDevice;
    // When set, a send result of 1 ends the exchange at once; otherwise the wait for a reply goes
    // ahead whatever the send returned.
    bool sendFailureEnds;
    // Runs while receivedPacketsMutex is held, so it must not take that lock or start an exchange.
    // A default Verdict means the packet is not the reply and the search goes on.
    Verdict (*judge)(const ZTPacket& request, const ZTPacket& candidate);
};

namespace {
using Verdict = ZTDeviceSettings::Verdict;

// An exception with the request's identifier is a reply too: it ends the exchange with a failure
// instead of letting it run into the time limit. The caller's packet stays as it was.
Verdict judgeCommand(const ZTPacket& request, const ZTPacket& reply) {
    int type = reply.getType();
    if ((type != ZT_MSG_COMMAND_SUCCESS && type != ZT_MSG_COMMAND_EXCEPTION) || !sameIdentifier(request, reply))
        return {};
    return {true, type == ZT_MSG_COMMAND_SUCCESS ? DM_RESULT_SUCCESS : DM_RESULT_FAIL, false};
}

Verdict judgeSetting(const ZTPacket& request, const ZTPacket& reply) {
    int type = reply.getType();
    if ((type != ZT_MSG_SETTING_SUCCESS && type != ZT_MSG_SETTING_EXCEPTION) || !sameIdentifier(request, reply))
        return {};
    const bool success = type == ZT_MSG_SETTING_SUCCESS;
    // Only a success is handed back; after an exception the caller's packet still holds the
    // request.
    return {true, success ? DM_RESULT_SUCCESS : DM_RESULT_FAIL, success};
}

Verdict judgeFileTransfer(const ZTPacket& request, const ZTPacket& reply) {
    if (reply.getKind() == ZT_KIND_FILE_TRANSFER) {
        info("Received some kind of file transfer packet.", "ZTDeviceSettings::FileTransferResponseX");
        const auto id = reply.carriedValue<uint16_t>(0);
        // A packet of this kind is taken as the reply without comparing identifiers. Bit 15 of its
        // own identifier decides the outcome: 0x8003 is a success, 0x0003 a failure, and a packet
        // without an identifier also a failure.
        return {true, id && (*id & 0x8000) ? DM_RESULT_SUCCESS : DM_RESULT_FAIL, true};
    }
    // Whatever reply was taken goes back to the caller, an exception included.
    Verdict verdict = judgeSetting(request, reply);
    verdict.handBack = verdict.isReply;
    return verdict;
}
}  // namespace

// The order matters: the thread is checked first, because InitDevice below should not be started
// for an exchange that is refused anyway, and a disabled device is never initialised from here.
std::optional<int> ZTDeviceSettings::prepareExchange(const char* function, const char* disabledLine, bool waits) {
    // A reply could only come through this very thread.
    if (waits && dm::zt::onInputReportThread()) {
        error("Exchange refused on the input-report thread.", function);
        return DM_RESULT_FAIL;
    }
    auto controller = dm::zt::controller();
    if (!controller->isZTEnabled(devicePath)) {
        info(disabledLine, function);
        return DM_RESULT_FAIL;
    }
    if (!controller->isDeviceInited(devicePath)) {
        // The first exchange on a device that is not initialised sets it up; a non-zero result
        // becomes the result of the exchange.
        int result = InitDevice();
        if (result != 0) return result;
    }
    return std::nullopt;
}

// Sends one packet and searches the filed packets after each wait until the judge finds the reply
// or the limit is used up. deviceOperationMutex is held throughout, responseMutex only around the
// waits and receivedPacketsMutex only around the searches; responseMutex is released before each
// search, so keep the two apart when changing this loop.
int ZTDeviceSettings::exchange(ZTPacket& packet, const ZTTarget& target, const ExchangeRules& rules) {
    const auto inUse = this->inUse();
    return DM_xcptnet([&]() -> int {
        if (auto early = prepareExchange(rules.function, rules.disabledLine, true)) return *early;
        auto& s = dm::zt::state();
        std::lock_guard<dm::zt::OperationMutex> operation(s.deviceOperationMutex);

        uint16_t id = identifier(packet);
        if (rules.support == ExchangeRules::Support::Command && !isCommandSupportedAt(target, id))
            return DM_RESULT_NOT_SUPPORTED;
        if (rules.support == ExchangeRules::Support::Setting && !isSettingSupportedAt(target, id))
            return DM_RESULT_NOT_SUPPORTED;
        std::deque<uint8_t> queue;
        if (!serialize(packet, queue)) return DM_RESULT_FAIL;
        if (rules.needsHostDevice && !hostDevice) return DM_RESULT_FAIL;

        // No target, or a target without an address, means the base; its replies are kept by path
        // rather than by address.
        const std::shared_ptr<ZTAddress> address = target ? target->address : nullptr;
        const bool root = !address;
        // Set up after the checks, so a refused request touches neither the waiting list nor the
        // host's bracket. Both are undone on every way out, the bracket first.
        DeviceWaitingAdder waiting(this);
        EndRequestGuard request(hostDevice);

        // The send holds no lock that the receive path needs to file the reply;
        // a reply that comes before the wait moves the count and ends the wait at once.
        const uint64_t sentAt = lockedStoreCount(root);
        int sent = sendPacket(dm::zt::kDirectionSend, queue);
        if (rules.sendFailureEnds && sent == 1) {
            error("setData failed.", rules.function);
            return DM_RESULT_FAIL;
        }
        const auto start = dm::Clock::now();
        std::unique_lock<dm::zt::ResponseMutex> response(s.responseMutex);
        uint64_t seen = sentAt;
        bool stored = waitForStore(response, root, seen, rules.step);
        waitLine(rules.waitLine, stored, rules.function);
        response.unlock();
        // The bracket covers the send and the first wait, with or without a reply; later waits run
        // outside it.
        request.end();

        // The outcome of a packet that is the reply; it goes to the shared slot.
        auto take = [&](const ZTPacket& reply, const Verdict& verdict) {
            // Copied while the locks are held. The caller's packet is overwritten only here,
            // because the judge needs it as the request until a reply is found.
            s.matchedResponsePacket = reply;
            if (verdict.handBack) packet = s.matchedResponsePacket;
            return verdict.result;
        };
        for (;;) {
            {
                std::lock_guard<std::mutex> received(s.receivedPacketsMutex);
                // Read under the same lock as the search. A packet filed after the search moves
                // the count past this value, so the next wait ends at once instead of missing it.
                seen = storeCount(root);
                if (!root) {
                    auto it = packetsByAddress.find(address);
                    if (it == packetsByAddress.end()) {
                        // Not the end of the exchange: the address may have no entry until its
                        // first packet is filed, so the loop goes on waiting.
                        error(rules.vectorMissing, rules.function);
                    } else {
                        auto& packets = it->second.packets;
                        // Oldest first; packets that are not the reply stay filed for whoever
                        // claims them.
                        for (auto p = packets.begin(); p != packets.end(); ++p) {
                            Verdict verdict = rules.judge(packet, *p);
                            if (!verdict.isReply) continue;
                            // Moved out before the erase, which invalidates p; removal keeps one
                            // reply from answering two exchanges.
                            ZTPacket reply = std::move(*p);
                            packets.erase(p);
                            return take(reply, verdict);
                        }
                        error(rules.notReceived, rules.function);
                    }
                } else if (seen != sentAt) {
                    // Only a root packet stored after the request can be its reply.
                    auto it = s.rootPacketsByPath.find(devicePath);
                    // The base has one slot per path and its packet is not removed when taken. The
                    // count test above is what keeps a later exchange from taking the same packet
                    // again.
                    if (it != s.rootPacketsByPath.end()) {
                        Verdict verdict = rules.judge(packet, it->second);
                        if (verdict.isReply) return take(it->second, verdict);
                    }
                }
            }
            // A wake-up without the reply waits only for what is left of the limit.
            const auto left = rules.limit - std::chrono::duration_cast<dm::Millis>(dm::Clock::now() - start);
            // Tested after the search, so a reply that arrives during the last wait is still
            // found.
            if (left <= dm::Millis{0}) return DM_RESULT_FAIL;
            response.lock();
            // With a step of 1000 ms and 400 ms left, this waits at most 400 ms.
            stored = waitForStore(response, root, seen, std::min(rules.step, left));
            waitLine(rules.waitLine, stored, rules.function);
            response.unlock();
        }
    });
}

// The packet is taken by value and the command judge hands nothing back, so the caller learns the
// result but not the reply's content.
int ZTDeviceSettings::RequestX(ZTPacket packet, ZTTarget target) {
    const auto& t = dm::timing();
    const ExchangeRules rules{"ZTDeviceSettings::RequestX",
                              "Request: ZT Device disabled.",
                              "Request back from timed wait.",
                              "RequestX: vector not found in receivedPacketForAddress",
                              "RequestX: Response not received in receivedPacketForAddress So far...waiting",
                              t.exchangeStep,
                              t.exchangeLimit,
                              ExchangeRules::Support::Command,
                              true,
                              false,
                              &judgeCommand};
    return exchange(packet, target, rules);
}

// On success the caller's packet is replaced by the reply, from which the setting's value can be
// read.
int ZTDeviceSettings::ResponseX(ZTPacket& packet, ZTTarget target) {
    const auto& t = dm::timing();
    const ExchangeRules rules{"ZTDeviceSettings::ResponseX",
                              "Response: ZT Device disabled.",
                              "Response back from timed wait.",
                              "ResponseX: Response vector not found in receivedPacketForAddress",
                              "ResponseX: Response not received in receivedPacketForAddress So far...waiting",
                              t.exchangeStep,
                              t.exchangeLimit,
                              ExchangeRules::Support::Setting,
                              true,
                              true,
                              &judgeSetting};
    return exchange(packet, target, rules);
}

int ZTDeviceSettings::FileTransferResponseX(ZTPacket& packet, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::FileTransferResponseX");
    const auto& t = dm::timing();
    // Step and limit are the same, so the first wait may use up the whole time; a store that is
    // not the reply still leads to another wait for the rest. Neither support nor the host device
    // is checked beforehand.
    const ExchangeRules rules{"ZTDeviceSettings::FileTransferResponseX",
                              "Response: ZT Device disabled.",
                              "Response back from timed wait.",
                              "FileTransferResponseX: Response vector not found in receivedPacketForAddress",
                              "ResponseX: Response not received in receivedPacketForAddress So far...waiting",
                              t.fileTransferLimit,
                              t.fileTransferLimit,
                              ExchangeRules::Support::None,
                              false,
                              false,
                              &judgeFileTransfer};
    return exchange(packet, target, rules);
}

// The target is ignored. No operation lock is taken and the waiting list is left alone; the result
// is that of sendPacket, which says nothing about how the device reacted.
int ZTDeviceSettings::FileTransferNoResponseX(ZTPacket& packet, ZTTarget) {
    DM_TRACE("ZTDeviceSettings::FileTransferNoResponseX");
    return DM_xcptnet([&]() -> int {
        // Nothing is awaited, so this may also run on the input-report thread.
        if (auto early = prepareExchange("ZTDeviceSettings::FileTransferNoResponseX", "Response: ZT Device disabled.", false))
            return *early;
        std::deque<uint8_t> queue;
        if (!serialize(packet, queue)) return DM_RESULT_FAIL;
        return sendPacket(dm::zt::kDirectionSend, queue);
    });
}

// Like a command exchange with the base, but the reply must also carry the request's tag and the
// caller sets the time limit. The host's request bracket and the shared slot for matched replies
// are not used.
int ZTDeviceSettings::TuningRequest(ZTPacket& packet, unsigned timeoutMs) {
    const auto inUse = this->inUse();
    return DM_xcptnet([&]() -> int {
        const char* fn = "ZTDeviceSettings::TuningRequest";
        const char* waitText = "Request back from timed wait.";
        if (auto early = prepareExchange(fn, "Request: ZT Device disabled.", true)) return *early;
        // Read before the loop, since the packet is replaced by the reply on success. A request
        // without a tag counts as tag 0.
        const unsigned tag = tuningTag(packet).value_or(0);
        auto& s = dm::zt::state();
        std::lock_guard<dm::zt::OperationMutex> operation(s.deviceOperationMutex);
        if (!isCommandSupported(identifier(packet))) return DM_RESULT_NOT_SUPPORTED;

        DeviceWaitingAdder waiting(this);
        std::deque<uint8_t> queue;
        if (!serialize(packet, queue)) return DM_RESULT_FAIL;
        const dm::Millis timeout{timeoutMs};
        // Taken before the send, so a reply filed before the wait begins still counts as new.
        uint64_t seen = lockedStoreCount(true);
        sendPacket(dm::zt::kDirectionSend, queue);
        const auto start = dm::Clock::now();
        std::unique_lock<dm::zt::ResponseMutex> response(s.responseMutex);
        bool stored = waitForStore(response, true, seen, timeout);
        waitLine(waitText, stored, fn);
        response.unlock();
        // Nothing was stored in the whole timeout, so the slot can only hold an older packet and
        // is not examined.
        if (!stored) return DM_RESULT_FAIL;

        for (;;) {
            {
                std::lock_guard<std::mutex> received(s.receivedPacketsMutex);
                seen = storeCount(true);
                auto it = s.rootPacketsByPath.find(devicePath);
                if (it != s.rootPacketsByPath.end()) {
                    const ZTPacket& reply = it->second;
                    Verdict verdict = judgeCommand(packet, reply);
                    // An exception with the right identifier fails the request before any tag is
                    // compared.
                    if (verdict.isReply && verdict.result != 0) return DM_RESULT_FAIL;
                    if (verdict.isReply) {
                        // A reply without its tag answers no request in particular.
                        const auto replyTag = tuningTag(reply);
                        // For a request tagged 0x0005, replies tagged 0x0005 or 0x00FF are
                        // accepted; one tagged 0x0006 is passed over and the wait goes on.
                        if (replyTag && (*replyTag == tag || *replyTag == kAnyTuningTag)) {
                            // Copied under the lock, because reply refers to the slot that the
                            // next packet from the base overwrites.
                            packet = reply;
                            return DM_RESULT_SUCCESS;
                        }
                    }
                }
            }
            auto elapsed = std::chrono::duration_cast<dm::Millis>(dm::Clock::now() - start);
            // Also keeps the remaining time below above zero: with a timeout of 1000 ms and 300 ms
            // gone, the next wait gets 700 ms.
            if (elapsed >= timeout) return DM_RESULT_FAIL;
            response.lock();
            stored = waitForStore(response, true, seen, timeout - elapsed);
            waitLine(waitText, stored, fn);
            response.unlock();
            if (!stored) return DM_RESULT_FAIL;
        }
    });
}

// The short forms pass a null target, so their exchanges address the base.
int ZTDeviceSettings::Request(ZTPacket packet) {
    return DM_xcptnet([&] { return RequestX(packet, nullptr); });
}

int ZTDeviceSettings::Response(ZTPacket& packet) {
    return DM_xcptnet([&] { return ResponseX(packet, nullptr); });
}

int ZTDeviceSettings::FileTransferResponse(ZTPacket& packet) {
    return DM_xcptnet([&] { return FileTransferResponseX(packet, nullptr); });
}

int ZTDeviceSettings::FileTransferNoResponse(ZTPacket& packet) {
    return DM_xcptnet([&] { return FileTransferNoResponseX(packet, nullptr); });
}
