// The record's words, its line in the file and the reading of one back.
#include "journal/record.h"

#include <array>
#include <cstdio>
#include <vector>

#include "common/text.h"

namespace journal {
namespace {

constexpr std::array<const char*, kActionCount> kActionWords = {
    "kick", "punish",         "ban",   "ban by address", "warn",    "unpunish",
    "ad",   "global message", "topic", "status",         "op list", "other command"};
constexpr std::array<const char*, kOutcomeCount> kOutcomeWords = {
    "taken", "not taken, left in the room's box", "not typed, a line before was not taken",
    "no room to type into"};
constexpr int kFields = 9;

// Days from 1970-01-01 to the civil date (proleptic Gregorian), and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};
Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

void AppendField(std::string& out, std::string_view field) {
  for (const char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

std::optional<std::string> Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

bool Digits(std::string_view text, std::size_t at, std::size_t n, unsigned& value) {
  value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return true;
}

std::string CheckText(std::string_view bytes) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc32(bytes)));
  return hex;
}

bool StartsWith(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

// The word after `head` up to the next blank (the nick of "/kick bob Spam").
std::string WordAfter(std::string_view line, std::size_t head) {
  std::string_view rest = line.substr(head);
  const std::size_t end = rest.find_first_of(" \t\r\n");
  return std::string(rest.substr(0, end));
}

std::string RestAfterWord(std::string_view line, std::size_t head) {
  std::string_view rest = line.substr(head);
  const std::size_t end = rest.find(' ');
  if (end == std::string_view::npos) return "";
  return std::string(rest.substr(end + 1));
}

}  // namespace

const char* ActionWord(Action action) { return kActionWords[static_cast<int>(action)]; }

std::optional<Action> ActionFromWord(std::string_view word) {
  for (int i = 0; i < kActionCount; ++i) {
    if (word == kActionWords[i]) return static_cast<Action>(i);
  }
  return std::nullopt;
}

const char* OutcomeWord(Outcome outcome) { return kOutcomeWords[static_cast<int>(outcome)]; }

std::optional<Outcome> OutcomeFromWord(std::string_view word) {
  for (int i = 0; i < kOutcomeCount; ++i) {
    if (word == kOutcomeWords[i]) return static_cast<Outcome>(i);
  }
  return std::nullopt;
}

std::string TimeText(std::int64_t utc) {
  const std::int64_t days = FloorDiv(utc, 86400);
  const std::int64_t secs = utc - days * 86400;
  const Civil c = CivilFromDays(days);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02dZ",
                static_cast<long long>(c.year), c.month, c.day, static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return text;
}

std::optional<std::int64_t> TimeFromText(std::string_view t) {
  if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':' || t[19] != 'Z') {
    return std::nullopt;
  }
  unsigned y, mo, d, h, mi, s;
  if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
      !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s)) {
    return std::nullopt;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const std::int64_t days = DaysFromCivil(y, mo, d);
  if (CivilFromDays(days).day != d) return std::nullopt;  // 31 February
  return days * 86400 + h * 3600 + mi * 60 + s;
}

std::string MonthFile(std::int64_t utc) { return TimeText(utc).substr(0, 7) + ".tsv"; }

bool IsMonthFile(std::string_view name) {
  if (name.size() != 11 || name.substr(7) != ".tsv" || name[4] != '-') return false;
  unsigned y, m;
  return Digits(name, 0, 4, y) && Digits(name, 5, 2, m) && m >= 1 && m <= 12;
}

std::string FormatLine(const Record& r) {
  std::string out = TimeText(r.time);
  for (std::string_view field :
       {std::string_view(r.room), std::string_view(ActionWord(r.action)), std::string_view(r.nick),
        std::string_view(r.reason), std::string_view(OutcomeWord(r.outcome)),
        std::string_view(r.follows), std::string_view(r.line)}) {
    out += '\t';
    AppendField(out, field);
  }
  out += '\t' + CheckText(out) + '\n';
  return out;
}

std::optional<Record> ParseLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a line end made CRLF
  if (line.size() > kMaxLineBytes || !text::IsValidUtf8(line)) return std::nullopt;
  const std::size_t lastTab = line.rfind('\t');
  if (lastTab == std::string_view::npos ||
      line.substr(lastTab + 1) != CheckText(line.substr(0, lastTab))) {
    return std::nullopt;
  }
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  if (fields.size() != kFields) return std::nullopt;
  Record r;
  const auto time = TimeFromText(fields[0]);
  const auto action = ActionFromWord(fields[2]);
  const auto outcome = OutcomeFromWord(fields[5]);
  auto room = Unescape(fields[1]);
  auto nick = Unescape(fields[3]);
  auto reason = Unescape(fields[4]);
  auto follows = Unescape(fields[6]);
  auto text = Unescape(fields[7]);
  if (!time || !action || !outcome || !room || !nick || !reason || !follows || !text) {
    return std::nullopt;
  }
  r.time = *time;
  r.action = *action;
  r.outcome = *outcome;
  r.room = std::move(*room);
  r.nick = std::move(*nick);
  r.reason = std::move(*reason);
  r.follows = std::move(*follows);
  r.line = std::move(*text);
  return r;
}

Note Describe(std::string_view line) {
  struct Head {
    const char* text;
    Action action;
    bool reasonFollows;
  };
  static constexpr Head kHeads[] = {
      {"/kick ", Action::Kick, true},
      {"/Kick ", Action::Kick, true},
      {"/punish ", Action::Punish, false},
      {"/unpunish ", Action::Unpunish, false},
      {"/banip ", Action::BanAddress, false},
      {"/ban ", Action::Ban, false},
      {"/banlist add deny ip ", Action::BanAddress, false},
      {"/banlist add deny nick ", Action::Ban, false},
      {"/oplist add ", Action::OpList, false},
      {"/oplist remove ", Action::OpList, false},
      {"/oplist list ", Action::OpList, false},
      {"/blockmic ", Action::Status, false},
      {"/unblockmic ", Action::Status, false},
      {"/Topic ", Action::Topic, false},
      {"/notopic", Action::Topic, false},
      {"/msg '", Action::Global, false},
  };
  Note note;
  for (const Head& head : kHeads) {
    const std::size_t n = std::char_traits<char>::length(head.text);
    if (!StartsWith(line, head.text)) continue;
    note.action = head.action;
    if (head.action == Action::Topic) {
      note.reason = std::string(line.substr(n));
    } else if (head.action == Action::Global) {
      const std::size_t colon = line.find("(*): ");
      if (colon != std::string_view::npos) note.reason = std::string(line.substr(colon + 5));
    } else if (!(head.action == Action::OpList && StartsWith(line, "/oplist list "))) {
      note.nick = WordAfter(line, n);
      if (head.reasonFollows) note.reason = RestAfterWord(line, n);
    }
    return note;
  }
  // A warning: "(st)nick(st), reason".
  if (StartsWith(line, "(st)")) {
    const std::size_t end = line.find("(st), ", 4);
    if (end != std::string_view::npos) {
      note.action = Action::Warn;
      note.nick = std::string(line.substr(4, end - 4));
      note.reason = std::string(line.substr(end + 6));
      return note;
    }
  }
  return note;
}

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes)
    crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace journal
