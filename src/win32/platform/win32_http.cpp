// One GET at a time over synchronous WinHTTP, each on a pool thread of its own. The worker and
// this object share nothing but a Fetch block: the worker leaves its result there and posts a
// bare notice naming the GET's serial, and an object that has moved on has cut the block loose
// (no window to tell) and never reads it.
//
// Waking a worker: a synchronous WinHTTP call gives up when another thread closes the handle it
// runs on, and a handle may not be used at all once it is closed. So the worker marks each call
// that may block ("busy") under the block's lock and checks, after it, whether it was let go;
// the owner closes the busy handle only while such a call runs, and from then on the worker
// touches none of its handles but to close those the owner left it. Between calls nothing is
// closed under the worker's feet: it sees that it was let go before its next call. WinHTTP's
// own time-outs (the GET's time-out for each step) end a worker that closing did not wake.
#include "platform/win32_http.h"

#include <winhttp.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

#include "common/product.h"
#include "common/web_address.h"
#include "win32/fault.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace win32 {

namespace {
// One read asks for at most this much.
constexpr std::size_t kReadPiece = 64 * 1024;
// Redirects followed for one GET, at most.
constexpr int kRedirects = 5;
}  // namespace

struct Win32Http::Fetch {
  // Fixed before the worker starts; the address and its parts are the worker's alone after
  // that (a redirect changes them).
  unsigned serial = 0;
  std::wstring address;  // the whole address, for the proxy look-up
  std::wstring host;
  std::wstring path;  // path and query
  INTERNET_PORT port = 0;
  bool secure = false;
  unsigned timeoutMs = 0;
  std::size_t maxBytes = 0;

  Win32Http* owner = nullptr;  // used only on its own thread, by the posted answer
  std::shared_ptr<MessageWindow::Mailbox> mailbox;

  std::mutex mutex;
  bool letGo = false;
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  HINTERNET* busy = nullptr;  // the handle a blocking call runs on, while it runs
};

namespace {

using Fetch = Win32Http::Fetch;

void CloseAll(HINTERNET& request, HINTERNET& connection, HINTERNET& session) {
  for (HINTERNET* handle : {&request, &connection, &session}) {
    if (*handle) WinHttpCloseHandle(*handle);
    *handle = nullptr;
  }
}

// Keeps a handle the worker just made in the block; false (and the handle closed) when it was
// not made or the owner has let go meanwhile.
bool Keep(Fetch& fetch, HINTERNET Fetch::*slot, HINTERNET handle) {
  if (!handle) return false;
  {
    const std::lock_guard<std::mutex> hold(fetch.mutex);
    if (!fetch.letGo) {
      fetch.*slot = handle;
      return true;
    }
  }
  WinHttpCloseHandle(handle);
  return false;
}

// Runs one call on `slot`'s handle that may wait on the network, where the owner may close
// that handle to wake it. False when the call failed or the owner let go meanwhile; either way
// the worker then stops.
template <class Call>
bool Blocking(Fetch& fetch, HINTERNET Fetch::*slot, Call call) {
  HINTERNET handle = nullptr;
  {
    const std::lock_guard<std::mutex> hold(fetch.mutex);
    if (fetch.letGo) return false;
    handle = fetch.*slot;
    fetch.busy = &(fetch.*slot);
  }
  const bool ok = call(handle) != FALSE;
  const std::lock_guard<std::mutex> hold(fetch.mutex);
  fetch.busy = nullptr;
  return ok && !fetch.letGo;
}

std::wstring UserAgent() { return Wide(std::string(product::kTitle) + "/" + product::kVersion); }

// The session with the user's proxy settings. Windows 8.1 and later work them out themselves
// (the automatic access type); before that, the current user's Internet Explorer settings are
// the user's: a named proxy is taken from there, and `autoProxy` says whether a proxy script
// or automatic detection is to be asked per address.
HINTERNET OpenSession(bool& autoProxy, bool& autoDetect, std::wstring& scriptAddress) {
  autoProxy = false;
  const std::wstring agent = UserAgent();
  HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (session) return session;

  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG ie{};
  const bool haveIe = WinHttpGetIEProxyConfigForCurrentUser(&ie) != FALSE;
  if (haveIe && ie.lpszProxy && *ie.lpszProxy) {
    session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, ie.lpszProxy,
                          ie.lpszProxyBypass ? ie.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0);
  }
  if (!session) {
    session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  }
  if (haveIe) {
    autoDetect = ie.fAutoDetect != FALSE;
    if (ie.lpszAutoConfigUrl && *ie.lpszAutoConfigUrl) scriptAddress = ie.lpszAutoConfigUrl;
    autoProxy = autoDetect || !scriptAddress.empty();
    for (LPWSTR text : {ie.lpszProxy, ie.lpszProxyBypass, ie.lpszAutoConfigUrl}) {
      if (text) GlobalFree(text);
    }
  }
  return session;
}

// TLS 1.2 and 1.3 only; a system that does not know 1.3 gets 1.2 alone (Windows 7 would
// otherwise offer only TLS 1.0). TLS 1.0 and 1.1 are never offered.
bool AllowCurrentTlsOnly(HINTERNET session) {
#ifdef WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3
  DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
  if (WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols)))
    return true;
#endif
  DWORD current = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
  return WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &current, sizeof(current)) !=
         FALSE;
}

// The proxy a script or automatic detection names for the address, set on the request; when
// none is found the session's own setting stays.
void UseAutoProxy(Fetch& fetch, bool autoDetect, const std::wstring& scriptAddress) {
  WINHTTP_AUTOPROXY_OPTIONS options{};
  if (!scriptAddress.empty()) {
    options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = scriptAddress.c_str();
  }
  if (autoDetect) {
    options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  }
  options.fAutoLogonIfChallenged = TRUE;
  WINHTTP_PROXY_INFO info{};
  const bool found = Blocking(fetch, &Fetch::session, [&](HINTERNET session) {
    return WinHttpGetProxyForUrl(session, fetch.address.c_str(), &options, &info);
  });
  if (found) {
    const std::lock_guard<std::mutex> hold(fetch.mutex);
    if (!fetch.letGo) {
      WinHttpSetOption(fetch.request, WINHTTP_OPTION_PROXY, &info, sizeof(info));
    }
  }
  for (LPWSTR text : {info.lpszProxy, info.lpszProxyBypass}) {
    if (text) GlobalFree(text);
  }
}

// Closes the worker's own handle in `slot` between calls (the owner closes only a busy one).
void Release(Fetch& fetch, HINTERNET Fetch::*slot) {
  HINTERNET handle = nullptr;
  {
    const std::lock_guard<std::mutex> hold(fetch.mutex);
    std::swap(handle, fetch.*slot);
  }
  if (handle) WinHttpCloseHandle(handle);
}

// The answer's Location header, made absolute against the address asked for.
std::optional<std::wstring> Location(Fetch& fetch) {
  DWORD size = 0;
  WinHttpQueryHeaders(fetch.request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                      WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0 || size > 16 * 1024) {
    return std::nullopt;
  }
  std::wstring location(size / sizeof(wchar_t) + 1, L'\0');
  if (!Blocking(fetch, &Fetch::request, [&](HINTERNET request) {
        return WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                                   location.data(), &size, WINHTTP_NO_HEADER_INDEX);
      })) {
    return std::nullopt;
  }
  location.resize(size / sizeof(wchar_t));
  // A path alone stays on the server asked.
  if (!location.empty() && location.front() == L'/' &&
      (location.size() < 2 || location[1] != L'/')) {
    const std::wstring origin = std::wstring(fetch.secure ? L"https://" : L"http://") + fetch.host +
                                L":" + std::to_wstring(fetch.port);
    location = origin + location;
  }
  return location;
}

// One request to the address in `fetch`: its status, or nothing when it failed.
std::optional<DWORD> Ask(Fetch& fetch, bool autoProxy, bool autoDetect,
                         const std::wstring& scriptAddress) {
  if (!Keep(fetch, &Fetch::connection,
            WinHttpConnect(fetch.session, fetch.host.c_str(), fetch.port, 0))) {
    return std::nullopt;
  }
  // The certificate is checked as always: no security flag is ever relaxed here.
  if (!Keep(fetch, &Fetch::request,
            WinHttpOpenRequest(fetch.connection, L"GET", fetch.path.c_str(), nullptr,
                               WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                               fetch.secure ? WINHTTP_FLAG_SECURE : 0))) {
    return std::nullopt;
  }
  // Redirects are ours to judge (RedirectAllowed), never followed by WinHTTP itself.
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  if (!WinHttpSetOption(fetch.request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never))) {
    return std::nullopt;
  }
  if (autoProxy) UseAutoProxy(fetch, autoDetect, scriptAddress);

  if (!Blocking(fetch, &Fetch::request, [](HINTERNET request) {
        return WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                  WINHTTP_NO_REQUEST_DATA, 0, 0, 0);
      })) {
    return std::nullopt;
  }
  if (!Blocking(fetch, &Fetch::request,
                [](HINTERNET request) { return WinHttpReceiveResponse(request, nullptr); })) {
    return std::nullopt;
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!Blocking(fetch, &Fetch::request, [&](HINTERNET request) {
        return WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                   WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                                   WINHTTP_NO_HEADER_INDEX);
      })) {
    return std::nullopt;
  }
  return status;
}

bool IsRedirect(DWORD status) {
  return status == HTTP_STATUS_MOVED || status == HTTP_STATUS_REDIRECT ||
         status == HTTP_STATUS_REDIRECT_METHOD || status == HTTP_STATUS_REDIRECT_KEEP_VERB ||
         status == 308;
}

bool Crack(const std::string& address, Fetch& fetch);

// The GET itself: the body's first maxBytes bytes on a 200, nothing on any failure. A redirect
// is followed only to https on the same host, at most kRedirects times.
std::optional<std::string> Get(Fetch& fetch) {
  bool autoProxy = false;
  bool autoDetect = false;
  std::wstring scriptAddress;
  if (!Keep(fetch, &Fetch::session, OpenSession(autoProxy, autoDetect, scriptAddress))) {
    return std::nullopt;
  }
  // Each step may take the whole time-out; our timer ends the GET as a whole, and these end
  // a worker nobody waits for any more. (0 would be no limit at all to WinHTTP.)
  const int limit = static_cast<int>(std::clamp<unsigned>(fetch.timeoutMs, 1, 0x7fffffff));
  WinHttpSetTimeouts(fetch.session, limit, limit, limit, limit);
  // Set whatever the first address is: a redirect may lead to https. Where the protocols
  // cannot be limited, no https request goes out at all.
  const bool currentTls = AllowCurrentTlsOnly(fetch.session);

  std::optional<DWORD> status;
  for (int hop = 0;; ++hop) {
    if (fetch.secure && !currentTls) return std::nullopt;
    status = Ask(fetch, autoProxy, autoDetect, scriptAddress);
    if (!status || !IsRedirect(*status)) break;
    const std::optional<std::wstring> next = Location(fetch);
    if (!next || hop >= kRedirects) return std::nullopt;
    const std::string from = Utf8(fetch.address);
    const std::string to = Utf8(*next);
    if (!web_address::RedirectAllowed(from, to)) return std::nullopt;
    Release(fetch, &Fetch::request);
    Release(fetch, &Fetch::connection);
    fetch.path.clear();
    if (!Crack(to, fetch)) return std::nullopt;
  }
  if (!status || *status != HTTP_STATUS_OK) return std::nullopt;

  std::string body;
  std::string piece;
  while (body.size() < fetch.maxBytes) {
    piece.resize(std::min(kReadPiece, fetch.maxBytes - body.size()));
    DWORD got = 0;
    if (!Blocking(fetch, &Fetch::request, [&](HINTERNET request) {
          return WinHttpReadData(request, piece.data(), static_cast<DWORD>(piece.size()), &got);
        })) {
      return std::nullopt;
    }
    if (got == 0) break;  // the whole body
    body.append(piece.data(), std::min<std::size_t>(got, piece.size()));
  }
  return body;
}

// On a pool thread: the GET, then the handles the owner left closed, then the notice.
void Work(Fetch& fetch) {
  std::optional<std::string> body;
  try {
    body = Get(fetch);
  } catch (const std::bad_alloc&) {
    body.reset();  // a body too big for memory is a failed fetch
  }
  HINTERNET request = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET session = nullptr;
  {
    const std::lock_guard<std::mutex> hold(fetch.mutex);
    std::swap(request, fetch.request);
    std::swap(connection, fetch.connection);
    std::swap(session, fetch.session);
  }
  CloseAll(request, connection, session);
  {
    const std::lock_guard<std::mutex> hold(fetch.mutex);
    if (fetch.letGo) return;
  }
  // Dropped unread when the owner is gone by then, and by Done when it has moved on.
  fetch.mailbox->Post([owner = fetch.owner, serial = fetch.serial,
                       body = std::move(body)]() mutable { owner->Done(serial, std::move(body)); });
}

void CALLBACK WorkOnPool(PTP_CALLBACK_INSTANCE instance, void* context) {
  std::unique_ptr<std::shared_ptr<Fetch>> fetch(static_cast<std::shared_ptr<Fetch>*>(context));
  // It may wait on the network for as long as the time-out: the pool need not wait for it.
  CallbackMayRunLong(instance);
  Guarded("Win32Http worker", 0, [&] {
    Work(**fetch);
    return 0;
  });
}

// The parts of an http or https address; false for any other.
bool Crack(const std::string& address, Fetch& fetch) {
  // WinHTTP reads the address up to its first NUL; control characters have no place in one
  // (a line end would start a header of its own).
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  fetch.address = Wide(address);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (fetch.address.empty() ||
      !WinHttpCrackUrl(fetch.address.c_str(), static_cast<DWORD>(fetch.address.size()), 0,
                       &parts)) {
    return false;
  }
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  // Plain http only to this machine; https to anywhere.
  if (!web_address::IsSafeSite(address)) return false;
  if (!parts.lpszHostName || parts.dwHostNameLength == 0) return false;
  fetch.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  if (parts.lpszUrlPath && parts.dwUrlPathLength > 0) {
    fetch.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  }
  if (parts.lpszExtraInfo && parts.dwExtraInfoLength > 0) {
    fetch.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  }
  if (fetch.path.empty() || fetch.path.front() != L'/') fetch.path.insert(0, 1, L'/');
  fetch.port = parts.nPort;
  fetch.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  return true;
}

}  // namespace

Win32Http::Win32Http()
    : window_("Win32Http", L"Tavik web", MessageWindow::Kind::MessageOnly, this,
              &Win32Http::Handle) {}

// The answering window is made with the first GET (MessageWindow::Prepare); the start-up does
// not wait for it.
Win32Http::~Win32Http() { Abandon(); }

bool Win32Http::Pending() const { return fetch_ != nullptr; }

void Win32Http::Abandon() {
  answer_ = nullptr;
  if (!fetch_) return;
  if (window_.Hwnd()) KillTimer(window_.Hwnd(), fetch_->serial);
  HINTERNET busy = nullptr;
  {
    const std::lock_guard<std::mutex> hold(fetch_->mutex);
    fetch_->letGo = true;
    // Only a call that runs now is woken; the worker stops before its next one by itself.
    if (fetch_->busy) std::swap(busy, *fetch_->busy);
  }
  if (busy) WinHttpCloseHandle(busy);
  fetch_.reset();
}

void Win32Http::Cancel() { Abandon(); }

void Win32Http::Get(const std::string& address, unsigned timeoutMs, std::size_t maxBytes,
                    Answer answer) {
  Abandon();
  if (!window_.Prepare()) return;  // reported when it was not created; nothing can answer
  if (++serial_ == 0) ++serial_;   // 0 is no timer's name
  auto fetch = std::make_shared<Fetch>();
  fetch->serial = serial_;
  fetch->timeoutMs = timeoutMs;
  fetch->maxBytes = maxBytes;
  fetch->owner = this;
  fetch->mailbox = window_.GetMailbox();
  answer_ = std::move(answer);
  fetch_ = fetch;
  bool started = false;
  if (Crack(address, *fetch)) {
    SetTimer(window_.Hwnd(), fetch->serial, timeoutMs, nullptr);
    auto* context = new std::shared_ptr<Fetch>(fetch);
    started = TrySubmitThreadpoolCallback(&WorkOnPool, context, nullptr) != FALSE;
    if (!started) delete context;
  }
  if (!started) {
    // A bad address (or no thread for it) fails like any other GET: later, from the loop.
    window_.Post([this, serial = fetch->serial] { Done(serial, std::nullopt); });
  }
}

void Win32Http::Finish(std::optional<std::string> body) {
  Answer answer = std::move(answer_);
  Abandon();
  if (answer) answer(std::move(body));
}

void Win32Http::Done(unsigned serial, std::optional<std::string> body) {
  if (!fetch_ || serial != fetch_->serial) return;  // given up on
  Finish(std::move(body));
}

std::optional<LRESULT> Win32Http::Handle(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_TIMER) return std::nullopt;
  if (fetch_ && wParam == fetch_->serial) {
    Finish(std::nullopt);  // not whole in time
  } else {
    KillTimer(window_.Hwnd(), wParam);  // of a GET given up on
  }
  return 0;
}

}  // namespace win32
