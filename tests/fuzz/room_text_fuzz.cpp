// The chat client is another program: its windows answer whatever they answer (a text longer
// than the buffer asked for, NULs inside, a negative or huge length, no answer at all). This
// harness puts the room link in front of a desktop whose every answer comes from the input and
// checks what the nick capture may leave behind: no crash, a read nick of under 41 characters
// (or "*"), a nick box of at most 41 characters; and what a box read back lost: characters of
// the line, each once, none of them in the text read back.
//
// The input starts with the text in the room's message box (up to a lone backslash, in
// FuzzedDataProvider's way), so a plain text such as "bob, " is a seed that takes a nick.
// The bytes after it decide, answer by answer, whether the client answers as a real one would
// or says something else; when they run out every answer is the real one.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "fuzz_check.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/timer.h"

namespace {

using platform::LengthReply;
using platform::Reply;
using platform::Window;

constexpr Window kRoom = 1;
constexpr Window kBox = 2;
constexpr Window kSend = 3;
constexpr Window kLastWindow = 9;  // 4 to 9: other windows of the desktop
constexpr std::size_t kLongestText = 400;
constexpr std::size_t kNickLimit = 41;

// Window texts reach the program as UTF-8 made from the windows' UTF-16, and the counts it
// names are UTF-16 units (a malformed byte, which a real window never gives, counts as one).
std::size_t Characters(const std::string& text) { return text::Utf16Length(text); }

class FakeClock : public platform::Clock {
 public:
  explicit FakeClock(platform::Ticks start) : now_(start) {}
  platform::Ticks TickCount() override { return now_; }
  void Advance() { ++now_; }  // wraps, as the real count does

 private:
  platform::Ticks now_;
};

// Nothing to show and no one to ask: dialogs answer OK, DoEvents lets one millisecond pass.
class FakeHost : public ui::Host {
 public:
  explicit FakeHost(FakeClock& clock) : clock_(clock) {}
  void Load(ui::Form&) override {}
  void Show(ui::Form&, bool) override {}
  void Unload(ui::Form&) override {}
  bool IsLoaded(const ui::Form&) const override { return false; }
  bool ModalOpen() const override { return false; }
  ui::MenuItem* PopupMenu(ui::Form&, ui::MenuItem&, const ui::PopupRequest&) override {
    return nullptr;
  }
  ui::MsgResult MsgBox(const std::string&, ui::MsgButtons, ui::MsgIcon,
                       const std::string&) override {
    return ui::MsgResult::Ok;
  }
  std::optional<ui::Color> PickColor(ui::Color) override { return std::nullopt; }
  std::optional<std::string> OpenFileDialog(const ui::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileDialog(const ui::FileDialogRequest&) override {
    return std::nullopt;
  }
  ui::Size ScreenSize() const override { return {15360, 11520}; }
  std::vector<ui::Rect> WorkAreas() const override { return {{0, 0, 15360, 11000}}; }
  void SetClipboardText(const std::string&) override {}
  void DoEvents() override { clock_.Advance(); }
  void Wait(unsigned ms) override {
    for (unsigned i = 0; i < ms; ++i) clock_.Advance();
  }
  void Quit() override {}
  // A report is something that must never happen, whatever the client answered.
  void Report(const std::string& what) override {
    std::fprintf(stderr, "the room link reported: %s\n", what.c_str());
    __builtin_trap();
  }
  void ReleaseLater(std::shared_ptr<void> object) override { kept_.push_back(std::move(object)); }
  // The room link queues nothing for later; whatever is queued is kept unrun.
  void Later(const ui::LaterOwner& owner, std::function<void()> work) override {
    later_.Add(owner, std::move(work));
  }

 private:
  FakeClock& clock_;
  ui::LaterQueue later_;
  std::vector<std::shared_ptr<void>> kept_;
};

// One room (its message box and Send button) among a few other windows. Each answer is the
// real one unless the next input byte says otherwise; then the input also says what instead.
class FakeDesktop : public platform::Desktop {
 public:
  FakeDesktop(FuzzedDataProvider& input, std::string boxText)
      : input_(input), boxText_(std::move(boxText)) {}

  // Every text GetText gave, so a nick can be traced back to what the client said.
  std::vector<std::string> answeredTexts;

  Window FirstTopLevel() override { return Lie() ? AnyWindow() : 4; }
  Window NextTopLevel(Window window) override {
    if (Lie()) return AnyWindow();
    if (window == 4) return kRoom;
    if (window == kRoom) return 5;
    return 0;
  }
  Window FindTopLevel(const std::string&) override { return Lie() ? AnyWindow() : 0; }
  Window FindChild(Window parent, const std::string& name, bool byClass) override {
    if (Lie()) return AnyWindow();
    if (parent != kRoom) return 0;
    if (byClass && name == roomlink::kMessageBoxClass) return kBox;
    if (!byClass && name == roomlink::kSendCaption) return kSend;
    return 0;
  }
  void EnumDescendants(Window window, const std::function<bool(Window)>& visit) override {
    if (Lie()) {
      const int count = input_.ConsumeIntegralInRange(0, 64);
      for (int i = 0; i < count; ++i) {
        if (!visit(AnyWindow())) return;
      }
      return;
    }
    if (window != kRoom) return;
    for (int i = 0; i < 30; ++i) {
      if (!visit(i < 2 ? kBox + i : 4 + i % 6)) return;
    }
  }

  std::string Caption(Window window, int bufferChars) override {
    if (Lie()) return AnyText();
    return Truncated(window == kRoom ? "bob's place: Video Chat Room" : "", bufferChars);
  }
  std::string ClassName(Window window, int bufferChars) override {
    if (Lie()) return AnyText();
    return Truncated(window == kBox ? "Edit" : window == kSend ? "Button" : "Static", bufferChars);
  }
  platform::ProcessId OwnerProcess(Window) override {
    return Lie() ? input_.ConsumeIntegral<platform::ProcessId>() : 4242;
  }
  bool RunsWithHigherRights(platform::ProcessId) override { return Lie() && input_.ConsumeBool(); }

  LengthReply TextLength(Window window) override {
    if (Lie()) return {AnyReply(), AnyLength()};
    if (window == kBox) return {Reply::Answered, static_cast<std::int64_t>(boxText_.size())};
    return {Known(window) ? Reply::Answered : Reply::Gone, 0};
  }
  std::string GetText(Window window, int bufferChars) override {
    std::string text;
    if (Lie()) {
      // The whole box however long, or anything at all.
      text = input_.ConsumeBool() ? boxText_ : AnyText();
    } else if (window == kBox) {
      text = Truncated(boxText_, bufferChars);
    }
    answeredTexts.push_back(text);
    return text;
  }
  Reply SetText(Window window, std::uintptr_t, const std::string& text) override {
    if (Lie()) return AnyReply();  // whatever it says, the box keeps its text
    if (window != kBox) return Known(window) ? Reply::Answered : Reply::Gone;
    boxText_ = text;
    return Reply::Answered;
  }
  // A real client sends the box's line, and empties the box, when Send is let go.
  Reply PostMouse(Window window, platform::MouseMessage message, std::intptr_t) override {
    if (Lie()) return AnyReply();
    if (!Known(window)) return Reply::Gone;
    if (window == kSend && message == platform::MouseMessage::LeftUp) boxText_.clear();
    return Reply::Answered;
  }

  platform::ScreenPoint CursorPos() override {
    if (!Lie()) return {100, 100};
    return {input_.ConsumeIntegral<int>(), input_.ConsumeIntegral<int>()};
  }
  Window WindowAt(platform::ScreenPoint) override { return Lie() ? AnyWindow() : 0; }
  Window ForegroundWindow() override { return Lie() ? AnyWindow() : 0; }

 private:
  bool Lie() { return input_.ConsumeIntegral<std::uint8_t>() >= 0x80; }
  static bool Known(Window window) { return window >= kRoom && window <= kLastWindow; }
  Window AnyWindow() { return input_.ConsumeIntegralInRange<Window>(0, kLastWindow + 1); }
  Reply AnyReply() { return static_cast<Reply>(input_.ConsumeIntegralInRange(0, 3)); }
  std::int64_t AnyLength() {
    switch (input_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return input_.ConsumeIntegralInRange<std::int64_t>(-3, 100);
      case 1: {
        constexpr std::int64_t kEdges[] = {std::numeric_limits<std::int64_t>::min(),
                                           std::numeric_limits<std::int64_t>::max(),
                                           std::int64_t{std::numeric_limits<int>::min()} - 1,
                                           std::int64_t{std::numeric_limits<int>::max()} + 1,
                                           std::numeric_limits<std::uint32_t>::max(),
                                           std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max()};
        return kEdges[input_.ConsumeIntegralInRange<std::size_t>(0, std::size(kEdges) - 1)];
      }
      case 2:
        return static_cast<std::int64_t>(boxText_.size()) + input_.ConsumeIntegral<std::int8_t>();
      default:
        return input_.ConsumeIntegral<std::int64_t>();
    }
  }
  std::string AnyText() { return input_.ConsumeRandomLengthString(kLongestText); }
  static std::string Truncated(const std::string& text, int bufferChars) {
    if (bufferChars <= 0) return "";
    return text.substr(0, static_cast<std::size_t>(bufferChars - 1));
  }

  FuzzedDataProvider& input_;
  std::string boxText_;
};

bool IsPrefixOfAnAnswer(const std::string& nick, const std::vector<std::string>& answers) {
  for (const std::string& answer : answers) {
    if (answer.compare(0, nick.size(), nick) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::string boxText = input.ConsumeRandomLengthString(kLongestText);
  // What the operator had typed in the nick box: the box holds at most 41 characters.
  std::string typedNick = input.ConsumeRandomLengthString(kNickLimit);
  FakeClock clock(input.ConsumeIntegral<platform::Ticks>());
  FakeHost host(clock);
  FakeDesktop desktop(input, std::move(boxText));

  ui::Form form("frmCops", "Tavik", {0, 0, 6000, 4000});
  ui::Timer checkForName(form, "CheckForName", 1000);
  ui::TextBox nickBox(form, "txtName", {120, 120, 2000, 285});
  nickBox.SetText(typedNick);
  roomlink::Watching watching(checkForName);
  watching.Begin();

  roomlink::RoomLink link(desktop, clock, host, watching, nickBox);
  link.onNickTaken = [](const std::string& nick) { FUZZ_CHECK(Characters(nick) <= kNickLimit); };
  link.RoomWindow = kRoom;

  // With nothing left to decide, one capture: the path of every seed.
  int rounds = 0;
  do {
    switch (input.ConsumeIntegralInRange(0, 4)) {
      case 0:
        (void)link.CaptureNick();
        FUZZ_CHECK(Characters(nickBox.Text()) <= kNickLimit);
        break;
      case 1: {
        desktop.answeredTexts.clear();
        const Window box = input.ConsumeBool() ? kBox : input.ConsumeIntegral<Window>();
        const std::string nick = link.ReadAddressedNick(box);
        FUZZ_CHECK(nick == "*" || Characters(nick) < kNickLimit);
        // The nick is what the client's text began with.
        if (nick != "*") FUZZ_CHECK(IsPrefixOfAnAnswer(nick, desktop.answeredTexts));
        break;
      }
      case 2:
        link.FindRoomWindow();
        break;
      case 3: {
        const std::string line = input.ConsumeRandomLengthString(kLongestText);
        const bool clearAllText = input.ConsumeBool();
        (void)link.SendText(line, clearAllText, input.ConsumeBool());
        // What a box read back lost: characters of the line, each once, none of them held.
        const std::string held = input.ConsumeRandomLengthString(kLongestText);
        const std::string lost = roomlink::LostCharacters(line, held);
        std::vector<char32_t> seen;
        for (std::size_t at = 0; at < lost.size();) {
          const char32_t c = text::NextCharacter(lost, at);
          FUZZ_CHECK(std::find(seen.begin(), seen.end(), c) == seen.end());
          seen.push_back(c);
          bool inLine = false, inHeld = false;
          for (std::size_t i = 0; i < line.size();) inLine |= text::NextCharacter(line, i) == c;
          for (std::size_t i = 0; i < held.size();) inHeld |= text::NextCharacter(held, i) == c;
          FUZZ_CHECK(inLine && !inHeld);
        }
        FUZZ_CHECK(lost.empty() || (!held.empty() && held != line));
        break;
      }
      default:
        link.FindMicHolder();
        break;
    }
  } while (input.remaining_bytes() > 0 && ++rounds < 6);
  return 0;
}
