#include "driving.h"

#include <cctype>

#include "driver.h"
#include "measure.h"
#include "results.h"

namespace bench {

namespace {

constexpr const char* kConnectionsLine = "/setopt max_connections ";

}  // namespace

const char* const kWholeTick = "--timer 10 --poll --keys 4 --walk-every 100";

bool Launch(const std::string& commandLine, const char* caption, Running& running,
            double timeoutMs) {
  running.commandLine = commandLine;
  running.started = Now();
  if (!running.process->Start(commandLine)) return false;
  const DWORD id = running.Id();
  const auto visible = WaitFor(
      [&] {
        running.window = e2e::FindTopLevel(caption, id);
        return running.window && IsWindowVisible(running.window);
      },
      timeoutMs);
  if (!visible) {
    Say("  %s did not show its window", caption);
    running.process->Kill();
    return false;
  }
  running.visible = *visible;
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutA(running.window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs),
                           &ignored)) {
    Say("  %s did not answer", caption);
    running.process->Kill();
    return false;
  }
  running.answered = Now();
  return true;
}

void Close(Running& running) {
  if (!running.process->Running()) return;
  if (running.window) PostMessageA(running.window, WM_CLOSE, 0, 0);
  if (!running.process->WaitExit(20000)) {
    Say("  did not end after WM_CLOSE; killed");
    running.process->Kill();
  }
}

std::string TavikLine(const Config& config) { return e2e::Quote(config.tavik); }
std::string FloorLine(const Config& config, const std::string& options) {
  return e2e::Quote(config.floor) + " " + options;
}

void CleanSettings() { e2e::Scene::ResetSettings(); }

bool InMenuMode(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
         (info.flags & GUI_INMENUMODE) != 0;
}

int VisiblePopups(DWORD processId) {
  int count = 0;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
    if (IsWindowVisible(w) && e2e::ProcessOf(w) == processId) ++count;
  }
  return count;
}

void Press(WORD key) {
  e2e::KeyDown(key);
  e2e::KeyUp(key);
}

std::optional<MenuTimes> MenuPath(HWND window, const std::string& letters) {
  const DWORD id = e2e::ProcessOf(window);
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!e2e::BringToFront(window)) continue;
    if (InMenuMode(window)) {
      Press(VK_ESCAPE);
      WaitFor([&] { return !InMenuMode(window); }, 2000);
    }
    Sleep(50);  // lets the foreground change settle before the timed keys
    MenuTimes times;
    times.firstKey = Now();
    Press(VK_MENU);
    const auto mode = WaitFor([&] { return InMenuMode(window); }, 2000);
    if (!mode) {
      Say("  the menu bar did not take the Alt press (attempt %d)", attempt + 1);
      continue;
    }
    times.menuMode = *mode;
    bool lost = false;
    for (size_t i = 0; i < letters.size(); ++i) {
      times.lastKey = Now();
      Press(static_cast<WORD>(std::toupper(static_cast<unsigned char>(letters[i]))));
      if (i + 1 == letters.size()) break;
      const auto shown =
          WaitFor([&] { return VisiblePopups(id) >= static_cast<int>(i) + 1; }, 3000);
      if (!shown) {
        lost = true;
        break;
      }
      if (i == 0) times.firstMenu = *shown;
    }
    if (!lost) return times;
    Say("  a menu did not open (attempt %d)", attempt + 1);
    for (int i = 0; i < 4; ++i) Press(VK_ESCAPE);
    WaitFor([&] { return !InMenuMode(window); }, 2000);
  }
  return std::nullopt;
}

bool WaitUntilAttached(e2e::Scene& scene, HWND window, double timeoutMs) {
  const double start = Now();
  while (Now() - start < timeoutMs) {
    MenuPath(window, "AS");
    if (WaitFor([&] { return e2e::TextOf(scene.box()) == kConnectionsLine; }, 1000, 20)) {
      e2e::SetTextOf(scene.box(), "");
      return true;
    }
  }
  return false;
}

bool TypeInto(HWND window, HWND box, const std::string& text) {
  if (!e2e::BringToFront(window)) return false;
  e2e::ClickAt(e2e::CenterOf(box));
  if (!e2e::WaitUntil([&] { return e2e::FocusOf(box) == box; }, 3000)) return false;
  e2e::TypeText(text);
  return true;
}

bool PressAccessKey(HWND window, char letter) {
  if (!e2e::BringToFront(window)) return false;
  if (InMenuMode(window)) Press(VK_ESCAPE);
  WaitFor([&] { return !InMenuMode(window); }, 2000, 10);
  e2e::AltLetter(letter);
  return true;
}

}  // namespace bench
