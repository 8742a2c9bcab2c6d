// Poses the demo's picture: run inside a Wine virtual desktop by scripts/demo.sh, it starts
// roomsim with its room, stores a start-up position that puts Tavik to the right of the room
// window, starts Tavik, waits until Tavik has attached (its line appears in the room's box and
// is cleared again), takes alice's nick from the room's user menu and punishes her with the
// first reason, so the picture shows Tavik at work. Then it writes OUTDIR/posed ("posed" or
// "failed: " and why) and waits for OUTDIR/done (two minutes at most) or, with --until-closed, for
// Tavik to be closed by hand; it copies the room's transcript to OUTDIR/transcript.txt and
// ends both programs.
// Run as "demo_scene TAVIK_EXE ROOMSIM_EXE OUTDIR [--until-closed]".
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "driver.h"
#include "session.h"

namespace {

using e2e::Scene;

// Tries `step` up to three times. In a fresh Wine virtual desktop a mouse click now and then
// does not arrive (the tests, outside a desktop, never see this), so the demo clicks again
// where a person would; each miss is logged.
bool Retried(const char* what, const std::function<bool()>& step) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (step()) return true;
    std::fprintf(stderr, "demo_scene: %s missed (attempt %d)\n", what, attempt);
    e2e::Tap(VK_ESCAPE);
  }
  return false;
}

// Sets the scene up; "" when done, otherwise what went wrong.
std::string Pose(Scene& scene) {
  if (!scene.StartRoomsim()) return "roomsim did not start";
  // Twips, 15 to a pixel at the 96 dpi Wine uses.
  const RECT room = e2e::ScreenRectOf(scene.room());
  e2e::WriteSetting("Vardex", "StartUpPosition", "Left", std::to_string((room.right + 10) * 15));
  e2e::WriteSetting("Vardex", "StartUpPosition", "Top", std::to_string(room.top * 15));
  if (!scene.StartTavik()) return "Tavik did not start";
  if (!scene.WaitUntilAttached()) return "Tavik did not attach to the room";
  const bool taken = Retried("the user menu", [&] {
    return scene.ChooseFromUserMenu("alice", "&Address") &&
           e2e::WaitUntil([&] { return e2e::TextOf(scene.NickBox()) == "alice"; }, 5000);
  });
  if (!taken) return "Tavik did not take the nick";
  HWND punish = scene.PanelButton("&Punish");
  if (!punish) return "no Punish button";
  const bool opened = Retried("the Punish button", [&] {
    if (!e2e::BringToFront(scene.tavikWindow())) return false;
    e2e::ClickAt(e2e::CenterOf(punish));
    return e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(scene.tavik().Id()) != nullptr; },
                          3000);
  });
  if (!opened) return "no reason menu";
  e2e::Tap(VK_DOWN);
  e2e::Tap(VK_RETURN);
  // The punish line, then the follow-up kick.
  if (!scene.WaitForTranscriptLines(2)) return "the punish lines did not arrive";
  e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000);
  if (!e2e::BringToFront(scene.tavikWindow())) return "Tavik did not come to the front";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const bool untilClosed = argc == 5 && std::string(argv[4]) == "--until-closed";
  if (argc != 4 && !untilClosed) {
    std::fprintf(stderr, "usage: demo_scene TAVIK ROOMSIM OUTDIR [--until-closed]\n");
    return 2;
  }
  const std::string out = e2e::WindowsPath(argv[3]);
  // A program started in a Wine desktop may have no console to write to: what goes wrong is
  // kept beside the picture.
  if (!std::freopen((out + "\\scene.log").c_str(), "w", stderr)) return 1;
  Scene scene(argv[1], argv[2]);
  const std::string trouble = Pose(scene);
  const bool posed = trouble.empty();
  std::FILE* file = std::fopen((out + "\\posed").c_str(), "wb");
  if (file) {
    std::fprintf(file, "%s\n", posed ? "posed" : ("failed: " + trouble).c_str());
    std::fclose(file);
  }
  const auto finished = [&] {
    if (untilClosed) return !scene.tavik().Running();
    return GetFileAttributesA((out + "\\done").c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  e2e::WaitUntil(finished, untilClosed ? INFINITE : 120000, 100);
  std::FILE* transcript = std::fopen((out + "\\transcript.txt").c_str(), "wb");
  if (transcript) {
    for (const std::string& line : scene.Transcript())
      std::fprintf(transcript, "%s\n", line.c_str());
    std::fclose(transcript);
  }
  return posed ? 0 : 1;
}
