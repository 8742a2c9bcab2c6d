// Doubles of the small platform services: an in-memory settings store with the registry's
// case-insensitive addressing, the process facts, and a shell that records what it opened.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/text.h"
#include "platform/capture_sources.h"
#include "platform/code_page.h"
#include "platform/desktop.h"
#include "platform/http.h"
#include "platform/processes.h"
#include "platform/run_at_logon.h"
#include "platform/secrets.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/socket.h"
#include "platform/sound.h"
#include "platform/tray.h"

namespace testing_support {

class FakeSettings : public platform::Settings {
 public:
  std::string Read(const std::string& application, const std::string& section,
                   const std::string& key) override {
    auto it = values_.find(Address(application, section, key));
    return it == values_.end() ? "" : it->second;
  }
  bool Store(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override {
    if (failWrites) return false;
    values_[Address(application, section, key)] = value;
    ++writes;
    return true;
  }
  void Delete(const std::string& application, const std::string& section,
              const std::string& key) override {
    values_.erase(Address(application, section, key));
  }
  std::size_t Count() const { return values_.size(); }
  int writes = 0;
  bool failWrites = false;  // every store fails, as a registry without write rights does

 private:
  static std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  }
  static std::tuple<std::string, std::string, std::string> Address(const std::string& a,
                                                                   const std::string& s,
                                                                   const std::string& k) {
    return {Lower(a), Lower(s), Lower(k)};
  }
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

class FakeProcesses : public platform::Processes {
 public:
  bool AnotherInstanceRunning() override { return otherInstance; }
  std::string ProgramFolder() override { return folder; }
  std::string ProgramName() override { return "tavik"; }
  // Ends the process when both windows still belong to it on `desktop` (when one is given)
  // and `titled` has that caption.
  bool TerminateOwnerOf(std::uintptr_t window, std::uintptr_t titled, const std::string& title,
                        std::uint32_t processId) override {
    if (desktop &&
        (desktop->OwnerProcess(window) != processId || desktop->OwnerProcess(titled) != processId ||
         desktop->Caption(titled, 1024) != title)) {
      return false;
    }
    terminated.push_back(processId);
    checkedBy.push_back({window, titled});
    return terminates;
  }
  platform::Desktop* desktop = nullptr;
  // The room and the main window each ended process was checked by.
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> checkedBy;
  bool otherInstance = false;
  bool terminates = true;
  std::vector<std::uint32_t> terminated;
  std::string folder = "C:\\Program Files\\Tavik";
};

// The web: each GET is kept with its answer until the test answers it (Answer, Fail) or the
// program cancels it.
class FakeHttp : public platform::Http {
 public:
  struct Request {
    std::string address;
    unsigned timeoutMs = 0;
    std::size_t maxBytes = 0;
  };
  void Get(const std::string& address, unsigned timeoutMs, std::size_t maxBytes,
           Answer answer) override {
    requests.push_back({address, timeoutMs, maxBytes});
    pending_ = std::move(answer);
  }
  void Cancel() override {
    if (pending_) ++cancels;
    pending_ = nullptr;
  }
  bool Pending() const override { return static_cast<bool>(pending_); }
  // The server's side: the page (cut to the request's limit, as the real one is) or a failure.
  void Answer(const std::string& body) {
    Finish(body.substr(0, requests.empty() ? body.size() : requests.back().maxBytes));
  }
  void Fail() { Finish(std::nullopt); }

  std::vector<Request> requests;
  int cancels = 0;

 private:
  void Finish(std::optional<std::string> body) {
    auto answer = std::move(pending_);
    pending_ = nullptr;
    if (answer) answer(std::move(body));
  }
  platform::Http::Answer pending_;
};

class FakeShell : public platform::Shell {
 public:
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    if (fails) return false;  // no browser, or the shell refused
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
  }
  std::vector<std::string> opened;
  bool fails = false;
};

class FakeTray : public platform::Tray {
 public:
  void Show(const std::string& tip) override {
    shown = true;
    this->tip = tip.substr(0, platform::kTrayTipChars);
  }
  void Remove() override { shown = false; }
  void RemoveIconOf(std::uintptr_t window, unsigned id) override {
    removedOfOthers.emplace_back(window, id);
  }
  void Event(platform::TrayEvent event) {
    if (onEvent) onEvent(event);
  }
  bool shown = false;
  std::string tip;
  std::vector<std::pair<std::uintptr_t, unsigned>> removedOfOthers;
};

// The log server connection as the tests play it: what was asked of it, and the events a test
// raises as the server would.
class FakeSocket : public platform::Socket {
 public:
  void Connect(const std::string& host, std::uint16_t port) override {
    connects.emplace_back(host, port);
    open = true;
    // A socket that cannot be set up answers before Connect returns.
    if (cannotBeSetUp) Error(10091, "The network is not ready.");
  }
  bool Send(std::string_view bytes) override {
    if (!open) return false;
    sent.emplace_back(bytes);
    return true;
  }
  void Close() override {
    open = false;
    ++closes;
  }
  bool IsOpen() const override { return open; }
  // The server's side.
  void Connected() {
    if (onConnected) onConnected();
  }
  void Data(const std::string& bytes) {
    if (onData) onData(bytes);
  }
  void ClosedByServer() {
    open = false;
    if (onClosed) onClosed();
  }
  void Error(int code, const std::string& description) {
    open = false;
    if (onError) onError(code, description);
  }
  std::vector<std::pair<std::string, std::uint16_t>> connects;
  std::vector<std::string> sent;
  int closes = 0;
  bool open = false;
  bool cannotBeSetUp = false;
};

// Protection that a test can see through: the secret reversed behind a mark. Refuses when
// `broken` (a system without the service).
class FakeSecrets : public platform::Secrets {
 public:
  std::optional<std::string> Protect(std::string_view secret) override {
    if (broken) return std::nullopt;
    return "sealed:" + std::string(secret.rbegin(), secret.rend());
  }
  std::optional<std::string> Unprotect(std::string_view bytes) override {
    if (broken || bytes.substr(0, 7) != "sealed:") return std::nullopt;
    const std::string_view inner = bytes.substr(7);
    return std::string(inner.rbegin(), inner.rend());
  }
  bool broken = false;
};

class FakeSound : public platform::Sound {
 public:
  void PlayAsync(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> played;
};

// A sound card's capture sources; a set takes unless `setterMissing` or `setIgnored`.
class FakeCaptureSources : public platform::CaptureSources {
 public:
  std::vector<platform::CaptureSource> Sources() override {
    ++queries;
    return sources;
  }
  std::optional<std::string> DefaultId() override {
    ++queries;
    return defaultId;
  }
  bool SetDefault(const std::string& id) override {
    sets.push_back(id);
    if (setterMissing) return false;
    if (!setIgnored) defaultId = id;
    return true;
  }
  std::vector<platform::CaptureSource> sources;
  std::optional<std::string> defaultId;
  bool setterMissing = false;  // no way to set the default (as under Wine)
  bool setIgnored = false;     // the call succeeds and nothing changes
  std::vector<std::string> sets;
  int queries = 0;  // Sources and DefaultId calls
};

class FakeRunAtLogon : public platform::RunAtLogon {
 public:
  std::string Read(const std::string& name) override {
    auto it = values.find(name);  // case-sensitive, as the run list is read
    return it == values.end() ? "" : it->second;
  }
  bool Write(const std::string& name, const std::string& command) override {
    if (failWrites) return false;
    values[name] = command;
    return true;
  }
  void Delete(const std::string& name) override { values.erase(name); }
  std::map<std::string, std::string> values;
  bool failWrites = false;
};

// The Western code page (Windows-1252), as Wine uses by default: 0xA0-0xFF are the Latin-1
// letters, 0x80-0x9F the code page's own punctuation; the five unassigned bytes stand for the
// control characters of the same number, as Windows maps them.
class FakeCodePage : public platform::CodePage {
 public:
  // Set to 932, 936, 949 or 950, ToUtf8 reads a double-byte code page the way Windows does:
  // a lead byte and the byte after it are one character (here U+4E00 on, numbered by the
  // pair), and a lead byte with nothing after it is a broken half, U+FFFD; set to 65001 it
  // reads UTF-8. FromUtf8 and UpperCase stay Western.
  unsigned number = 1252;
  unsigned Number() override { return number; }

  std::string ToUtf8(std::string_view ansi) override {
    std::string out;
    if (number == 65001) {  // UTF-8 as the ANSI code page: a broken sequence is U+FFFD
      for (std::size_t at = 0; at < ansi.size();) {
        text::AppendUtf8(out, text::NextCharacter(ansi, at));
      }
      return out;
    }
    for (std::size_t at = 0; at < ansi.size(); ++at) {
      const auto byte = static_cast<unsigned char>(ansi[at]);
      if (!IsDoubleByteLead(byte)) {
        Append(out, CodeOf(byte));
      } else if (at + 1 == ansi.size()) {
        Append(out, 0xFFFD);
      } else {
        Append(out, 0x4E00 + (byte - 0x81) * 256 + static_cast<unsigned char>(ansi[++at]));
      }
    }
    return out;
  }
  std::optional<std::string> FromUtf8(std::string_view utf8) override {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
      const auto b0 = static_cast<unsigned char>(utf8[at]);
      const std::size_t length = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
      if (at + length > utf8.size()) return std::nullopt;
      char32_t code = length == 1 ? b0 : b0 & (0xFF >> (length + 1));
      for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (utf8[at + i] & 0x3F);
      at += length;
      bool found = false;
      for (int byte = 0; byte < 256 && !found; ++byte) {
        if (CodeOf(static_cast<unsigned char>(byte)) == code) {
          out += static_cast<char>(byte);
          found = true;
        }
      }
      if (!found) return std::nullopt;
    }
    return out;
  }
  // ASCII, Latin-1, basic Greek and Cyrillic: enough for the tests' texts.
  std::string UpperCase(std::string_view utf8) override {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
      char32_t c = text::NextCharacter(utf8, at);
      if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
          (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F)) {
        c -= 0x20;
      }
      text::AppendUtf8(out, c);
    }
    return out;
  }

 private:
  bool IsDoubleByteLead(unsigned char byte) const {
    if (number == 932) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return (number == 936 || number == 949 || number == 950) && byte >= 0x81 && byte <= 0xFE;
  }
  static char32_t CodeOf(unsigned char byte) {
    static const char32_t k80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? k80[byte - 0x80] : byte;
  }
  static void Append(std::string& out, char32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
};

}  // namespace testing_support
