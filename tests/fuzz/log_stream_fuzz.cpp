// The log server's stream as TCP may cut it. The first input byte picks the code page (and
// whether the stream starts with an acceptance, so the log text is reached at once), the next
// two seed where the stream is cut; the rest is what the server sends. The promises: fed in
// pieces cut anywhere, the session ends exactly as when fed the bytes whole (the same reply,
// the same date, the same log text byte for byte and as shown); the reply is refused,
// accepted, awaited or no reply exactly as the first bytes say; once accepted every byte after
// the date is log text, in order, none dropped; nothing is log text otherwise.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "logs/log_protocol.h"
#include "logs/log_stream.h"
#include "support/fakes.h"

namespace {

constexpr unsigned kCodePages[] = {1252, 932, 936, 949, 950, 65001};

struct Outcome {
  logs::LoginReply reply;
  std::string date;
  std::string bytes;  // log text handed on, all pieces together
  std::string shown;  // the same as the log box shows it
};

Outcome Run(unsigned codePage, std::string_view stream, const std::vector<std::size_t>& cuts) {
  testing_support::FakeCodePage text;
  text.number = codePage;
  logs::ServerStream server(codePage);
  Outcome out;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    const std::size_t to = i < cuts.size() ? cuts[i] : stream.size();
    const std::string given = server.Feed(stream.substr(from, to - from));
    out.bytes += given;
    out.shown += text.ToUtf8(given);
    from = to;
  }
  out.reply = server.Reply();
  out.date = server.ServerDate();
  return out;
}

bool IsStartOf(std::string_view whole, std::string_view part) {
  return whole.substr(0, part.size()) == part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const unsigned codePage = kCodePages[(data[0] & 0x7F) % std::size(kCodePages)];
  std::string stream;
  if (data[0] & 0x80) stream = std::string(logs::kAcceptedMarker) + "01/15/06";
  stream.append(reinterpret_cast<const char*>(data) + 3, size - 3);

  std::mt19937 random(static_cast<unsigned>(data[1] << 8 | data[2]));
  std::vector<std::size_t> cuts;
  for (std::size_t at = 0; at < stream.size(); at += 1 + random() % 9) {
    if (at > 0) cuts.push_back(at);
  }
  const Outcome whole = Run(codePage, stream, {});
  const Outcome cut = Run(codePage, stream, cuts);
  FUZZ_CHECK(cut.reply == whole.reply);
  FUZZ_CHECK(cut.date == whole.date);
  FUZZ_CHECK(cut.bytes == whole.bytes);
  FUZZ_CHECK(cut.shown == whole.shown);

  const std::string_view s = stream;
  const std::size_t markerSize = logs::kAcceptedMarker.size();
  switch (whole.reply) {
    case logs::LoginReply::Refused:
      FUZZ_CHECK(IsStartOf(s, logs::kRefusedMarker));
      break;
    case logs::LoginReply::Accepted:
      FUZZ_CHECK(IsStartOf(s, logs::kAcceptedMarker) && s.size() >= markerSize + 8);
      FUZZ_CHECK(whole.date == s.substr(markerSize, 8));
      // Everything after the date, less at most the start of one character still waiting.
      FUZZ_CHECK(IsStartOf(s.substr(markerSize + 8), whole.bytes));
      FUZZ_CHECK(s.size() - markerSize - 8 - whole.bytes.size() <= 3);
      break;
    case logs::LoginReply::Awaited:
      FUZZ_CHECK(IsStartOf(logs::kRefusedMarker, s) ||
                 (IsStartOf(s, logs::kAcceptedMarker) && s.size() < markerSize + 8) ||
                 IsStartOf(logs::kAcceptedMarker, s));
      break;
    case logs::LoginReply::NotAReply:
      FUZZ_CHECK(!IsStartOf(s, logs::kRefusedMarker) && !IsStartOf(s, logs::kAcceptedMarker));
      FUZZ_CHECK(!IsStartOf(logs::kRefusedMarker, s) && !IsStartOf(logs::kAcceptedMarker, s));
      break;
  }
  if (whole.reply != logs::LoginReply::Accepted) FUZZ_CHECK(whole.bytes.empty());
  return 0;
}
