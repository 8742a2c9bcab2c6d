// The Windows renderer of the ui model: shows any ui::Form as real windows (standard controls,
// menu bars, pop-up menus, window timers), implements ui::Host on top of user32/comdlg32 and
// runs the message loop. WinMain makes one, builds the Program with it and calls Run().
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_window.h"
#include "ui/form.h"
#include "ui/host.h"
#include "win32/ui/menu_peers.h"

namespace win32 {

class FormWindow;

class Win32Host : public ui::Host {
 public:
  explicit Win32Host(HINSTANCE instance);
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  // The message loop: returns once the program quit (or no form is loaded any more), with
  // the exit code to give back from WinMain. The work for later runs between its turns.
  int Run();
  // 0, or 3 once a fault was reported (also one reported after the loop, as things end).
  int ExitCode() const { return faulted_ ? 3 : exitCode_; }

  void Load(ui::Form& form) override;
  void Show(ui::Form& form, bool modal = false) override;
  void Unload(ui::Form& form) override;
  bool IsLoaded(const ui::Form& form) const override;
  bool ModalOpen() const override { return !modals_.empty(); }
  ui::MenuItem* PopupMenu(ui::Form& owner, ui::MenuItem& menu,
                          const ui::PopupRequest& request) override;
  ui::MsgResult MsgBox(const std::string& text, ui::MsgButtons buttons, ui::MsgIcon icon,
                       const std::string& title) override;
  std::optional<ui::Color> PickColor(ui::Color initial) override;
  std::optional<std::string> OpenFileDialog(const ui::FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const ui::FileDialogRequest& request) override;
  ui::Size ScreenSize() const override;
  std::vector<ui::Rect> WorkAreas() const override;
  void SetClipboardText(const std::string& text) override;
  void DoEvents() override;
  void Wait(unsigned ms) override;
  // Ends the program: every window is detached from its form and destroyed (so no handler or
  // timer can run), no wait or event pass handles anything more, and the message loop ends
  // as soon as the handler that called this has returned to it. WinMain then ends the
  // program and the services in order.
  void Quit() override;
  // Queued here, run by the message loop between two messages; the host's message window
  // wakes the loop, which a modal loop (a message box, a menu) also delivers, unlike a
  // message to the thread.
  void Later(const ui::LaterOwner& owner, std::function<void()> work) override;
  // Writes the fault to the debugger output and remembers that one happened. The host is the
  // process's fault reporter (win32/fault.h) for as long as it lives.
  void Report(const std::string& what) override;
  // Freed by the later queue, so once no window procedure is on the stack any more.
  void ReleaseLater(std::shared_ptr<void> object) override;

  // For the services that need a window of ours (the tray icon's messages, socket
  // notifications): the form's window, nullptr when it is not loaded.
  HWND WindowOf(const ui::Form& form) const;
  HINSTANCE Instance() const { return instance_; }

  // Between the renderer's windows and the host.
  class DispatchScope {
   public:
    explicit DispatchScope(Win32Host& host) : host_(host) { ++host_.dispatchDepth_; }
    ~DispatchScope() { --host_.dispatchDepth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    Win32Host& host_;
  };
  MenuPeers& Menus() { return menus_; }
  bool Quitting() const { return quitting_; }
  void FormActivated(FormWindow& window);
  void ReleaseModal(const ui::Form& form);  // the modal form is hiding or going
  // The form's window goes: the modal loop lets go of it, the window is destroyed and the
  // FormWindow joins the release queue (its own procedure may be on the stack).
  void Release(const ui::Form& form);

 private:
  struct Modal {
    const ui::Form* form;
    std::vector<HWND> disabled;
    bool released = false;
  };

  FormWindow* WindowFor(const ui::Form& form) const;
  void Dispatch(MSG& msg);
  void RunLater();
  std::optional<LRESULT> HandleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  std::vector<HWND> DisableOthers(HWND keep);
  static void Enable(const std::vector<HWND>& windows);
  HWND OwnerForDialogs() const;
  void Wake() const;

  HINSTANCE instance_;
  HWND hiddenOwner_ = nullptr;
  MenuPeers menus_;
  std::map<const ui::Form*, std::unique_ptr<FormWindow>> windows_;
  ui::LaterQueue later_;
  ui::LaterOwner releases_;  // the releases' work: the host's own, dropped only with it
  // The wake-up for the later queue, and the session's end (a hidden top-level window: the
  // session's messages go to every top-level window).
  MessageWindow window_;
  std::vector<Modal*> modals_;
  const ui::Form* activeForm_ = nullptr;
  int dispatchDepth_ = 0;
  bool quitSeen_ = false;
  bool quitting_ = false;
  bool faulted_ = false;
  int exitCode_ = 0;
};

}  // namespace win32
