// The ui model behaves like real controls when set from code, and tells its peer what changed.
#include <gtest/gtest.h>

#include "support/headless_host.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/window_slot.h"

namespace {

struct Recorder : ui::Peer {
  void OnModelChanged(ui::Change what) override { changes.push_back(what); }
  std::vector<ui::Change> changes;
};

struct Panel : ui::Form {
  Panel() : ui::Form("frmPanel", "Panel", {0, 0, 3000, 3000}) {}
  ui::CheckBox check{*this, "check", "&Check", {0, 0, 900, 255}};
  ui::OptionButton a{*this, "opts", "&A", {0, 300, 900, 255}, 0};
  ui::OptionButton b{*this, "opts", "&B", {0, 600, 900, 255}, 1};
  ui::Frame frame{*this, "frame", "Other", {0, 900, 2000, 1000}};
  ui::OptionButton c{frame, "optC", "&C", {60, 200, 900, 255}};
  ui::ComboBox combo{*this, "combo", {0, 2000, 2000, 315}, ui::ComboBox::Style::DropDownCombo};
  ui::MenuItem menu{*this, "mnuTop", "&Top"};
  ui::MenuItem entry{menu, "mnuEntry", "&Entry"};
};

}  // namespace

TEST(UiModel, ValuesSetFromCodeRaiseClicksLikeRealControls) {
  Panel panel;
  int checkClicks = 0, aClicks = 0;
  panel.check.onClick = [&] { ++checkClicks; };
  panel.a.onClick = [&] { ++aClicks; };
  panel.check.SetValue(true);
  panel.check.SetValue(true);  // no change, no click
  EXPECT_EQ(checkClicks, 1);

  panel.c.SetValue(true);
  panel.a.SetValue(true);
  panel.b.SetValue(true);
  EXPECT_FALSE(panel.a.Value()) << "options of one container exclude each other";
  EXPECT_TRUE(panel.b.Value());
  EXPECT_TRUE(panel.c.Value()) << "another container's option is left alone";
  EXPECT_EQ(aClicks, 1);
}

TEST(UiModel, AnEditableComboShowsTheChosenItem) {
  Panel panel;
  panel.combo.AddItem("Ops");
  panel.combo.AddItem("Owners");
  panel.combo.SetText("typed");
  std::string seenInClick;
  panel.combo.onClick = [&] { seenInClick = panel.combo.Text(); };
  panel.combo.SetListIndex(1);
  EXPECT_EQ(panel.combo.Text(), "Owners");
  EXPECT_EQ(seenInClick, "Owners");
}

TEST(UiModel, MenuChangesReachTheFormsPeerAndDisabledEntriesDoNotClick) {
  Panel panel;
  Recorder formPeer;
  panel.SetPeer(&formPeer);
  int clicks = 0;
  panel.entry.onClick = [&] { ++clicks; };
  panel.entry.SetChecked(true);
  panel.entry.SetEnabled(false);
  panel.entry.Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(formPeer.changes, (std::vector<ui::Change>{ui::Change::Menu, ui::Change::Menu}));
  panel.SetPeer(nullptr);

  ui::MenuItem& loaded = panel.menu.Load("mnuLoaded", "Loaded", 1);
  EXPECT_EQ(panel.FindMenu("mnuLoaded", 1), &loaded);
  panel.menu.RemoveLoaded();
  EXPECT_EQ(panel.FindMenu("mnuLoaded", 1), nullptr);
  EXPECT_EQ(panel.menu.Children().size(), 1u);
}

TEST(UiModel, AWindowSlotHoldsOneWindowAndBuildsAFreshOneAfterUnload) {
  testing_support::VirtualClock clock;
  testing_support::HeadlessHost host(clock);
  ui::WindowSlot<Panel> slot(host);
  int made = 0;
  auto make = [&] {
    ++made;
    return std::make_unique<Panel>();
  };
  Panel& first = slot.Open(make);
  first.check.SetValue(true);
  EXPECT_EQ(&slot.Open(make), &first);
  EXPECT_EQ(made, 1);
  host.Unload(first);
  EXPECT_EQ(slot.Get(), nullptr);
  Panel& second = slot.Open(make);
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(second.check.Value()) << "built afresh";
}
