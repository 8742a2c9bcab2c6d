// The one crossing between the program's UTF-8 text and the UTF-16 that Windows speaks. Every
// string that goes into or comes out of a Windows call in src/win32 passes through these, so a
// nick or reason in any script arrives exactly, and what cannot be text (a lone surrogate read
// from another program's window, malformed UTF-8) becomes U+FFFD instead of a crash or a cut.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// UTF-8 as UTF-16; each malformed sequence becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
// UTF-16 as UTF-8; each lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view wide);

// The first `units` UTF-16 units of `wide`, one fewer when the cut would leave the high half
// of a surrogate pair at the end.
std::wstring_view WholeUnits(std::wstring_view wide, std::size_t units);

}  // namespace win32
