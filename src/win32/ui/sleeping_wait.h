// A wait of `ms` that handles what comes in while it lasts and sleeps in between, in
// MsgWaitForMultipleObjectsEx, until a message of any kind arrives (input, posted, sent, a
// timer, a paint) or the time is up: it costs nothing while nothing happens. The time is counted
// on the performance counter from the call, the passes included. Counted in whole ticks, a pass
// of a millisecond (a few messages under Wine) could go uncounted and the wait end that much
// late, on the way of every line sent. Header-only, so that the benchmark's bare floor program
// waits by the same code as Tavik.
#pragma once

#include <windows.h>

namespace win32 {

// `pass` handles what is pending and says whether to go on waiting.
template <class Pass>
void SleepingWait(unsigned ms, Pass pass) {
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const LONGLONG span = frequency.QuadPart * ms / 1000;
  for (;;) {
    if (!pass()) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const LONGLONG left = span - (now.QuadPart - start.QuadPart);
    if (left <= 0) return;
    // Rounded up, so that the thread never wakes early and passes again without sleeping.
    const LONGLONG leftMs = (left * 1000 + frequency.QuadPart - 1) / frequency.QuadPart;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(leftMs), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

}  // namespace win32
