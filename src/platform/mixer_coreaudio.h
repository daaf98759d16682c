// Core Audio endpoints through COM. Windows builds call the multimedia device
// enumerator and IAudioEndpointVolume; elsewhere the stand-in of mixer_fake.h
// answers. Results are HRESULT values (negative on failure).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dm_types.h"

namespace dm::platform::coreaudio {

using DMString = std::basic_string<DMChar>;

constexpr int32_t kOk = 0;
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);  // E_INVALIDARG
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002);      // E_NOINTERFACE
constexpr int32_t kPointer = static_cast<int32_t>(0x80004003);          // E_POINTER
constexpr int kRender = 0;
constexpr int kCapture = 1;

// A GUID as Windows lays it out.
struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
static_assert(sizeof(Guid) == 16);

// An endpoint's change notification as Windows lays it out: 32 bytes.
struct VolumeNotification {
    Guid eventContext;
    int32_t muted;
    float masterVolume;
    uint32_t channels;
    float channelVolumes[1];
};
static_assert(sizeof(VolumeNotification) == 32);

enum class Interface { Unknown, VolumeCallback, Other };

// The plug-in's side of the endpoint-volume callback; the platform wraps it in
// the COM object that Core Audio calls, on a thread of its own.
struct CallbackSink {
    virtual bool queryInterface(Interface which) = 0;  // true: supported, a reference added
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;
    virtual int32_t onNotify(const VolumeNotification* notification) = 0;

protected:
    ~CallbackSink() = default;
};

// The COM object around a sink; it lives as long as its owner keeps it.
class Callback {
public:
    virtual ~Callback() = default;
    // The COM interface pointer (IAudioEndpointVolumeCallback*); the sink's on the stand-in.
    virtual void* object() = 0;
};
std::unique_ptr<Callback> makeCallback(CallbackSink& sink);

// COM for the calling thread, multithreaded.
int32_t initialiseCom();

// One endpoint's IAudioEndpointVolume; released when it ends.
class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual int32_t volumeStepInfo(uint32_t& step, uint32_t& count) = 0;
    virtual int32_t volumeRange(float& minimum, float& maximum, float& increment) = 0;
    virtual int32_t masterLevel(float& level) = 0;
    virtual int32_t setMasterLevel(float level, const Guid& context) = 0;
    virtual int32_t mute(bool& muted) = 0;
    virtual int32_t setMute(bool muted, const Guid& context) = 0;
    virtual int32_t registerNotify(Callback& callback) = 0;
    virtual int32_t unregisterNotify(Callback& callback) = 0;
};

// The active endpoints of one data flow. Every COM object it holds is
// released when it ends.
class EndpointList {
public:
    virtual ~EndpointList() = default;
    virtual uint32_t size() const = 0;
    // False when the item, its property store or its friendly name cannot be
    // read, or the name is not a text.
    virtual bool friendlyName(uint32_t index, DMString& name) = 0;
    virtual int32_t activate(uint32_t index, std::unique_ptr<Endpoint>& endpoint) = 0;
};
// The enumerator, its collection and the count; the result of the last call.
int32_t listEndpoints(int flow, std::unique_ptr<EndpointList>& list);

}  // namespace dm::platform::coreaudio
