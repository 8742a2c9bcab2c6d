// What the operator pastes into a list editor's boxes is anybody's text. The filter's promise:
// whatever comes in, what comes out holds no double quote, no line break and no other control
// character, is well-formed UTF-8, is left alone by a second pass, says whether it took a quote
// out, and (within the length a field may have) stands in a list file as a text and as a short
// name that read back exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "fuzz_check.h"
#include "lists/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const lists::FieldText out = lists::FilterFieldText(input);

  FUZZ_CHECK(out.text.find('"') == std::string::npos);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < out.text.size(); ++characters) {
    FUZZ_CHECK(!text::IsControl(text::NextCharacter(out.text, at)));
  }
  FUZZ_CHECK(text::IsValidUtf8(out.text));
  FUZZ_CHECK(out.quotesRemoved == (input.find('"') != std::string_view::npos));

  const lists::FieldText again = lists::FilterFieldText(out.text);
  FUZZ_CHECK(again.text == out.text);
  FUZZ_CHECK(!again.quotesRemoved);

  if (characters + 1 > lists::kMaxFieldCharacters) return 0;
  const std::vector<lists::ListEntry> entries = {{"t" + out.text, out.text}};
  const lists::FormattedList formatted = lists::FormatList(entries);
  FUZZ_CHECK(formatted.Ok());
  const lists::ParsedList parsed = lists::ParseList(formatted.text);
  FUZZ_CHECK(!parsed.error);
  FUZZ_CHECK(parsed.entries == entries);
  return 0;
}
