// IMMDeviceEnumerator behind CoreAudioSources. COM starts once, apartment-threaded, on the
// thread that first asks (the UI thread), and ends with this object on that same thread. Every
// failure of the audio service reads as "no sources" or "no default", never as an error.
#include "platform/core_audio_sources.h"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
// From here on, the GUIDs and property keys that headers declare are defined in this file.
#include <initguid.h>
// After initguid.h.
#include <functiondiscoverykeys_devpkey.h>
#include <mmdeviceapi.h>

#include <memory>
#include <optional>

#include "win32/text.h"

namespace win32 {
namespace {

// The interface Windows' own sound settings use to change the default device; it is not in
// the SDK. Declared only up to SetDefaultEndpoint: the order of the slots is what counts.
struct IPolicyConfig : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetMixFormat(PCWSTR device, void** format) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceFormat(PCWSTR device, INT fromDefault,
                                                    void** format) = 0;
  virtual HRESULT STDMETHODCALLTYPE ResetDeviceFormat(PCWSTR device) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDeviceFormat(PCWSTR device, void* endpointFormat,
                                                    void* mixFormat) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProcessingPeriod(PCWSTR device, INT fromDefault,
                                                        INT64* defaultPeriod,
                                                        INT64* minimumPeriod) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetProcessingPeriod(PCWSTR device, INT64* period) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetShareMode(PCWSTR device, void* mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetShareMode(PCWSTR device, void* mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(PCWSTR device, const PROPERTYKEY& key,
                                                     PROPVARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPropertyValue(PCWSTR device, const PROPERTYKEY& key,
                                                     PROPVARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDefaultEndpoint(PCWSTR device, ERole role) = 0;
};

// Windows 7 and later.
constexpr GUID kPolicyConfigClient = {
    0x870af99c, 0x171d, 0x4f9e, {0xaf, 0x0d, 0xe6, 0x3d, 0xf4, 0x0c, 0x2b, 0xc9}};
constexpr GUID kPolicyConfigIid = {
    0xf8679f50, 0x850a, 0x41cf, {0x9c, 0x72, 0x43, 0x0f, 0x29, 0x02, 0x90, 0xc8}};

// One reference to a COM object, released when the holder goes.
template <class T>
class Held {
 public:
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (object_) object_->Release();
  }
  T** Out() { return &object_; }
  void** OutAny() { return reinterpret_cast<void**>(&object_); }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// A property value, cleared when the holder goes.
class HeldValue {
 public:
  HeldValue() { PropVariantInit(&value_); }
  HeldValue(const HeldValue&) = delete;
  HeldValue& operator=(const HeldValue&) = delete;
  ~HeldValue() { PropVariantClear(&value_); }
  PROPVARIANT* Out() { return &value_; }
  const PROPVARIANT& operator*() const { return value_; }

 private:
  PROPVARIANT value_;
};

std::string IdOf(IMMDevice& device) {
  LPWSTR id = nullptr;
  if (FAILED(device.GetId(&id)) || !id) return {};
  // Freed however the conversion ends.
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(id, &CoTaskMemFree);
  return Utf8(id);
}

std::string TextProperty(IPropertyStore& store, const PROPERTYKEY& key) {
  HeldValue value;
  if (FAILED(store.GetValue(key, value.Out()))) return {};
  if ((*value).vt != VT_LPWSTR || !(*value).pwszVal) return {};
  return Utf8((*value).pwszVal);
}

std::optional<UINT> NumberProperty(IPropertyStore& store, const PROPERTYKEY& key) {
  HeldValue value;
  if (FAILED(store.GetValue(key, value.Out())) || (*value).vt != VT_UI4) return std::nullopt;
  return (*value).ulVal;
}

// Loopback ("Stereo Mix") endpoints report a line or no form factor; the portable mixer
// knows them by name.
platform::SourceHint HintOf(std::optional<UINT> formFactor) {
  if (!formFactor) return platform::SourceHint::Unknown;
  switch (*formFactor) {
    case Microphone:
      return platform::SourceHint::Microphone;
    case LineLevel:
    case Headphones:
    case Headset:
    case Handset:
    case UnknownDigitalPassthrough:
    case SPDIF:
    case DigitalAudioDisplayDevice:
      return platform::SourceHint::Line;
    default:
      return platform::SourceHint::Unknown;
  }
}

}  // namespace

CoreAudioSources::~CoreAudioSources() {
  if (enumerator_) enumerator_->Release();
  if (comStarted_) CoUninitialize();
}

IMMDeviceEnumerator* CoreAudioSources::Enumerator() {
  if (triedStart_) return enumerator_;
  triedStart_ = true;
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_OK and S_FALSE both want a CoUninitialize; RPC_E_CHANGED_MODE means the thread already
  // has a multithreaded apartment, which serves as well and is not ours to end.
  comStarted_ = SUCCEEDED(started);
  if (!comStarted_ && started != RPC_E_CHANGED_MODE) return nullptr;
  IMMDeviceEnumerator* enumerator = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IMMDeviceEnumerator, reinterpret_cast<void**>(&enumerator)))) {
    enumerator_ = enumerator;
  }
  return enumerator_;
}

std::vector<platform::CaptureSource> CoreAudioSources::Sources() {
  std::vector<platform::CaptureSource> sources;
  IMMDeviceEnumerator* enumerator = Enumerator();
  if (!enumerator) return sources;
  Held<IMMDeviceCollection> collection;
  if (FAILED(enumerator->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, collection.Out())) ||
      !collection) {
    return sources;
  }
  UINT count = 0;
  if (FAILED(collection->GetCount(&count))) return sources;
  for (UINT i = 0; i < count; ++i) {
    Held<IMMDevice> device;
    if (FAILED(collection->Item(i, device.Out())) || !device) continue;
    platform::CaptureSource source;
    source.id = IdOf(*device);
    if (source.id.empty()) continue;  // nothing to select it by
    Held<IPropertyStore> store;
    if (SUCCEEDED(device->OpenPropertyStore(STGM_READ, store.Out())) && store) {
      source.name = TextProperty(*store, PKEY_Device_FriendlyName);
      source.hint = HintOf(NumberProperty(*store, PKEY_AudioEndpoint_FormFactor));
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

std::optional<std::string> CoreAudioSources::DefaultId() {
  IMMDeviceEnumerator* enumerator = Enumerator();
  if (!enumerator) return std::nullopt;
  Held<IMMDevice> device;
  if (FAILED(enumerator->GetDefaultAudioEndpoint(eCapture, eConsole, device.Out())) || !device) {
    return std::nullopt;
  }
  std::string id = IdOf(*device);
  if (id.empty()) return std::nullopt;
  return id;
}

bool CoreAudioSources::SetDefault(const std::string& id) {
  // Only a source the service lists now; this also starts COM for the call below.
  bool listed = false;
  for (const platform::CaptureSource& source : Sources()) listed = listed || source.id == id;
  if (!listed) return false;
  Held<IPolicyConfig> policy;
  if (FAILED(CoCreateInstance(kPolicyConfigClient, nullptr, CLSCTX_ALL, kPolicyConfigIid,
                              policy.OutAny())) ||
      !policy) {
    return false;
  }
  const std::wstring wide = Wide(id);
  bool all = true;
  for (ERole role : {eConsole, eMultimedia, eCommunications}) {
    all = SUCCEEDED(policy->SetDefaultEndpoint(wide.c_str(), role)) && all;
  }
  return all;
}

}  // namespace win32
