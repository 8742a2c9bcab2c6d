// The program's message windows: one window class for all of them, and the mailbox.
#include "platform/message_window.h"

#include "win32/fault.h"
#include "win32/guarded.h"

namespace win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"Tavik.MessageWindow";
// Far above the services' own messages (WM_APP and up, the socket's 256 from WM_APP + 16).
constexpr UINT kWorkMessage = WM_APP + 0x3F00;

}  // namespace

bool MessageWindow::Mailbox::Post(std::function<void()> work) {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (!window_) return false;
  const bool wake = pending_.empty();
  pending_.push_back(std::move(work));
  // One wake-up for a run of posts; the window takes them all.
  if (wake && !PostMessageW(window_, kWorkMessage, 0, 0)) {
    pending_.pop_back();
    return false;
  }
  return true;
}

void MessageWindow::Mailbox::RunPending() {
  for (;;) {
    std::function<void()> work;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (pending_.empty()) return;
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    // A work that closes the window (its owner going) ends the run: the rest is dropped.
    work();
  }
}

void MessageWindow::Mailbox::Close() {
  std::deque<std::function<void()>> dropped;
  const std::lock_guard<std::mutex> hold(mutex_);
  window_ = nullptr;
  dropped.swap(pending_);
}

MessageWindow::MessageWindow(const char* service, const wchar_t* title, Kind kind, Handler handler)
    : service_(service), title_(title), kind_(kind), handler_(std::move(handler)) {}

MessageWindow::~MessageWindow() {
  mailbox_->Close();
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

bool MessageWindow::Prepare() {
  if (window_) return true;
  if (prepared_) return false;  // tried and reported already
  prepared_ = true;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &MessageWindow::Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWindowClass;
  // The second window of the process finds the class registered by the first.
  if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ReportFault(service_, "the message windows' class was not registered");
  }
  const bool hidden = kind_ == Kind::Hidden;
  window_ =
      CreateWindowExW(hidden ? WS_EX_TOOLWINDOW : 0, kWindowClass, title_, hidden ? WS_POPUP : 0, 0,
                      0, 0, 0, hidden ? nullptr : HWND_MESSAGE, nullptr, instance, this);
  if (!window_) {
    ReportFault(service_, "its message window was not created");
    return false;
  }
  const std::lock_guard<std::mutex> hold(mailbox_->mutex_);
  mailbox_->window_ = window_;
  return true;
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return Guarded(self ? self->service_ : "MessageWindow", 0, [&]() -> LRESULT {
    // Until CreateWindowExW has returned, the window is not the service's yet.
    if (self && self->window_ == window) {
      if (message == kWorkMessage) {
        const std::shared_ptr<Mailbox> mailbox = self->mailbox_;
        mailbox->RunPending();
        return 0;
      }
      if (self->handler_) {
        if (const std::optional<LRESULT> answer = self->handler_(message, wParam, lParam)) {
          return *answer;
        }
      }
    }
    return DefWindowProcW(window, message, wParam, lParam);
  });
}

}  // namespace win32
