#include "app/frm_journal.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/product.h"
#include "common/settings_table.h"
#include "journal/csv.h"

namespace app {
namespace {

constexpr ui::Rect kBounds{0, 0, 10200, 7200};
constexpr int kMinWidth = 7000;
constexpr int kMinHeight = 4500;
constexpr int kMargin = 120;
constexpr int kChartTop = 540;
constexpr int kChartHeight = 1200;
constexpr const char* kPeriods[] = {"Today", "7 days", "30 days", "All"};
constexpr char kAllActions[] = "All actions";

std::vector<ui::Color> KindColors() {
  return {ui::Rgb(0xD0, 0x40, 0x30), ui::Rgb(0x90, 0x30, 0xA0), ui::Rgb(0x20, 0x20, 0x20),
          ui::Rgb(0x60, 0x60, 0x60), ui::Rgb(0xE0, 0xA0, 0x20), ui::Rgb(0x30, 0xA0, 0x40),
          ui::Rgb(0x30, 0x80, 0xD0), ui::Rgb(0x80, 0xC0, 0xE0), ui::Rgb(0xA0, 0x80, 0x60),
          ui::Rgb(0xC0, 0xC0, 0x40), ui::Rgb(0x40, 0xC0, 0xB0), ui::Rgb(0xB0, 0xB0, 0xB0)};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::int64_t FloorDay(std::int64_t t) { return t / journal::kDay - (t % journal::kDay < 0); }

}  // namespace

FrmJournal::FrmJournal(journal::Journal& journal, platform::JournalFiles& files,
                       platform::Settings& settings, ui::Host& host)
    : ui::Form("frmJournal", kJournalCaption, kBounds),
      lblFilter(*this, "lblFilter", "&Filter:", {kMargin, 150, 600, 255}),
      txtFilter(*this, "txtFilter", {780, 105, 2700, 315}),
      lblAction(*this, "lblAction", "&Action:", {3600, 150, 700, 255}),
      cboAction(*this, "cboAction", {4320, 105, 1900, 315}),
      lblPeriod(*this, "lblPeriod", "&Period:", {6360, 150, 700, 255}),
      cboPeriod(*this, "cboPeriod", {7080, 105, 1300, 315}),
      cmdExport(*this, "cmdExport", "&Export\u2026", {8520, 90, 1380, 345}),
      chart(*this, "chart", {kMargin, kChartTop, 9840, kChartHeight}, KindColors()),
      list(*this, "list", {kMargin, kChartTop + kChartHeight + 120, 9840, 4800},
           {{"Time", 1900},
            {"Room", 1300},
            {"Action", 1300},
            {"Nick", 1400},
            {"Reason", 2300},
            {"Outcome", 2800}}),
      journal_(journal),
      files_(files),
      settings_(settings),
      host_(host) {
  chart.SetToolTip(
      "Actions a day over the last 30 days: kick red, punish purple, ban black, ban by address "
      "grey, warn amber, unpunish green, others blue");
  border = ui::BorderStyle::Sizable;
  maxButton = true;
  cboAction.AddItem(kAllActions);
  for (int a = 0; a < journal::kActionCount; ++a) {
    cboAction.AddItem(journal::ActionWord(static_cast<journal::Action>(a)));
  }
  for (const char* period : kPeriods) cboPeriod.AddItem(period);
  cboAction.SetListIndex(0);
  cboPeriod.SetListIndex(3);
  list.cellText = [this](int row, int column) { return Cell(row, column); };
  list.onHeaderClick = [this](int column) { SortBy(column); };
  list.onActivate = [this](int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    if (const auto record = journal_.At(rows_[row])) host_.SetClipboardText(record->line);
  };
  list.onCopy = [this] { CopySelected(); };
  txtFilter.onChange = [this] { Refill(); };
  cboAction.onClick = [this] { Refill(); };
  cboPeriod.onClick = [this] { Refill(); };
  cmdExport.onClick = [this] { Export(); };
  onLoad = [this] { Loaded(); };
  onResize = [this](int width, int height) { Layout(width, height); };
  onUnload = [this] { StorePlace(); };
}

void FrmJournal::Loaded() {
  setting::Store store(settings_);
  const auto left = store.Number(setting::kJournalLeft);
  const auto top = store.Number(setting::kJournalTop);
  const auto width = store.Number(setting::kJournalWidth);
  const auto height = store.Number(setting::kJournalHeight);
  const std::vector<ui::Rect> areas = host_.WorkAreas();
  if (left && top && width && height && *width >= kMinWidth && *height >= kMinHeight) {
    SetBounds({static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width),
               static_cast<int>(*height)});
  } else if (owner) {
    // Never placed yet: over the main window, or beside it, on the monitor Tavik is on.
    ui::CentreOver(*this, *owner, areas);
  }
  // Where the operator left it, but wholly inside the work area it is on (a monitor since
  // unplugged or a smaller screen would leave its caption out of reach).
  if (!areas.empty()) {
    const ui::Point at =
        ui::HeldInside({Left(), Top()}, {Width(), Height()}, ui::WorkAreaOf(Bounds(), areas));
    Move(at.x, at.y);
  }
  now_ = files_.UtcNow();
  offset_ = files_.LocalOffset(now_);
  starts_.assign(journal_.Count() + 1, 0);
  texts_.clear();
  // Read in file order; laid out by index.
  std::vector<std::string> pieces(journal_.Count());
  journal_.ReadAll([&](std::size_t index, const journal::Record& r) {
    pieces[index] = Lower(r.nick) + '\x1f' + Lower(r.reason) + '\x1f' + Lower(r.line);
  });
  std::size_t total = 0;
  for (const std::string& p : pieces) total += p.size();
  texts_.reserve(total);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    starts_[i] = static_cast<std::uint32_t>(texts_.size());
    texts_ += pieces[i];
    std::string().swap(pieces[i]);
  }
  starts_.back() = static_cast<std::uint32_t>(texts_.size());
  Refill();
}

void FrmJournal::Added(const journal::Record& r) {
  if (starts_.empty() || journal_.Count() != starts_.size()) return;  // not the next one
  texts_ += Lower(r.nick) + '\x1f' + Lower(r.reason) + '\x1f' + Lower(r.line);
  starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
  now_ = std::max(now_, r.time);
  Refill();
}

std::string_view FrmJournal::TextOf(std::uint32_t index, int field) const {
  if (index + 1 >= starts_.size()) return {};
  std::string_view all(texts_.data() + starts_[index], starts_[index + 1] - starts_[index]);
  for (int f = 0; f < field; ++f) {
    const std::size_t sep = all.find('\x1f');
    if (sep == std::string_view::npos) return {};
    all.remove_prefix(sep + 1);
  }
  return all.substr(0, field == 2 ? std::string_view::npos : all.find('\x1f'));
}

void FrmJournal::Refill() {
  const std::string needle = Lower(txtFilter.Text());
  const int actionChoice = cboAction.ListIndex();
  std::int64_t since = INT64_MIN;
  switch (cboPeriod.ListIndex()) {
    case 0:
      since = FloorDay(now_ + offset_) * journal::kDay - offset_;
      break;
    case 1:
      since = now_ - 7 * journal::kDay;
      break;
    case 2:
      since = now_ - 30 * journal::kDay;
      break;
    default:
      break;
  }
  rows_.clear();
  const std::size_t count = std::min(journal_.Count(), starts_.empty() ? 0 : starts_.size() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const journal::Journal::Brief brief = journal_.BriefAt(i);
    if (actionChoice > 0 && static_cast<int>(brief.action) != actionChoice - 1) continue;
    if (brief.time < since) continue;
    if (!needle.empty()) {
      const std::string_view all(texts_.data() + starts_[i], starts_[i + 1] - starts_[i]);
      if (all.find(needle) == std::string_view::npos) continue;
    }
    rows_.push_back(static_cast<std::uint32_t>(i));
  }
  // Sorted by the chosen column; within equal keys, the newer first.
  auto key = [&](std::uint32_t index) -> std::string {
    const journal::Journal::Brief b = journal_.BriefAt(index);
    switch (sortColumn_) {
      case 1:
        return Lower(b.room);
      case 2:
        return journal::ActionWord(b.action);
      case 3:
        return std::string(TextOf(index, 0));
      case 4:
        return std::string(TextOf(index, 1));
      case 5:
        return journal::OutcomeWord(b.outcome);
      default:
        return "";
    }
  };
  std::reverse(rows_.begin(), rows_.end());  // newest first
  if (sortColumn_ == 0) {
    if (!sortDescending_) std::reverse(rows_.begin(), rows_.end());
  } else {
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(rows_.size());
    for (const std::uint32_t r : rows_) keyed.emplace_back(key(r), r);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
      return sortDescending_ ? b.first < a.first : a.first < b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) rows_[i] = keyed[i].second;
  }
  cachedIndex_ = SIZE_MAX;
  list.SetSelected({});
  list.SetRowCount(static_cast<int>(rows_.size()));
  FillChart();
}

void FrmJournal::FillChart() {
  std::vector<std::vector<int>> bars(kChartDays, std::vector<int>(journal::kActionCount, 0));
  const std::int64_t today = FloorDay(now_ + offset_);
  for (const std::uint32_t index : rows_) {
    const journal::Journal::Brief b = journal_.BriefAt(index);
    const std::int64_t age = today - FloorDay(b.time + offset_);
    if (age < 0 || age >= kChartDays) continue;
    ++bars[static_cast<std::size_t>(kChartDays - 1 - age)][static_cast<std::size_t>(b.action)];
  }
  chart.SetBars(std::move(bars));
}

void FrmJournal::SortBy(int column) {
  if (column == sortColumn_) {
    sortDescending_ = !sortDescending_;
  } else {
    sortColumn_ = column;
    sortDescending_ = column == 0;
  }
  Refill();
}

std::string FrmJournal::Cell(int row, int column) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return "";
  const std::uint32_t index = rows_[row];
  if (cachedIndex_ != index) {
    cached_ = journal_.At(index);
    cachedIndex_ = index;
  }
  if (!cached_) return "";
  const journal::Record& r = *cached_;
  switch (column) {
    case 0:
      return journal::LocalTimeText(r.time, files_.LocalOffset(r.time));
    case 1:
      return r.room;
    case 2:
      return journal::ActionWord(r.action);
    case 3:
      return r.nick;
    case 4:
      return r.reason;
    case 5:
      return journal::OutcomeWord(r.outcome);
    default:
      return "";
  }
}

std::string FrmJournal::Csv() {
  std::string csv = journal::CsvStart();
  for (const std::uint32_t index : rows_) {
    if (const auto r = journal_.At(index)) csv += journal::CsvRow(*r, files_.LocalOffset(r->time));
  }
  return csv;
}

void FrmJournal::Export() {
  const auto path = host_.SaveFileDialog({"CSV Files (*.csv)|*.csv", "", "Journal.csv", "csv"});
  if (!path) return;
  const std::string failure = files::WriteAtomically(*path, Csv());
  if (!failure.empty()) {
    host_.MsgBox(failure, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  }
}

void FrmJournal::CopySelected() {
  std::string text;
  for (const int row : list.Selected()) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) continue;
    const auto r = journal_.At(rows_[row]);
    if (!r) continue;
    text += journal::LocalTimeText(r->time, files_.LocalOffset(r->time)) + '\t' + r->room + '\t' +
            journal::ActionWord(r->action) + '\t' + r->nick + '\t' + r->reason + '\t' +
            journal::OutcomeWord(r->outcome) + '\t' + r->line + "\r\n";
  }
  if (!text.empty()) host_.SetClipboardText(text);
}

void FrmJournal::Layout(int width, int height) {
  const int inner = std::max(width - 2 * kMargin, 1000);
  chart.SetBounds({kMargin, kChartTop, inner, kChartHeight});
  const int listTop = kChartTop + kChartHeight + 120;
  list.SetBounds({kMargin, listTop, inner, std::max(height - listTop - kMargin, 600)});
}

void FrmJournal::StorePlace() {
  setting::Store store(settings_);
  store.SetNumber(setting::kJournalLeft, Left());
  store.SetNumber(setting::kJournalTop, Top());
  store.SetNumber(setting::kJournalWidth, Width());
  store.SetNumber(setting::kJournalHeight, Height());
}

}  // namespace app
