// The end-to-end cases kept outside tavik_e2e.cpp, each run by its name on tavik_e2e's
// command line: the control panel's reason pop-up and ban list window (panel_cases.cpp), the
// tray icon, the tray's nick pop-up and run at log-on (tray_cases.cpp), and Tavik facing a
// client that hangs or a room that closes mid-send, and the ban list window's activation
// (fault_cases.cpp), and text in any script against roomsim --unicode: a captured nick, typed
// nicks, and reason lists in UTF-8 and Windows-1252 (unicode_cases.cpp); the reason list
// editor with the real Save dialog, the global message and topic windows (editor_cases.cpp);
// the system-wide hotkeys, panic, the hands-free snapshot and the hot key editor
// (hotkey_cases.cpp); the hotkeys from another process tapped at once and held 15 ms, F5
// under Ctrl, F5 held without repeats, and a line asked for behind one the room refuses
// (event_cases.cpp); fetching logs from the stand-in log server: a refused login, a search
// and its saved log, a log of 10 MB, the server closing after the login, and a server that
// never answers (log_cases.cpp); the saved password not following a changed address to a
// second log server (log_password_cases.cpp); the upgrade check against the stand-in web
// site: a newer version and "Get It &Later", a site that never answers, "&Get It Now" with and
// without a browser, the check switched off and its menu entry, pages that announce nothing
// newer, and About's donation link pressed by a key (upgrade_cases.cpp); an ad list made in its
// editor sent from "&Ads", the saved signature on the kicks while it is enabled, the op list
// window's actions, and "&Disable All &Hotkeys" silencing F5 (flow_cases.cpp); the session's end
// asked, cancelled, then asked and ended (session_end_cases.cpp).
#pragma once

#include <string>

#include "session.h"

namespace cases {

void Punish(e2e::Scene& scene);
// A double-click on each panel button, and every window with Tavik at the screen's right edge
// (safety_cases.cpp); Retrieve Logs, after a login to the stand-in log server, likewise.
void DoubleClick(e2e::Scene& scene);
void WindowsPlaced(e2e::Scene& scene);
void LogWindowPlaced(e2e::Scene& scene);
// The operator's journal (journal_cases.cpp).
void JournalRecords(e2e::Scene& scene);
void JournalRefused(e2e::Scene& scene);
void BanList(e2e::Scene& scene);
void TrayRestore(e2e::Scene& scene);
void TrayNick(e2e::Scene& scene);
void RunAtLogon(e2e::Scene& scene);
void Hang(e2e::Scene& scene);
void CloseMidSend(e2e::Scene& scene);
void BanActivate(e2e::Scene& scene);
void UnicodeCapture(e2e::Scene& scene);
void UnicodeTyped(e2e::Scene& scene);
void UnicodeLists(e2e::Scene& scene);
void ReasonEditor(e2e::Scene& scene);
void EditorClose(e2e::Scene& scene);
void GlobalMessage(e2e::Scene& scene);
void Topic(e2e::Scene& scene);
void HotkeyBlock(e2e::Scene& scene);
void Panic(e2e::Scene& scene);
// Panic with another program's "Camfrog Video Chat" window above the client's, and with
// another program's window titled like a room (a browser tab would be) above the client's room
// (panic_cases.cpp); RunImpostor is that program: tavik_e2e --impostor, or --impostor-room.
void PanicImpostor(e2e::Scene& scene);
void PanicRoomImpostor(e2e::Scene& scene);
int RunImpostor(bool room);
void Snapshot(e2e::Scene& scene);
void HotkeyEdit(e2e::Scene& scene);
void HotkeyTapsAtOnce(e2e::Scene& scene);
void HotkeyTaps15(e2e::Scene& scene);
void HotkeyUnderCtrl(e2e::Scene& scene);
void HotkeyHeld(e2e::Scene& scene);
void QueueBehindRefused(e2e::Scene& scene);
void LogRefused(e2e::Scene& scene);
void LogSearch(e2e::Scene& scene);
void LogBig(e2e::Scene& scene);
void LogBytewise(e2e::Scene& scene);
void LogSilent(e2e::Scene& scene);
void LogClose(e2e::Scene& scene);
void LogTimeout(e2e::Scene& scene);
void LogPassword(e2e::Scene& scene);
// The stand-in web site and the stand-in browser the upgrade cases use (paths as ctest passes
// them).
void SetWebTools(const std::string& webserverExe, const std::string& recorderExe);
void UpgradeNewer(e2e::Scene& scene);
void UpgradeSilent(e2e::Scene& scene);
void UpgradeGetNow(e2e::Scene& scene);
void UpgradeOff(e2e::Scene& scene);
void UpgradeNothingNewer(e2e::Scene& scene);
void AboutDonation(e2e::Scene& scene);
void AdList(e2e::Scene& scene);
void OneLineFromElsewhere(e2e::Scene& scene);
void SignatureKick(e2e::Scene& scene);
void OpList(e2e::Scene& scene);
// Commands refused and losses told (guard_cases.cpp).
void EmptyNick(e2e::Scene& scene);
void BadAddress(e2e::Scene& scene);
void LostCharacters(e2e::Scene& scene);
void HotkeysOff(e2e::Scene& scene);
void SessionEnd(e2e::Scene& scene);

}  // namespace cases
