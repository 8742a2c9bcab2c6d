// Running this thread's message loop in the platform checks until something has happened, for
// the services that answer through it (the socket, the web client).
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>

// Runs the message loop until `done` (asked after every message); false when it did not happen
// within `limitMs`, a safety net so that an event that never comes fails its check instead of
// hanging the run.
inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 40000) {
  const ULONGLONG deadline = GetTickCount64() + limitMs;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      if (done()) return true;
    }
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                              QS_ALLINPUT);
  }
}

// Gives events that must not come the chance to come.
inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}
