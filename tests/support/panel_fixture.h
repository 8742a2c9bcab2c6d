// The whole program with a reason file (and optionally an ad file) of its own, in a scratch
// folder, and the operator's ways through the control panel: press a button and pick an entry,
// answer the custom-entry window, read the room's transcript.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "commands/frm_msg_box.h"
#include "lists/list_file.h"
#include "support/program_fixture.h"
#include "support/scratch_dir.h"
#include "ui/menu.h"

namespace testing_support {

inline const std::vector<lists::ListEntry> kReasons = {
    {"No spamming in this room", "Spam"},
    {"Stop flooding the text", "Flood"},
    {"Watch your language", "Language"},
};

struct PanelFixture : ProgramFixture {
  explicit PanelFixture(SimRoom::Options options = {})
      : ProgramFixture(std::move(options)), scratch("panel"), dir(scratch.Path()) {
    reasonPath = (dir / "Default Reasons.r").string();
    lists::WriteListFile(reasonPath, kReasons, lists::Encoding::Ansi, codePage);
    settings.Store("Vardex", "Reason", "Lists", reasonPath);
  }

  void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string SetAds(const std::vector<lists::ListEntry>& ads) {
    const std::string path = (dir / "My Ads.a").string();
    lists::WriteListFile(path, ads, lists::Encoding::Ansi, codePage);
    settings.Store("Vardex", "Ads", "Lists", path);
    return path;
  }
  // Presses a control-panel button and picks the entry captioned `caption`.
  void Choose(int button, const std::string& caption) {
    host.choosePopup = ChooseCaption(caption);
    cops().cmd[button]->Click();
  }
  // Captions of the submenu a button pops up, as they are right after its load.
  std::vector<std::string> MenuOf(int button) {
    std::vector<std::string> captions;
    host.choosePopup = [&](ui::MenuItem& menu, const ui::PopupRequest&) -> ui::MenuItem* {
      for (ui::MenuItem* item : menu.Children()) captions.push_back(item->Caption());
      return nullptr;
    };
    cops().cmd[button]->Click();
    return captions;
  }
  // Answers the custom-entry window with `text` (Ok) or cancels it.
  void AnswerCustom(std::optional<std::string> text) {
    host.onModalShown = [this, text](ui::Form& form) {
      auto& box = static_cast<commands::FrmMsgBox&>(form);
      lastAction = box.lblAction.Caption();
      if (text) {
        box.Text1.SetText(*text);
        box.cmdOK.Click();
      } else {
        box.cmdCancle.Click();
      }
    };
  }
  // The lines received, with times relative to `start`.
  std::vector<std::pair<std::string, platform::Ticks>> Since(platform::Ticks start) {
    std::vector<std::pair<std::string, platform::Ticks>> out;
    for (const auto& line : room.lines) out.emplace_back(line.text, line.at - start);
    return out;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& line : room.lines) out.push_back(line.text);
    return out;
  }

  testing_support::ScratchDir scratch;
  std::filesystem::path dir;
  std::string reasonPath;
  std::string lastAction;
};

}  // namespace testing_support
