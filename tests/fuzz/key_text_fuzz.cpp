// A stored hotkey is whatever the settings hold (an earlier installation, a hand edit). The key
// texts' promise: any text converts without harm; a position the editor stores reads back as
// the same position and as the F-key it stands for; and a text that reads as a key code at
// all reads as the same code once more from its canonical form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "hotkeys/key_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const int position = hotkeys::PositionOfKeyText(text);
  FUZZ_CHECK(position >= -1 && position <= 10);
  if (position >= 0) {
    const std::string stored = hotkeys::KeyTextOfPosition(position);
    FUZZ_CHECK(hotkeys::PositionOfKeyText(stored) == position);
    FUZZ_CHECK(hotkeys::KeyCodeOfText(stored) == 0x71 + position);
  }

  if (const auto code = hotkeys::KeyCodeOfText(text)) {
    const std::string decimal = std::to_string(*code);
    FUZZ_CHECK(hotkeys::KeyCodeOfText(decimal) == code);
  }
  return 0;
}
