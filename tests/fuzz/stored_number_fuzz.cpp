// Stored numbers are read from settings that anyone may have edited, and the main window's
// start position is built from two of them and whatever the monitors report. The whole input
// is one stored text; the same bytes, taken apart by FuzzedDataProvider, also give the bounds
// of a ranged read, a number to print and read back, and a placement's texts, sizes, screen
// and work areas.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_placement.h"
#include "common/stored_number.h"
#include "fuzz_check.h"

namespace {

constexpr std::int64_t kLowest = -2147483648LL;
constexpr std::int64_t kHighest = 4294967295LL;
constexpr int kIntMax = std::numeric_limits<int>::max();

bool StartsWithHex(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  text.remove_prefix(first);
  return text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h');
}

void CheckNumber(std::string_view text, FuzzedDataProvider& provider) {
  const std::optional<std::int64_t> value = stored::ParseNumber(text);
  if (value) {
    FUZZ_CHECK(*value >= kLowest && *value <= kHighest);
    // "&H" takes up to eight hexadecimal digits, never a sign.
    if (StartsWithHex(text)) FUZZ_CHECK(*value >= 0 && *value <= 0xFFFFFFFFLL);
    // The program writes decimal; what it read, written again, reads the same.
    FUZZ_CHECK(stored::ParseNumber(std::to_string(*value)) == value);
  }
  // Blanks around a stored number do not change it.
  FUZZ_CHECK(stored::ParseNumber(" \t" + std::string(text) + "\t ") == value);

  const int low = provider.ConsumeIntegral<int>();
  const int high = provider.ConsumeIntegral<int>();
  const std::optional<int> ranged = stored::ParseNumberIn(text, low, high);
  const bool inRange = value && *value >= low && *value <= high;
  FUZZ_CHECK(ranged.has_value() == inRange);
  if (ranged) FUZZ_CHECK(*ranged == *value);

  // Any decimal number std::to_string prints reads back equal when it is in the stored range.
  const std::int64_t printed = provider.ConsumeIntegral<std::int64_t>();
  const std::optional<std::int64_t> readBack = stored::ParseNumber(std::to_string(printed));
  if (printed >= kLowest && printed <= kHighest) {
    FUZZ_CHECK(readBack == printed);
    if (printed >= 0) FUZZ_CHECK(stored::ParseNumber("+" + std::to_string(printed)) == printed);
  } else {
    FUZZ_CHECK(!readBack);
  }
}

// Whether [a, a + aLength) and [b, b + bLength) share a point; both lengths positive.
bool Intersect(std::int64_t a, std::int64_t aLength, std::int64_t b, std::int64_t bLength) {
  return a < b + bLength && b < a + aLength;
}

int Limited(std::int64_t value) {
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (value > kIntMax) return kIntMax;
  return static_cast<int>(value);
}

ui::Size SizeFrom(FuzzedDataProvider& provider) {
  const int width = provider.ConsumeIntegral<int>();
  const int height = provider.ConsumeIntegral<int>();
  return {width, height};
}

void CheckPlacement(FuzzedDataProvider& provider) {
  const std::string leftText = provider.ConsumeRandomLengthString(24);
  const std::string topText = provider.ConsumeRandomLengthString(24);
  const ui::Size window = SizeFrom(provider);
  const ui::Size screen = SizeFrom(provider);
  std::vector<ui::Rect> workAreas(provider.ConsumeIntegralInRange<std::size_t>(0, 4));
  for (ui::Rect& area : workAreas) {
    area.left = provider.ConsumeIntegral<int>();
    area.top = provider.ConsumeIntegral<int>();
    area.width = provider.ConsumeIntegral<int>();
    area.height = provider.ConsumeIntegral<int>();
  }

  const ui::Point start = placement::StartPosition(leftText, topText, window, screen, workAreas);
  const ui::Point centred = ui::CentredOver({0, 0, screen.width, screen.height}, window);
  const std::optional<int> left = stored::ParseNumberIn(leftText, 0, kIntMax);
  const std::optional<int> top = stored::ParseNumberIn(topText, 0, kIntMax);
  // A position that is missing, not a number or negative, or no monitor at all: centred.
  if (!left || !top || workAreas.empty()) FUZZ_CHECK(start == centred);
  // Anything but the middle of the screen is the stored position itself.
  if (start != centred) {
    FUZZ_CHECK(left && top);
    FUZZ_CHECK(start.x == *left && start.y == *top);
  }
  // And a stored position that puts the window partly on a monitor is kept.
  if (left && top && window.width > 0 && window.height > 0) {
    for (const ui::Rect& area : workAreas) {
      if (area.width > 0 && area.height > 0 &&
          Intersect(*left, window.width, area.left, area.width) &&
          Intersect(*top, window.height, area.top, area.height)) {
        FUZZ_CHECK(start.x == *left && start.y == *top);
      }
    }
  }

  // Over the middle: the two centres meet (in halves rounded toward zero), unless that lies
  // beyond what an int holds, where the position stops at the limit.
  const ui::Rect outer{provider.ConsumeIntegral<int>(), provider.ConsumeIntegral<int>(),
                       provider.ConsumeIntegral<int>(), provider.ConsumeIntegral<int>()};
  const ui::Size inner = SizeFrom(provider);
  const ui::Point over = ui::CentredOver(outer, inner);
  FUZZ_CHECK(over.x == Limited(std::int64_t{outer.left} + outer.width / 2 - inner.width / 2));
  FUZZ_CHECK(over.y == Limited(std::int64_t{outer.top} + outer.height / 2 - inner.height / 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzedDataProvider provider(data, size);
  CheckNumber(text, provider);
  CheckPlacement(provider);
  return 0;
}
