// The window of one loaded form, and the form's peer. It creates the top-level window, the
// control windows, the menu bar and the window timers, mirrors the form's own properties
// (caption, bounds, colour, visibility, state, topmost) and turns the form's messages into
// model calls. The window procedure only routes: each control's peer decides what a
// notification means for its model. Each form's window has a DPI of its own (twips.h says
// which DPI converts what); when Windows moves it to a monitor of another DPI, the window and
// every control are laid out again from the same twips.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "ui/form.h"
#include "ui/host.h"
#include "ui/peer.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/echo_guard.h"
#include "win32/ui/timer_peer.h"
#include "win32/ui/tool_tips.h"

namespace win32 {

class Win32Host;

class FormWindow : public ui::Peer {
 public:
  FormWindow(Win32Host& host, ui::Form& form);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  bool Create(HWND hiddenOwner);
  // Detaches every peer and destroys the window; raises nothing.
  void Destroy();

  HWND Hwnd() const { return hwnd_; }
  ui::Form* Model() const { return form_; }
  // The DPI the window is at: what Windows last said of it (at creation, or WM_DPICHANGED).
  int Dpi() const { return dpi_; }
  Win32Host& Host() const { return host_; }
  ToolTips& Tips() { return tips_; }
  bool Unloading() const { return unloading_; }
  void SetUnloading() { unloading_ = true; }

  void ShowAndActivate();
  void OnModelChanged(ui::Change what) override;
  void OnModelDestroyed() override;
  void ScheduleMenuRebuild();

  // False when the class could not be registered (the host reports it).
  static bool RegisterWindowClass(HINSTANCE instance);
  static constexpr const wchar_t* kClassName = L"TavikForm";

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  bool OnSetCursor(HWND target, int hitTest);
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  void OnControlMouseMove(HWND target);
  void OnMovedOrSized(WPARAM sizeKind, bool isSize);
  void OnDpiChanged(int dpi, const RECT& suggested);
  bool OnGetDpiScaledSize(int dpi, SIZE& size) const;
  void PaintBackground(HDC dc);

  void CreateControls(const ui::Container& container);
  void RebuildMenuBar();
  void QueueMenuRebuild();
  void ApplyVisible();
  void ApplyBounds();
  void ApplyState();
  void ApplyTopmost();
  void ApplyIcons();
  ControlPeer* PeerOf(HWND hwnd) const;
  ControlPeer* ButtonWith(bool (*test)(const ui::Control&)) const;

  Win32Host& host_;
  ui::Form* form_;
  HWND hwnd_ = nullptr;
  int dpi_;
  HMENU bar_ = nullptr;
  HWND lastFocus_ = nullptr;
  ToolTips tips_;  // before the controls: a peer that goes takes its tool along
  std::vector<std::unique_ptr<ControlPeer>> controls_;
  std::map<UINT_PTR, std::unique_ptr<TimerPeer>> timers_;
  int nextControlId_ = 1000;
  const ui::Control* previousControl_ = nullptr;
  Echo echo_;
  bool created_ = false;
  bool unloading_ = false;
  bool shownSinceActivation_ = false;  // the window appeared and has not been activated since
  bool inMenuLoop_ = false;
  bool menuRebuildPending_ = false;
  ui::LaterOwner later_;  // last: its work goes before anything it uses
};

}  // namespace win32
