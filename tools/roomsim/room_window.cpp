// A room window: message box, Send button, room text, user list with its pop-up menu, and enough
// toolbar, video and status children that the mic holder's label is the 26th descendant (see
// room_window.h). Taking a line means: read the box, record it, empty the box (at once, after
// --empty-delay, or never with --never-empty). The faults (--hang-after-show, --close-mid-send)
// act on the first line a room's box is given.
#include "room_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include "press_button.h"
#include "text_mode.h"
#include "transcript.h"

namespace {

using textmode::ListText;
using textmode::WindowText;

constexpr char kRoomClass[] = "RoomSimRoom";
constexpr int kClientW = 640;
constexpr int kClientH = 480;

enum : int {
  kIdBox = 100,
  kIdSend,
  kIdLines,
  kIdUsers,
  kIdToolbar = 110,
  kIdVideo = 130,
  kIdStatus = 150,
  kIdUserCount,
  kIdTalking,
  kIdMic,
};
enum : UINT { kCmdAddress = 1, kCmdGiveMic, kCmdProfile };
constexpr UINT_PTR kEmptyTimer = 1;
constexpr UINT_PTR kBoxSubclass = 0x4258;  // "BX"

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
           int id, DWORD exStyle = 0) {
  return textmode::CreateWindowT(
      exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
}

Room* RoomOf(HWND wnd) { return reinterpret_cast<Room*>(GetWindowLongPtrA(wnd, GWLP_USERDATA)); }

// The faults, acted out the first time the box is given a non-empty text through WM_SETTEXT
// (the way Tavik types a line), once the text is in the box; `result` is WM_SETTEXT's answer.
// With both options the room closes. Later lines are taken as usual.
void FirstLineShown(Room& room, LRESULT result) {
  const std::string name = room.config.name;
  if (room.config.closeMidSend) {
    // Destroyed here, inside the WM_SETTEXT, so the sender has its answer only once the room
    // is gone: whatever it asks next (is the line shown? where is Send?) meets no room, on
    // every run. A WM_CLOSE posted to ourselves would race the sender's next questions.
    DestroyWindow(room.wnd);  // logs "ROOM closed"
    return;
  }
  const int ms = room.ctx->options.hangAfterShowMs;
  if (ms <= 0) return;
  room.ctx->Event(name + " hang " + std::to_string(ms));
  // The sender gets its answer (the text is set), then this thread sleeps before it looks at
  // any other message, so the hang always starts right after the line shows: everything sent
  // or posted to any of our windows meanwhile waits and is then handled in order. A message
  // posted to ourselves whose handler sleeps would start the hang only after the messages
  // already sent to us were answered, and whether the sender's next question (is the line
  // shown?) got an answer would depend on timing.
  ReplyMessage(result);
  Sleep(static_cast<DWORD>(ms));
  room.ctx->Event(name + " hang over");
}

// Enter in the message box sends, as in the real client; the box never gets a typed newline
// (a pasted or WM_SETTEXT line with CR LF is kept whole).
LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  Room& room = *reinterpret_cast<Room*>(ref);
  switch (msg) {
    case WM_SETTEXT: {
      const Options& opt = room.ctx->options;
      if (room.lineShown || (!room.config.closeMidSend && opt.hangAfterShowMs <= 0)) break;
      const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
      if (GetWindowTextLengthA(hwnd) > 0) {
        room.lineShown = true;
        FirstLineShown(room, result);  // may destroy the box: nothing below touches it
      }
      return result;
    }
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        SendMessageA(room.wnd, WM_COMMAND, MAKEWPARAM(kIdSend, BN_CLICKED),
                     reinterpret_cast<LPARAM>(room.send));
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == '\r' || wp == '\n') return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, BoxProc, kBoxSubclass);
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

void TakeLine(Room& room) {
  const std::string& name = room.config.name;
  if (room.pendingEmpty) {
    // Still busy with the previous line: a real client does not take the same text twice.
    room.ctx->Event(name + " busy");
    return;
  }
  std::string text = WindowText(room.box);
  if (text.empty()) return;
  if (room.ctx->options.neverEmpty) {
    room.ctx->Event(name + " refused");
    return;
  }
  room.ctx->Record(room.ctx->prefixRooms ? name + "> " + text : text);
  room.ctx->Event(name + " taken");
  LRESULT at = textmode::ListAdd(room.lines, EscapeLine(text));
  if (at >= 0) SendMessageA(room.lines, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
  if (room.ctx->options.emptyDelayMs > 0) {
    room.pendingEmpty = true;
    room.takenText = text;
    SetTimer(room.wnd, kEmptyTimer, static_cast<UINT>(room.ctx->options.emptyDelayMs), nullptr);
  } else {
    textmode::SetWindowTextT(room.box, "");
  }
}

void ShowNickMenu(Room& room, LPARAM lp) {
  int index = -1;
  POINT pt{};
  int count = static_cast<int>(SendMessageA(room.users, LB_GETCOUNT, 0, 0));
  if (lp == -1) {  // menu key: the selected user, menu at its row
    index = static_cast<int>(SendMessageA(room.users, LB_GETCURSEL, 0, 0));
    RECT rc{};
    if (index >= 0)
      SendMessageA(room.users, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&rc));
    pt = {rc.left + 8, rc.bottom};
    ClientToScreen(room.users, &pt);
  } else {
    pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    POINT client = pt;
    ScreenToClient(room.users, &client);
    LRESULT hit = SendMessageA(room.users, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    if (HIWORD(hit) == 0) index = LOWORD(hit);
  }
  if (index < 0 || index >= count) return;
  SendMessageA(room.users, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  std::string nick = ListText(room.users, index);

  HMENU menu = CreatePopupMenu();
  textmode::AppendMenuT(menu, MF_STRING, kCmdAddress, "&Address");
  textmode::AppendMenuT(menu, MF_STRING, kCmdGiveMic, "Give &Mic");
  textmode::AppendMenuT(menu, MF_SEPARATOR, 0, nullptr);
  textmode::AppendMenuT(menu, MF_STRING, kCmdProfile, "View &Profile");
  // Without the foreground the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(room.wnd);
  room.ctx->Event(room.config.name + " menu " + nick);
  room.openMenu = menu;
  room.menuNick = nick;
  room.menuShown = false;
  UINT cmd = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, room.wnd, nullptr));
  room.openMenu = nullptr;
  PostMessageA(room.wnd, WM_NULL, 0, 0);
  DestroyMenu(menu);
  switch (cmd) {
    case kCmdAddress:
      textmode::SetWindowTextT(room.box, nick + ", ");
      room.ctx->Event(room.config.name + " address " + nick);
      break;
    case kCmdGiveMic:
      textmode::SetWindowTextT(room.mic, nick);
      room.ctx->Event(room.config.name + " mic " + nick);
      break;
    case kCmdProfile:
      room.ctx->Event(room.config.name + " profile " + nick);
      break;
    default:
      room.ctx->Event(room.config.name + " menu closed");
      break;
  }
}

// Once the menu is on screen, log where each entry is ("ROOM menuitem NICK N TEXT L,T,R,B" in
// screen pixels), so a test can click an entry with real input without guessing its place.
void LogMenuItems(Room& room) {
  if (!room.openMenu || room.menuShown) return;
  room.menuShown = true;
  int count = GetMenuItemCount(room.openMenu);
  for (int i = 0; i < count; ++i) {
    const std::string text = textmode::MenuText(room.openMenu, static_cast<UINT>(i));
    if (text.empty()) continue;  // separator
    RECT rc{};
    if (!GetMenuItemRect(nullptr, room.openMenu, static_cast<UINT>(i), &rc)) continue;
    room.ctx->Event(room.config.name + " menuitem " + room.menuNick + " " + std::to_string(i) +
                    " " + text + " " + std::to_string(rc.left) + "," + std::to_string(rc.top) +
                    "," + std::to_string(rc.right) + "," + std::to_string(rc.bottom));
  }
}

void BuildChildren(Room& room) {
  HWND w = room.wnd;
  // Order matters: see room_window.h. The box must be the first Edit child.
  room.box =
      Child(w, "Edit", "", WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0,
            434, 556, 44, kIdBox);
  room.send = Child(w, "Button", "&Send", WS_TABSTOP | BS_PUSHBUTTON, 562, 434, 78, 44, kIdSend);
  room.lines = Child(w, "ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, 0,
                     186, 470, 218, kIdLines);
  room.users = Child(w, "ListBox", "",
                     WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 476,
                     186, 164, 218, kIdUsers);

  HWND toolbar =
      Child(w, "Static", "", WS_CLIPCHILDREN | SS_ETCHEDFRAME, 0, 0, kClientW, 30, kIdToolbar);
  static const char* const kTools[] = {"&Talk",  "&Video",    "Smileys", "Bold",
                                       "Italic", "Underline", "Colour",  "&Hand Up"};
  for (int i = 0; i < 8; ++i) {
    Child(toolbar, "Button", kTools[i], BS_PUSHBUTTON, 4 + i * 79, 3, 75, 24, kIdToolbar + 1 + i);
  }

  HWND video =
      Child(w, "Static", "", WS_CLIPCHILDREN | SS_GRAYFRAME, 0, 32, kClientW, 150, kIdVideo);
  for (int i = 0; i < 4; ++i) {
    HWND slot = Child(video, "Static", "", WS_CLIPCHILDREN | SS_BLACKRECT, 8 + i * 158, 6, 150, 138,
                      kIdVideo + 1 + 2 * i);
    const auto& u = room.config.users;
    const char* nick = static_cast<size_t>(i) < u.size() ? u[static_cast<size_t>(i)].c_str() : "";
    Child(slot, "Static", nick, SS_CENTER, 0, 120, 150, 18, kIdVideo + 2 + 2 * i);
  }

  HWND status =
      Child(w, "Static", "", WS_CLIPCHILDREN | SS_ETCHEDFRAME, 0, 408, kClientW, 24, kIdStatus);
  std::string count = "Users: " + std::to_string(room.config.users.size());
  Child(status, "Static", count.c_str(), SS_LEFT, 4, 4, 120, 16, kIdUserCount);
  Child(status, "Static", "Talking:", SS_RIGHT, 180, 4, 60, 16, kIdTalking);
  room.mic = Child(status, "Static", room.config.mic.c_str(), SS_LEFT | SS_NOPREFIX, 246, 4, 200,
                   16, kIdMic);

  for (const auto& nick : room.config.users) textmode::ListAdd(room.users, nick);
  SetWindowSubclass(room.box, BoxProc, kBoxSubclass, reinterpret_cast<DWORD_PTR>(&room));
  const SimContext* ctx = room.ctx;
  std::string name = room.config.name;
  MakePressButton(room.send, [ctx, name](const std::string& e) { ctx->Event(name + " " + e); });

  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (HWND child : Descendants(w))
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

LRESULT CALLBACK RoomProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* room = static_cast<Room*>(cs->lpCreateParams);
    room->wnd = wnd;
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(room));
    return textmode::DefWindowProcT(wnd, msg, wp, lp);
  }
  Room* room = RoomOf(wnd);
  if (!room) return textmode::DefWindowProcT(wnd, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      BuildChildren(*room);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == kIdSend && HIWORD(wp) == BN_CLICKED) TakeLine(*room);
      return 0;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wp) == room->users) ShowNickMenu(*room, lp);
      return 0;
    case WM_ENTERIDLE:
      if (wp == MSGF_MENU) LogMenuItems(*room);
      return 0;
    case WM_TIMER:
      if (wp == kEmptyTimer) {
        KillTimer(wnd, kEmptyTimer);
        room->pendingEmpty = false;
        if (WindowText(room->box) == room->takenText) {
          textmode::SetWindowTextT(room->box, "");
          room->ctx->Event(room->config.name + " emptied");
        } else {
          room->ctx->Event(room->config.name + " kept new text");
        }
      }
      return 0;
    case WM_SETFOCUS:
      SetFocus(room->box);
      return 0;
    case WM_CLOSE:
      DestroyWindow(wnd);
      return 0;
    case WM_DESTROY:
      KillTimer(wnd, kEmptyTimer);
      room->ctx->Event(room->config.name + " closed");
      room->wnd = nullptr;
      return 0;
  }
  return textmode::DefWindowProcT(wnd, msg, wp, lp);
}

BOOL CALLBACK CollectChild(HWND wnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
  return TRUE;
}

std::string ClassOf(HWND wnd) {
  char cls[64] = {};
  GetClassNameA(wnd, cls, sizeof cls);
  return cls;
}

}  // namespace

void SimContext::Record(const std::string& line) const {
  AppendFileLine(options.transcript, EscapeLine(line));
}

void SimContext::Event(const std::string& line) const {
  AppendFileLine(options.eventsFile, EscapeLine(line));
}

bool RegisterRoomClass(HINSTANCE instance) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RoomProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kRoomClass;
  return textmode::RegisterClassT(wc);
}

HWND CreateRoomWindow(HINSTANCE instance, Room& room, int index) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT rc{0, 0, kClientW, kClientH};
  AdjustWindowRect(&rc, style, FALSE);
  return textmode::CreateWindowT(0, kRoomClass, RoomCaption(room.config), style, 330 + 40 * index,
                                 10 + 40 * index, rc.right - rc.left, rc.bottom - rc.top, nullptr,
                                 nullptr, instance, &room);
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> all;
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&all));
  return all;
}

bool CheckRoomLayout(const Room& room, std::string& report) {
  bool ok = true;
  auto expect = [&](bool cond, const std::string& what) {
    report += std::string(cond ? "  ok   " : "  FAIL ") + what + "\n";
    ok = ok && cond;
  };
  std::string caption = WindowText(room.wnd);
  report += "room \"" + caption + "\"\n";
  std::vector<HWND> all = Descendants(room.wnd);
  for (size_t i = 0; i < all.size(); ++i) {
    report += "  " + std::to_string(i + 1) + "\t" + ClassOf(all[i]) + "\t\"" +
              EscapeLine(WindowText(all[i])) + "\"\n";
  }
  std::string head = textmode::Head(caption, 57);
  expect(head.find(": Video Chat Room") != std::string::npos ||
             head.find(", Topic: ") != std::string::npos,
         "caption marker within the first 57 characters");
  expect(FindWindowExA(room.wnd, nullptr, "Edit", nullptr) == room.box,
         "first direct Edit child is the message box");
  expect(FindWindowExA(room.wnd, nullptr, nullptr, "&Send") == room.send,
         "first direct child captioned &Send is the send button");
  expect(all.size() >= 26 && all[25] == room.mic, "26th descendant is the mic holder label");
  expect(ClassOf(room.mic) == "Static", "mic holder label is a Static");
  return ok;
}
