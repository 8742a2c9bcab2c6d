// The host's open and save dialogs, as the operator uses them: the real dialog (Wine's, a
// "#32770" with a file-name edit, a file-type combo and a file list) found by its window and
// driven with the keyboard from a second thread, while this one waits in the dialog's own
// modal loop. Files live in a scratch folder under %TEMP% whose second level has a Cyrillic
// name.
#include <windows.h>
// clang-format off
#include <commdlg.h>  // needs <windows.h> first
#include <commctrl.h>
// clang-format on

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "driver.h"
#include "ui/form.h"
#include "win32/ui/win32_host.h"

namespace {

constexpr int kNameBox = 0x47c;    // the file-name combo (cmb13)
constexpr int kTypeCombo = 0x470;  // "Files of type" (cmb1)

std::wstring TextOfW(HWND hwnd) {
  wchar_t text[1024] = {};
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                           2000, &got)) {
    return L"<no answer>";
  }
  return text;
}

// A shown dialog box of this process other than `besides`: a file dialog (one with a file-name
// box) or, with `fileDialog` false, any other (a message box).
HWND ShownDialog(bool fileDialog, HWND besides = nullptr) {
  for (HWND dialog : e2e::TopLevelsOf(GetCurrentProcessId(), "#32770")) {
    if (dialog == besides || !IsWindowVisible(dialog)) continue;
    if ((GetDlgItem(dialog, kNameBox) != nullptr) == fileDialog) return dialog;
  }
  return nullptr;
}

// The operator at the dialog, on the helper thread: what they saw, and their keys.
struct Operator {
  HWND dialog = nullptr;
  HWND prompt = nullptr;  // the question before overwriting, while it is up
  std::wstring folder;    // where the dialog is
  std::wstring nameShown;
  std::vector<std::wstring> types;   // the file-type choices
  std::vector<std::wstring> listed;  // the files the list shows
  HWND owner = nullptr;
  bool otherFormEnabled = true;
  bool prompted = false;
  bool rescued = false;  // the keys did not close it: closed with a message instead

  void Look(HWND otherForm) {
    owner = GetWindow(dialog, GW_OWNER);
    otherFormEnabled = IsWindowEnabled(otherForm) != FALSE;
    wchar_t path[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
    folder = path;
    HWND nameEdit = e2e::FocusOf(dialog);
    nameShown = TextOfW(nameEdit);
    HWND typeCombo = GetDlgItem(dialog, kTypeCombo);
    const auto count = static_cast<int>(SendMessageW(typeCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && i < 16; ++i) {
      wchar_t type[256] = {};
      if (SendMessageW(typeCombo, CB_GETLBTEXTLEN, i, 0) < 255) {
        SendMessageW(typeCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(type));
      }
      types.push_back(type);
    }
    HWND view = FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr);
    HWND list = view ? FindWindowExW(view, nullptr, L"SysListView32", nullptr) : nullptr;
    // Every folder here holds a file of the first type: the list is filled once it shows one.
    int items = 0;
    e2e::WaitUntil(
        [&] { return (items = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))) > 0; },
        3000);
    for (int i = 0; list && i < items && i < 64; ++i) {
      wchar_t name[MAX_PATH] = {};
      LVITEMW item{};
      item.pszText = name;
      item.cchTextMax = MAX_PATH;
      SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
      listed.push_back(name);
    }
  }
  // Whatever the name box holds, replaced by `name` (typed as a keyboard in any script would).
  void TypeName(const std::string& name) {
    e2e::Tap(VK_END);
    e2e::KeyDown(VK_SHIFT);
    e2e::Tap(VK_HOME);
    e2e::KeyUp(VK_SHIFT);
    e2e::TypeUnicode(name);
  }
  // Enter, then the dialog closes or asks first.
  void Enter() {
    e2e::Tap(VK_RETURN);
    e2e::WaitUntil(
        [&] {
          prompt = ShownDialog(false, dialog);
          return !IsWindow(dialog) || prompt != nullptr;
        },
        5000);
    prompted = prompted || prompt != nullptr;
  }
  void Answer(char letter) {
    if (!prompt) return;
    e2e::BringToFront(prompt);
    e2e::Letter(letter);
    HWND answered = prompt;
    if (!e2e::WaitUntil([&] { return !IsWindow(answered); }, 5000)) {
      rescued = true;
      PostMessageW(answered, WM_COMMAND, IDNO, 0);
    }
    prompt = nullptr;
  }
  void Escape() {
    e2e::BringToFront(dialog);
    e2e::Tap(VK_ESCAPE);
  }
};

struct DialogCase {
  const char* what;
  bool save;
  ui::FileDialogRequest request;
  std::function<void(Operator&)> keys;
  std::optional<std::wstring> expected;  // the path, nothing for a cancelled dialog
  std::wstring folder;                   // where it must open
  bool prompts = false;                  // asks before overwriting
  std::wstring nameShown = L"";          // the name the dialog proposes
};

class OwnerForm : public ui::Form {
 public:
  explicit OwnerForm(const std::string& name) : ui::Form(name, name, {1200, 1200, 4800, 3000}) {}
};

bool MakeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::string Show(const std::optional<std::wstring>& path) {
  return path ? "\"" + e2e::Utf8(*path) + "\"" : std::string("nothing");
}

}  // namespace

void CheckFileDialogs() {
  wchar_t temp[MAX_PATH] = {};
  REQUIRE(GetTempPathW(MAX_PATH, temp) > 0);
  const std::wstring scratch =
      std::wstring(temp) + L"Tavik dialogs " + std::to_wstring(GetCurrentProcessId());
  const std::wstring lists = scratch + L"\\\u0421\u043F\u0438\u0441\u043A\u0438";  // "Списки"
  CreateDirectoryW(scratch.c_str(), nullptr);
  CreateDirectoryW(lists.c_str(), nullptr);
  REQUIRE(MakeFile(scratch + L"\\existing.r") && MakeFile(scratch + L"\\other.txt"));
  REQUIRE(MakeFile(lists + L"\\\u0432\u043D\u0443\u0442\u0440\u0438.r"));  // "внутри.r"

  const std::string filter = "Reasons Files (*.r)|*.r|All Files (*.*)|*.*";
  const std::string folder = e2e::Utf8(scratch);
  const ui::FileDialogRequest plain{filter, folder, "", "r"};
  const std::vector<DialogCase> cases = {
      {"save: a typed name gets the extension", true, plain,
       [](Operator& op) {
         op.TypeName("fresh");
         op.Enter();
       },
       scratch + L"\\fresh.r", scratch},
      {"save: Esc", true, plain, [](Operator& op) { op.Escape(); }, std::nullopt, scratch},
      {"save: the proposed name",
       true,
       {filter, folder, "proposed", "r"},
       [](Operator& op) { op.Enter(); },
       scratch + L"\\proposed.r",
       scratch,
       false,
       L"proposed"},
      {"save over a file, answered No, then Esc", true, plain,
       [](Operator& op) {
         op.TypeName("existing");
         op.Enter();
         op.Answer('n');
         op.Escape();
       },
       std::nullopt, scratch, true},
      {"save over a file, answered Yes", true, plain,
       [](Operator& op) {
         op.TypeName("existing");
         op.Enter();
         op.Answer('y');
       },
       scratch + L"\\existing.r", scratch, true},
      {"open: an existing file", false, plain,
       [](Operator& op) {
         op.TypeName("existing.r");
         op.Enter();
       },
       scratch + L"\\existing.r", scratch},
      {"open: the initial folder, a name in another script",
       false,
       {filter, e2e::Utf8(lists), "", "r"},
       [](Operator& op) {
         op.TypeName("\xD0\xB2\xD0\xBD\xD1\x83\xD1\x82\xD1\x80\xD0\xB8.r");  // "внутри.r"
         op.Enter();
       },
       lists + L"\\\u0432\u043D\u0443\u0442\u0440\u0438.r",
       lists},
      {"save: a proposal too long for a path is left out",
       true,
       {filter, folder, std::string(300, 'x'), "r"},
       [](Operator& op) {
         op.TypeName("short");
         op.Enter();
       },
       scratch + L"\\short.r",
       scratch,
       false,
       L""},
  };

  win32::Win32Host host(GetModuleHandleW(nullptr));
  OwnerForm main("frmDialogs");
  OwnerForm other("frmOther");
  host.Show(other);
  host.Show(main);
  HWND mainWindow = host.WindowOf(main);
  HWND otherWindow = host.WindowOf(other);
  REQUIRE(mainWindow && otherWindow);
  for (int i = 0; i < 50 && GetActiveWindow() != mainWindow; ++i) {
    host.DoEvents();
    Sleep(10);
  }

  for (const DialogCase& row : cases) {
    Operator op;
    std::thread driving([&] {
      e2e::WaitUntil([&] { return (op.dialog = ShownDialog(true)) != nullptr; }, 10000);
      if (!op.dialog) return;
      // Ready once the name box has the focus.
      e2e::WaitUntil([&] { return e2e::ClassOf(e2e::FocusOf(op.dialog)) == "Edit"; }, 5000);
      op.Look(otherWindow);
      e2e::BringToFront(op.dialog);
      row.keys(op);
      if (!e2e::WaitUntil([&] { return !IsWindow(op.dialog); }, 5000)) {
        op.rescued = true;
        if (op.prompt) PostMessageW(op.prompt, WM_COMMAND, IDNO, 0);
        PostMessageW(op.dialog, WM_COMMAND, IDCANCEL, 0);
      }
    });
    const std::optional<std::string> chosen =
        row.save ? host.SaveFileDialog(row.request) : host.OpenFileDialog(row.request);
    const bool closedFirst = ShownDialog(true) == nullptr;
    driving.join();
    const std::optional<std::wstring> got =
        chosen ? std::optional<std::wstring>(e2e::Utf16(*chosen)) : std::nullopt;
    const auto record = [&](bool ok, int line, const std::string& what) {
      check::Record(ok, __FILE__, line, std::string(row.what) + ": " + what);
    };
    record(op.dialog != nullptr, __LINE__, "the dialog was shown");
    record(got == row.expected, __LINE__,
           "chose " + Show(got) + ", expected " + Show(row.expected));
    record(closedFirst, __LINE__, "the answer came once the dialog had closed");
    record(!op.rescued, __LINE__, "the operator's keys closed it");
    record(op.prompted == row.prompts, __LINE__,
           op.prompted ? "asked to overwrite" : "no question");
    record(op.folder == row.folder, __LINE__, "opened in " + e2e::Utf8(op.folder));
    record(op.owner == mainWindow, __LINE__, "owned by the active form");
    record(!op.otherFormEnabled, __LINE__, "the other form was disabled meanwhile");
    record(IsWindowEnabled(mainWindow) && IsWindowEnabled(otherWindow), __LINE__,
           "the forms were enabled again");
    record(op.types == std::vector<std::wstring>{L"Reasons Files (*.r)", L"All Files (*.*)"},
           __LINE__, "the file types offered");
    record(op.nameShown == row.nameShown, __LINE__, "proposed \"" + e2e::Utf8(op.nameShown) + "\"");
    // The list shows the files the first type lets through (and the folders): every folder
    // here has one, and the scratch folder a .txt file besides.
    const auto endsIn = [](const std::wstring& name, const std::wstring& end) {
      return name.size() > end.size() && name.substr(name.size() - end.size()) == end;
    };
    bool someOfTheType = false;
    bool onlyTheType = true;
    for (const std::wstring& item : op.listed) {
      someOfTheType = someOfTheType || endsIn(item, L".r");
      onlyTheType = onlyTheType && !endsIn(item, L".txt");
    }
    onlyTheType = onlyTheType && someOfTheType;
    record(onlyTheType, __LINE__, "the file list follows the file type");
  }
  host.Unload(main);
  host.Unload(other);
  CHECK_EQ(host.Run(), 0);

  for (const wchar_t* name :
       {L"\\fresh.r", L"\\proposed.r", L"\\short.r", L"\\existing.r", L"\\other.txt"}) {
    DeleteFileW((scratch + name).c_str());
  }
  DeleteFileW((lists + L"\\\u0432\u043D\u0443\u0442\u0440\u0438.r").c_str());
  RemoveDirectoryW(lists.c_str());
  RemoveDirectoryW(scratch.c_str());
}
