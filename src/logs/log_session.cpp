// The log server session.
#include "logs/log_session.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/product.h"
#include "common/settings_table.h"
#include "common/text.h"
#include "logs/log_dates.h"
#include "logs/log_protocol.h"
#include "logs/stored_password.h"

namespace logs {

namespace {

std::string Duration(long long days) { return "Duration " + std::to_string(days) + " Days"; }

constexpr char kBadDate[] = "This Isn 't A Valid Date, Date Format Must Be\r\nMM/DD/YY";
constexpr char kWarning[] =
    "*Warning* Seaching Connection Logs Over 30 Days Duration\r\n"
    "Will Result In Slow Retrieval And Make Take Up To 5\r\n"
    "Minutes Or Longer To Return. Do You Wish To Continue?";

}  // namespace

LogSession::LogSession(LogContext context)
    : frmQuibbetLogin(context.host), frmAccess(context.host), context_(std::move(context)) {
  platform::Socket& socket = context_.socket;
  socket.onConnected = [this] { Connected(); };
  socket.onData = [this](const std::string& bytes) { Arrived(bytes); };
  socket.onClosed = [this] { ClosedByServer(); };
  socket.onError = [this](int, const std::string& description) { Failed(description); };
}

void LogSession::Place(ui::Form& form) {
  form.SetTopmost(true);
  ui::CentreOver(form, context_.mainWindow, context_.host.WorkAreas());
}

FrmQuibbetLogin& LogSession::Login() {
  return frmQuibbetLogin.Open([this] {
    auto window = std::make_unique<FrmQuibbetLogin>();
    FrmQuibbetLogin& w = *window;
    w.owner = &context_.mainWindow;
    w.onLoad = [this, &w] {
      const setting::Store stored(context_.settings);
      w.txtQuibbetIp.SetText(stored.Text(setting::kLogServer));
      w.txtUserName.SetText(stored.Text(setting::kLogUser));
      w.txtPass.SetText(
          SavedPasswordFor(context_.settings, context_.secrets, w.txtQuibbetIp.Text()));
      // The saved password shows only beside its own address: another address empties the box.
      w.txtQuibbetIp.onChange = [this, &w] {
        w.txtPass.SetText(
            SavedPasswordFor(context_.settings, context_.secrets, w.txtQuibbetIp.Text()));
      };
      w.lblStat.SetCaption(kStatusIdle);
      Place(w);
      for (ui::Control* c : std::initializer_list<ui::Control*>{
               &w.Frame1, &w.Label1, &w.Label2, &w.Label3, &w.lblStat, &w.lblPlain}) {
        c->SetBackColor(ui::kPanelGrey);
      }
      w.SetBackColor(ui::kPanelGrey);
    };
    w.cmdConnect.onClick = [this] { Connect(); };
    w.onUnload = [this] { End(); };
    return window;
  });
}

FrmAccess& LogSession::Access() {
  return frmAccess.Open([this] {
    auto window = std::make_unique<FrmAccess>();
    FrmAccess& w = *window;
    w.owner = &context_.mainWindow;
    w.onLoad = [this, &w] {
      w.opts[3]->SetValue(true);
      Place(w);
      w.OptChk[1]->SetValue(true);
      w.txtNick.SetText(context_.txtName.Text());
      w.SetBackColor(ui::kPanelGrey);
      for (ui::Control* c : std::initializer_list<ui::Control*>{&w.Frame1, &w.Frame2, &w.Frame3,
                                                                &w.Label1, &w.Label2, &w.Label3,
                                                                &w.Label4, &w.Label5, &w.lblDays}) {
        c->SetBackColor(ui::kPanelGrey);
      }
      for (auto& option : w.OptChk) option->SetBackColor(ui::kPanelGrey);
      for (auto& option : w.opts) option->SetBackColor(ui::kPanelGrey);
    };
    w.txtStartDate.onLostFocus = [this, &w] { CheckDate(w.txtStartDate); };
    w.txtFInnishDate.onLostFocus = [this, &w] { CheckDate(w.txtFInnishDate); };
    w.cmdSearch.onClick = [this] { Search(); };
    w.mnuSave.onClick = [this] { SaveLog(); };
    w.tmrLogin.onTimer = [this] { Failed(kLoginTimedOut); };
    w.onUnload = [this] { End(); };
    return window;
  });
}

void LogSession::OpenLogin() { context_.host.Show(Login()); }

std::optional<std::string> LogSession::ForServer(const std::string& text, const char* what) {
  std::optional<std::string> ansi = context_.codePage.FromUtf8(text);
  if (!ansi) {
    context_.host.MsgBox(
        std::string("The ") + what + " holds a character the log server cannot receive.",
        ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  }
  return ansi;
}

bool LogSession::SeparatorFree(const std::string& text, const char* what) {
  if (!HoldsSeparator(text)) return true;
  context_.host.MsgBox(std::string("The ") + what +
                           " may not hold a \"*\": the log server takes it for the end of a "
                           "field. Nothing was sent.",
                       ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  return false;
}

void LogSession::Connect() {
  FrmQuibbetLogin& w = Login();
  if (w.txtQuibbetIp.Text().empty() || w.txtUserName.Text().empty() || w.txtPass.Text().empty()) {
    context_.host.MsgBox(kMissingLogin, ui::MsgButtons::Ok, ui::MsgIcon::None, product::kTitle);
    return;
  }
  // Refused before anything goes out: the server could not read the login anyway.
  if (!ForServer(w.txtUserName.Text(), "user name") || !ForServer(w.txtPass.Text(), "password")) {
    return;
  }
  if (!SeparatorFree(w.txtUserName.Text(), "user name") ||
      !SeparatorFree(w.txtPass.Text(), "password")) {
    return;
  }
  w.lblStat.SetCaption(kStatusConnecting);
  // What an earlier version left is read against the saved server address: it is settled
  // before that address changes, and while it cannot be, nothing of the login is saved.
  if (SettleEarlierPassword(context_.settings, context_.secrets)) {
    setting::Store stored(context_.settings);
    stored.SetText(setting::kLogServer, w.txtQuibbetIp.Text());
    stored.SetText(setting::kLogUser, w.txtUserName.Text());
    StorePasswordFor(context_.settings, context_.secrets, w.txtQuibbetIp.Text(), w.txtPass.Text());
  }
  Access().tmrLogin.SetEnabled(false);
  connectingTo_ = w.txtQuibbetIp.Text();
  // A Connect while a connection is open or opening starts over with what the boxes say now.
  context_.socket.Connect(w.txtQuibbetIp.Text(), kLogServerPort);
}

void LogSession::Connected() {
  FrmQuibbetLogin* w = frmQuibbetLogin.Get();
  if (!w) return;
  // The login is for the address it was typed beside: one changed since Connect does not go
  // where this connection leads.
  if (!SameAddress(w->txtQuibbetIp.Text(), connectingTo_)) {
    Failed("the address was changed while connecting; press Connect again.");
    return;
  }
  w->lblStat.SetCaption(kStatusAuthenticating);
  const auto user = context_.codePage.FromUtf8(w->txtUserName.Text());
  const auto password = context_.codePage.FromUtf8(w->txtPass.Text());
  if (!user || !password) {
    // Changed since Connect to something the server cannot read.
    Failed("the user name or password holds a character the log server cannot receive.");
    return;
  }
  if (HoldsSeparator(*user) || HoldsSeparator(*password)) {
    Failed("the user name or password holds a \"*\", which the log server cannot receive.");
    return;
  }
  stream_ = ServerStream(context_.codePage.Number());
  Access().tmrLogin.SetEnabled(true);
  context_.socket.Send(LoginMessage(*user, *password));
}

void LogSession::Arrived(const std::string& bytes) {
  const bool awaited = stream_.Reply() == LoginReply::Awaited;
  const std::string text = stream_.Feed(bytes);
  FrmAccess& access = Access();
  if (awaited) {
    switch (stream_.Reply()) {
      case LoginReply::Awaited:
        return;
      case LoginReply::Refused:
        access.tmrLogin.SetEnabled(false);
        if (FrmQuibbetLogin* login = frmQuibbetLogin.Get()) {
          login->lblStat.SetCaption(kStatusRefused);
        }
        context_.socket.Close();
        return;
      case LoginReply::NotAReply:
        Failed(kNotALoginReply);
        return;
      case LoginReply::Accepted:
        Accepted(access);
        break;
    }
  }
  AppendLog(access, text);
}

void LogSession::Accepted(FrmAccess& access) {
  access.tmrLogin.SetEnabled(false);
  if (FrmQuibbetLogin* login = frmQuibbetLogin.Get()) login->SetVisible(false);
  const std::string finish = context_.codePage.ToUtf8(stream_.ServerDate());
  access.txtFInnishDate.SetText(finish);
  // A server date that is no date leaves the start for the operator to fill in.
  if (const auto date = ReadDate(finish)) {
    access.txtStartDate.SetText(FormatDate(AddDays(*date, -7)));
    access.lblDays.SetCaption(Duration(7));
  }
  context_.host.Show(access);
}

void LogSession::AppendLog(FrmAccess& access, const std::string& bytes) {
  if (bytes.empty()) return;
  const std::string text = context_.codePage.ToUtf8(bytes);
  const std::size_t kept = access.txtLogs.Text().size();
  if (kept + text.size() <= kMaxLogText) {
    access.txtLogs.AppendText(text);
    return;
  }
  // Up to the limit, ending on a whole character.
  std::size_t room = kMaxLogText - std::min(kept, kMaxLogText);
  while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
  access.txtLogs.AppendText(std::string_view(text).substr(0, room));
  context_.socket.Close();
  context_.host.MsgBox(kLogCut, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
}

void LogSession::Failed(const std::string& description) {
  context_.socket.Close();
  if (FrmAccess* access = frmAccess.Get()) access->tmrLogin.SetEnabled(false);
  FrmQuibbetLogin* login = frmQuibbetLogin.Get();
  if (!login) return;
  login->lblStat.SetCaption(kStatusFailed + description);
  // Logged in, the login window was hidden: it comes back to say why, ready to connect again.
  if (!login->Visible()) context_.host.Show(*login);
}

void LogSession::ClosedByServer() {
  if (FrmQuibbetLogin* login = frmQuibbetLogin.Get()) login->lblStat.SetCaption(kStatusTerminated);
  context_.socket.Close();
  End();
}

void LogSession::End() {
  if (ending_) return;
  ending_ = true;
  context_.socket.Close();
  frmAccess.Close();
  frmQuibbetLogin.Close();
  ending_ = false;
}

void LogSession::CheckDate(ui::TextBox& box) {
  // Only a box left without a date keeps the focus: taking it back from a good one too would
  // hold the operator in the two date boxes for good.
  if (ReadDate(box.Text())) return;
  context_.host.MsgBox(kBadDate, ui::MsgButtons::Ok, ui::MsgIcon::None, product::kTitle);
  box.SetFocus();
  box.SelectAll();
}

void LogSession::Search() {
  FrmAccess& w = Access();
  const auto start = ReadDate(w.txtStartDate.Text());
  const auto finish = ReadDate(w.txtFInnishDate.Text());
  // Dates that are no dates cannot be searched: the first such box says so.
  if (!start || !finish) {
    CheckDate(!start ? w.txtStartDate : w.txtFInnishDate);
    return;
  }
  const long long days = DaysBetween(*start, *finish);
  w.lblDays.SetCaption(Duration(days));
  int match = -1;
  for (int i = 0; i < 3 && match < 0; ++i) {
    if (w.OptChk[i]->Value()) match = i;
  }
  if (match < 0) {
    context_.host.MsgBox("Choose 'On User' Or 'From User' Or 'Nick-Ip'", ui::MsgButtons::Ok,
                         ui::MsgIcon::Information, product::kTitle);
    return;
  }
  if (w.txtNick.Text().empty()) {
    context_.host.MsgBox("Enter A Nick First", ui::MsgButtons::Ok, ui::MsgIcon::None,
                         product::kTitle);
    return;
  }
  if (!SeparatorFree(w.txtNick.Text(), "nick")) return;
  if (days > 30 && match == 2 &&
      context_.host.MsgBox(kWarning, ui::MsgButtons::YesNo, ui::MsgIcon::None, product::kTitle) ==
          ui::MsgResult::No) {
    return;
  }
  w.txtLogs.SetText("");
  int action = -1;
  for (int i = 0; i < 4 && action < 0; ++i) {
    if (w.opts[i]->Value()) action = i;
  }
  if (action < 0) return;
  const auto request = ForServer(
      SearchRequest(w.opts[action]->Caption(), text::TrimBlanks(w.txtNick.Text()),
                    w.txtStartDate.Text(), w.txtFInnishDate.Text(), w.OptChk[match]->Caption()),
      "nick");
  if (!request) return;
  if (!context_.socket.Send(*request)) {
    context_.host.MsgBox("The connection to the log server is closed.", ui::MsgButtons::Ok,
                         ui::MsgIcon::Exclamation, product::kTitle);
  }
}

void LogSession::SaveLog() {
  FrmAccess& w = Access();
  if (w.txtLogs.Text().empty()) {
    context_.host.MsgBox("No Logs", ui::MsgButtons::Ok, ui::MsgIcon::Information, product::kTitle);
    return;
  }
  const auto path = context_.host.SaveFileDialog(
      {"Quibbet Logs (*.txt)|*.txt", context_.programFolder, "", "txt"});
  if (!path) return;
  const std::string text = w.txtLogs.Text() + "\r\n";
  // The server's code page, as the log came; a text it cannot hold (typed in by hand) is kept
  // whole as UTF-8 with the byte-order mark.
  const auto ansi = context_.codePage.FromUtf8(text);
  const std::string failure = files::WriteAtomically(*path, ansi ? *ansi : "\xEF\xBB\xBF" + text);
  if (!failure.empty()) {
    context_.host.MsgBox("The log cannot be saved: " + failure, ui::MsgButtons::Ok,
                         ui::MsgIcon::Exclamation, product::kTitle);
  }
}

}  // namespace logs
