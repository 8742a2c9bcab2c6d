// End-to-end cases of the operator's journal: a kick, a punish with its follow-up and a warn
// chosen from the control panel; the journal's month file then holds their four records with
// their outcomes, the status bar showed each outcome, and after bob is captured from the
// room's user menu it shows his history. Against a room that refuses every line, the status
// bar shows the punish as not taken, with the warning icon, and the journal says so.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"
#include "status_bar.h"

namespace cases {
namespace {

using e2e::ChooseFirstReason;
using e2e::PartShows;
using e2e::PartText;
using e2e::Scene;
using e2e::SendWithBuffer;
using e2e::StatusBarOf;

// The records of every month file, as their tab-separated fields (the header left out).
std::vector<std::vector<std::string>> JournalRecords() {
  std::vector<std::vector<std::string>> records;
  for (const std::string& name : e2e::FilesIn(e2e::JournalFolder(), "*.tsv")) {
    for (const std::string& line : e2e::ReadLines(e2e::JournalFolder() + "\\" + name)) {
      if (line.empty() || line.rfind("time\t", 0) == 0) continue;
      std::vector<std::string> fields;
      size_t at = 0;
      for (;;) {
        const size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
      }
      records.push_back(fields);
    }
  }
  return records;
}

void TypeNickAndWait(Scene& scene, const std::string& nick) {
  e2e::TypeNick(scene, nick);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.NickBox()) == nick; }, 3000));
}

// The fields of one CSV row (RFC 4180 quoting; the row without its line end).
std::vector<std::string> CsvFields(const std::string& row) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted) {
      if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

int RowsOf(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

}  // namespace

void JournalRecords(Scene& scene) {
  REQUIRE(scene.StartAttached());
  HWND bar = StatusBarOf(scene.tavikWindow());
  REQUIRE(bar != nullptr);
  CHECK(PartShows(bar, 0, scene.roomName()));
  TypeNickAndWait(scene, "bob");
  CHECK(PartShows(bar, 1, "bob: nothing in 30 days"));

  ChooseFirstReason(scene, "&Kick");
  CHECK(scene.WaitForTranscriptLines(1));
  CHECK(PartShows(bar, 2, "Kick bob: taken"));
  ChooseFirstReason(scene, "&Punish");
  CHECK(PartShows(bar, 2, "Punish bob: taken"));
  CHECK(scene.WaitForTranscriptLines(3));
  CHECK(PartShows(bar, 2, "Kick bob: taken"));
  ChooseFirstReason(scene, "&Warn");
  CHECK(scene.WaitForTranscriptLines(4));
  CHECK(PartShows(bar, 2, "Warn bob: taken"));

  const auto records = JournalRecords();
  REQUIRE(records.size() == 4);
  const char* const actions[] = {"kick", "punish", "kick", "warn"};
  const std::vector<std::string> transcript = scene.Transcript();
  for (size_t i = 0; i < 4; ++i) {
    REQUIRE(records[i].size() == 9);
    std::printf("record %zu: %s %s \"%s\" %s %s\n", i, records[i][2].c_str(), records[i][3].c_str(),
                records[i][4].c_str(), records[i][5].c_str(), records[i][6].c_str());
    CHECK_EQ(records[i][1], scene.roomName());
    CHECK_EQ(records[i][2], std::string(actions[i]));
    CHECK_EQ(records[i][3], std::string("bob"));
    CHECK_EQ(records[i][5], std::string("taken"));
    CHECK_EQ(records[i][7], transcript[i]);
  }
  // The follow-up names the punish it follows.
  CHECK_EQ(records[2][6], "punish " + records[1][0]);
  CHECK_EQ(records[0][6], std::string());

  // Another nick captured from the room's user menu, then bob: his history.
  REQUIRE(scene.ChooseFromUserMenu("alice", "&Address"));
  CHECK(PartShows(bar, 1, "alice: nothing in 30 days"));
  REQUIRE(scene.ChooseFromUserMenu("bob", "&Address"));
  const std::string reason = records[3][4];
  CHECK(PartShows(
      bar, 1,
      "bob: 1 warn, 2 kicks, 1 punish in 30 days; last: warn \"" + reason + "\", just now"));

  // A warn of alice's, then the journal window from "&AdvCmds": five records, four of them
  // bob's once "bob" is typed into its filter box.
  REQUIRE(scene.ChooseFromUserMenu("alice", "&Address"));
  CHECK(PartShows(bar, 1, "alice: nothing in 30 days"));
  ChooseFirstReason(scene, "&Warn");
  CHECK(scene.WaitForTranscriptLines(5));
  CHECK(PartShows(bar, 2, "Warn alice: taken"));
  scene.ChooseFromMenuBar("AJ");
  HWND window = scene.WaitForWindow("Journal");
  REQUIRE(window != nullptr);
  HWND list =
      e2e::FindDescendant(window, [](HWND w) { return e2e::ClassOf(w) == "SysListView32"; });
  REQUIRE(list != nullptr);
  CHECK(e2e::WaitUntil([&] { return RowsOf(list) == 5; }, 5000));
  REQUIRE(e2e::PressAccessKey(window, 'f'));
  e2e::TypeText("bob");
  CHECK(e2e::WaitUntil([&] { return RowsOf(list) == 4; }, 5000));
  std::printf("the journal window shows %d rows for \"bob\"\n", RowsOf(list));

  // The first row clicked, Enter: its record's line on the clipboard; Ctrl+C with all four
  // selected: all four records.
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  REQUIRE(SendWithBuffer(list, LVM_GETITEMRECT, 0, &row, sizeof row));
  POINT first{row.left + 20, (row.top + row.bottom) / 2};
  ClientToScreen(list, &first);
  REQUIRE(e2e::BringToFront(window));
  e2e::ClickAt(first);
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(window) == list; }, 3000));
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return e2e::ClipboardText() == records[3][7]; }, 3000));
  CHECK(IsWindow(window));  // Enter is the list's, not the window's
  e2e::KeyDown(VK_CONTROL);
  e2e::Tap('A');
  e2e::Tap('C');
  e2e::KeyUp(VK_CONTROL);
  CHECK(e2e::WaitUntil(
      [&] {
        const std::string copied = e2e::ClipboardText();
        return std::count(copied.begin(), copied.end(), '\n') == 4 &&
               copied.find(records[0][7]) != std::string::npos;
      },
      3000));

  // "&Export…" into the real Save dialog; the file read back holds the four records shown.
  const std::string csvPath = e2e::TempFile("journal_export.csv");
  DeleteFileA(csvPath.c_str());
  REQUIRE(e2e::PressAccessKey(window, 'e'));
  HWND dialog = e2e::WaitForFileDialog(scene);
  REQUIRE(dialog != nullptr);
  HWND nameBox = nullptr;
  CHECK(e2e::WaitUntil(
      [&] {
        nameBox = e2e::FocusOf(dialog);
        return nameBox && e2e::ClassOf(nameBox) == "Edit" && IsChild(dialog, nameBox);
      },
      5000));
  REQUIRE(nameBox != nullptr);
  e2e::SetTextOf(nameBox, csvPath);
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(dialog); }, 10000));
  CHECK(e2e::WaitUntil([&] { return e2e::FileExists(csvPath); }, 10000));
  const std::string csv = e2e::ReadWholeFile(csvPath);
  CHECK_EQ(csv.substr(0, 3), std::string("\xEF\xBB\xBF"));
  std::vector<std::string> rows;
  for (const std::string& line : e2e::ReadLines(csvPath)) {
    if (!line.empty()) rows.push_back(line);
  }
  REQUIRE(rows.size() == 5);
  CHECK_EQ(rows[0], std::string("\xEF\xBB\xBFTime,Room,Action,Nick,Reason,Outcome,Follows,Line"));
  // Newest first: the warn, the follow-up kick, the punish, the kick.
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> fields = CsvFields(rows[i]);
    const std::vector<std::string>& record = records[4 - i];
    REQUIRE(fields.size() == 8);
    CHECK_EQ(fields[1], record[1]);
    CHECK_EQ(fields[2], record[2]);
    CHECK_EQ(fields[3], record[3]);
    CHECK_EQ(fields[4], record[4]);
    CHECK_EQ(fields[5], record[5]);
    CHECK_EQ(fields[6], record[6]);
    CHECK_EQ(fields[7], record[7]);
  }
  DeleteFileA(csvPath.c_str());
  REQUIRE(e2e::BringToFront(window));
  e2e::Tap(VK_ESCAPE);
  PostMessageW(window, WM_CLOSE, 0, 0);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(window); }, 5000));
}

void JournalRefused(Scene& scene) {
  REQUIRE(scene.StartAttached("--never-empty"));
  HWND bar = StatusBarOf(scene.tavikWindow());
  REQUIRE(bar != nullptr);
  TypeNickAndWait(scene, "bob");
  ChooseFirstReason(scene, "&Punish");
  // Shown at once when the send gives up, without a message box.
  CHECK(PartShows(bar, 2, "Punish bob: NOT taken, still in the room's box", 30000));
  CHECK(SendMessageW(bar, SB_GETICON, 2, 0) != 0);
  CHECK(scene.WaitForMessageBox(0) == nullptr);
  const auto records = JournalRecords();
  REQUIRE(records.size() == 1);
  CHECK_EQ(records[0][2], std::string("punish"));
  CHECK_EQ(records[0][5], std::string("not taken, left in the room's box"));
  // No follow-up kick is typed over it.
  e2e::WaitUntil([] { return JournalRecords().size() > 1; }, 2500);
  CHECK_EQ(JournalRecords().size(), static_cast<size_t>(1));
}

}  // namespace cases
