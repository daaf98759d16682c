/*
 * Turns a base's raw input reports into typed events for the callbacks the host has registered.
 * The constructor looks up the report ids, and the first byte of a report then picks its route. ZT
 * fragments collect in one reassembly buffer until a packet parses; an event packet is dispatched,
 * while a reply also has its raw bytes passed to the host command. HID pipe responses are
 * classified and split further into firmware update, display, serial number, audio and link
 * quality handling. The host command can be released at any time, so methods take a use of it and
 * check that before reaching it.
 */
#include "events/device_events.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "events/record_builders.h"
#include "events/pipe_responses.h"
#include "frame/live_objects.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"
#include "zt/session/input_thread.h"
#include "zt/wire/packet.h"
#include "zt/wire/vendor_usages.h"

using namespace dm::events;
using namespace dm::vendor;

namespace {
constexpr const char* kSetInputReport = "BaseDeviceEvents2::setInputReport";
// The operation's name followed by the text, fixed: nothing to build per fragment.
constexpr const char* kZTDataReceived = "BaseDeviceEvents2::setInputReportZTData received";
constexpr int kZTReceived = 10;  // setData data type of a received ZT packet

// Identifiers of the setting replies that raise an event besides going to the host command;
// onZTReply acts on them for success packets alone.
constexpr uint16_t kFeatureLock = 0x0F12;
constexpr uint16_t kHeadsetCallStatus = 0x0E22;
constexpr uint16_t kDeviceGuid = 0x0A1E;

// Gives the report back on whichever way the scope is left, an exception included. The pointer
// must not be null.
struct ReportRelease {
    IReport* report;
    ~ReportRelease() { report->release(); }
};
}  // namespace

// ---- query ----

bool DeviceEventsQuery::queryLinkQualityEvents(ILinkQualityEvents** out) { return castOwner(out); }
bool DeviceEventsQuery::queryLinkQualityEventsCallback(ILinkQualityEventsCallback** out) { return castOwner(out); }
bool DeviceEventsQuery::queryAudioIntelligenceEvents(IAudioIntelligenceEvents** out) { return castOwner(out); }
bool DeviceEventsQuery::queryAudioIntelligenceEventsCallback(IAudioIntelligenceEventsCallback** out) {
    return castOwner(out);
}
bool DeviceEventsQuery::queryAudioSenseEvents(IAudioSenseEvents** out) { return castOwner(out); }
bool DeviceEventsQuery::queryAudioSenseEventsCallback(IAudioSenseEventsCallback** out) { return castOwner(out); }
bool DeviceEventsQuery::queryMOCEventsExt(IMOCEventsExt** out) { return castOwner(out); }
bool DeviceEventsQuery::queryMOCEventsExtCallback(IMOCEventsExtCallback** out) { return castOwner(out); }
bool DeviceEventsQuery::queryMOCEvents(IMOCEvents** out) { return castOwner(out); }
bool DeviceEventsQuery::queryMOCEventsCallback(IMOCEventsCallback** out) { return castOwner(out); }
bool DeviceEventsQuery::queryMobilePresenceEvents(IMobilePresenceEvents** out) { return castOwner(out); }
bool DeviceEventsQuery::queryHIDPipeEvents(IHIDPipeEvents** out) { return castOwner(out); }
bool DeviceEventsQuery::queryBaseEvents(IBaseEvents** out) { return castOwner(out); }
bool DeviceEventsQuery::queryDeviceEventsExt(IDeviceEventsExt** out) { return castOwner(out); }
bool DeviceEventsQuery::queryDeviceEvents(IDeviceEvents** out) { return ownerInterface(out); }

// ---- life cycle ----

BaseDeviceEvents2::BaseDeviceEvents2(IDevice* device) : device_(device) {
    query_.setOwner(static_cast<IDeviceEvents*>(this));
    DM_TRACE("BaseDeviceEvents2::BaseDeviceEvents2");
    if (device_) device_->getDeviceAttributes(&attributes_);
    IHostCommand* hostCommand = nullptr;
    if (device_) device_->getHostCommand(&hostCommand);
    // Never read when foreign; held through its lifeline, as the host may release it first.
    hostCommand_ = dm::heldObject<BaseHostCommand2>(hostCommand);
    // Throwing from the constructor means the destructor does not run; the members built so far
    // are destroyed by the language.
    if (!hostCommand_.given()) throw std::runtime_error("Getting host command failed!");
    // Must come before the decoder is made below, since that depends on whether the HID pipe id
    // was found.
    InitReportIDs();
    const DeviceCaps* caps = attributes_ ? attributes_->getCaps() : nullptr;
    // Without capabilities the report length passed on is 0, here and to the decoder.
    reassembly_ = ZTReassembly(caps ? caps->inputReportLength : 0);
    if (reportIds_.hidPipe)
        displayDecoder_ = std::make_shared<HidPipeDataDecode>(static_cast<IDeviceSettings*>(hostCommand_.use().get()),
                                                              caps ? caps->inputReportLength : 0,
                                                              reportIds_.hidPipeId);
}

BaseDeviceEvents2::~BaseDeviceEvents2() {
    DM_TRACE("BaseDeviceEvents2::~BaseDeviceEvents2");
    // Called from the body, while the members still exist; they are destroyed after it returns.
    endAudioMixer();
    // The worker, declared last, is joined first; the lists go after it.
}

// Asks the input report for the id of each usage on the vendor page. Without attributes or a
// report it returns early, and reportIds_ keeps its initial values.
void BaseDeviceEvents2::InitReportIDs() {
    DM_TRACE("BaseDeviceEvents2::InitReportIDs");
    if (!attributes_) return;
    IReport* report = attributes_->createReport(HID_REPORT_INPUT);
    if (!report) return;
    ReportRelease release{report};
    auto find = [&](uint16_t usage, bool& found, uint8_t& id) {
        // A status of 0 means the usage exists. The flag is kept beside the id so that users need
        // not read a missing usage out of the id's value.
        found = report->findReportId(kVendorPage, usage, &id) == 0;
    };
    auto& ids = reportIds_;
    find(kUsageBaseVersion, ids.firmwareVersion, ids.firmwareVersionId);
    // The remote's version usage is a fallback into the same fields, so later code cannot tell
    // which of the two was found.
    if (!ids.firmwareVersion) find(kUsageRemoteVersion, ids.firmwareVersion, ids.firmwareVersionId);
    find(kUsageDFU, ids.dfu, ids.dfuId);
    find(kUsageHidPipe, ids.hidPipeFirst, ids.hidPipeFirstId);
    find(kUsageMOCReport, ids.moc, ids.mocId);
    find(kUsageZTData, ids.ztData, ids.ztDataId);
    find(kUsageHidPipe, ids.hidPipe, ids.hidPipeId);
}

void BaseDeviceEvents2::Release() {
    xcptnet([this] {
        DM_TRACE("BaseDeviceEvents2::Release");
        // Flag 1 frees the object as well, so the caller must not use its pointer after Release.
        deletingDestructor(1);
    });
}

// Bit 0 of the flags decides about the memory: 1 destroys and frees, 0 just destroys and leaves
// the storage to the caller. The returned pointer is a bare address by then and must not be
// dereferenced.
void* BaseDeviceEvents2::deletingDestructor(unsigned flags) {
    if (flags & 1) {
        delete this;
    } else {
        this->~BaseDeviceEvents2();
    }
    return this;
}

// The query object is a member: it ends with this object and is not the caller's to delete.
IDeviceEventsQuery* BaseDeviceEvents2::getInterfaceQuery() { return &query_; }

// ---- register and unregister ----

#define DM_EVENTS_REGISTER_PAIR(Kind, Callback, list)                          \
    int BaseDeviceEvents2::regCb##Kind(Callback* callback) {                   \
        const auto inCall = lifeline_->enter();                                \
        DM_TRACE("BaseDeviceEvents2::regCb" #Kind);                            \
        return dm::registerCallback(list, callback);                           \
    }                                                                          \
    int BaseDeviceEvents2::unregCb##Kind(Callback* callback) {                 \
        const auto inCall = lifeline_->enter();                                \
        DM_TRACE("BaseDeviceEvents2::unregCb" #Kind);                          \
        return dm::unregisterCallback(list, callback);                         \
    }

// Each row expands to two methods on one list, here regCbDeviceEvents and unregCbDeviceEvents on
// deviceEvents_. A new kind of event needs one more row and its list.
DM_EVENTS_REGISTER_PAIR(DeviceEvents, IDeviceEventsCallback, deviceEvents_)
DM_EVENTS_REGISTER_PAIR(DeviceEventsExt, IDeviceEventsExtCallback, deviceEventsExt_)
DM_EVENTS_REGISTER_PAIR(BaseEvents, IBaseEventsCallback, baseEvents_)
DM_EVENTS_REGISTER_PAIR(MobilePresenceEvents, IMobilePresenceEventsCallback, mobilePresenceEvents_)
DM_EVENTS_REGISTER_PAIR(MOCEvents, IMOCEventsCallback, mocEvents_)
DM_EVENTS_REGISTER_PAIR(HIDPipeEvents, IHIDPipeEventsCallback, hidPipeEvents_)
DM_EVENTS_REGISTER_PAIR(AudioSenseEvents, IAudioSenseEventsCallback, audioSenseEvents_)
DM_EVENTS_REGISTER_PAIR(AudioIntelligenceEvents, IAudioIntelligenceEventsCallback, audioIntelligenceEvents_)
DM_EVENTS_REGISTER_PAIR(LinkQualityEvents, ILinkQualityEventsCallback, linkQualityEvents_)
#undef DM_EVENTS_REGISTER_PAIR

// Untraced, unlike the others.
int BaseDeviceEvents2::regCbDFUEvents(IDFUEventsCallback* callback) {
    // Held in a named variable so that it lasts until the method returns; an unnamed temporary
    // would end before the list is touched.
    const auto inCall = lifeline_->enter();
    return dm::registerCallback(dfuEvents_, callback);
}
int BaseDeviceEvents2::unregCbDFUEvents(IDFUEventsCallback* callback) {
    const auto inCall = lifeline_->enter();
    return dm::unregisterCallback(dfuEvents_, callback);
}

// The list lives in the display decoder; a device without the HID pipe has none.
int BaseDeviceEvents2::regCbMOCEventsExt(IMOCEventsExtCallback* callback) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceEvents2::regCbMOCEventsExt");
    return displayDecoder_ ? displayDecoder_->regCbMOCEventsExt(callback) : int(DM_RESULT_FAIL);
}
int BaseDeviceEvents2::unregCbMOCEventsExt(IMOCEventsExtCallback* callback) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceEvents2::unregCbMOCEventsExt");
    return displayDecoder_ ? displayDecoder_->unregCbMOCEventsExt(callback) : int(DM_RESULT_FAIL);
}

void BaseDeviceEvents2::ProcessMOCDisplayData(const uint8_t* report, uint32_t length) {
    DM_TRACE("BaseDeviceEvents2::ProcessMOCDisplayData");
    if (displayDecoder_) displayDecoder_->process(report, length);
}

// ---- input reports ----

int BaseDeviceEvents2::setInputReport(const uint8_t* report, uint32_t length) {
    // The net stands outside the trace scope, so an exception marks the exit line.
    return DM_xcptnetFail([&] {
        // Locals end in reverse order, so the input-thread scope and the trace are finished before
        // this use of the lifeline is given up.
        const auto inCall = lifeline_->enter();
        DM_TRACE(kSetInputReport);
        dm::zt::InputReportThreadScope inputThread;
        return dispatchInputReport(report, length);
    });
}

// The first byte is the report id, so the null and empty checks must precede routeOf. A null
// report is an illegal argument, whereas an empty one is accepted and ignored.
int BaseDeviceEvents2::dispatchInputReport(const uint8_t* report, uint32_t length) {
    if (!report) return DM_RESULT_ILLEGAL_ARGUMENT;
    if (length == 0) return 0;
    switch (routeOf(reportIds_, report[0])) {
        case InputRoute::FirmwareVersion:
            dm::logLine(5, "Device FW Version report received", kSetInputReport);
            GetVersion(report, length);
            return 0;
        case InputRoute::Dfu:
            // The length is tested before the second byte is read, and a second byte of 0xFF
            // raises no event. The event itself carries kind 1 and no bytes.
            if (length >= kMinDfuReport && report[1] != 0xFF) fireDfu(1, nullptr, 0);
            return 0;
        case InputRoute::Moc:
            if (length < kMinMocReport) return 0;
            dm::logLine(5, "MOC report received", kSetInputReport);
            HandleMOCReport(report, length);
            return 0;
        case InputRoute::ZTData:
            return onZTFragment(report, length);
        case InputRoute::HidPipe:
            return onHidPipeResponse(report, length);
        case InputRoute::VendorUsages:
            return handleVendorUsages(report, length);
    }
    // A report that matches none of the routes above is ignored and answered with success.
    return 0;
}

// Adds one fragment and goes on only when it completes a packet. Fragments that are too short, or
// leave the packet incomplete, return 0, so the caller sees no difference between waiting and
// ignoring.
int BaseDeviceEvents2::onZTFragment(const uint8_t* report, uint32_t length) {
    if (length < kMinZTFragment) return 0;
    dm::logLine(5, kZTDataReceived, kSetInputReport);
    if (reassembly_.add(report, length) != ZTReassembly::Step::Complete) return 0;
    // A packet that does not parse stays in the buffer until the next fragment 1.
    ZTPacketPtr packet = parsePacket(reassembly_.bytes());
    if (!packet) return 0;
    // Replies and events are the host command's business; without it they go.
    if (!hostCommand_.use()) {
        dm::logLine(3, "ZT packet dropped: the host command is released", kSetInputReport);
        reassembly_.clear();
        return 0;
    }
    if (packet->getType() == ZT_MSG_EVENT) {
        // An event needs just the parsed packet, so the buffer can be emptied before dispatch. A
        // reply cannot do this: onZTReply still hands on the raw bytes and clears them itself.
        reassembly_.clear();
        return dispatchZTEvent(packet);
    }
    return onZTReply(*packet);
}

// The order matters to listeners: a feature-lock list is announced before the reply reaches the
// host command, while headset and GUID replies are handled after it. The buffer is cleared last.
int BaseDeviceEvents2::onZTReply(const ZTPacket& packet) {
    // Checked again although onZTFragment has just done so, because the host may release the
    // command in between. The local keeps its use for the rest of the method.
    const auto hostCommand = this->hostCommand();
    int result = 0;
    const bool success = packet.getType() == ZT_MSG_SETTING_SUCCESS;
    const uint16_t id = packet.identifier();
    // A reply that ended before its list announces nothing; it still goes to its requester.
    const auto lockList = packet.carriedValue<std::vector<uint16_t>>(1);
    if (success && id == kFeatureLock && lockList) {
        BaseEventRecord record = makeBaseEventRecordFromList(*lockList);
        // A list from the base itself goes to this object's own listeners; one from another
        // address is announced to the connected device, which needs the device manager.
        if (fromRoot(packet)) {
            baseEvents_.nothrow_fire(&IBaseEventsCallback::onBaseEventReceived, &record);
        } else if (!device_->getDeviceManager()) {
            // Only the announcement is lost; the reply still reaches its requester.
            result = DM_RESULT_FAIL;
        } else {
            announceToConnectedDevice(packet, record);
        }
    }
    // A reference, not a copy, so the buffer must not be cleared before setData has been given the
    // bytes.
    const auto& bytes = reassembly_.bytes();
    if (hostCommand) hostCommand->setData(kZTReceived, bytes.data(), static_cast<int>(bytes.size()));
    if (success && id == kHeadsetCallStatus) {
        HandleHeadsetCallStatus(packet);
    } else if (success && id == kDeviceGuid) {
        fireGuid(packet);
    }
    reassembly_.clear();
    return result;
}

void BaseDeviceEvents2::fireGuid(const ZTPacket& packet) {
    constexpr size_t kGuidBytes = 16;
    // The 98 counts from the start of the record. Subtracting the offset of the bytes array gives
    // an index into that array, so the GUID lands at byte 98 of the whole record.
    constexpr size_t kGuidOffset = 98 - offsetof(BaseEventRecord, bytes);
    const auto guid = packet.carriedValue<std::vector<uint8_t>>(1);
    // A reply that carries no value raises no event.
    if (!guid) return;
    BaseEventRecord record = makeBaseEventRecord(30);
    record.count = static_cast<int>(kGuidBytes);
    // The size test keeps the copy inside the 16-byte field. A 12-byte value fills the first 12
    // bytes and leaves the rest as the record was made, with count still 16.
    if (guid->size() <= kGuidBytes) std::copy(guid->begin(), guid->end(), record.bytes + kGuidOffset);
    baseEvents_.nothrow_fire(&IBaseEventsCallback::onBaseEventReceived, &record);
}

// A released host command also yields false, so false does not prove that the packet came from a
// connected device.
bool BaseDeviceEvents2::fromRoot(const ZTPacket& packet) {
    const auto hostCommand = this->hostCommand();
    return hostCommand && hostCommand->ztDeviceSettings().isRootAddress(packet);
}

int BaseDeviceEvents2::onHidPipeResponse(const uint8_t* report, uint32_t length) {
    const PipeAction action = classifyPipeResponse(report, length);
    // Returns ahead of the log line, so short responses leave no trace in the log.
    if (action.what == PipeResponse::Short) return 0;
    dm::logLine(5, "HID pipe data report received", kSetInputReport);
    switch (action.what) {
        case PipeResponse::DfuWhole:
            // The report is passed on whole, its id byte included.
            fireDfu(action.dfuKind, report, length);
            return 0;
        case PipeResponse::Tolvane:
            return onTolvaneResponse(report, length);
        case PipeResponse::DisplayData:
            ProcessMOCDisplayData(report, length);
            return 0;
        case PipeResponse::HidPipeEvent: {
            HIDPipeEventRecord record = makeHIDPipeEventRecord(report, length);
            hidPipeEvents_.nothrow_fire(&IHIDPipeEventsCallback::onHIDPipeEvent, &record);
            return 0;
        }
        // Short has already returned above; it is listed so that the switch names the value.
        case PipeResponse::Short:
        case PipeResponse::Ignored:
            break;
    }
    return 0;
}

// The pointer leads into the input report, so it is good just for this call, and
// kSerialNumberBytes bytes must be readable behind it.
void BaseDeviceEvents2::persistSerialNumber(int kind, const uint8_t* serialNumber) {
    const auto hostCommand = this->hostCommand();
    if (hostCommand) hostCommand->persistSerialNumber(kind, serialNumber);
}

int BaseDeviceEvents2::onTolvaneResponse(const uint8_t* report, uint32_t length) {
    const auto hostCommand = this->hostCommand();
    // Asked for before the identifier is looked at, so audio and link quality events also stop
    // with a failure once the host command is released.
    if (!hostCommand) return DM_RESULT_FAIL;
    // No length is passed here, so the report must already be long enough to hold the identifier;
    // onHidPipeResponse has turned short ones away.
    const uint16_t id = tolvaneIdentifier(report);
    // Kind 0 is a valid serial number kind; a negative one means the identifier is something else
    // and goes on to the switch.
    if (const int kind = serialNumberKindOf(id); kind >= 0) {
        // The whole serial number must fit behind its offset. A shorter report stores nothing and
        // is still answered with 0.
        if (length >= kSerialNumberOffset + kSerialNumberBytes) persistSerialNumber(kind, report + kSerialNumberOffset);
        return 0;
    }
    switch (id) {
        case 0x0F05: {
            // Starts zeroed, and is fired only if the reader accepts the report; a rejected one is
            // dropped with 0.
            AALAcousticIncidentRecord record{};
            if (readAcousticIncident(report, length, record))
                audioIntelligenceEvents_.nothrow_fire(&IAudioIntelligenceEventsCallback::onAALAcousticIncidentReportRecieved,
                                                      &record);
            return 0;
        }
        case 0x0F0B: {
            AALTWARecord record{};
            if (readTWAReport(report, length, record))
                audioIntelligenceEvents_.nothrow_fire(&IAudioIntelligenceEventsCallback::onAALTWAReportRecieved, &record);
            return 0;
        }
        case 0x0F50: {
            LinkQualityRecord record;
            // Just a complete reading is fired. Too many raw bytes are logged and a short report
            // is dropped silently, and in each case the caller gets 0.
            switch (readLinkQuality(report, length, record)) {
                case LinkQualityRead::Ok:
                    linkQualityEvents_.nothrow_fire(&ILinkQualityEventsCallback::linkQualityEventsCallbackSlot0, &record);
                    break;
                case LinkQualityRead::TooManyBytes: {
                    // The text is put together inside the lambda, so its cost arises only if
                    // whenLogging runs it.
                    dm::whenLogging([] {
                        std::ostringstream line;
                        line << "Too many raw bytes received for Link Quality data.";
                        logStreamError(line, kSetInputReport);
                    });
                    break;
                }
                case LinkQualityRead::Short:
                    break;
            }
            return 0;
        }
        // An unknown identifier is logged but does not count as a failure.
        default:
            dm::logLine(3, "Unrecognized Tolvane command response.", kSetInputReport);
            return 0;
    }
}

void BaseDeviceEvents2::fireDfu(int kind, const uint8_t* bytes, uint32_t length) {
    // The record points into this copy, valid for the duration of the fire.
    std::vector<uint8_t> copy(bytes, bytes + length);
    // Zeroed first, so an event without bytes, such as the one from the firmware update route, has
    // three null pointers.
    DFUEventRecord record{};
    // The three pointers describe a range as a vector does: last lies one past the final byte. For
    // a 64-byte report last is first plus 64, and endOfStorage is at or beyond it.
    if (!copy.empty()) {
        record.first = copy.data();
        record.last = copy.data() + copy.size();
        record.endOfStorage = copy.data() + copy.capacity();
    }
    record.kind = kind;
    dfuEvents_.nothrow_fire(&IDFUEventsCallback::dfuEventsCallbackSlot0, &record);
}
