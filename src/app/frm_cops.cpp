// The main window: its layout, the start-up steps in their fixed order, the first activation,
// "&Always On Top", "&Button Color", the punish time and ban mode menus, the logo animation and
// the shutdown that stores the position.
#include "app/frm_cops.h"

#include "app/window_placement.h"
#include "common/product.h"
#include "common/stored_number.h"
#include "common/text.h"
#include "ui/host.h"
#include "ui/menu.h"
#include "upgrade/web_links.h"

namespace app {

namespace {

// The status bar at the foot of the client area (5,280 twips high, 4,230 wide), below the
// logo's line; like every control it scales with the DPI.
constexpr int kStatusHeight = 330;
constexpr ui::Rect kBounds{0, 0, 4320, 5940};
constexpr const char* kButtonCaptions[7] = {"&Kick",  "&Punish", "&Ban",  "&Warn",
                                            "U&sers", "&Ads",    "&G Msg"};

ui::Rect ButtonCell(int index) {
  const int column = index % 2;
  const int row = index / 2;
  return {150 + column * 1860, 330 + row * 510, 1740, 420};
}

}  // namespace

FrmCops::FrmCops(const Services& services, SharedValues& values)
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
      status(*this, "status", {0, 5280 - kStatusHeight, 4230, kStatusHeight}, {1200, 1560}),
      CheckForName(*this, "CheckForName", roomlink::kRoomSearchMs),
      TimerWink(*this, "TimerWink", 500),
      Kicker(*this, "Kicker", 1250),
      banban(*this, "banban", 1250),
      FirstShown(*this, "FirstShown", kFirstShownMs),
      HotkeyLatch(*this, "HotkeyLatch", hotkeys::kLatchMs),
      KeyState(*this, "KeyState", roomlink::kKeyStateMs),
      watching(CheckForName),
      menus(*this),
      services_(services),
      values_(values) {
  for (int i = 0; i < 7; ++i) {
    cmd[i] = std::make_unique<ui::Button>(frControl, "cmd", kButtonCaptions[i], ButtonCell(i), i);
  }
  wink.SetVisible(false);
  imgWave.SetVisible(false);
  imgMic.SetToolTip("SWITCH TO WAVE");
  imgWave.SetToolTip("SWITCH TO MIC");
  imgHold.SetVisible(false);
  imgX.SetVisible(false);
  ui::Control* const customCursor[] = {&Image1, &Image2, &wink, &imgMic, &imgWave};
  for (ui::Control* control : customCursor) control->SetMousePointer(ui::Cursor::Custom);

  menus.mnuAOT.onClick = [this] { ToggleAlwaysOnTop(); };
  menus.mnu_color.onClick = [this] { ChooseButtonColor(); };
  for (int i = 0; i < 9; ++i) {
    menus.mnuPunishTime[i]->onClick = [this, i] { ChoosePunishTime(i); };
  }
  for (int i = 0; i < 3; ++i) {
    menus.mnu_BanSettings[i]->onClick = [this, i] { ChooseBanMode(i); };
  }
  menus.mnu_help.onClick = [this] { OpenWebPage(web_links::kSupport); };
  menus.mnuSite.onClick = [this] { OpenWebPage(web_links::kMakerSite); };
  menus.mnuStore.onClick = [this] { OpenWebPage(web_links::kStore); };
  Image1.onClick = [this] { OpenWebPage(web_links::kMakerSite); };

  TimerWink.onTimer = [this] { WinkTick(); };
  // Hovering the logo plays the animation again, once it has stopped.
  Image2.onMouseMove = [this] {
    if (!TimerWink.Enabled()) TimerWink.SetEnabled(true);
  };

  FirstShown.onTimer = [this] {
    FirstShown.SetEnabled(false);
    if (onFirstShown) onFirstShown();
  };

  onActivate = [this] { FormActivate(); };
  // Exit, the close box, the end of the session: the program decides.
  menus.mnuExit.onClick = [this] { RaiseClose(); };
  onQueryUnload = [this](bool& cancel) { cancel = !RaiseClose(); };
}

FrmCops::~FrmCops() = default;

void FrmCops::OpenWebPage(const char* address) {
  SetWindowState(ui::WindowState::Minimized);
  services_.shell.OpenAddress(address);
}

int FrmCops::BanMode() const { return banMode_; }

void FrmCops::ShowBanMode() {
  for (int i = 0; i < 3; ++i) menus.mnu_BanSettings[i]->SetChecked(i == banMode_);
}

void FrmCops::FormLoad() {
  setting::Store stored = services_.Stored();
  if (stored.On(setting::kAlwaysOnTop)) {
    menus.mnuAOT.SetChecked(true);
    SetTopmost(true);
  }
  for (ui::Image* image : {&Image2, &wink, &imgMic, &imgWave}) {
    image->Move(Width() / 2 - image->Width() / 2, image->Top());
  }
  const std::string banIndex = stored.Text(setting::kBanMode);
  banMode_ = banIndex == "0" ? 0 : banIndex == "1" ? 1 : 2;
  ShowBanMode();
  PlaceWindow();
  if (stored.Absent(setting::kReasonList)) {
    stored.SetText(setting::kReasonList,
                   services_.processes.ProgramFolder() + "\\Default Reasons.r");
  }
  // Into every punish line: one line, whatever a hand-edited value holds.
  values_.PunishTimeText = text::OneLine(stored.Text(setting::kPunishTime));
  // An index out of range, or the separator's, ticks nothing.
  const auto checked = stored.NumberIn(setting::kPunishChecked, 0, 8);
  if (checked && *checked != kPunishTimeSeparator) menus.mnuPunishTime[*checked]->SetChecked(true);
  SetBackColor(ui::kPanelGrey);
  ui::Control* const grey[] = {&lblBlend, &frControl, &Label1, &Image2, &wink, &Line1};
  for (ui::Control* control : grey) control->SetBackColor(ui::kPanelGrey);
  if (!stored.Absent(setting::kButtonColor)) {
    // A 32-bit colour number; a text that is none (or a negative number) leaves the design
    // colours.
    const auto value = stored.Number(setting::kButtonColor);
    if (value && *value >= 0) ApplyButtonColor(static_cast<ui::Color>(*value));
  }
}

// A stored position that is missing, not a number, negative or off every monitor puts the
// window in the middle of the screen.
void FrmCops::PlaceWindow() {
  const ui::Point at = placement::StartPosition(
      services_.Stored().Text(setting::kStartLeft), services_.Stored().Text(setting::kStartTop),
      {Width(), Height()}, services_.host.ScreenSize(), services_.host.WorkAreas());
  Move(at.x, at.y);
}

void FrmCops::FormActivate() {
  if (activated_) return;
  activated_ = true;
  const std::string caption = services_.Stored().Text(setting::kPersonnelCaption);
  if (!caption.empty()) frControl.SetCaption(caption);
  // The activation comes while the window is being shown, before it is drawn. The hotkeys'
  // start (it asks the sound devices for the recording input) and the upgrade check wait for
  // a timer, whose tick follows the first paint: the window shows at once.
  FirstShown.SetEnabled(true);
}

bool FrmCops::RaiseClose() { return onClose ? onClose() : true; }

void FrmCops::StartLogo() { TimerWink.SetEnabled(true); }

void FrmCops::StorePosition() {
  setting::Store stored = services_.Stored();
  stored.SetNumber(setting::kStartLeft, Left());
  stored.SetNumber(setting::kStartTop, Top());
}

void FrmCops::ToggleAlwaysOnTop() {
  // The window and the mark show what was stored: a write that fails changes neither.
  const bool on = services_.Stored().SetOn(setting::kAlwaysOnTop, !Topmost());
  SetTopmost(on);
  menus.mnuAOT.SetChecked(on);
}

void FrmCops::ChooseButtonColor() {
  const std::optional<ui::Color> chosen = services_.host.PickColor(lastColor_);
  if (!chosen) return;
  lastColor_ = *chosen;
  services_.Stored().SetNumber(setting::kButtonColor, *chosen);
  ApplyButtonColor(*chosen);
}

void FrmCops::ApplyButtonColor(ui::Color color) {
  for (auto& button : cmd) button->SetBackColor(color);
  CmdUnpunish.SetBackColor(color);
}

void FrmCops::ChoosePunishTime(int index) {
  if (index < 0 || index > 8 || index == kPunishTimeSeparator) return;
  // The time in effect, and ticked, is the one stored: a write that fails keeps the old one.
  setting::Store stored = services_.Stored();
  if (!stored.SetText(setting::kPunishTime, kPunishTimeTexts[index])) return;
  stored.SetNumber(setting::kPunishChecked, index);
  for (auto& entry : menus.mnuPunishTime) entry->SetChecked(false);
  menus.mnuPunishTime[index]->SetChecked(true);
  values_.PunishTimeText = kPunishTimeTexts[index];
}

void FrmCops::ChooseBanMode(int index) {
  if (index < 0 || index > 2) return;
  // The mode is the one stored: a write that fails keeps the mode there was.
  if (services_.Stored().SetNumber(setting::kBanMode, index)) banMode_ = index;
  ShowBanMode();
}

void FrmCops::WinkTick() {
  if (values_.InTray) {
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
  services_.host.PopupMenu(*this, menu, request);
}

}  // namespace app
