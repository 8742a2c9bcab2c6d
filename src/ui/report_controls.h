// Controls for a report: a list of many rows whose cells are asked for only when shown (the
// model holds no row, only the count; the renderer asks `cellText` for what it draws), and a
// small stacked bar chart that the renderer draws itself.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class ListView : public Control {
 public:
  struct Column {
    std::string caption;
    int width;  // twips
  };
  ListView(Container& parent, std::string name, Rect bounds, std::vector<Column> columns)
      : Control(parent, ControlKind::ListView, std::move(name), "", bounds),
        columns_(std::move(columns)) {}
  const std::vector<Column>& Columns() const { return columns_; }
  int RowCount() const { return rows_; }
  // The rows changed (count or content): the renderer asks for what it shows again.
  void SetRowCount(int rows) {
    rows_ = rows;
    Notify(Change::Items);
  }
  std::function<std::string(int row, int column)> cellText;
  // The rows selected, in order (the renderer keeps it).
  const std::vector<int>& Selected() const { return selected_; }
  void SetSelected(std::vector<int> rows) { selected_ = std::move(rows); }
  std::function<void(int column)> onHeaderClick;
  std::function<void(int row)> onActivate;  // Enter or a double click on a row
  std::function<void()> onCopy;             // Ctrl+C (Ctrl+A selects every row)

 private:
  std::vector<Column> columns_;
  int rows_ = 0;
  std::vector<int> selected_;
};

// Bars side by side, each a stack of counts by series, the series in their colours.
class BarChart : public Control {
 public:
  BarChart(Container& parent, std::string name, Rect bounds, std::vector<Color> colors)
      : Control(parent, ControlKind::BarChart, std::move(name), "", bounds),
        colors_(std::move(colors)) {}
  const std::vector<Color>& Colors() const { return colors_; }
  // One bar a vector of counts, by series.
  const std::vector<std::vector<int>>& Bars() const { return bars_; }
  void SetBars(std::vector<std::vector<int>> bars) {
    if (bars == bars_) return;
    bars_ = std::move(bars);
    Notify(Change::Items);
  }
  // What to fill, in a drawing area of `width` by `height` with `inset` kept clear around the
  // bars (the renderer's pixels): one rectangle a non-zero count, each bar's series stacked from
  // the bottom, the tallest bar reaching the top, a small gap between neighbours.
  struct Part {
    Rect rect;
    Color color;
  };
  std::vector<Part> Parts(int width, int height, int inset) const;

 private:
  std::vector<Color> colors_;
  std::vector<std::vector<int>> bars_;
};

}  // namespace ui
