// The log search window's controls; LogSession gives them their behaviour.
#include "logs/frm_access.h"

namespace logs {

FrmAccess::FrmAccess()
    : ui::Form("frmAccess", "Retrieve Logs", {0, 0, 8640, 7500}),
      Frame2(*this, "Frame2", "Search Dates", {120, 60, 4200, 1260}),
      txtStartDate(Frame2, "txtStartDate", {120, 330, 1200, 315}),
      Label1(Frame2, "Label1", "TO", {1440, 360, 360, 255}),
      txtFInnishDate(Frame2, "txtFInnishDate", {1860, 330, 1200, 315}),
      Label2(Frame2, "Label2", "MM/DD/YY", {120, 720, 1200, 255}),
      Label4(Frame2, "Label4", "MM/DD/YY", {1860, 720, 1200, 255}),
      lblDays(Frame2, "lblDays", "", {120, 990, 3960, 255}),
      Frame1(*this, "Frame1", "Return Logs On:", {4440, 60, 1860, 1260}),
      Frame3(*this, "Frame3", "Criteria", {6420, 60, 2040, 1260}),
      Label3(*this, "Label3", "Nick:", {120, 1500, 600, 255}),
      txtNick(*this, "txtNick", {780, 1470, 3120, 315}),
      Label5(*this, "Label5", " Or   Ip-Nick", {3960, 1500, 1440, 255}),
      cmdSearch(*this, "cmdSearch", "&Search", {7260, 1440, 1200, 375}),
      txtLogs(*this, "txtLogs", {120, 1980, 8340, 4740}, ui::TextBox::Style::MultiLine),
      mnuFile(*this, "mnuFile", "&File"),
      mnuSave(mnuFile, "mnuSave", "&Save Log"),
      tmrLogin(*this, "tmrLogin", kLoginTimeoutMs) {
  border = ui::BorderStyle::FixedSingle;
  maxButton = false;
  cmdSearch.isDefault = true;
  txtLogs.readOnly = true;  // what the server said, as it said it
  static const char* const kMatches[] = {"On User", "From User", "Nick-Ip"};
  for (int i = 0; i < 3; ++i) {
    OptChk[i] = std::make_unique<ui::OptionButton>(Frame1, "OptChk", kMatches[i],
                                                   ui::Rect{120, 270 + i * 300, 1620, 255}, i);
  }
  static const char* const kActions[] = {"/kick", "/punish", "/ban", "All"};
  for (int i = 0; i < 4; ++i) {
    opts[i] = std::make_unique<ui::OptionButton>(Frame3, "opts", kActions[i],
                                                 ui::Rect{120, 240 + i * 240, 1800, 240}, i);
  }
}

}  // namespace logs
