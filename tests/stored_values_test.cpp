// Numbers and positions read from the settings store, which a person or another program may
// have edited: what counts as a number, where the main window then starts, and that nothing
// stored can overflow on its way to a window position.
#include <gtest/gtest.h>

#include <limits>

#include "app/window_placement.h"
#include "commands/frm_ban.h"
#include "common/stored_number.h"
#include "support/program_fixture.h"

using testing_support::ProgramFixture;

TEST(StoredNumber, DecimalOrHexadecimalAfterAmpersandHAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"12", 12},
      {" 12 ", 12},
      {"+7", 7},
      {"-40", -40},
      {"&H74", 0x74},
      {"&hff", 255},
      {"&HFFFFFFFF", 0xFFFFFFFFLL},
      {"4294967295", 4294967295LL},
      {"-2147483648", -2147483648LL},
      {"+-4", std::nullopt},
      {"--4", std::nullopt},
      {"12abc", std::nullopt},
      {"&H", std::nullopt},
      {"&H1FFFFFFFF", std::nullopt},
      {"4294967296", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"1 2", std::nullopt},
      {"12.5", std::nullopt},
      {"0x10", std::nullopt},
      {"00000000012", 12},
      {"-0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(stored::ParseNumber(c.text), c.value) << c.text;
  EXPECT_EQ(stored::ParseNumberIn("9", 0, 8), std::nullopt);
  EXPECT_EQ(stored::ParseNumberIn("&H8", 0, 8), 8);
}

TEST(StartPosition, OnlyAPositionOnSomeMonitorIsUsed) {
  const ui::Size screen{19200, 15360}, window{4320, 5940};
  const ui::Point centred{(19200 - 4320) / 2, (15360 - 5940) / 2};
  const std::vector<ui::Rect> one{{0, 0, 19200, 14760}};
  const std::vector<ui::Rect> two{{0, 0, 19200, 14760}, {19200, 0, 19200, 14760}};
  struct Case {
    std::string left, top;
    std::vector<ui::Rect> areas;
    ui::Point expected;
  } cases[] = {
      {"2250", "1335", one, {2250, 1335}},
      {"&H8CA", "1335", one, {2250, 1335}},
      {"", "", one, centred},
      {"2250", "", one, centred},
      {"-15", "1335", one, centred},
      {"+-4", "1335", one, centred},
      {"25000", "1335", one, centred},        // right of the only monitor: unplugged since
      {"25000", "1335", two, {25000, 1335}},  // on the second monitor
      {"2250", "20000", one, centred},        // below every work area
      {"2147483647", "2147483647", one, centred},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placement::StartPosition(c.left, c.top, window, screen, c.areas), c.expected)
        << c.left << "," << c.top;
  }
}

TEST(StartUp, AStoredPositionOffEveryMonitorOrAHugeOneCentresTheWindowAndItsWindows) {
  for (const char* left : {"2147483647", "40000"}) {
    ProgramFixture f;
    f.settings.Store("Vardex", "StartUpPosition", "Left", left);
    f.settings.Store("Vardex", "StartUpPosition", "Top", "2147483647");
    f.StartAttached();
    auto& cops = f.cops();
    EXPECT_EQ(cops.Left(), (f.host.screen.width - cops.Width()) / 2) << left;
    EXPECT_EQ(cops.Top(), (f.host.screen.height - cops.Height()) / 2) << left;
    // A window centred over it lands on the screen too.
    cops.menus.mnuPc.Click();
    auto* ban = f.program->frmBan.Get();
    ASSERT_NE(ban, nullptr);
    EXPECT_GE(ban->Left(), 0);
    EXPECT_LT(ban->Left(), f.host.screen.width);
  }
  // Even a main window placed far out by hand gives a sane centre, never an overflow.
  EXPECT_EQ(ui::CentredOver({std::numeric_limits<int>::max(), 0, 4320, 5940}, {4080, 1620}).x,
            std::numeric_limits<int>::max());
}

TEST(StartUp, AStoredPunishTimeIndexTicksOnlyARealEntry) {
  struct Case {
    const char* checked;
    int ticked;  // -1: none
  } cases[] = {{"4", 4}, {"&H6", 6}, {"5", -1}, {"9", -1}, {"-1", -1}, {"+-4", -1}, {"x", -1}};
  for (const Case& c : cases) {
    ProgramFixture f;
    f.settings.Store("Vardex", "Punish", "Checked", c.checked);
    f.Start();
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(f.cops().menus.mnuPunishTime[i]->Checked(), i == c.ticked) << c.checked << " " << i;
    }
  }
}

TEST(StartUp, AStoredButtonColourMayBeHexadecimalButNotNegative) {
  struct Case {
    const char* stored;
    std::optional<ui::Color> applied;
  } cases[] = {{"255", 255u}, {"&HFF00", 0xFF00u}, {"-1", std::nullopt}, {"+-4", std::nullopt}};
  for (const Case& c : cases) {
    ProgramFixture f;
    f.settings.Store("Vardex", "Buttons", "Color", c.stored);
    f.Start();
    if (c.applied) {
      EXPECT_EQ(f.cops().cmd[0]->BackColor(), c.applied) << c.stored;
    } else {
      EXPECT_FALSE(f.cops().cmd[0]->BackColor().has_value()) << c.stored;
    }
  }
}
