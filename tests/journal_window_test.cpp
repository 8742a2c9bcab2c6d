// The journal window: the rows it shows for each filter, choice of action and period, the
// sorts, the chart that follows the filter, the copies and the CSV export, and its place kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/frm_journal.h"
#include "journal/csv.h"
#include "support/panel_fixture.h"
#include "support/scratch_dir.h"
#include "ui/report_controls.h"

using journal::Action;
using journal::Outcome;
using journal::Record;
using testing_support::PanelFixture;

namespace {

constexpr std::int64_t kDay = journal::kDay;

struct WindowFixture : PanelFixture {
  WindowFixture() {
    journalFiles.now = 1798761600 + 40 * kDay + 12 * 3600;  // 2027-02-10 12:00 UTC
    Add(50, Action::Warn, "bob", "Caps");                   // 50 days ago
    Add(20, Action::Kick, "alice", "Spam, again");
    Add(5, Action::Kick, "Bob", "=cmd()");
    Add(2, Action::Punish, "carol", "Flood");
    Add(0, Action::Warn, "BOBBY", "Language");
  }
  void Add(int daysAgo, Action action, std::string nick, std::string reason) {
    Record r;
    r.time = journalFiles.now - daysAgo * kDay;
    r.room = "Lobby";
    r.action = action;
    r.nick = std::move(nick);
    r.reason = std::move(reason);
    r.line = "/" + std::string(journal::ActionWord(action)) + " " + r.nick + " " + r.reason;
    ASSERT_TRUE(program->journalKeeper.journal.Add(r, false));
  }
  app::FrmJournal& Open() {
    cops().menus.adv.mnuJournal.Click();
    app::FrmJournal* window = program->journalKeeper.frmJournal.Get();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  std::string Nicks(app::FrmJournal& w) {
    std::string out;
    for (int row = 0; row < w.list.RowCount(); ++row) out += w.list.cellText(row, 3) + " ";
    return out;
  }
};

}  // namespace

TEST(JournalWindow, FiltersNarrowTheRowsNewestFirst) {
  WindowFixture f;
  f.Start();
  app::FrmJournal& w = f.Open();
  EXPECT_EQ(f.Nicks(w), "BOBBY carol Bob alice bob ");
  struct Case {
    const char* text;
    int action;  // 0 all, else the action + 1
    int period;  // today, 7 days, 30 days, all
    const char* nicks;
  };
  const Case cases[] = {
      {"bob", 0, 3, "BOBBY Bob bob "},
      {"BOB", 0, 2, "BOBBY Bob "},
      {"spam", 0, 3, "alice "},     // the reason
      {"/punish", 0, 3, "carol "},  // the line
      {"", 1 + static_cast<int>(Action::Kick), 3, "Bob alice "},
      {"", 0, 0, "BOBBY "},
      {"", 0, 1, "BOBBY carol Bob "},
      {"zzz", 0, 3, ""},
  };
  for (const Case& c : cases) {
    w.txtFilter.SetText(c.text);
    w.cboAction.SetListIndex(c.action);
    w.cboPeriod.SetListIndex(c.period);
    EXPECT_EQ(f.Nicks(w), c.nicks) << c.text << " " << c.action << " " << c.period;
  }
}

TEST(JournalWindow, HeaderClicksSortAndTheChartFollowsTheFilter) {
  WindowFixture f;
  f.Start();
  app::FrmJournal& w = f.Open();
  w.list.onHeaderClick(3);                              // nick, A to Z
  EXPECT_EQ(f.Nicks(w), "alice Bob bob BOBBY carol ");  // equal keys: the newer first
  w.list.onHeaderClick(3);                              // again: Z to A
  EXPECT_EQ(f.Nicks(w), "carol BOBBY Bob bob alice ");
  w.list.onHeaderClick(0);  // time, newest first
  EXPECT_EQ(f.Nicks(w), "BOBBY carol Bob alice bob ");

  auto total = [&] {
    int n = 0;
    for (const auto& bar : w.chart.Bars()) {
      for (const int count : bar) n += count;
    }
    return n;
  };
  ASSERT_EQ(w.chart.Bars().size(), static_cast<std::size_t>(app::kChartDays));
  EXPECT_EQ(total(), 4);  // the warn of 50 days ago is outside the chart
  EXPECT_EQ(w.chart.Bars().back()[static_cast<int>(Action::Warn)], 1);  // today's
  w.txtFilter.SetText("bob");
  EXPECT_EQ(total(), 2);
}

// The chart's bars: each bar's series stacked from the bottom in their colours, the tallest
// reaching the top of the area inside the inset, an empty series drawing nothing.
TEST(JournalWindow, TheChartStacksEachDaysKindsAndTheTallestDayFillsIt) {
  ui::Form form("frmChart", "", {0, 0, 3000, 3000});
  const ui::Color red = ui::Rgb(255, 0, 0);
  const ui::Color blue = ui::Rgb(0, 0, 255);
  ui::BarChart chart(form, "chart", {0, 0, 1500, 750}, {red, blue});
  EXPECT_TRUE(chart.Parts(100, 50, 5).empty());
  chart.SetBars({{1, 2}, {0, 3}});
  const struct {
    ui::Rect rect;
    ui::Color color;
  } want[] = {
      {{5, 32, 43, 13}, red},   // 1 of 3, at the bottom of the first bar
      {{5, 5, 43, 27}, blue},   // 2 more, up to the top
      {{50, 5, 43, 40}, blue},  // the second bar: no red, 3 blue
  };
  const std::vector<ui::BarChart::Part> parts = chart.Parts(100, 50, 5);
  ASSERT_EQ(parts.size(), std::size(want));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parts[i].rect, want[i].rect);
    EXPECT_EQ(parts[i].color, want[i].color);
  }
}

TEST(JournalWindow, CopiesAndExportsTheRecordsShown) {
  WindowFixture f;
  f.Start();
  app::FrmJournal& w = f.Open();
  w.txtFilter.SetText("bob");
  w.list.onActivate(1);
  EXPECT_EQ(f.host.clipboard, "/kick Bob =cmd()");
  w.list.SetSelected({0, 2});
  w.list.onCopy();
  EXPECT_NE(f.host.clipboard.find("\tBOBBY\t"), std::string::npos);
  EXPECT_NE(f.host.clipboard.find("\tbob\tCaps\t"), std::string::npos);
  EXPECT_EQ(f.host.clipboard.find("Bob\t=cmd()"), std::string::npos);

  testing_support::ScratchDir dir("journal_export");
  const std::string path = dir.File("bob.csv");
  f.host.fileAnswers.push_back(path);
  w.cmdExport.Click();
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  const std::string csv = read.str();
  EXPECT_EQ(csv, w.Csv());
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find(",Bob,'=cmd(),taken,,/kick Bob =cmd()\r\n"), std::string::npos);
  // Header and three rows.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
}

TEST(JournalWindow, ANewRecordShowsAndThePlaceIsKept) {
  WindowFixture f;
  f.StartAttached();
  app::FrmJournal& w = f.Open();
  w.txtFilter.SetText("dave");
  EXPECT_EQ(w.list.RowCount(), 0);
  f.cops().txtName.SetText("dave");
  f.program->journalKeeper.frmJournal.Get()->SetBounds({300, 400, 9000, 6000});
  f.Choose(3, "Spam");  // a warn, from the control panel
  EXPECT_EQ(f.Nicks(w), "dave ");
  f.host.Unload(w);
  EXPECT_EQ(f.settings.Read("Vardex", "JournalWindow", "Left"), "300");
  EXPECT_EQ(f.settings.Read("Vardex", "JournalWindow", "Height"), "6000");
  app::FrmJournal& again = f.Open();
  EXPECT_EQ(again.Bounds(), (ui::Rect{300, 400, 9000, 6000}));
}

// Never placed by the operator, the window opens beside the main window on the monitor Tavik is
// on (here the right-hand one of two, against its right edge), not at the screen's corner.
TEST(JournalWindow, NeverPlacedItOpensBesideTheMainWindowOnItsMonitor) {
  WindowFixture f;
  const ui::Rect left{0, 0, 28800, 15600}, right{28800, 0, 28800, 16200};
  f.host.workAreas = {left, right};
  f.Start();
  f.cops().Move(right.left + right.width - f.cops().Width(), 2000);
  app::FrmJournal& w = f.Open();
  EXPECT_GE(w.Left(), right.left);
  EXPECT_GE(w.Top(), right.top);
  EXPECT_LE(w.Left() + w.Width(), right.left + right.width);
  EXPECT_LE(w.Top() + w.Height(), right.top + right.height);
  // Left of the main window, which it does not cover.
  EXPECT_LE(w.Left() + w.Width(), f.cops().Left());
}
