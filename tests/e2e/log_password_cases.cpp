// The saved log-server password against two stand-in log servers: the scene's on its loopback
// address, and a second one on another loopback address and the same port. The login an
// earlier version left (the first server's address, the password in the clear) is what the
// login window starts from; the address box is edited with real keys, and each server's record
// shows which password, if any, reached it.
//
// The login and passwords are made up; logserver records them in the clear.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"

namespace cases {

namespace {

const char* const kLoginCaption = "Connect To Quibbet";
const char* const kUser = "opal";
const char* const kSavedPassword = "Lantern-42x";
const char* const kTypedPassword = "Beacon-17q";
const char* const kStatusRefused = "Status: Invalid Password/UserName";
const char* const kNotEncrypted = "The connection is not encrypted.";
const char* const kMissingLogin = "Plz Include  Quibbets Ip,Username & Password";
// The second server: the scene's address with its last digits changed, so that two keys off
// the end of the box and two typed make one address from the other.
const std::string kSavedAddress = e2e::kLogServerAddress;  // 127.0.19.79
const std::string kOtherAddress = "127.0.19.80";

std::string Setting(const char* key) {
  return e2e::ReadSetting(e2e::kLoginSettingsApp, e2e::kLoginSettingsSection, key)
      .value_or("<absent>");
}

void Store(const char* key, const std::string& value) {
  e2e::WriteSetting(e2e::kLoginSettingsApp, e2e::kLoginSettingsSection, key, value);
}

// A record file, removed when the case ends.
struct Record {
  explicit Record(const std::string& name) : path(e2e::TempFile(name)) {}
  ~Record() { DeleteFileA(path.c_str()); }
  std::vector<std::string> Lines() const { return e2e::ReadLines(path); }
  std::string path;
};

// Clicks into `box` of the login window; true once it has the focus.
bool Focus(HWND window, HWND box) {
  if (!e2e::BringToFront(window)) return false;
  e2e::ClickAt(e2e::CenterOf(box));
  return e2e::WaitUntil([&] { return e2e::FocusOf(box) == box; }, 3000);
}

// Makes the address box say `address` as an operator corrects the address: End, two
// Backspaces, the two new last digits.
void RetypeEnd(HWND window, HWND addressBox, const std::string& address) {
  REQUIRE(Focus(window, addressBox));
  e2e::Tap(VK_END);
  e2e::Tap(VK_BACK);
  e2e::Tap(VK_BACK);
  e2e::TypeText(address.substr(address.size() - 2));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(addressBox) == address; }, 3000));
  CHECK_EQ(e2e::TextOf(addressBox), address);
}

}  // namespace

// The saved password is filled in and sent only for the address it was saved for: the
// address box changed to the second server's empties the password box, so Connect asks for a
// password and the second server sees nothing; back at the saved address the saved password
// goes to the first; a password typed for the second goes there, and the first never sees it.
// The clear password of the earlier version is protected, with its address in the same value,
// as soon as the login window opens, and the earlier version's places are emptied.
void LogPassword(e2e::Scene& scene) {
  Store("Ip", kSavedAddress);
  Store("UserName", kUser);
  Store("Password", kSavedPassword);
  Record saved("log-record-saved.txt");
  Record other("log-record-other.txt");
  Record otherReady("logserver-other-ready.txt");
  REQUIRE(scene.StartLogserver("--refuse --record " + e2e::Quote(saved.path)));
  e2e::Process otherServer;
  REQUIRE(scene.StartLogserverOn(kOtherAddress, otherServer, otherReady.path,
                                 "--refuse --record " + e2e::Quote(other.path)));
  REQUIRE(scene.StartTavik() != nullptr);

  scene.ChooseFromMenuBar("AO");
  const HWND window = scene.WaitForWindow(kLoginCaption);
  REQUIRE(window != nullptr);
  const std::vector<HWND> edits = e2e::EditsOf(window);
  REQUIRE(edits.size() == 3u);
  const HWND address = edits[0];
  const HWND user = edits[1];
  const HWND password = edits[2];
  REQUIRE((GetWindowLongPtrA(password, GWL_STYLE) & ES_PASSWORD) != 0);
  const HWND status = e2e::LabelStartingWith(window, "Status: ");
  REQUIRE(status != nullptr);
  CHECK_EQ(e2e::TextOf(address), kSavedAddress);
  CHECK_EQ(e2e::TextOf(user), std::string(kUser));

  // One line under the status says what the login travels in.
  const HWND plain = e2e::LabelStartingWith(window, kNotEncrypted);
  CHECK(plain != nullptr);
  if (plain) {
    CHECK(IsWindowVisible(plain));
    CHECK(e2e::ScreenRectOf(plain).top >= e2e::ScreenRectOf(status).bottom);
  }

  // Protected at this first read, before any Connect, together with the saved address.
  const std::string stored = Setting("SavedPassword");
  std::printf("the stored password once the login window shows: %zu characters\n", stored.size());
  CHECK(stored.rfind("dpapi2:", 0) == 0);
  CHECK(stored.find(kSavedPassword) == std::string::npos);
  CHECK(stored.find(kSavedAddress) == std::string::npos);
  CHECK_EQ(Setting("Password"), std::string("<absent>"));
  CHECK_EQ(Setting("PasswordIp"), std::string("<absent>"));
  CHECK(saved.Lines().empty());

  // The second server's address: the password box is emptied, so Connect asks for one.
  RetypeEnd(window, address, kOtherAddress);
  REQUIRE(e2e::PressAccessKey(window, 'c'));
  const HWND box = e2e::WaitForDialog(scene.tavik().Id(), 10000);
  CHECK(box != nullptr);
  // Given the time a connection would take: nothing reached the second server.
  e2e::WaitUntil([&] { return !other.Lines().empty(); }, 3000);
  CHECK(other.Lines().empty());
  for (const std::string& line : other.Lines()) {
    std::fprintf(stderr, "the second server received: %s\n", line.c_str());
  }
  REQUIRE(box != nullptr);
  CHECK_EQ(e2e::MessageOf(box), std::string(kMissingLogin));
  REQUIRE(e2e::BringToFront(box));
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000));
  CHECK_EQ(Setting("Ip"), kSavedAddress);
  CHECK_EQ(Setting("SavedPassword"), stored);

  // Back at the saved address the saved password is there again, and goes to its server.
  RetypeEnd(window, address, kSavedAddress);
  REQUIRE(e2e::PressAccessKey(window, 'c'));
  CHECK(e2e::WaitUntil([&] { return !saved.Lines().empty(); }, 20000));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(status) == kStatusRefused; }, 20000));
  CHECK(saved.Lines() ==
        std::vector<std::string>{std::string("login ") + kUser + "*" + kSavedPassword});

  // A password typed for the second server goes there, and only there.
  RetypeEnd(window, address, kOtherAddress);
  REQUIRE(Focus(window, password));
  e2e::TypeText(kTypedPassword);
  REQUIRE(e2e::PressAccessKey(window, 'c'));
  CHECK(e2e::WaitUntil([&] { return !other.Lines().empty(); }, 20000));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(status) == kStatusRefused; }, 20000));
  e2e::WaitUntil([&] { return other.Lines().size() > 1 || saved.Lines().size() > 1; }, 1500);
  CHECK(other.Lines() ==
        std::vector<std::string>{std::string("login ") + kUser + "*" + kTypedPassword});
  CHECK_EQ(saved.Lines().size(), static_cast<size_t>(1));
  CHECK_EQ(Setting("Ip"), kOtherAddress);
  CHECK(Setting("SavedPassword") != stored);
  CHECK(Setting("SavedPassword").find(kTypedPassword) == std::string::npos);
  CHECK_EQ(Setting("Password"), std::string("<absent>"));

  CHECK(scene.CloseTavik());
  CHECK(scene.StopLogserver());
  CHECK(otherServer.Running());
  otherServer.Kill();
}

}  // namespace cases
