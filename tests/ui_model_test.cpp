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

// Every plain property setter: a new value tells the object's peer once, with its own change
// (a menu entry's also tells its form that the menu changed); the same value again tells no one.
TEST(UiModel, APropertySetTellsThePeerOnceAndTheSameValueAgainNothing) {
  struct Case {
    const char* what;
    ui::HasPeer& (*object)(Panel&);
    void (*set)(Panel&);
    ui::Change change;
  };
  const auto form = [](Panel& p) -> ui::HasPeer& { return p; };
  const auto check = [](Panel& p) -> ui::HasPeer& { return p.check; };
  const auto entry = [](Panel& p) -> ui::HasPeer& { return p.entry; };
  const Case cases[] = {
      {"form caption", form, [](Panel& p) { p.SetCaption("Other"); }, ui::Change::Caption},
      {"form bounds", form, [](Panel& p) { p.Move(10, 20); }, ui::Change::Bounds},
      {"form shown", form, [](Panel& p) { p.SetVisible(true); }, ui::Change::Visible},
      {"form pointer", form, [](Panel& p) { p.SetMousePointer(ui::Cursor::Custom); },
       ui::Change::Cursor},
      {"form colour", form, [](Panel& p) { p.SetBackColor(ui::Rgb(1, 2, 3)); }, ui::Change::Colors},
      {"form state", form, [](Panel& p) { p.SetWindowState(ui::WindowState::Minimized); },
       ui::Change::WindowState},
      {"control caption", check, [](Panel& p) { p.check.SetCaption("&Other"); },
       ui::Change::Caption},
      {"control bounds", check,
       [](Panel& p) {
         p.check.SetBounds({1, 2, 3, 4});
       },
       ui::Change::Bounds},
      {"control hidden", check, [](Panel& p) { p.check.SetVisible(false); }, ui::Change::Visible},
      {"control disabled", check, [](Panel& p) { p.check.SetEnabled(false); }, ui::Change::Enabled},
      {"control back colour", check, [](Panel& p) { p.check.SetBackColor(ui::Rgb(1, 2, 3)); },
       ui::Change::Colors},
      {"control fore colour", check, [](Panel& p) { p.check.SetForeColor(ui::Rgb(1, 2, 3)); },
       ui::Change::Colors},
      {"control pointer", check, [](Panel& p) { p.check.SetMousePointer(ui::Cursor::Custom); },
       ui::Change::Cursor},
      {"control tooltip", check, [](Panel& p) { p.check.SetToolTip("tip"); }, ui::Change::ToolTip},
      {"check box value", check, [](Panel& p) { p.check.SetValue(true); }, ui::Change::Value},
      {"entry caption", entry, [](Panel& p) { p.entry.SetCaption("&Other"); }, ui::Change::Caption},
      {"entry checked", entry, [](Panel& p) { p.entry.SetChecked(true); }, ui::Change::Value},
      {"entry hidden", entry, [](Panel& p) { p.entry.SetVisible(false); }, ui::Change::Visible},
      {"entry disabled", entry, [](Panel& p) { p.entry.SetEnabled(false); }, ui::Change::Enabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel panel;
    Recorder own, ofForm;
    ui::HasPeer& object = c.object(panel);
    const bool isForm = &object == static_cast<ui::HasPeer*>(&panel);
    object.SetPeer(&own);
    if (!isForm) panel.SetPeer(&ofForm);
    c.set(panel);
    EXPECT_EQ(own.changes, std::vector<ui::Change>{c.change});
    const bool isEntry = &object == static_cast<ui::HasPeer*>(&panel.entry);
    EXPECT_EQ(ofForm.changes,
              isEntry ? std::vector<ui::Change>{ui::Change::Menu} : std::vector<ui::Change>{});
    own.changes.clear();
    ofForm.changes.clear();
    c.set(panel);
    EXPECT_TRUE(own.changes.empty()) << "the same value again";
    EXPECT_TRUE(ofForm.changes.empty()) << "the same value again";
    object.SetPeer(nullptr);
    panel.SetPeer(nullptr);
  }
}
