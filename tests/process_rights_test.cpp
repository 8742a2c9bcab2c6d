// When the chat client counts as running with higher rights than Tavik: only when its token,
// read with a limited query, says so; a process or token that could not be opened proves
// nothing. And the message then advises the client's rights, never Tavik's.
#include "platform/process_rights.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "roomlink/room_link.h"

namespace {

using platform::RunsHigher;
using platform::TokenRights;

constexpr std::uint32_t kMedium = 0x2000, kHigh = 0x3000, kSystem = 0x4000, kLow = 0x1000;

TEST(ProcessRights, OnlyATokenThatSaysSoCountsAsHigherRights) {
  struct Case {
    const char* name;
    std::optional<TokenRights> theirs;
    TokenRights ours;
    bool higher;
  };
  const Case cases[] = {
      {"an elevated client beside a Tavik that is not", TokenRights{kHigh, true},
       TokenRights{kMedium, false}, true},
      {"a system process beside a high one", TokenRights{kSystem, false}, TokenRights{kHigh, true},
       true},
      {"both elevated", TokenRights{kHigh, true}, TokenRights{kHigh, true}, false},
      {"the same level", TokenRights{kMedium, false}, TokenRights{kMedium, false}, false},
      {"a client of lower rights than ours", TokenRights{kLow, false}, TokenRights{kMedium, false},
       false},
      {"the levels decide over elevation", TokenRights{kMedium, true}, TokenRights{kMedium, false},
       false},
      {"no levels: elevated against not", TokenRights{std::nullopt, true},
       TokenRights{std::nullopt, false}, true},
      {"no levels: neither elevated", TokenRights{std::nullopt, false},
       TokenRights{std::nullopt, false}, false},
      {"our own token unread", TokenRights{kHigh, true}, TokenRights{}, false},
      {"their token said nothing", TokenRights{}, TokenRights{kMedium, false}, false},
      {"their process or token refused a limited query", std::nullopt, TokenRights{kMedium, false},
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(RunsHigher(c.theirs, c.ours), c.higher) << c.name;
}

TEST(ProcessRights, TheMessageAdvisesTheClientsRightsNeverElevatingTavik) {
  const std::string text = roomlink::kHigherRightsMessage;
  EXPECT_NE(text.find("Start the chat client without administrator rights"), std::string::npos);
  // Nothing about how Tavik itself is installed or started: any such advice ends with Tavik
  // running elevated.
  for (const char* word : {"install", "Program Files", "Tavik as", "Run as administrator"}) {
    EXPECT_EQ(text.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(text.find("start it again"), std::string::npos);
}

}  // namespace
