// The journal window: the records, newest first, in a list that asks only for the rows it
// shows; a filter box that narrows them as the operator types (nick, reason or line, any
// case), a choice of action and of period; a click on a column's header sorts by it; Enter or
// a double click copies a record's line, Ctrl+C the selected records; "&Export…" writes the
// records shown as CSV; and above the list a bar chart of the actions of the last 30 days, by
// day and kind, of the records the filter lets through. It remembers its place and size.
//
// While it is open it keeps the texts it searches, in lower case, in one buffer (about the
// size of the journal's files); they go when it closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "platform/journal_files.h"
#include "platform/settings.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/report_controls.h"

namespace app {

inline constexpr char kJournalCaption[] = "Journal";
inline constexpr int kChartDays = 30;

class FrmJournal : public ui::Form {
 public:
  FrmJournal(journal::Journal& journal, platform::JournalFiles& files, platform::Settings& settings,
             ui::Host& host);

  ui::Label lblFilter;
  ui::TextBox txtFilter;
  ui::Label lblAction;
  ui::ComboBox cboAction;
  ui::Label lblPeriod;
  ui::ComboBox cboPeriod;
  ui::Button cmdExport;
  ui::BarChart chart;
  ui::ListView list;

  // The journal's index of each row shown, in the order shown.
  const std::vector<std::uint32_t>& Rows() const { return rows_; }
  // The filter, the choices and the sort applied again (after a record was added, say).
  void Refill();
  // The records shown as CSV (the mark, the header, the rows in their order).
  std::string Csv();
  void SortBy(int column);
  // A record the journal has just added (the newest): shown when the filter lets it through.
  void Added(const journal::Record& record);
  void Export();
  void CopySelected();

 private:
  void Loaded();
  void Layout(int width, int height);
  std::string Cell(int row, int column);
  std::string_view TextOf(std::uint32_t index, int field) const;  // 0 nick, 1 reason, 2 line
  void FillChart();
  void StorePlace();

  journal::Journal& journal_;
  platform::JournalFiles& files_;
  platform::Settings& settings_;
  ui::Host& host_;
  std::int64_t now_ = 0;
  std::int64_t offset_ = 0;            // local time's, now
  std::string texts_;                  // per record: nick \x1f reason \x1f line, in lower case
  std::vector<std::uint32_t> starts_;  // where each record's texts begin in texts_, and the end
  std::vector<std::uint32_t> rows_;
  int sortColumn_ = 0;
  bool sortDescending_ = true;
  std::size_t cachedIndex_ = SIZE_MAX;
  std::optional<journal::Record> cached_;
};

}  // namespace app
