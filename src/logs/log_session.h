// A session with the log server: the login window and the log search window, and the
// connection between them. The login window connects and logs in; an accepted login shows the
// search window, which sends searches and shows the log text as it arrives. The server's close
// or the closing of either window ends the session with both windows gone.
#pragma once

#include <string>

#include "logs/frm_access.h"
#include "logs/frm_quibbet_login.h"
#include "logs/log_stream.h"
#include "platform/code_page.h"
#include "platform/secrets.h"
#include "platform/settings.h"
#include "platform/socket.h"
#include "ui/host.h"
#include "ui/window_slot.h"

namespace logs {

inline constexpr char kMissingLogin[] = "Plz Include  Quibbets Ip,Username & Password";
inline constexpr char kLoginTimedOut[] =
    "The log server did not answer the login within 15 seconds.";
inline constexpr char kNotALoginReply[] =
    "The log server answered the login with neither an acceptance nor a refusal.";
// The most log text a session keeps: far above any real log, and a server that streams on and
// on cannot fill the memory.
inline constexpr std::size_t kMaxLogText = 64u * 1024u * 1024u;
inline constexpr char kLogCut[] =
    "The log server sent more than 64 MB of log text. The log was cut there and the connection "
    "closed; what arrived before is kept.";

struct LogContext {
  ui::Host& host;
  platform::Settings& settings;
  platform::Secrets& secrets;
  platform::CodePage& codePage;
  platform::Socket& socket;
  const ui::Form& mainWindow;
  const ui::TextBox& txtName;  // the main window's nick box
  std::string programFolder;   // where the save dialog opens
};

class LogSession {
 public:
  explicit LogSession(LogContext context);
  LogSession(const LogSession&) = delete;
  LogSession& operator=(const LogSession&) = delete;

  // "C&onnect To Quibbet".
  void OpenLogin();

  void Connect();  // the login window's Connect
  void Search();   // the search window's Search
  void SaveLog();  // "&Save Log"
  // Both windows go and the connection closes.
  void End();

  ui::WindowSlot<FrmQuibbetLogin> frmQuibbetLogin;
  ui::WindowSlot<FrmAccess> frmAccess;

 private:
  FrmQuibbetLogin& Login();
  FrmAccess& Access();  // created hidden on first use
  void Connected();
  void Arrived(const std::string& bytes);
  void Accepted(FrmAccess& access);
  // Adds log text to the log box, up to kMaxLogText; past it the connection is closed.
  void AppendLog(FrmAccess& access, const std::string& text);
  // Also the login's time-out: the socket closed, the reason in the login window's status.
  void Failed(const std::string& description);
  void ClosedByServer();
  void CheckDate(ui::TextBox& box);
  void Place(ui::Form& form);
  // The text in the server's code page; nothing (and the operator told) when it cannot hold it.
  std::optional<std::string> ForServer(const std::string& text, const char* what);
  // False (and the operator told) when `text` holds the protocol's field separator.
  bool SeparatorFree(const std::string& text, const char* what);

  LogContext context_;
  std::string connectingTo_;  // the address of the last Connect
  ServerStream stream_{0};     // what the current connection has sent
  bool ending_ = false;
};

}  // namespace logs
