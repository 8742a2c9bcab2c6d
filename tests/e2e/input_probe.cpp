// What injected input does on this system (Windows, or Wine on a virtual X display), shown on
// a window of our own before the real programs rely on it: SendInput keys reach the foreground
// window and Alt+letter opens its menu-bar menu, letters choose entries, a submenu opens by its
// letter; GetAsyncKeyState in another process sees an injected left button; and the window
// under the pointer over an open TrackPopupMenu menu has class "#32768", as the nick capture
// expects. Run as "--menu-window REPORT" or "--poller REPORT" it plays one of the helpers.
#include <windows.h>

#include <algorithm>
#include <string>

#include "check.h"
#include "driver.h"
#include "input_probe_child.h"

namespace {

std::string Self() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

bool Reported(const std::string& report, const std::string& line) {
  const auto lines = e2e::ReadLines(report);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool WaitReported(const std::string& report, const std::string& line) {
  return e2e::WaitUntil([&] { return Reported(report, line); }, 5000);
}

bool ReportedStartingWith(const std::string& report, const std::string& prefix) {
  for (const auto& line : e2e::ReadLines(report)) {
    if (line.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

void CheckMenuBarKeys(HWND window, DWORD owner, const std::string& report) {
  CHECK(e2e::BringToFront(window));
  e2e::AltLetter('F');
  const bool opened = e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(owner) != nullptr; }, 3000);
  CHECK(opened);
  CHECK(Reported(report, "menu-loop"));
  e2e::Letter('Q');
  CHECK(WaitReported(report, "command 102"));
  CHECK(e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(owner) == nullptr; }, 3000));

  // A submenu by its letter, then the entry in it.
  e2e::AltLetter('T');
  CHECK(e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(owner) != nullptr; }, 3000));
  e2e::Letter('T');
  e2e::Letter('2');
  CHECK(WaitReported(report, "command 301"));
  CHECK(!Reported(report, "command 300"));
}

void CheckButtonSeenElsewhere(HWND window, const std::string& pollReport) {
  const POINT middle = e2e::CenterOf(window);
  const bool moved = e2e::MoveMouse(middle);
  CHECK(moved);
  e2e::LeftDown();
  const bool seen = e2e::WaitUntil(
      [&] { return ReportedStartingWith(pollReport, "down class=TavikInputProbe"); }, 3000);
  e2e::LeftUp();
  CHECK(seen);
  CHECK(WaitReported(pollReport, "up"));
}

void CheckPopupUnderPointer(HWND window, DWORD owner, const std::string& report,
                            const std::string& pollReport) {
  const POINT at = e2e::CenterOf(window);
  PostMessageA(window, kProbeOpenPopup, static_cast<WPARAM>(at.x), static_cast<LPARAM>(at.y));
  HWND menu = nullptr;
  CHECK(e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(owner)) != nullptr; }, 3000));
  if (!menu) return;
  CHECK(Reported(report, "popup-loop"));
  // The first entry's middle: a few pixels into the menu, half an entry down.
  const RECT box = e2e::ScreenRectOf(menu);
  const int entryHeight = (box.bottom - box.top) / 2;
  const POINT first{(box.left + box.right) / 2, box.top + entryHeight / 2};
  e2e::MoveMouse(first);
  HWND under = WindowFromPoint(first);
  CHECK_EQ(e2e::ClassOf(under), std::string("#32768"));
  CHECK_EQ(e2e::ProcessOf(under), owner);
  e2e::LeftDown();
  const std::string expected = "down class=#32768 pid=" + std::to_string(owner);
  CHECK(e2e::WaitUntil([&] { return Reported(pollReport, expected); }, 3000));
  e2e::LeftUp();
  CHECK(WaitReported(report, "popup 401"));
}

void Probe() {
  const std::string report = e2e::TempFile("probe-window.txt");
  const std::string pollReport = e2e::TempFile("probe-poller.txt");
  e2e::Process menuWindow;
  e2e::Process poller;
  REQUIRE(menuWindow.Start(e2e::Quote(Self()) + " --menu-window " + e2e::Quote(report)));
  REQUIRE(poller.Start(e2e::Quote(Self()) + " --poller " + e2e::Quote(pollReport)));
  HWND window = e2e::WaitForTopLevel(kProbeWindowCaption, 30000, menuWindow.Id());
  REQUIRE(window != nullptr);
  REQUIRE(WaitReported(pollReport, "ready"));

  CheckMenuBarKeys(window, menuWindow.Id(), report);
  CheckButtonSeenElsewhere(window, pollReport);
  CheckPopupUnderPointer(window, menuWindow.Id(), report, pollReport);

  menuWindow.Kill();
  poller.Kill();
  DeleteFileA(report.c_str());
  DeleteFileA(pollReport.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--menu-window") return RunMenuWindow(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--poller") return RunPoller(argv[2]);

  try {
    Probe();
  } catch (const check::Stopped&) {
    // Reported where it happened; the helpers ended with their Process objects.
  }
  return check::Summary("input_probe");
}
