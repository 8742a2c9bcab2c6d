// The date boxes hold whatever was typed (the server's stream has log_stream_fuzz). The
// promises: a text the date reader takes is a real calendar date in the years the reader
// allows, which prints as mm/dd/yy and reads back as the same day when its year is in the
// two-digit window, and whose day counts move back and forth without loss; a stored password
// value that is no base64 never decodes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "logs/log_dates.h"
#include "logs/stored_password.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto date = logs::ReadDate(bytes)) {
    FUZZ_CHECK(date->year >= 100 && date->year <= 9999);
    FUZZ_CHECK(date->month >= 1 && date->month <= 12);
    FUZZ_CHECK(date->day >= 1 && date->day <= 31);
    const std::string shown = logs::FormatDate(*date);
    FUZZ_CHECK(shown.size() == 8);
    if (date->year >= 1930 && date->year <= 2029) FUZZ_CHECK(logs::ReadDate(shown) == date);
    const logs::Date later = logs::AddDays(*date, 40000);
    FUZZ_CHECK(logs::DaysBetween(*date, later) == 40000);
    FUZZ_CHECK(logs::AddDays(later, -40000) == *date);
  }

  if (const auto decoded = logs::FromBase64(bytes)) FUZZ_CHECK(logs::Base64(*decoded) == bytes);
  return 0;
}
