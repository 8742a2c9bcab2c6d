// Every menu of the main window, as the operator meets it right after start-up: caption with
// its access key, order, and which entries are shown and usable, for the menu bar, both copies
// of the advanced commands and the hidden containers the panel buttons pop up.
#include <gtest/gtest.h>

#include <sstream>

#include "support/program_fixture.h"
#include "ui/menu.h"

using testing_support::ProgramFixture;

namespace {

// One line an entry: indentation for depth, caption, then "hidden" / "grey" / "checked" when
// they apply. The list-driven entry arrays show their designed entry 0.
void Dump(const ui::MenuItem& item, int depth, std::ostringstream& out) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << item.Caption();
  if (!item.Visible()) out << " [hidden]";
  if (!item.Enabled()) out << " [grey]";
  if (item.Checked()) out << " [checked]";
  out << "\n";
  for (const ui::MenuItem* child : item.Children()) Dump(*child, depth + 1, out);
}

std::string Menus(app::FrmCops& cops) {
  std::ostringstream out;
  for (const ui::MenuItem* menu : cops.Menus()) Dump(*menu, 0, out);
  return out.str();
}

}  // namespace

TEST(Menus, TheMainWindowsMenusInTheirOrderWithTheirStates) {
  ProgramFixture f;
  f.settings.Store("Vardex", "Reason", "Lists", "");  // the reason menus then hold one entry
  f.Start();
  const char* const expected = R"(&File
   [hidden] [grey]
  - [hidden]
  &HELP
  &Warn [hidden]
    
  &Kick [hidden]
    
  &Punish [hidden]
    
  &Ban [hidden]
    
  &Block Mic [hidden]
    &Block Mic
    &Un Block Mic
  &Users [hidden]
    &Watching
    W&hos Watching
    &Ip User
  -
  &About
  -
  &Send To Tray
  AdvCmds [hidden]
    &Add Op
    A&dd Op Plus
    Add &Friend
    Demote To &User
    &Change Status
    Op &List Options
    -
    &Set Connections
    -
    Set &Talk Time
      &30 Secs
      &60 Secs
      &120 Secs
      &Unlimited
    -
    &Punish Timeout
      &2 Hrs
      &6 Hrs
      12 &Hrs
      24 H&rs
    -
    &Moderate Room
      &ON
      &OFF
    -
    Lock &Room
      Lock &Room
      &UnLock Room
    S&ervers Status
    C&onnect To Quibbet
    &Journal…
    -
    -
  - [hidden]
  &Global Msg [hidden]
  - [hidden]
  -
  &Check Ver @ Startup [checked]
  -
  &Corvessa
  &Quillwear
  -
   [hidden]
  - [hidden]
  &Show [hidden]
  - [hidden]
  &Cancel [hidden]
  - [hidden]
  &Exit
&Prefs
  &Always On Top
  &Run On Startup
  Loa&d In Tray
  Disable Mic/&Wave
  &Button Color
  -
  &Edit
    &Edit Ads
    Edit &Reasons
    -
    E&nable Signature
    Edit &Signature
  &Set Punish Time
    &1 Hr
    &2 Hrs
    &4 Hrs
    &6 Hrs
    12 &Hrs
    -
    1 &Day
    &2 D&ays
    &3 Da&ys
  Ba&n Settings
    &Ban Ip
    Ban &Nick
    B&an Nick / Ip [checked]
  -
  Keep &Journal [checked]
  Clear Journal…
  -
  S&et Snapshot Delay
  &Set HotKeys
  &Disable All &Hotkeys
  -
  Personnel &Caption
&Cmds
  &Ban
    &Nick
    &Ip
  &Un Ban
    &Nick
    &Ip
  &Allow
    Allow &Nick
    Allow &Ip
  -
  &Set Topic
  &Reset Topic
  -
  N&otify On
  &Notify Off
  -
  &Hands Free Snapshot
  &Play BlackJack
&AdvCmds
  &Add Op
  A&dd Op Plus
  Add &Friend
  Demote To &User
  &Change Status
  Op &List Options
  -
  &Set Connections
  -
  Set &Talk Time
    &30 Secs
    &60 Secs
    &120 Secs
    &Unlimited
  -
  &Punish Timeout
    &2 Hrs
    &6 Hrs
    12 &Hrs
    24 H&rs
  -
  &Moderate Room
    &ON
    &OFF
  -
  Lock &Room
    Lock &Room
    &UnLock Room
  S&ervers Status
  C&onnect To Quibbet
  &Journal…
  - [hidden]
  - [hidden]
&Users [hidden]
  &Watching
  W&hos Watching 
  &Ip User
&Adds [hidden]
  Reasons
Block Mic [hidden]
  &Block Mic
  &Un Block Mic
)";
  EXPECT_EQ(Menus(f.cops()), expected);
}
