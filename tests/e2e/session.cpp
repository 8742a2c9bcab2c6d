// The end-to-end scene: starting roomsim.exe and tavik.exe, finding their windows, and the
// attach wait. Files roomsim writes go to fresh paths in the temporary folder, removed again
// when the scene ends.
#include "session.h"

#include <cstdio>

namespace e2e {

std::string WindowsPath(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  // Wine shows the Unix file system as drive Z:.
  if (!out.empty() && out[0] == '\\') out = "Z:" + out;
  return out;
}

Scene::Scene(std::string tavikExe, std::string roomsimExe)
    : tavikExe_(WindowsPath(tavikExe)),
      roomsimExe_(WindowsPath(roomsimExe)),
      transcript_(TempFile("transcript.txt")),
      events_(TempFile("events.txt")),
      ready_(TempFile("ready.txt")) {
  ResetSettings();
}

Scene::~Scene() {
  tavik_.Kill();
  roomsim_.Kill();
  DeleteFileA(transcript_.c_str());
  DeleteFileA(events_.c_str());
  DeleteFileA(ready_.c_str());
}

void Scene::ResetSettings() {
  ClearSettings("Vardex");
  WriteSetting("Vardex", "Check", "Version", "0");
}

bool Scene::StartRoomsim() {
  const std::string line = Quote(roomsimExe_) + " --room " + kRoomName + " --transcript " +
                           Quote(transcript_) + " --events " + Quote(events_) + " --ready-file " +
                           Quote(ready_);
  if (!roomsim_.Start(line)) return false;
  if (!WaitUntil([&] { return !ReadLines(ready_).empty(); }, 30000)) {
    std::fprintf(stderr, "roomsim did not report ready\n");
    return false;
  }
  room_ = FindTopLevel(kRoomCaption, roomsim_.Id());
  if (!room_) return false;
  box_ = FindChild(room_, "Edit", nullptr);
  HWND lines = FindChild(room_, "ListBox", nullptr);
  users_ = lines ? FindWindowExA(room_, lines, "ListBox", nullptr) : nullptr;
  return box_ != nullptr && users_ != nullptr;
}

HWND Scene::StartTavik(Process& process) {
  if (!process.Start(Quote(tavikExe_))) return nullptr;
  HWND window = WaitForTopLevel(kTavikCaption, 30000, process.Id());
  if (&process == &tavik_) tavikWindow_ = window;
  // Shown, not only created: the first activation is what starts the room search.
  WaitUntil([&] { return window && IsWindowVisible(window); }, 10000);
  return window;
}

HWND Scene::NickBox() const {
  return FindDescendant(tavikWindow_, [](HWND w) { return ClassOf(w) == "Edit"; });
}

void Scene::ChooseFromMenuBar(const std::string& accessKeys) {
  if (accessKeys.empty()) return;
  BringToFront(tavikWindow_);
  Tap(VK_MENU);
  Letter(accessKeys[0]);
  for (size_t i = 1; i < accessKeys.size(); ++i) {
    WaitUntil([] { return VisiblePopupMenu() != nullptr; }, 3000);
    Letter(accessKeys[i]);
  }
}

bool Scene::WaitUntilAttached(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    ChooseFromMenuBar("AS");
    if (WaitUntil([&] { return TextOf(box_) == kSetConnectionsLine; }, 1000)) {
      SetTextOf(box_, "");
      return true;
    }
  }
  return false;
}

bool Scene::WaitForTranscriptLines(size_t count, DWORD timeoutMs) const {
  return WaitUntil([&] { return Transcript().size() >= count; }, timeoutMs);
}

}  // namespace e2e
