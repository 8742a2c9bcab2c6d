// The main window in the tray: sending it there and back, the two configurations of the
// "&File" menu (window mode and tray mode), the tray icon's clicks, the nick pop-up after a
// capture, and the "Loa&d In Tray" and "&Run On Startup" preferences.
#pragma once

#include <string>

namespace app {

class Program;

inline constexpr char kRunValueName[] = "Tavik";

class TrayMode {
 public:
  explicit TrayMode(Program& program);

  void SendToTray();
  // Back from the tray (double click, "&Show"); `retryPastModal` unloads the custom-entry
  // window when a modal window would keep the main window from showing.
  void Restore(bool retryPastModal);
  void OnTrayMouse(unsigned mouseMessage);
  void NickPopup(const std::string& nick);
  void ChooseAddressedNick();
  void Exit();
  void ToggleLoadInTray();
  void ToggleRunOnStartup();
  // Start-up: the "Loa&d In Tray" and run-at-log-on check marks.
  void ApplyStartupSettings();

  // The command line stored in the run-at-log-on list.
  std::string RunCommand() const;

 private:
  void SetFileMenuMode(bool tray);
  void ShowAdvancedCommands(bool all);
  void PopupFileMenu();

  Program& program_;
};

}  // namespace app
