// The command line split into arguments, without CommandLineToArgvW: that lives in shell32,
// which a bare program would not otherwise load (and whose loading would then count in the
// floor's start-up). Double quotes group; there are no escapes (the benchmark's paths and
// numbers need none).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bench {

inline std::vector<std::wstring> Arguments() {
  std::vector<std::wstring> out;
  const wchar_t* at = GetCommandLineW();
  while (*at) {
    while (*at == L' ' || *at == L'\t') ++at;
    if (!*at) break;
    std::wstring argument;
    bool quoted = false;
    for (; *at && (quoted || (*at != L' ' && *at != L'\t')); ++at) {
      if (*at == L'"') {
        quoted = !quoted;
      } else {
        argument += *at;
      }
    }
    out.push_back(argument);
  }
  return out;
}

}  // namespace bench
