// A list file read through a source that fails at a byte of the fuzzer's choosing, handing out
// pieces of its choosing. The first two input bytes say where the source fails, the third how
// big its pieces are; the rest is the file. The promises: a failed read always reports the
// access error; the records it keeps are the first records of the whole file, exactly (none
// cut short, none garbled by an encoding guessed from a cut character) whenever the part read
// and the whole file are read in the same encoding; a UTF-8 file cut inside a character is
// still read as UTF-8 once a whole character beyond ASCII came before the cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"
#include "fuzz_check.h"
#include "lists/list_file.h"
#include "support/fakes.h"

namespace {

lists::ListFile Read(std::string_view content, std::size_t good, std::size_t piece,
                     platform::CodePage& codePage) {
  std::size_t at = 0;
  return lists::ReadList(
      [&](char* buffer, std::size_t size) -> long long {
        if (good > content.size() && at == content.size()) return 0;  // never fails: the end
        if (at >= good) return -1;
        const std::size_t n = std::min({size, piece, good - at, content.size() - at});
        content.copy(buffer, n, at);
        at += n;
        return static_cast<long long>(n);
      },
      codePage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string_view content(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t good = static_cast<std::size_t>(data[0] << 8 | data[1]) % (content.size() + 1);
  const std::size_t piece = 1 + data[2];
  testing_support::FakeCodePage codePage;

  const lists::ListFile whole = Read(content, content.size() + 1, 4096, codePage);
  FUZZ_CHECK(!whole.list.error || whole.list.error->number != lists::kErrAccess);
  const lists::ListFile cut = Read(content, good, piece, codePage);
  FUZZ_CHECK(cut.found);
  FUZZ_CHECK((cut.list.error && cut.list.error->number == lists::kErrAccess) ||
             cut.list.refusal == lists::Refusal::FieldTooLong);
  const auto& kept = cut.list.entries;
  FUZZ_CHECK(kept.size() <= static_cast<std::size_t>(lists::kMaxEntries));
  // Either way, no field holds a control character.
  for (const lists::ListFile* file : {&whole, &cut}) {
    for (const lists::ListEntry& entry : file->list.entries) {
      for (const std::string* field : {&entry.Text, &entry.ShortName}) {
        std::size_t at = 0;
        while (at < field->size()) FUZZ_CHECK(!text::IsControl(text::NextCharacter(*field, at)));
      }
    }
  }
  // A whole file refused for a field too long may be read in part up to that field.
  if (cut.encoding == whole.encoding && whole.list.refusal == lists::Refusal::None) {
    FUZZ_CHECK(kept.size() <= whole.list.entries.size());
    FUZZ_CHECK(std::equal(kept.begin(), kept.end(), whole.list.entries.begin()));
  }
  // A whole file of valid UTF-8 (no mark): the part read, less a character the cut split, is
  // UTF-8 too once it holds anything beyond ASCII.
  const std::string_view read = content.substr(0, good);
  const std::string_view readWhole = read.substr(0, read.size() - text::IncompleteUtf8Tail(read));
  if (whole.encoding == lists::Encoding::Utf8 &&
      std::any_of(readWhole.begin(), readWhole.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    FUZZ_CHECK(cut.encoding == lists::Encoding::Utf8);
  }
  return 0;
}
