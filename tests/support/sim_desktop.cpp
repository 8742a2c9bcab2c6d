// The simulated desktop's window bookkeeping and the simulated chat client's reactions.
#include "support/sim_desktop.h"

#include <algorithm>

#include "common/text.h"

namespace testing_support {

using platform::Window;

namespace {

// `utf8` as an ANSI window holds it: every character outside Windows-1252 becomes "?", one
// for each UTF-16 unit, as the system's conversion does.
std::string InWindows1252(const std::string& utf8) {
  static constexpr char32_t kHigh[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                       0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                       0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = text::NextCharacter(utf8, at);
    const bool held = c < 0x80 || (c >= 0xA0 && c <= 0xFF) ||
                      std::find(std::begin(kHigh), std::end(kHigh), c) != std::end(kHigh);
    if (held) {
      text::AppendUtf8(out, c);
    } else {
      out += c > 0xFFFF ? "??" : "?";
    }
  }
  return out;
}

}  // namespace

Window SimDesktop::Create(Window parent, std::string className, std::string text,
                          platform::ProcessId process) {
  const Window id = next_++;
  SimWindow& window = windows_[id];
  window.id = id;
  window.parent = parent;
  window.className = std::move(className);
  window.text = std::move(text);
  window.process = process;
  if (parent == 0) {
    zOrder_.insert(zOrder_.begin(), id);
  } else {
    windows_[parent].children.push_back(id);
  }
  return id;
}

void SimDesktop::Destroy(Window window) {
  SimWindow* w = Get(window);
  if (!w) return;
  for (Window child : std::vector<Window>(w->children)) Destroy(child);
  if (w->parent) {
    auto& siblings = windows_[w->parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
  windows_.erase(window);
}

void SimDesktop::BringToTop(Window window) {
  zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
  zOrder_.insert(zOrder_.begin(), window);
}

SimWindow* SimDesktop::Get(Window window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

void SimDesktop::Pump() {
  std::deque<std::pair<Window, platform::MouseMessage>> batch;
  batch.swap(posted_);
  for (auto& [window, message] : batch) {
    SimWindow* w = Get(window);
    if (w && w->hung) {
      posted_.emplace_back(window, message);  // handled once the program answers again
    } else if (w && w->onMouse) {
      w->onMouse(message);
    }
  }
}

Window SimDesktop::FirstTopLevel() { return zOrder_.empty() ? 0 : zOrder_.front(); }

Window SimDesktop::NextTopLevel(Window window) {
  auto it = std::find(zOrder_.begin(), zOrder_.end(), window);
  if (it == zOrder_.end()) return 0;
  if (++it == zOrder_.end()) return zOrderLoops ? zOrder_.front() : 0;
  return *it;
}

Window SimDesktop::FindTopLevel(const std::string& caption) {
  for (Window window : zOrder_) {
    if (windows_[window].text == caption) return window;
  }
  return 0;
}

Window SimDesktop::FindChild(Window parent, const std::string& name, bool byClass) {
  SimWindow* p = Get(parent);
  if (!p) return 0;
  for (Window child : p->children) {
    const SimWindow& c = windows_[child];
    if ((byClass ? c.className : c.text) == name) return child;
  }
  return 0;
}

bool SimDesktop::Enum(Window window, const std::function<bool(Window)>& visit) {
  for (Window child : std::vector<Window>(windows_[window].children)) {
    if (!visit(child)) return false;
    if (!Enum(child, visit)) return false;
  }
  return true;
}

void SimDesktop::EnumDescendants(Window window, const std::function<bool(Window)>& visit) {
  if (Get(window)) Enum(window, visit);
}

std::string SimDesktop::Caption(Window window, int bufferChars) {
  SimWindow* w = Get(window);
  if (!w || bufferChars <= 0) return "";
  return text::CutToUnits(w->text, static_cast<std::size_t>(bufferChars - 1));
}

std::string SimDesktop::ClassName(Window window, int bufferChars) {
  SimWindow* w = Get(window);
  if (!w || bufferChars <= 0) return "";
  return w->className.substr(0, static_cast<std::size_t>(bufferChars - 1));
}

platform::ProcessId SimDesktop::OwnerProcess(Window window) {
  SimWindow* w = Get(window);
  return w ? w->process : 0;
}

platform::LengthReply SimDesktop::TextLength(Window window) {
  if (onQuery) onQuery();
  SimWindow* w = Get(window);
  if (!w) return {platform::Reply::Gone, 0};
  if (w->refuses) return {platform::Reply::Refused, 0};
  if (w->hung) return {platform::Reply::NoAnswer, 0};
  if (w->claimedLength) return {platform::Reply::Answered, *w->claimedLength};
  if (w->textHidden) return {platform::Reply::Answered, 0};
  return {platform::Reply::Answered, static_cast<std::int64_t>(text::Utf16Length(w->text))};
}

std::string SimDesktop::GetText(Window window, int bufferChars) {
  SimWindow* w = Get(window);
  if (!w || w->hung || w->refuses || bufferChars <= 0) return "";
  return text::CutToUnits(w->text, static_cast<std::size_t>(bufferChars - 1));
}

platform::Reply SimDesktop::SetText(Window window, std::uintptr_t, const std::string& text) {
  SimWindow* w = Get(window);
  if (!w) return platform::Reply::Gone;
  if (w->refuses) return platform::Reply::Refused;
  if (w->hung) return platform::Reply::NoAnswer;
  w->text = w->ansi ? InWindows1252(text) : text;
  if (onTextSet) onTextSet(window);
  return platform::Reply::Answered;
}

platform::Reply SimDesktop::PostMouse(Window window, platform::MouseMessage message,
                                      std::intptr_t) {
  SimWindow* w = Get(window);
  if (!w) return platform::Reply::Gone;
  if (w->refuses) return platform::Reply::Refused;
  posted_.emplace_back(window, message);  // a hung program's queue still takes it
  return platform::Reply::Answered;
}

SimRoom::SimRoom(SimDesktop& desktop, platform::Clock& clock, Options options)
    : desktop_(desktop), clock_(clock), options_(std::move(options)) {
  const auto process = options_.process;
  window = desktop_.Create(0, "CamRoomWindow", options_.caption, process);
  // Layout: toolbar buttons, video panes and labels before the message box, so that the
  // mic-holder label is the 26th window of the enumeration, as in the real client.
  const Window toolbar = desktop_.Create(window, "ToolbarWindow32", "", process);
  for (int i = 0; i < 6; ++i) desktop_.Create(toolbar, "Button", "tool", process);
  const Window video = desktop_.Create(window, "VideoPane", "", process);
  for (int i = 0; i < 8; ++i) desktop_.Create(video, "Static", "cam", process);
  desktop_.Create(window, "ListBox", "", process);  // the room's own text
  box = desktop_.Create(window, "Edit", "", process);
  desktop_.Get(box)->ansi = options_.ansiBox;
  sendButton = desktop_.Create(window, "Button", "&Send", process);
  for (int i = 0; i < 6; ++i) desktop_.Create(window, "Static", "status", process);
  micLabel = desktop_.Create(window, "Static", options_.micHolder, process);
  desktop_.Create(window, "Static", "after", process);

  desktop_.Get(sendButton)->onMouse = [this](platform::MouseMessage message) {
    const bool down = message == platform::MouseMessage::LeftDown;
    buttonEvents.push_back(down ? "down" : "up");
    if (down) {
      armed_ = true;
      return;
    }
    if (!armed_) return;
    armed_ = false;
    SimWindow* b = desktop_.Get(box);
    if (!b || b->text.empty() || options_.neverEmpty || emptyPending_) return;
    lines.push_back({b->text, clock_.TickCount()});
    if (options_.emptyDelayMs > 0) {
      emptyPending_ = true;
      emptyAt_ = clock_.TickCount() + static_cast<platform::Ticks>(options_.emptyDelayMs);
    } else {
      b->text.clear();
    }
  };
  desktop_.onTextSet = [this](Window w) {
    if (w != box || options_.showDelayMs <= 0) return;
    textSetAt_ = clock_.TickCount();
    desktop_.Get(box)->textHidden = true;
  };
}

std::string SimRoom::BoxText() {
  SimWindow* b = desktop_.Get(box);
  return b ? b->text : "";
}

void SimRoom::SetMicHolder(const std::string& nick) { desktop_.Get(micLabel)->text = nick; }

void SimRoom::OpenUserMenu() {
  userMenu = desktop_.Create(0, "#32768", "", options_.process);
  desktop_.windowUnderCursor = userMenu;
}

void SimRoom::PickAddressEntry(const std::string& nick, int delayMs) {
  addressPending_ = true;
  addressText_ = nick + ", ";
  addressAt_ = clock_.TickCount() + static_cast<platform::Ticks>(delayMs);
}

void SimRoom::CloseUserMenu() {
  if (userMenu) desktop_.Destroy(userMenu);
  userMenu = 0;
  desktop_.windowUnderCursor = 0;
}

void SimRoom::React() {
  const platform::Ticks now = clock_.TickCount();
  SimWindow* b = desktop_.Get(box);
  if (!b) return;
  if (emptyPending_ && static_cast<std::int32_t>(now - emptyAt_) >= 0) {
    emptyPending_ = false;
    b->text.clear();
  }
  if (b->textHidden && static_cast<std::int32_t>(now - textSetAt_) >= options_.showDelayMs) {
    b->textHidden = false;
  }
  if (addressPending_ && static_cast<std::int32_t>(now - addressAt_) >= 0) {
    addressPending_ = false;
    b->text = addressText_;
  }
}

}  // namespace testing_support
