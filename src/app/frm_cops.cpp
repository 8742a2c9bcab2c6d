// The main window: its layout, the start-up steps in their fixed order, the first activation,
// the wiring of the control panel and the menus, "&Always On Top", "&Button Color", the punish
// time and ban mode menus, the logo animation and the shutdown that stores the position.
#include "app/frm_cops.h"

#include <charconv>

#include "app/program.h"
#include "common/product.h"
#include "ui/host.h"
#include "ui/menu.h"
#include "upgrade/web_links.h"

namespace app {

namespace {

constexpr ui::Rect kBounds{0, 0, 4320, 5940};
constexpr const char* kButtonCaptions[7] = {"&Kick", "&Punish", "&Ban",  "&Warn",
                                            "U&sers", "&Ads",   "&G Msg"};
constexpr const char* kPunishTimeTexts[9] = {" hour",     " 2 hours", " 4 hours",
                                             " 6 hours",  " 12 hours", "",
                                             " day",      " 2 days",  " 3 days"};
constexpr int kSeparatorIndex = 5;

ui::Rect ButtonCell(int index) {
  const int column = index % 2;
  const int row = index / 2;
  return {150 + column * 1860, 330 + row * 510, 1740, 420};
}

}  // namespace

std::optional<int> ParseWholeNumber(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+') ++begin;
  int value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

FrmCops::FrmCops(Program& program)
    : ui::Form("frmCops", product::kMainCaption, kBounds),
      Image2(*this, "Image2", "logo1", {1710, 120, 900, 900}),
      wink(*this, "wink", "logo2", {1710, 120, 900, 900}),
      Label1(*this, "Label1", "&User:", {150, 1170, 600, 255}),
      txtName(*this, "txtName", {780, 1125, 3330, 330}),
      frControl(*this, "frControl", "Control Panel", {90, 1560, 4050, 2460}),
      CmdUnpunish(frControl, "CmdUnpunish", "&Mic", ButtonCell(7)),
      imgMic(*this, "imgMic", "mic", {1980, 4140, 360, 360}),
      imgWave(*this, "imgWave", "wave", {1980, 4140, 360, 360}),
      imgHold(*this, "imgHold", "hold", {0, 0, 360, 360}),
      imgX(*this, "imgX", "x", {0, 0, 360, 360}),
      lblBlend(*this, "lblBlend", "", {0, 4620, 4320, 60}),
      Line1(*this, "Line1", "", {90, 1500, 4050, 15}),
      Image1(*this, "Image1", "site", {3720, 4140, 360, 360}),
      CheckForName(*this, "CheckForName", 10),
      TimerWink(*this, "TimerWink", 500),
      Kicker(*this, "Kicker", 1250),
      banban(*this, "banban", 1250),
      menus(*this),
      program_(program) {
  for (int i = 0; i < 7; ++i) {
    cmd[i] = std::make_unique<ui::Button>(frControl, "cmd", kButtonCaptions[i], ButtonCell(i), i);
  }
  wink.SetVisible(false);
  imgWave.SetVisible(false);
  imgHold.SetVisible(false);
  imgX.SetVisible(false);
  ui::Control* const customCursor[] = {&Image1, &Image2, &wink, &imgMic, &imgWave};
  for (ui::Control* control : customCursor) control->SetMousePointer(ui::Cursor::Custom);

  WireControlPanel();

  menus.mnuAOT.onClick = [this] { ToggleAlwaysOnTop(); };
  menus.mnu_color.onClick = [this] { ChooseButtonColor(); };
  WireFileMenu();
  for (int i = 0; i < 9; ++i) {
    menus.mnuPunishTime[i]->onClick = [this, i] { ChoosePunishTime(i); };
  }
  for (int i = 0; i < 3; ++i) {
    menus.mnu_BanSettings[i]->onClick = [this, i] { ChooseBanMode(i); };
  }
  Image1.onClick = [this] { OpenWebPage(web_links::kMakerSite); };

  CheckForName.onTimer = [this] { program_.poll.Tick(); };
  TimerWink.onTimer = [this] { WinkTick(); };
  // Hovering the logo plays the animation again, once it has stopped.
  Image2.onMouseMove = [this] {
    if (!TimerWink.Enabled()) TimerWink.SetEnabled(true);
  };
  Kicker.onTimer = [this] { program_.moderation->KickerFired(); };
  banban.onTimer = [this] { program_.moderation->BanbanFired(); };
  program_.room.Bind(CheckForName, txtName);
  program_.poll.Bind(CheckForName);

  onLoad = [this] { FormLoad(); };
  onActivate = [this] { FormActivate(); };
  onQueryUnload = [this](bool&) { Shutdown(); };
}

FrmCops::~FrmCops() = default;

void FrmCops::WireControlPanel() {
  using lists::ReasonMenu;
  struct ReasonButton {
    int index;
    ReasonMenu which;
    ui::MenuItem& popup;
    ui::MenuItem& entry0;
    void (commands::Moderation::*handler)(int, const std::string&);
  };
  const ReasonButton reasonButtons[] = {
      {0, ReasonMenu::Kick, menus.MNUKICK, menus.Mnu_RREASONS0, &commands::Moderation::Kick},
      {1, ReasonMenu::Punish, menus.MNNU_PUNISH, menus.Mnu_PPUNISHS0,
       &commands::Moderation::Punish},
      {2, ReasonMenu::Ban, menus.Mnu_BAN, menus.MNNU_BAN_ONE0, &commands::Moderation::Ban},
      {3, ReasonMenu::Warn, menus.MNUWARNS, menus.MNUWARNSARRAY0, &commands::Moderation::Warn},
  };
  for (const ReasonButton& b : reasonButtons) {
    ui::MenuItem* popup = &b.popup;
    auto chosen = [this, popup, handler = b.handler](int index) {
      const ui::MenuItem* entry = popup->Children()[static_cast<std::size_t>(index)];
      (program_.moderation.get()->*handler)(index, entry->Caption());
    };
    reasonLoaders_[b.index] = [this, which = b.which, entry0 = &b.entry0, chosen] {
      program_.listMenus.LoadReasons(which, *entry0, chosen);
    };
    cmd[b.index]->onClick = [this, index = b.index, popup] {
      reasonLoaders_[index]();
      PopupAtMiddle(*popup);
    };
  }
  cmd[4]->onClick = [this] { PopupAtMiddle(menus.mnuWatch); };
  cmd[5]->onClick = [this] {
    if (program_.listMenus.LoadAdList(menus.mnuReasons0,
                                      [this](int index) { program_.moderation->Ad(index); })) {
      PopupAtMiddle(menus.MnuAdds);
    }
  };
  cmd[6]->SetEnabled(false);  // the global message window comes with its own work
  CmdUnpunish.onClick = [this] { PopupAtMiddle(menus.MnuBlockMic); };

  const std::string* nick = &txtName.Text();
  menus.mnu_BanNick.onClick = [this, nick] { OpenBanWindow(commands::kModeBanNick, nick); };
  menus.mnu_BanIp.onClick = [this] { OpenBanWindow(commands::kModeBanIp, nullptr); };
  menus.mnuNick.onClick = [this, nick] { OpenBanWindow(commands::kModeUnbanNick, nick); };
  menus.mnuIp.onClick = [this] { OpenBanWindow(commands::kModeUnbanIp, nullptr); };
  menus.mnu_AllowNick.onClick = [this, nick] { OpenBanWindow(commands::kModeAllowNick, nick); };
  menus.mnuAllowIp.onClick = [this] { OpenBanWindow(commands::kModeAllowIp, nullptr); };
  menus.mnuPc.onClick = [this] { OpenBanWindow(commands::kModePersonnelCaption, nullptr); };
}

void FrmCops::WireFileMenu() {
  TrayMode& tray = program_.trayMode;
  menus.mnuExit.onClick = [&tray] { tray.Exit(); };
  menus.mnu_TTRAY.onClick = [&tray] { tray.SendToTray(); };
  Image2.onClick = [&tray] { tray.SendToTray(); };
  wink.onClick = [&tray] { tray.SendToTray(); };
  menus.mnuShow.onClick = [&tray] { tray.Restore(false); };
  menus.MnuUsersNick.onClick = [&tray] { tray.ChooseAddressedNick(); };
  menus.mnuLoadTavik2Tray.onClick = [&tray] { tray.ToggleLoadInTray(); };
  menus.mnuStartUp.onClick = [&tray] { tray.ToggleRunOnStartup(); };
  menus.mnu_help.onClick = [this] { OpenWebPage(web_links::kSupport); };
  menus.mnuSite.onClick = [this] { OpenWebPage(web_links::kMakerSite); };
  menus.mnuStore.onClick = [this] { OpenWebPage(web_links::kStore); };
  menus.mnuAbout.onClick = [this] {
    auto& about = program_.frmAbout.Open([this] {
      return std::make_unique<upgrade::FrmAbout>(program_.host, program_.shell, *this);
    });
    program_.host.Show(about, true);
  };
  menus.mnu_BlackJack.onClick = [this] {
    auto& blackJack = program_.frmBlackJack.Open([this] {
      return std::make_unique<commands::FrmBlackJack>(program_.host, program_.room,
                                                      [this] { program_.trayMode.SendToTray(); });
    });
    program_.host.Show(blackJack);
  };
}

void FrmCops::OpenWebPage(const char* address) {
  SetWindowState(ui::WindowState::Minimized);
  program_.shell.OpenAddress(address);
}

void FrmCops::LoadReasonMenus() {
  for (int index : {0, 1, 3, 2}) reasonLoaders_[index]();
}

void FrmCops::OpenBanWindow(const char* mode, const std::string* input) {
  commands::FrmBan& window = program_.frmBan.Open([this] {
    return std::make_unique<commands::FrmBan>(program_.host, *this, program_.room,
                                              program_.settings, frControl);
  });
  window.lblBan.SetCaption(mode);
  if (input) window.txtBan.SetText(*input);
  program_.host.Show(window);
}

int FrmCops::BanMode() const {
  for (int i = 0; i < 3; ++i) {
    if (menus.mnu_BanSettings[i]->Checked()) return i;
  }
  return -1;
}

void FrmCops::FormLoad() {
  if (program_.Setting("Window", "AlwaysOnTop") == "1") {
    menus.mnuAOT.SetChecked(true);
    SetTopmost(true);
  }
  if (program_.Setting("Signature", "Enabled") == "1") {
    program_.SignatureText = program_.Setting("Signature", "Custom");
    menus.MnuEnableSignature.SetChecked(true);
  }
  for (ui::Image* image : {&Image2, &wink, &imgMic, &imgWave}) {
    image->Move(Width() / 2 - image->Width() / 2, image->Top());
  }
  const std::string banIndex = program_.Setting("BanSettings", "Index");
  const int mode = banIndex == "0" ? 0 : banIndex == "1" ? 1 : 2;
  menus.mnu_BanSettings[mode]->SetChecked(true);
  PlaceWindow();
  if (program_.Setting("Reason", "Lists").empty()) {
    program_.StoreSetting("Reason", "Lists",
                          program_.processes.ProgramFolder() + "\\Default Reasons.r");
  }
  program_.PunishTimeText = program_.Setting("Punish", "Time");
  if (auto checked = ParseWholeNumber(program_.Setting("Punish", "Checked"))) {
    if (*checked >= 0 && *checked < 9) menus.mnuPunishTime[*checked]->SetChecked(true);
  }
  SetBackColor(ui::kPanelGrey);
  ui::Control* const grey[] = {&lblBlend, &frControl, &Label1, &Image2, &wink, &Line1};
  for (ui::Control* control : grey) control->SetBackColor(ui::kPanelGrey);
  const std::string color = program_.Setting("Buttons", "Color");
  if (!color.empty()) {
    // A 32-bit colour number; a text that is none leaves the design colours.
    unsigned long long value = 0;
    auto [ptr, ec] = std::from_chars(color.data(), color.data() + color.size(), value);
    if (ec == std::errc() && ptr == color.data() + color.size() && value <= 0xFFFFFFFFull) {
      ApplyButtonColor(static_cast<ui::Color>(value));
    }
  }
  program_.trayMode.ApplyStartupSettings();
}

// A stored position that is missing, not a number, or off the screen's top-left puts the
// window in the middle of the screen.
void FrmCops::PlaceWindow() {
  const ui::Size screen = program_.host.ScreenSize();
  auto centre = [&] {
    Move((screen.width - Width()) / 2, (screen.height - Height()) / 2);
  };
  const std::string leftText = program_.Setting("StartUpPosition", "Left");
  if (leftText.empty()) return centre();
  const auto left = ParseWholeNumber(leftText);
  const auto top = ParseWholeNumber(program_.Setting("StartUpPosition", "Top"));
  if (!left || !top || *left < 0 || *top < 0) return centre();
  Move(*left, *top);
}

void FrmCops::FormActivate() {
  if (activated_) return;
  activated_ = true;
  const std::string caption = program_.Setting("Personnel", "Caption");
  if (!caption.empty()) frControl.SetCaption(caption);
  TimerWink.SetEnabled(true);
  CheckForName.SetEnabled(true);
}

void FrmCops::Shutdown() {
  program_.StoreSetting("StartUpPosition", "Left", std::to_string(Left()));
  program_.StoreSetting("StartUpPosition", "Top", std::to_string(Top()));
  CheckForName.SetEnabled(false);
  program_.host.Quit();
}

void FrmCops::ToggleAlwaysOnTop() {
  const bool on = !menus.mnuAOT.Checked();
  menus.mnuAOT.SetChecked(on);
  SetTopmost(on);
  program_.StoreSetting("Window", "AlwaysOnTop", on ? "1" : "");
}

void FrmCops::ChooseButtonColor() {
  const std::optional<ui::Color> chosen = program_.host.PickColor(lastColor_);
  if (!chosen) return;
  lastColor_ = *chosen;
  program_.StoreSetting("Buttons", "Color", std::to_string(*chosen));
  ApplyButtonColor(*chosen);
}

void FrmCops::ApplyButtonColor(ui::Color color) {
  for (auto& button : cmd) button->SetBackColor(color);
  CmdUnpunish.SetBackColor(color);
}

void FrmCops::ChoosePunishTime(int index) {
  if (index == kSeparatorIndex) return;
  for (auto& entry : menus.mnuPunishTime) entry->SetChecked(false);
  menus.mnuPunishTime[index]->SetChecked(true);
  program_.PunishTimeText = kPunishTimeTexts[index];
  program_.StoreSetting("Punish", "Time", program_.PunishTimeText);
  program_.StoreSetting("Punish", "Checked", std::to_string(index));
}

void FrmCops::ChooseBanMode(int index) {
  for (auto& entry : menus.mnu_BanSettings) entry->SetChecked(false);
  menus.mnu_BanSettings[index]->SetChecked(true);
  program_.StoreSetting("BanSettings", "Index", std::to_string(index));
}

void FrmCops::WinkTick() {
  if (program_.InTray) {
    TimerWink.SetEnabled(false);
    return;
  }
  WinkElapsed += 500;
  if (WinkElapsed == 3000) {
    WinkElapsed = 0;
    WinkShown = false;
    TimerWink.SetEnabled(false);
    wink.SetVisible(false);
    Image2.SetVisible(true);
  } else if (!WinkShown) {
    Image2.SetVisible(false);
    wink.SetVisible(true);
    WinkShown = true;
  } else {
    wink.SetVisible(false);
    Image2.SetVisible(true);
    WinkShown = false;
  }
}

void FrmCops::PopupAtMiddle(ui::MenuItem& menu) {
  ui::PopupRequest request;
  request.at = ui::Point{Width() / 2, Height() / 2};
  request.centerOnPoint = true;
  program_.host.PopupMenu(*this, menu, request);
}

}  // namespace app
