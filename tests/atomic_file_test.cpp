// The atomic replace on the host's real file system: the new bytes go to a file of its own,
// made anew beside the target, then take the target's place keeping its permissions; what
// someone else put beside it (a "<target>.new", a link or a file at the temporary name itself)
// is never opened, followed, truncated or deleted, and a failure at any step leaves the old
// file as it was and no file of ours behind.
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using files::ReplaceSteps;
using testing_support::ScratchDir;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// ReplaceLosingTarget: the replace fails after the old file went away (an antivirus scanner
// holding the new file open while Windows moves it in).
enum class FailAt { Nothing, Write, Flush, Replace, ReplaceLosingTarget };

// The system's own steps, with a test's hand in them: something planted at the names the
// replace is about to create, and a step that fails as a full disk or a lost share would.
class WatchedSteps : public ReplaceSteps {
 public:
  Created CreateNew(const std::string& path) override {
    tried.push_back(path);
    if (plant) plant(path);
    const Created result = real_->CreateNew(path);
    if (result == Created::Yes) created.push_back(path);
    return result;
  }
  bool Write(std::string_view bytes) override {
    return real_->Write(bytes) && failAt != FailAt::Write;
  }
  bool FlushAndClose() override { return real_->FlushAndClose() && failAt != FailAt::Flush; }
  std::string Replace(const std::string& temporary, const std::string& target) override {
    if (failAt == FailAt::Replace) return "refused by the test";
    if (failAt == FailAt::ReplaceLosingTarget) {
      fs::remove(target);
      return "the old file went, the new one did not come";
    }
    return real_->Replace(temporary, target);
  }
  void RemoveCreated(const std::string& temporary) override {
    removed.push_back(temporary);
    real_->RemoveCreated(temporary);
  }
  bool Exists(const std::string& path) override { return real_->Exists(path); }

  std::function<void(const std::string& path)> plant;
  FailAt failAt = FailAt::Nothing;
  std::vector<std::string> tried, created, removed;

 private:
  std::unique_ptr<ReplaceSteps> real_ = files::SystemReplaceSteps();
};

TEST(AtomicFile, ANewFileAndAReplacedOneKeepingItsPermissions) {
  ScratchDir dir("atomic_new");
  const std::string path = dir.File("Reasons.r");
  EXPECT_EQ(files::WriteAtomically(path, "first"), "");
  EXPECT_EQ(Contents(path), "first");
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"Reasons.r"}));

  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(files::WriteAtomically(path, std::string("second\0bytes", 12)), "");
  EXPECT_EQ(Contents(path), std::string("second\0bytes", 12));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"Reasons.r"}));
}

TEST(AtomicFile, TemporaryNamesAreTheirOwnBesideTheTarget) {
  const std::string a = files::TemporaryNameFor("C:\\Tavik\\Reasons.r");
  const std::string b = files::TemporaryNameFor("C:\\Tavik\\Reasons.r");
  EXPECT_NE(a, b);
  for (const std::string& name : {a, b}) {
    EXPECT_EQ(name.rfind("C:\\Tavik\\Reasons.r.", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
    EXPECT_NE(name, "C:\\Tavik\\Reasons.r.new");
  }
}

// What others left beside the target stays exactly as it was; a name already taken, even by a
// link that leads nowhere yet, is passed over for another.
TEST(AtomicFile, APlantedNewFileOrLinkIsNeverOpenedFollowedOrDeleted) {
  struct Case {
    const char* name;
    // What is put at the first `plantedNames` temporary names the replace tries.
    enum { NewFile, LinkToVictim, DanglingLink, PlainFile } planted;
    int plantedNames;
    bool written;  // the replace finds a name of its own
  };
  const Case cases[] = {
      {"a file named like the old temporary file", Case::NewFile, 0, true},
      {"a link at the temporary name, to a file outside", Case::LinkToVictim, 1, true},
      {"a link at the temporary name that leads nowhere yet", Case::DanglingLink, 1, true},
      {"a file at the temporary name", Case::PlainFile, 1, true},
      {"a link at every name it tries", Case::LinkToVictim, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir("atomic_planted");
    ScratchDir elsewhere("atomic_victim");
    const std::string path = dir.File("Reasons.r");
    const fs::path victim = elsewhere.Path() / "victim.txt";
    Put(path, "old list");
    Put(victim, "not Tavik's");
    Put(path + ".new", "someone else's");

    WatchedSteps steps;
    int planted = 0;
    std::vector<std::string> plantedAt;
    steps.plant = [&](const std::string& at) {
      if (planted++ >= c.plantedNames) return;
      plantedAt.push_back(at);
      switch (c.planted) {
        case Case::LinkToVictim:
          fs::create_symlink(victim, at);
          break;
        case Case::DanglingLink:
          fs::create_symlink(elsewhere.Path() / "not-yet", at);
          break;
        case Case::PlainFile:
          Put(at, "planted");
          break;
        case Case::NewFile:
          break;
      }
    };
    const std::string failure = files::WriteAtomically(path, "new list", steps);
    EXPECT_EQ(failure.empty(), c.written) << failure;
    EXPECT_EQ(Contents(path), c.written ? "new list" : "old list");
    EXPECT_EQ(Contents(victim), "not Tavik's");
    EXPECT_FALSE(fs::exists(elsewhere.Path() / "not-yet"));
    EXPECT_EQ(Contents(path + ".new"), "someone else's");
    for (const std::string& at : plantedAt) {
      EXPECT_TRUE(fs::symlink_status(at).type() != fs::file_type::not_found) << at;
      if (c.planted == Case::PlainFile) {
        EXPECT_EQ(Contents(at), "planted");
      } else {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(at)));
      }
    }
    // Nothing planted was deleted; nothing of ours is left.
    for (const std::string& gone : steps.removed) {
      EXPECT_EQ(std::count(plantedAt.begin(), plantedAt.end(), gone), 0) << gone;
    }
    std::set<std::string> expected{"Reasons.r", "Reasons.r.new"};
    for (const std::string& at : plantedAt) expected.insert(fs::path(at).filename().string());
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_EQ(steps.created.size(), c.written ? 1u : 0u);
  }
}

// A step that fails leaves the old file, deletes the file the replace made and nothing else.
TEST(AtomicFile, AFailedStepLeavesTheOldFileAndOnlyOurTemporaryFileGoes) {
  for (FailAt failAt : {FailAt::Write, FailAt::Flush, FailAt::Replace}) {
    SCOPED_TRACE(static_cast<int>(failAt));
    ScratchDir dir("atomic_fails");
    const std::string path = dir.File("Reasons.r");
    Put(path, "old list");
    Put(path + ".new", "someone else's");
    WatchedSteps steps;
    steps.failAt = failAt;
    EXPECT_NE(files::WriteAtomically(path, "new list", steps), "");
    EXPECT_EQ(Contents(path), "old list");
    EXPECT_EQ(Contents(path + ".new"), "someone else's");
    EXPECT_EQ(steps.removed, steps.created);
    ASSERT_EQ(steps.created.size(), 1u);
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"Reasons.r", "Reasons.r.new"}));
  }
  // A replace that took the old file away: the only copy left is ours, and stays.
  {
    ScratchDir lost("atomic_lost");
    const std::string path = lost.File("Reasons.r");
    Put(path, "old list");
    WatchedSteps steps;
    steps.failAt = FailAt::ReplaceLosingTarget;
    const std::string failure = files::WriteAtomically(path, "new list", steps);
    ASSERT_EQ(steps.created.size(), 1u);
    EXPECT_TRUE(steps.removed.empty());
    EXPECT_EQ(Contents(steps.created[0]), "new list");
    EXPECT_NE(failure.find("\"" + steps.created[0] + "\""), std::string::npos) << failure;
  }
  // No folder to write into: nothing is made anywhere.
  ScratchDir dir("atomic_nofolder");
  WatchedSteps steps;
  EXPECT_NE(files::WriteAtomically(dir.File("missing/Reasons.r"), "x", steps), "");
  EXPECT_TRUE(steps.created.empty());
  EXPECT_TRUE(steps.removed.empty());
}

// The Windows replace over a simulated folder whose calls fail as the test says: ReplaceFileW
// refusing before it touched anything, or after it took the old file away (1176, 1177, or an
// unlisted error with the target gone), and the move that follows failing too.
class FolderCalls : public files::WindowsFileCalls {
 public:
  unsigned long Attributes(const std::string& path) override {
    return files.count(path) ? 0 : kFileNotFound;
  }
  unsigned long ReplaceTarget(const std::string& replaced,
                              const std::string& replacement) override {
    ++replaces;
    if (replaceFails == 0) {
      files[replaced] = files[replacement];
      files.erase(replacement);
      return 0;
    }
    if (replaceLosesTarget) files.erase(replaced);
    return replaceFails;
  }
  unsigned long Move(const std::string& from, const std::string& to,
                     bool replaceExisting) override {
    moves.push_back(replaceExisting);
    if (moveFails != 0) return moveFails;
    if (files.count(to) && !replaceExisting) return 183;
    files[to] = files[from];
    files.erase(from);
    return 0;
  }
  std::string Why(unsigned long error) override { return "error " + std::to_string(error); }

  std::map<std::string, std::string> files;
  unsigned long replaceFails = 0;
  bool replaceLosesTarget = false;
  unsigned long moveFails = 0;
  int replaces = 0;
  std::vector<bool> moves;  // each move, whether it replaced an existing file
};

// The system's file steps for the Windows replace, over FolderCalls.
class FolderSteps : public ReplaceSteps {
 public:
  explicit FolderSteps(FolderCalls& calls) : calls_(calls) {}
  Created CreateNew(const std::string& path) override {
    calls_.files[path] = "";
    at_ = path;
    return Created::Yes;
  }
  bool Write(std::string_view bytes) override {
    calls_.files[at_] += bytes;
    return true;
  }
  bool FlushAndClose() override { return true; }
  std::string Replace(const std::string& temporary, const std::string& target) override {
    return files::ReplaceOnWindows(calls_, temporary, target);
  }
  void RemoveCreated(const std::string& temporary) override { calls_.files.erase(temporary); }
  bool Exists(const std::string& path) override { return calls_.Attributes(path) == 0; }

 private:
  FolderCalls& calls_;
  std::string at_;
};

TEST(AtomicFile, TheWindowsReplaceNeverLosesTheOnlyCopy) {
  using Calls = files::WindowsFileCalls;
  struct Case {
    const char* name;
    bool oldFile;
    unsigned long replaceFails;
    bool replaceLosesTarget;
    unsigned long moveFails;
    std::vector<bool> moves;  // the moves tried, each whether it replaced
    const char* target;       // what stands at the target afterwards ("" when nothing)
    bool temporaryKept;       // and the message names it
  };
  constexpr unsigned long k1176 = Calls::kUnableToMoveReplacement;
  constexpr unsigned long k1177 = Calls::kUnableToMoveReplacement2;
  const Case cases[] = {
      {"replaced", true, 0, false, 0, {}, "new", false},
      {"a new file moved in", false, 0, false, 0, {false}, "new", false},
      {"refused before anything moved", true, 5, false, 0, {}, "old", false},
      {"1176: moved in after all", true, k1176, true, 0, {true}, "new", false},
      {"1177: moved in after all", true, k1177, true, 0, {true}, "new", false},
      {"1176 with the target renamed yet standing", true, k1176, false, 0, {true}, "new", false},
      {"another error, the target gone: moved in", true, 32, true, 0, {true}, "new", false},
      {"1176 and the move fails", true, k1176, true, 5, {true}, "", true},
      {"1177 and the move fails", true, k1177, true, 32, {true}, "", true},
      {"another error, the target gone, the move fails", true, 1175, true, 5, {true}, "", true},
      {"no old file and the move fails", false, 0, false, 5, {false}, "", true},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FolderCalls calls;
    const std::string path = "C:\\Tavik\\Reasons.r";
    if (c.oldFile) calls.files[path] = "old";
    calls.replaceFails = c.replaceFails;
    calls.replaceLosesTarget = c.replaceLosesTarget;
    calls.moveFails = c.moveFails;
    FolderSteps steps(calls);
    const std::string failure = files::WriteAtomically(path, "new", steps);
    EXPECT_EQ(calls.moves, c.moves);
    EXPECT_EQ(calls.replaces, c.oldFile ? 1 : 0);
    EXPECT_EQ(calls.files.count(path) ? calls.files[path] : "", c.target);
    EXPECT_EQ(failure.empty(), std::string(c.target) == "new") << failure;
    // Besides the target, only a temporary file that holds the only copy is left.
    std::vector<std::string> others;
    for (const auto& [name, bytes] : calls.files) {
      if (name != path) others.push_back(name);
    }
    ASSERT_EQ(others.size(), c.temporaryKept ? 1u : 0u);
    if (c.temporaryKept) {
      EXPECT_EQ(calls.files[others[0]], "new");
      EXPECT_NE(failure.find("\"" + others[0] + "\""), std::string::npos) << failure;
    }
  }
}

}  // namespace
