// Checks the sound and capture-source services and the two ways of ending another program's
// presence against the real system (run through Wine here): the audio service's endpoints, the
// card's recording selector and the chooser between them answer consistently whatever the
// system offers; a wave file plays (or a missing one does not) without holding the caller up;
// TerminateOwnerOf ends a second copy of this program (started with --wait) with exit code 0,
// and only while the window it is given belongs to that copy; and RemoveIconOf takes away a tray
// icon that another window put there.
#include <windows.h>
// After windows.h, which they need.
#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "run_self.h"
#include "win32/fault.h"
#include "win32/platform/core_audio_sources.h"
#include "win32/platform/win32_capture_sources.h"
#include "win32/platform/win32_processes.h"
#include "win32/platform/win32_sound.h"
#include "win32/platform/win32_tray.h"
#include "win32/platform/winmm_mux_sources.h"
#include "win32/text.h"

namespace {

std::vector<std::string>& Faults() {
  static std::vector<std::string> faults;
  return faults;
}

bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

const char* HintName(platform::SourceHint hint) {
  switch (hint) {
    case platform::SourceHint::Microphone:
      return "microphone";
    case platform::SourceHint::Line:
      return "line";
    case platform::SourceHint::Loopback:
      return "loopback";
    case platform::SourceHint::Unknown:
      break;
  }
  return "unknown";
}

bool Lists(const std::vector<platform::CaptureSource>& sources, const std::string& id) {
  for (const platform::CaptureSource& source : sources) {
    if (source.id == id) return true;
  }
  return false;
}

// What any capture-source layer must answer, whatever the system has: usable entries, a
// default among them, and a made-up id that changes nothing. Returns the sources.
std::vector<platform::CaptureSource> CheckLayer(const char* name, platform::CaptureSources& layer,
                                                const std::vector<std::string>& madeUp) {
  const std::vector<platform::CaptureSource> sources = layer.Sources();
  const std::optional<std::string> defaultId = layer.DefaultId();
  std::printf("%s: %zu capture source(s), default %s\n", name, sources.size(),
              defaultId ? defaultId->c_str() : "none");
  for (size_t i = 0; i < sources.size(); ++i) {
    const platform::CaptureSource& source = sources[i];
    std::printf("  %s [%s] %s\n", source.id.c_str(), HintName(source.hint), source.name.c_str());
    CHECK(!source.id.empty());
    CHECK(IsUtf8(source.id));
    CHECK(IsUtf8(source.name));
    for (size_t k = 0; k < i; ++k) CHECK(sources[k].id != source.id);
  }
  // A second reading tells the same, when nothing was plugged in between.
  CHECK(layer.Sources() == sources);
  CHECK(layer.DefaultId() == defaultId);
  if (defaultId) CHECK(Lists(sources, *defaultId));
  if (sources.empty()) CHECK(!defaultId.has_value());

  CHECK(!layer.SetDefault(""));
  for (const std::string& id : madeUp) {
    REQUIRE(!Lists(sources, id));
    // Refused before the system is asked: only a listed source can become the default.
    CHECK(!layer.SetDefault(id));
    CHECK(layer.DefaultId() == defaultId);
  }
  std::fflush(stdout);
  return sources;
}

// Whether a COM class can be made here at all.
bool Creatable(const GUID& classId) {
  IUnknown* object = nullptr;
  if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IUnknown,
                              reinterpret_cast<void**>(&object)))) {
    return false;
  }
  object->Release();
  return true;
}

// What the system under the layers has, told apart from what the layers make of it. True
// when the object that changes the default device can be made.
bool DescribeSystem() {
  const GUID deviceEnumerator = {
      0xbcde0395, 0xe52f, 0x467c, {0x8e, 0x3d, 0xc4, 0x57, 0x92, 0x91, 0x69, 0x2e}};
  const GUID policyConfig = {
      0x870af99c, 0x171d, 0x4f9e, {0xaf, 0x0d, 0xe6, 0x3d, 0xf4, 0x0c, 0x2b, 0xc9}};
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool policy = Creatable(policyConfig);
  std::printf(
      "audio service's device enumerator: %s; default-device policy object: %s; "
      "mixers: %u; wave-in devices: %u\n",
      Creatable(deviceEnumerator) ? "available" : "missing", policy ? "available" : "missing",
      mixerGetNumDevs(), waveInGetNumDevs());
  if (SUCCEEDED(started)) CoUninitialize();
  return policy;
}

void CheckCaptureSources() {
  const bool policy = DescribeSystem();
  win32::CoreAudioSources endpoints;
  const std::vector<platform::CaptureSource> fromEndpoints =
      CheckLayer("Core Audio", endpoints,
                 {"{0.0.1.00000000}.{00000000-0000-0000-0000-000000000000}", "0", "not a source"});
  // Asked again after use (the enumerator is kept): the same answers.
  CHECK(endpoints.Sources() == fromEndpoints);
  if (!policy && !fromEndpoints.empty()) {
    // A listed endpoint, but nothing to make it the default with: refused, nothing changes.
    const std::optional<std::string> before = endpoints.DefaultId();
    CHECK(!endpoints.SetDefault(fromEndpoints.back().id));
    CHECK(endpoints.DefaultId() == before);
  }

  win32::WinmmMuxSources selector;
  const std::vector<platform::CaptureSource> fromSelector =
      CheckLayer("Recording selector", selector, {"999", "-1", "01", "1x", "not a source"});
  for (size_t i = 0; i < fromSelector.size(); ++i) {
    CHECK_EQ(fromSelector[i].id, std::to_string(i));  // selector items are known by index
  }

  win32::Win32CaptureSources chooser;
  const std::vector<platform::CaptureSource> chosen =
      CheckLayer("Chooser", chooser, {"{0.0.1.00000000}.{made-up}", "999"});
  CHECK(chosen == (fromEndpoints.empty() ? fromSelector : fromEndpoints));
  CHECK(chooser.DefaultId() ==
        (fromEndpoints.empty() ? selector.DefaultId() : endpoints.DefaultId()));
  std::printf(
      "This Wine offers %s: %zu endpoint(s) from the audio service, %zu selector "
      "input(s)\n",
      !fromEndpoints.empty()  ? "audio-service capture endpoints"
      : !fromSelector.empty() ? "a recording selector only"
                              : "no capture source at all",
      fromEndpoints.size(), fromSelector.size());
}

// A layer of fixed answers that remembers what it was asked to select.
class FixedSources : public platform::CaptureSources {
 public:
  std::vector<platform::CaptureSource> sources;
  std::optional<std::string> defaultId;
  std::vector<std::string> asked;

  std::vector<platform::CaptureSource> Sources() override { return sources; }
  std::optional<std::string> DefaultId() override { return defaultId; }
  bool SetDefault(const std::string& id) override {
    asked.push_back(id);
    if (!Lists(sources, id)) return false;
    defaultId = id;
    return true;
  }
};

void CheckChooserPrefersEndpoints() {
  FixedSources endpoints;
  FixedSources selector;
  selector.sources = {{"0", "Mic", platform::SourceHint::Microphone},
                      {"1", "Wave", platform::SourceHint::Loopback}};
  selector.defaultId = "1";
  win32::Win32CaptureSources chooser(endpoints, selector);
  // No endpoints: the selector answers, and is the one asked to select.
  CHECK(chooser.Sources() == selector.sources);
  CHECK(chooser.DefaultId() == std::optional<std::string>("1"));
  CHECK(chooser.SetDefault("0"));
  CHECK(chooser.DefaultId() == std::optional<std::string>("0"));
  CHECK_EQ(selector.asked.size(), static_cast<size_t>(1));
  CHECK(endpoints.asked.empty());

  // Endpoints appear: they answer from now on, the selector is left alone.
  endpoints.sources = {
      {"{0.0.1.00000000}.{a}", "Microphone (HD Audio)", platform::SourceHint::Microphone},
      {"{0.0.1.00000000}.{b}", "Stereo Mix", platform::SourceHint::Line}};
  endpoints.defaultId = "{0.0.1.00000000}.{a}";
  CHECK(chooser.Sources() == endpoints.sources);
  CHECK(chooser.DefaultId() == endpoints.defaultId);
  CHECK(chooser.SetDefault("{0.0.1.00000000}.{b}"));
  CHECK(!chooser.SetDefault("1"));  // a selector id means nothing to the endpoints
  CHECK_EQ(endpoints.asked.size(), static_cast<size_t>(2));
  CHECK_EQ(selector.asked.size(), static_cast<size_t>(1));
  CHECK(selector.defaultId == std::optional<std::string>("0"));
}

std::wstring TempFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return std::wstring(folder, length);
}

void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  REQUIRE(out != INVALID_HANDLE_VALUE);
  DWORD written = 0;
  const BOOL ok = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(out);
  REQUIRE(ok && written == bytes.size());
}

std::vector<unsigned char> ReadBytes(const std::wstring& path) {
  std::vector<unsigned char> bytes;
  HANDLE in = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(1 << 20);
  DWORD read = 0;
  if (!ReadFile(in, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
  CloseHandle(in);
  bytes.resize(read);
  return bytes;
}

std::uint32_t Field(const std::vector<unsigned char>& bytes, size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

// The snapshot sound the build puts beside the program: a short plain wave PlaySound takes.
void CheckSnapFile(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadBytes(win32::Wide(path));
  REQUIRE(bytes.size() >= 44);
  CHECK_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("RIFF"));
  CHECK_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), std::string("WAVEfmt "));
  CHECK_EQ(Field(bytes, 20, 2), 1u);      // PCM
  CHECK_EQ(Field(bytes, 22, 2), 1u);      // mono
  CHECK_EQ(Field(bytes, 24, 4), 22050u);  // samples a second
  CHECK_EQ(Field(bytes, 34, 2), 16u);     // bits a sample
  CHECK_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), std::string("data"));
  const std::uint32_t data = Field(bytes, 40, 4);
  CHECK_EQ(static_cast<size_t>(data) + 44, bytes.size());
  const double seconds = data / (22050.0 * 2);
  std::printf("the snapshot sound lasts %.2f s in %zu bytes\n", seconds, bytes.size());
  CHECK(seconds > 0.1 && seconds < 0.5);
}

// 0.1 s of a 1 kHz tone, 22050 Hz mono 16-bit, written under a non-ASCII name.
std::wstring WriteTone() {
  const std::wstring path = TempFolder() + L"tavik-check-\u00E9\u4F60.wav";
  const std::uint32_t rate = 22050;
  const std::uint32_t samples = rate / 10;
  std::vector<unsigned char> file;
  auto put = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  auto tag = [&file](const char* text) { file.insert(file.end(), text, text + 4); };
  tag("RIFF");
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // A square wave: no floating point needed for a test tone.
    const std::int16_t value = ((i * 2000 / rate) % 2) ? 6000 : -6000;
    put(static_cast<std::uint16_t>(value), 2);
  }
  WriteBytes(path, file);
  return path;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

void CheckSound(const std::string& snap) {
  const std::wstring tone = WriteTone();
  const std::wstring missing = TempFolder() + L"tavik-check-no-such-sound.wav";
  DeleteFileW(missing.c_str());
  const std::string garbage = win32::Utf8(TempFolder() + L"tavik-check-not-a-wave.wav");
  const std::string text = "not a wave file";
  WriteBytes(win32::Wide(garbage), std::vector<unsigned char>(text.begin(), text.end()));
  win32::Win32Sound sound;
  struct Play {
    const char* what;
    std::string path;
  };
  std::vector<Play> plays = {{"a generated tone", win32::Utf8(tone)},
                             {"the tone again while it plays", win32::Utf8(tone)},
                             {"a missing file", win32::Utf8(missing)},
                             {"a file that is not a wave", garbage},
                             {"an empty name", ""}};
  if (!snap.empty()) plays.push_back({"the snapshot sound", snap});
  // What can go wrong here is a crash or a wait: either stops the program before the count
  // (ctest's time-out catches a wait that never ends). Durations are shown, not judged.
  int returned = 0;
  for (const auto& play : plays) {
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    QueryPerformanceCounter(&before);
    sound.PlayAsync(play.path);
    QueryPerformanceCounter(&after);
    ++returned;
    const double took = Milliseconds(before, after);
    std::printf("PlayAsync(%s) returned after %.1f ms%s\n", play.what, took,
                took > 500 ? " (slower than it should be)" : "");
  }
  std::fflush(stdout);
  CHECK_EQ(returned, static_cast<int>(plays.size()));
  PlaySoundW(nullptr, nullptr, 0);  // stop the tone before its file goes
  DeleteFileW(tone.c_str());
  DeleteFileW(win32::Wide(garbage).c_str());
}

constexpr wchar_t kWaitingCaption[] = L"Tavik.PlatformCheckAudio.Waiting";

// The second copy's window, once it shows (0 after 10 s).
HWND WindowOf(DWORD processId) {
  HWND found = nullptr;
  for (int i = 0; i < 500 && !found; ++i) {
    HWND window = FindWindowW(nullptr, kWaitingCaption);
    DWORD owner = 0;
    if (window && GetWindowThreadProcessId(window, &owner) && owner == processId) found = window;
    if (!found) Sleep(20);
  }
  return found;
}

void CheckTerminate() {
  win32::Win32Processes processes("Local\\Tavik.PlatformCheckAudio");
  PROCESS_INFORMATION child{};
  REQUIRE(e2e::RunSelf("--wait", &child) == 0);
  const HWND childWindow = WindowOf(child.dwProcessId);
  CHECK(childWindow != nullptr);
  // A window of ours, a window that is gone, no window, or the child's window under another
  // caption never name the child: it lives on.
  HWND ours = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"ours", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  REQUIRE(ours != nullptr);
  const auto its = reinterpret_cast<std::uintptr_t>(childWindow);
  const auto our = reinterpret_cast<std::uintptr_t>(ours);
  const std::string caption = win32::Utf8(kWaitingCaption);
  CHECK(!processes.TerminateOwnerOf(our, its, caption, child.dwProcessId));
  CHECK(!processes.TerminateOwnerOf(its, our, "ours", child.dwProcessId));
  CHECK(!processes.TerminateOwnerOf(its, its, caption + "!", child.dwProcessId));
  CHECK(!processes.TerminateOwnerOf(its, its, caption.substr(1), child.dwProcessId));
  DestroyWindow(ours);
  CHECK(!processes.TerminateOwnerOf(our, its, caption, child.dwProcessId));
  CHECK(!processes.TerminateOwnerOf(0, its, caption, child.dwProcessId));
  CHECK(!processes.TerminateOwnerOf(its, 0, caption, child.dwProcessId));
  // Still waiting (it would end by itself only after a minute, with exit code 7).
  CHECK_EQ(WaitForSingleObject(child.hProcess, 200), static_cast<DWORD>(WAIT_TIMEOUT));
  CHECK(processes.TerminateOwnerOf(its, its, caption, child.dwProcessId));
  const DWORD ended = WaitForSingleObject(child.hProcess, 10000);
  CHECK_EQ(ended, static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 99;
  GetExitCodeProcess(child.hProcess, &code);
  CHECK_EQ(code, static_cast<DWORD>(0));
  if (ended != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 98);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);

  // Ids no process can have (Windows hands out multiples of four; 0 is the idle process).
  const auto any = reinterpret_cast<std::uintptr_t>(GetDesktopWindow());
  CHECK(!processes.TerminateOwnerOf(any, any, "", 0));
  CHECK(!processes.TerminateOwnerOf(any, any, "", 0xFFFFFFF0u));
}

LRESULT CALLBACK HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

void CheckRemoveIconOf() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW helperClass{};
  helperClass.lpfnWndProc = HelperProc;
  helperClass.hInstance = instance;
  helperClass.lpszClassName = L"Tavik.CheckOtherProgram";
  RegisterClassW(&helperClass);
  HWND other = CreateWindowExW(WS_EX_TOOLWINDOW, helperClass.lpszClassName, L"other program",
                               WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  REQUIRE(other != nullptr);
  // The other program's icon, as its own code would add it.
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = other;
  icon.uID = 7;
  icon.uFlags = NIF_TIP | NIF_ICON;
  icon.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  lstrcpyW(icon.szTip, L"other program");
  const bool added = Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
  const bool observable = added && Shell_NotifyIconW(NIM_MODIFY, &icon) != FALSE;
  if (!observable) {
    std::printf("The tray here does not take or report icons: RemoveIconOf is only called\n");
  }
  win32::Win32Tray tray(instance);
  tray.RemoveIconOf(reinterpret_cast<std::uintptr_t>(other), 8);  // another id: left alone
  if (observable) CHECK(Shell_NotifyIconW(NIM_MODIFY, &icon));
  tray.RemoveIconOf(reinterpret_cast<std::uintptr_t>(other), 7);
  if (observable) {
    const bool gone = CHECK(!Shell_NotifyIconW(NIM_MODIFY, &icon));
    CHECK(!Shell_NotifyIconW(NIM_DELETE, &icon));
    std::printf("RemoveIconOf %s the other window's icon\n", gone ? "took away" : "did not remove");
  }
  tray.RemoveIconOf(reinterpret_cast<std::uintptr_t>(other), 7);  // again: harmless
  tray.RemoveIconOf(0, 1);                                        // no such window: harmless
  DestroyWindow(other);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--wait") {
    // A window for the first copy to name this process by; nothing is sent to it.
    CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", kWaitingCaption, WS_POPUP, 0, 0, 0, 0, nullptr,
                    nullptr, GetModuleHandleW(nullptr), nullptr);
    Sleep(60000);
    return 7;
  }
  win32::SetFaultReporter([](const std::string& what) { Faults().push_back(what); });
  try {
    CheckCaptureSources();
    CheckChooserPrefersEndpoints();
    // The snapshot sound's path, when ctest gives it.
    const std::string snap = argc == 2 ? argv[1] : "";
    if (!snap.empty()) CheckSnapFile(snap);
    CheckSound(snap);
    CheckTerminate();
    CheckRemoveIconOf();
  } catch (const check::Stopped&) {
    // Reported where it happened.
  }
  for (const std::string& fault : Faults()) std::fprintf(stderr, "fault: %s\n", fault.c_str());
  CHECK(Faults().empty());
  return check::Summary("platform_check_audio");
}
