/*
 * Builds the byte messages that drive a display and sends them as fixed-length reports. An
 * operation fills a body, low byte first, and passes it to write(), which checks the size, lets
 * frames() cut it and sends the pieces in order until one fails. SetMultiCallState() sends a whole
 * series of messages and holds mutex_ across it, so a softphone name, which takes the same lock,
 * cannot land in between.
 */
#include "listeners/display_encoder.h"

#include <algorithm>
#include <sstream>

#include "frame/log.h"
#include "frame/text.h"
#include "settings_interfaces.h"

using namespace dm::listeners;

namespace {
// Counts the five single bytes and two 16-bit lengths that frames() puts first; the continuation
// header is four single bytes.
constexpr int kFirstHeader = 9;
constexpr int kContinuationHeader = 4;
// The total length travels in 16 bits, so a longer body could not be described.
constexpr std::size_t kMaxBody = 0xFFFF;
constexpr int kRawData = 3;  // setData type

void appendByte(std::vector<uint8_t>& b, int value) { b.push_back(static_cast<uint8_t>(value)); }
// Low byte first: 0x1234 is appended as 34 12.
void appendU16(std::vector<uint8_t>& b, unsigned value) {
    b.push_back(static_cast<uint8_t>(value));
    b.push_back(static_cast<uint8_t>(value >> 8));
}
void appendText(std::vector<uint8_t>& b, const DMString& text) {
    for (DMChar c : text) appendU16(b, c);
}
void appendU32(std::vector<uint8_t>& b, uint32_t value) {
    appendU16(b, value & 0xFFFF);
    appendU16(b, value >> 16);
}

// A host text up to its terminator, never more than the body can carry.
DMString boundedText(const DMChar* text) {
    DMString s;
    if (!text) return s;
    for (std::size_t i = 0; i < kDisplayTextUnits && text[i]; ++i) s.push_back(text[i]);
    return s;
}

// The 16 identifier bytes and the value of an entry.
void appendCall(std::vector<uint8_t>& b, IDisplayCallEntry* entry) {
    // Zeroed, so an entry that fills in nothing sends zeros and not stack contents.
    uint8_t id[16] = {};
    entry->callEntrySlot1(id);
    b.insert(b.end(), id, id + sizeof id);
    appendU32(b, entry->callEntrySlot3());
}
}  // namespace

HidPipeDataEncode::HidPipeDataEncode(int reportLength, IDeviceSettings* output, uint8_t reportId)
    : reportLength_(reportLength), output_(output), reportId_(reportId) {}

// Needs a report length of at least 9, or room would wrap around; write() checks this before
// calling. With length 64 and a 200-byte body, the first report carries 55 bytes and the
// continuations 60, 60 and 25, numbered 2 to 4. At length 9 the first report carries no body bytes
// at all.
std::vector<std::vector<uint8_t>> HidPipeDataEncode::frames(uint8_t reportId, int reportLength, uint8_t type,
                                                            const Body& body) {
    const std::size_t L = static_cast<std::size_t>(reportLength);
    const std::size_t n = body.size();
    const std::size_t room = L - kFirstHeader;
    const std::size_t here = std::min(n, room);
    Body first{reportId, 0xFF, 1, type, 1};
    // The whole body's length comes first, then the part in this report: 200 and 55 in the
    // example.
    appendU16(first, static_cast<unsigned>(n));
    appendU16(first, static_cast<unsigned>(here));
    first.insert(first.end(), body.begin(), body.begin() + static_cast<long>(here));
    // Zero padding brings a short report to full length; the lengths in the header tell the body
    // from the padding.
    first.resize(L, 0);
    std::vector<Body> reports{std::move(first)};
    uint8_t sequence = 2;
    for (std::size_t at = here; at < n; ++sequence) {
        const std::size_t take = std::min(n - at, L - kContinuationHeader);
        Body next{reportId, 0xFF, sequence, 0x10};
        next.insert(next.end(), body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at + take));
        next.resize(L, 0);
        reports.push_back(std::move(next));
        at += take;
    }
    return reports;
}

// Both refusals come before the first report, so nothing is sent then. After a failed setData()
// the rest is skipped, but reports already sent are not taken back.
int HidPipeDataEncode::write(uint8_t type, const Body& body) {
    if (!output_ || reportLength_ < kFirstHeader) return DM_RESULT_FAIL;
    if (body.size() > kMaxBody) return DM_RESULT_ILLEGAL_ARGUMENT;
    int status = 0;
    for (const Body& report : frames(reportId_, reportLength_, type, body)) {
        status = output_->setData(kRawData, report.data(), static_cast<int>(report.size()));
        if (status != 0) break;
    }
    return status;
}

int HidPipeDataEncode::SetLocale(int locale) {
    DM_TRACE("HidPipeDataEncode::SetLocale");
    Body body;
    // Only the low 16 bits go out: 0x10409 is sent as 09 04.
    appendU16(body, static_cast<unsigned>(locale) & 0xFFFF);
    return write(kDisplayLocale, body);
}

int HidPipeDataEncode::SetDateTime(const DisplayDateTime* t) {
    DM_TRACE("HidPipeDataEncode::SetDateTime");
    if (!t) return DM_RESULT_ILLEGAL_ARGUMENT;
    std::ostringstream digits;
    digits.fill('0');
    // A stream's width lasts for one output only, so it is set again before each field.
    digits.width(4);
    digits << t->year;
    // The casts keep a byte-sized field from printing as a character. Minute 7 and second 9 give
    // 0709; with a four-digit year the text has 14 digits, 28 bytes in the body.
    for (int field : {int(t->month), int(t->day), int(t->hour), int(t->minute), int(t->second)}) {
        digits.width(2);
        digits << field;
    }
    Body body;
    for (char c : digits.str()) appendU16(body, static_cast<unsigned char>(c));
    return write(kDisplayDateTime, body);
}

int HidPipeDataEncode::SetPresence(int first, int second) {
    DM_TRACE("HidPipeDataEncode::SetPresence");
    Body body;
    appendByte(body, first);
    appendByte(body, second);
    return write(kDisplayPresence, body);
}

int HidPipeDataEncode::SetDefaultSoftphone(int softphone) {
    DM_TRACE("HidPipeDataEncode::SetDefaultSoftphone");
    Body body;
    appendByte(body, softphone);
    return write(kDisplayDefaultSoftphone, body);
}

int HidPipeDataEncode::SetDateTimeFormat(int locale) {
    DM_TRACE("HidPipeDataEncode::SetDateTimeFormat");
    const uint32_t id = static_cast<uint32_t>(locale);
    DMString text = GetShortDateFormat(id) + DMString(1, DMChar(0x20)) + GetShortTimeFormat(id);
    Body body;
    appendText(body, text);
    return write(kDisplayDateTimeFormat, body);
}

int HidPipeDataEncode::SetSoftphoneName(int id, const DMString& name) {
    DM_TRACE("HidPipeDataEncode::SetSoftphoneName");
    Body body;
    appendByte(body, id);
    appendText(body, name);
    boost::lock_guard<boost::mutex> lock(mutex_);
    // The size check in write() limits the name: one id byte and 32767 units make exactly 65535
    // bytes, and one more unit is refused.
    return write(kDisplaySoftphoneName, body);
}

int HidPipeDataEncode::SetMultiCallState(int count, IDisplayCallEntry** entries) {
    DM_TRACE("HidPipeDataEncode::SetMultiCallState");
    // The count has to fit its single byte. Arguments and entries are checked before anything is
    // sent, so a bad list leaves the display as it was.
    if (count < 0 || count > 255 || (count > 0 && !entries)) return DM_RESULT_ILLEGAL_ARGUMENT;
    for (int i = 0; i < count; ++i)
        if (!entries[i]) return DM_RESULT_ILLEGAL_ARGUMENT;
    Body body;
    appendByte(body, count);
    // An entry takes 22 bytes: one, then the 16 identifier bytes and the 4-byte value, then one.
    // Two calls make a body of 45 bytes.
    for (int i = 0; i < count; ++i) {
        IDisplayCallEntry* entry = entries[i];
        appendByte(body, entry->callEntrySlot5());
        appendCall(body, entry);
        appendByte(body, entry->callEntrySlot7());
    }
    boost::lock_guard<boost::mutex> lock(mutex_);
    int status = write(kDisplayCallList, body);
    // The list goes first, then the names, each repeating its entry's identifier and value. The
    // first failure ends the series. The senders take no lock themselves, since this thread
    // already holds mutex_.
    for (int i = 0; status == 0 && i < count; ++i) status = SendCallerName(entries[i]);
    for (int i = 0; status == 0 && i < count; ++i) status = SendFriendlyName(entries[i]);
    return status;
}

int HidPipeDataEncode::SendCallerName(IDisplayCallEntry* entry) {
    DM_TRACE("HidPipeDataEncode::SendCallerName");
    return sendName(entry, kDisplayCallerName, entry->callEntrySlot9());
}

int HidPipeDataEncode::SendFriendlyName(IDisplayCallEntry* entry) {
    DM_TRACE("HidPipeDataEncode::SendFriendlyName");
    return sendName(entry, kDisplayFriendlyName, entry->callEntrySlot11());
}

int HidPipeDataEncode::sendName(IDisplayCallEntry* entry, uint8_t type, const DMChar* name) {
    Body body;
    appendCall(body, entry);
    // A null name is sent as empty text. Behind the 20 bytes of the call, at most 32757 units fit;
    // write() refuses a longer name.
    appendText(body, boundedText(name));
    return write(type, body);
}
