// The later queue: work runs in the order it was queued, work queued while the queue runs
// runs in the same turn after it, the work of an owner that went is dropped unrun, and what a
// dropped work held is freed. The headless host runs it at its next event pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless_host.h"
#include "ui/host.h"

namespace {

TEST(LaterQueue, RunsInOrderTheWorkQueuedMeanwhileLast) {
  ui::LaterQueue queue;
  ui::LaterOwner owner;
  std::vector<std::string> ran;
  EXPECT_TRUE(queue.Add(owner, [&] {
    ran.push_back("first");
    EXPECT_FALSE(queue.Add(owner, [&] { ran.push_back("queued by the first"); }));
  }));
  EXPECT_FALSE(queue.Add(owner, [&] { ran.push_back("second"); })) << "one wake-up for the run";
  queue.RunAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by the first"}));
  EXPECT_TRUE(queue.Empty());
}

TEST(LaterQueue, TheWorkOfAnOwnerThatWentIsDroppedAndWhatItHeldFreed) {
  ui::LaterQueue queue;
  ui::LaterOwner stays;
  auto goes = std::make_unique<ui::LaterOwner>();
  auto held = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = held;
  std::vector<std::string> ran;
  queue.Add(stays, [&] { ran.push_back("before"); });
  queue.Add(*goes, [&ran, held = std::move(held)] { ran.push_back("its owner's"); });
  queue.Add(stays, [&] {
    ran.push_back("after");
    EXPECT_TRUE(watch.expired()) << "freed as the dropped work went by";
  });
  goes.reset();
  queue.RunAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
}

TEST(LaterQueue, ClearRunsNothingAndFreesWhatTheWorkHeldAndQueuedAsItWent) {
  ui::LaterQueue queue;
  ui::LaterOwner owner;
  bool ran = false;
  // Freeing the first work's object queues another work, as a released form takes its peers.
  struct QueuesOnFree {
    ui::LaterQueue& queue;
    ui::LaterOwner& owner;
    bool& ran;
    ~QueuesOnFree() {
      queue.Add(owner, [&ran = ran] { ran = true; });
    }
  };
  queue.Add(owner, [held = std::make_shared<QueuesOnFree>(queue, owner, ran)] {});
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(ran);
}

TEST(LaterQueue, TheHeadlessHostRunsItAtItsNextPassBeforeTheTimers) {
  testing_support::VirtualClock clock;
  testing_support::HeadlessHost host(clock);
  ui::Form form("form", "Form", {0, 0, 3000, 2000});
  ui::Timer timer(form, "Tick", 1);
  host.Load(form);
  ui::LaterOwner owner;
  std::vector<std::string> ran;
  timer.onTimer = [&] {
    ran.push_back("timer");
    timer.SetEnabled(false);
    host.Later(owner, [&] { ran.push_back("queued by the timer"); });
  };
  timer.SetEnabled(true);
  host.Later(owner, [&] { ran.push_back("queued first"); });
  EXPECT_TRUE(ran.empty()) << "never inside the call that queued it";
  host.DoEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"queued first", "timer"}));
  host.DoEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"queued first", "timer", "queued by the timer"}));
}

}  // namespace
