// Core Audio endpoints through COM on Windows 6 and later.
#if defined(_WIN32)
#include <initguid.h>
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <functiondiscoverykeys_devpkey.h>

#include <cstddef>
#include <cstring>

#include "platform/mixer_coreaudio.h"

namespace dm::platform::coreaudio {
// Answers the endpoint interfaces with real COM objects. listEndpoints creates the enumerator and
// its collection inside a list, and activate turns one item of that list into an endpoint with a
// volume interface of its own, which may outlive the list. makeCallback puts a COM face on a sink,
// and that object is what the endpoint registers and unregisters. COM must be running on the
// calling thread before listEndpoints. Failures travel back as the HRESULT of the step that
// failed.
static_assert(sizeof(Guid) == sizeof(GUID) && sizeof(VolumeNotification) == sizeof(AUDIO_VOLUME_NOTIFICATION_DATA));
// OnNotify reads the system's record in place through VolumeNotification, so the fields must sit
// at the same offsets; equal sizes alone would not show a swap.
static_assert(offsetof(VolumeNotification, muted) == offsetof(AUDIO_VOLUME_NOTIFICATION_DATA, bMuted) &&
              offsetof(VolumeNotification, masterVolume) == offsetof(AUDIO_VOLUME_NOTIFICATION_DATA, fMasterVolume) &&
              offsetof(VolumeNotification, channels) == offsetof(AUDIO_VOLUME_NOTIFICATION_DATA, nChannels));
// open casts the flow number straight to EDataFlow.
static_assert(kRender == eRender && kCapture == eCapture);

namespace {
// Copies the bytes instead of casting the pointer, so neither struct is read through the other's
// type; the size check above makes the copy exact.
GUID guidOf(const Guid& g) {
    GUID out;
    std::memcpy(&out, &g, sizeof out);
    return out;
}

// Null is accepted and the pointer is cleared, so cleanup can run whichever step failed.
template <class T>
void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Forwards every slot to the plug-in's sink.
class CallbackObject final : public IAudioEndpointVolumeCallback, public Callback {
public:
    // The sink is kept by reference and must outlive this object.
    explicit CallbackObject(CallbackSink& sink) : sink_(sink) {}
    // The cast picks the COM base before the type is lost in void*; comOf casts back to exactly
    // that type.
    void* object() override { return static_cast<IAudioEndpointVolumeCallback*>(this); }

    // Both known identifiers get the same pointer. No AddRef follows here, because the sink has
    // already added the reference when it answers true.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        Interface which = Interface::Other;
        if (IsEqualIID(iid, IID_IUnknown)) which = Interface::Unknown;
        if (IsEqualIID(iid, __uuidof(IAudioEndpointVolumeCallback))) which = Interface::VolumeCallback;
        if (sink_.queryInterface(which)) {
            *out = static_cast<IAudioEndpointVolumeCallback*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count belongs to the sink. This object's own life is that of the unique_ptr from
    // makeCallback, whatever the count says.
    ULONG STDMETHODCALLTYPE AddRef() override { return sink_.addRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return sink_.release(); }
    // Runs on a Core Audio thread, and the record is valid just for the length of the call.
    HRESULT STDMETHODCALLTYPE OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA data) override {
        return sink_.onNotify(reinterpret_cast<const VolumeNotification*>(data));
    }

private:
    CallbackSink& sink_;
};

IAudioEndpointVolumeCallback* comOf(Callback& callback) {
    return static_cast<IAudioEndpointVolumeCallback*>(callback.object());
}

// Takes over the reference that Activate returned, without an AddRef, and gives it back in the
// destructor.
class ComEndpoint final : public Endpoint {
public:
    explicit ComEndpoint(IAudioEndpointVolume* volume) : volume_(volume) {}
    ~ComEndpoint() override { release(volume_); }
    int32_t volumeStepInfo(uint32_t& step, uint32_t& count) override {
        UINT s = 0, c = 0;
        HRESULT hr = volume_->GetVolumeStepInfo(&s, &c);
        // On failure the caller's variables keep their old values.
        if (SUCCEEDED(hr)) step = s, count = c;
        return hr;
    }
    int32_t volumeRange(float& minimum, float& maximum, float& increment) override {
        return volume_->GetVolumeRange(&minimum, &maximum, &increment);
    }
    int32_t masterLevel(float& level) override { return volume_->GetMasterVolumeLevel(&level); }
    // The context comes back in the notification's eventContext, by which a sink can tell its own
    // change from another program's.
    int32_t setMasterLevel(float level, const Guid& context) override {
        GUID g = guidOf(context);
        return volume_->SetMasterVolumeLevel(level, &g);
    }
    int32_t mute(bool& muted) override {
        BOOL m = FALSE;
        HRESULT hr = volume_->GetMute(&m);
        if (SUCCEEDED(hr)) muted = m != FALSE;
        return hr;
    }
    int32_t setMute(bool muted, const Guid& context) override {
        GUID g = guidOf(context);
        return volume_->SetMute(muted ? TRUE : FALSE, &g);
    }
    int32_t registerNotify(Callback& callback) override { return volume_->RegisterControlChangeNotify(comOf(callback)); }
    // Needs the same Callback that was registered, and must come before that object is destroyed.
    int32_t unregisterNotify(Callback& callback) override {
        return volume_->UnregisterControlChangeNotify(comOf(callback));
    }

private:
    IAudioEndpointVolume* volume_;
};

class ComEndpointList final : public EndpointList {
public:
    ~ComEndpointList() override {
        release(collection_);
        release(enumerator_);
    }
    // A failure part way leaves the pointers obtained so far to the destructor and count_ at 0, so
    // the list then shows no items to ask for.
    int32_t open(int flow) {
        HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                      reinterpret_cast<void**>(&enumerator_));
        if (FAILED(hr)) return hr;
        hr = enumerator_->EnumAudioEndpoints(static_cast<EDataFlow>(flow), DEVICE_STATE_ACTIVE, &collection_);
        if (FAILED(hr)) return hr;
        UINT count = 0;
        hr = collection_->GetCount(&count);
        if (SUCCEEDED(hr)) count_ = count;
        return hr;
    }
    uint32_t size() const override { return count_; }
    bool friendlyName(uint32_t index, DMString& name) override {
        IMMDevice* device = nullptr;
        IPropertyStore* store = nullptr;
        PROPVARIANT value;
        // Makes the PropVariantClear below valid even when GetValue is never reached.
        PropVariantInit(&value);
        bool read = false;
        // The chain stops at the first failure; pointers not yet obtained stay null, which release
        // accepts.
        if (SUCCEEDED(collection_->Item(index, &device)) && SUCCEEDED(device->OpenPropertyStore(STGM_READ, &store)) &&
            SUCCEEDED(store->GetValue(PKEY_Device_FriendlyName, &value)) && value.vt == VT_LPWSTR && value.pwszVal) {
            name.assign(value.pwszVal);
            read = true;
        }
        // Frees the string, so the name has to be copied out before this.
        PropVariantClear(&value);
        release(store);
        release(device);
        return read;
    }
    int32_t activate(uint32_t index, std::unique_ptr<Endpoint>& endpoint) override {
        IMMDevice* device = nullptr;
        HRESULT hr = collection_->Item(index, &device);
        if (FAILED(hr)) return hr;
        IAudioEndpointVolume* volume = nullptr;
        hr = device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&volume));
        // The volume interface holds its own reference, so the device can go whether or not
        // Activate succeeded.
        release(device);
        // A success without a pointer is turned into E_POINTER below, so a non-negative result
        // means that endpoint is set.
        if (SUCCEEDED(hr) && volume) endpoint = std::make_unique<ComEndpoint>(volume);
        else if (SUCCEEDED(hr)) hr = E_POINTER;
        return hr;
    }

private:
    IMMDeviceEnumerator* enumerator_ = nullptr;
    IMMDeviceCollection* collection_ = nullptr;
    uint32_t count_ = 0;
};
}  // namespace

std::unique_ptr<Callback> makeCallback(CallbackSink& sink) { return std::make_unique<CallbackObject>(sink); }

// A thread already initialised this way yields S_FALSE, which is no failure; one that is
// single-threaded yields a negative result.
int32_t initialiseCom() { return CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

int32_t listEndpoints(int flow, std::unique_ptr<EndpointList>& list) {
    auto made = std::make_unique<ComEndpointList>();
    int32_t hr = made->open(flow);
    // The list is handed over even when open failed, so callers must go by the result and not by
    // the pointer.
    list = std::move(made);
    return hr;
}

}  // namespace dm::platform::coreaudio
#endif
