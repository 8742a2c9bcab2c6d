// The hotkeys' trigger, on the whole program: hotkey taps of any length fire once each, the
// latch is half a second of time, a key pressed under Ctrl never fires, a held key fires again
// each time the latch ends and once a hold of watching is over, from the later queue.
#include "hotkeys/trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace {

using platform::kVkControl;
using testing_support::ProgramFixture;

constexpr int kF5 = 0x74, kF6 = 0x75;
const std::string kBlock = "/blockmic mikey";

TEST(HotkeyEvents, EveryTapFiresOnceHoweverShort) {
  // Pressed and let go between two looks of a poll, as macro pads and scripts send keys.
  ProgramFixture f;
  f.StartAttached();
  for (int tap = 0; tap < 10; ++tap) {
    f.keyboard.Tap(kF5);
    f.host.RunFor(600);
  }
  EXPECT_EQ(f.room.Texts(), std::vector<std::string>(10, kBlock));
}

TEST(HotkeyEvents, NoHotkeyFiresWithinHalfASecondOfTheLastOne) {
  ProgramFixture f;
  f.StartAttached();
  f.keyboard.Tap(kF5);  // the action runs inside the key's event, send and all
  ASSERT_EQ(f.room.lines.size(), 1u);
  EXPECT_TRUE(f.program->trigger.Latched());
  f.host.RunFor(hotkeys::kLatchMs - 1);
  f.keyboard.Tap(kF5);
  f.keyboard.Tap(kF6);
  EXPECT_EQ(f.room.lines.size(), 1u) << "still latched, any key";
  f.host.RunFor(1);
  EXPECT_FALSE(f.program->trigger.Latched());
  f.keyboard.Tap(kF5);
  EXPECT_EQ(f.room.Texts(), (std::vector<std::string>{kBlock, kBlock}));
}

TEST(HotkeyEvents, AKeyPressedUnderCtrlNeverFires) {
  struct Step {
    enum { Press, Release, Tap, Wait } what;
    int key;
    bool right = false;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::size_t lines;
  };
  const int c = kVkControl;
  const Case cases[] = {
      {"Ctrl let go after F5", {{Step::Press, c}, {Step::Tap, kF5}, {Step::Release, c}}, 0},
      {"Ctrl let go before F5",
       {{Step::Press, c},
        {Step::Press, kF5},
        {Step::Release, c},
        {Step::Wait, 2000},
        {Step::Release, kF5}},
       0},
      {"the right Ctrl", {{Step::Press, c, true}, {Step::Tap, kF5}, {Step::Release, c, true}}, 0},
      {"one Ctrl let go while the other is down",
       {{Step::Press, c},
        {Step::Press, c, true},
        {Step::Release, c},
        {Step::Tap, kF5},
        {Step::Release, c, true},
        {Step::Wait, 1000}},
       0},
      {"the keyboard repeating F5 after Ctrl went",
       {{Step::Press, c},
        {Step::Press, kF5},
        {Step::Release, c},
        {Step::Wait, 100},
        {Step::Tap, 0}},
       0},
      {"Ctrl tapped before F5", {{Step::Press, c}, {Step::Release, c}, {Step::Tap, kF5}}, 1},
      {"F5 down before Ctrl", {{Step::Press, kF5}, {Step::Press, c}, {Step::Release, kF5}}, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ProgramFixture f;
    f.StartAttached();
    for (const Step& step : test.steps) {
      switch (step.what) {
        case Step::Press:
          f.keyboard.Press(step.key, step.right);
          break;
        case Step::Release:
          f.keyboard.Release(step.key, step.right);
          break;
        case Step::Tap:
          if (step.key == 0) {
            for (int i = 0; i < 30; ++i) f.keyboard.Repeat(kF5), f.host.RunFor(33);
          } else {
            f.keyboard.Tap(step.key);
          }
          break;
        case Step::Wait:
          f.host.RunFor(step.key);
          break;
      }
    }
    f.host.RunFor(1500);
    EXPECT_EQ(f.room.lines.size(), test.lines);
  }
}

TEST(HotkeyEvents, AHeldKeyFiresAtOnceThenEachTimeTheLatchEnds) {
  for (bool repeats : {false, true}) {
    SCOPED_TRACE(repeats ? "the keyboard repeats it" : "no repeats, as injected keys");
    ProgramFixture f;
    f.StartAttached();
    std::vector<platform::Ticks> firedAt;
    f.desktop.onTextSet = [&](platform::Window w) {
      if (w == f.room.box && !f.desktop.Get(w)->text.empty()) firedAt.push_back(f.Now());
    };
    f.keyboard.Press(kF5);
    for (int ms = 0; ms < 2000; ms += 25) {
      f.host.RunFor(25);
      if (repeats) f.keyboard.Repeat(kF5);
    }
    f.keyboard.Release(kF5);
    f.host.RunFor(2000);
    // 0, then about every 510 ms plus the send: four within the two seconds, none after.
    ASSERT_EQ(firedAt.size(), 4u);
    for (std::size_t i = 1; i < firedAt.size(); ++i) {
      EXPECT_GE(firedAt[i] - firedAt[i - 1], hotkeys::kLatchMs);
    }
    EXPECT_EQ(f.room.Texts(), std::vector<std::string>(4, kBlock));
  }
}

TEST(HotkeyEvents, AKeyPressedDuringASendFiresOnceTheSendIsOverNotInsideIt) {
  ProgramFixture f;
  f.StartAttached();
  f.host.RunFor(1000);
  // F5 goes down while a line from the menu is being pressed (watching is held meanwhile).
  f.At(5, [&] { f.keyboard.Press(kF5); });
  f.cops().menus.mnuNotifyOn.Click();
  EXPECT_EQ(f.room.Texts(), std::vector<std::string>{"/notifyon "}) << "nothing inside the send";
  f.host.RunFor(1);
  EXPECT_EQ(f.room.Texts(), (std::vector<std::string>{"/notifyon ", kBlock}));
  f.keyboard.Release(kF5);
  f.host.RunFor(2000);
  EXPECT_EQ(f.room.lines.size(), 2u);
}

}  // namespace
