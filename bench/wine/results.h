// What the driver prints and keeps: a line of progress, every sample (to DIR/samples.txt), and
// the figures' rows and findings, made into the table at the end.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// A line on stdout, flushed at once (a run takes minutes).
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One row of the table.
struct Row {
  std::string figure;
  std::string unit;
  double tavik = std::nan("");
  double floor = std::nan("");
  double ratio = std::nan("");  // median of the runs' ratios (or the difference, for memory)
  std::string target;
  bool difference = false;      // the "ratio" is Tavik minus the floor
  double limit = std::nan("");  // the target as a number: ratio <= limit
  std::string note;
  const char* format = "%.1f";  // of the Tavik and floor columns
};

// A finding: one floor variant (or Tavik) against the plain floor, both measured here.
struct Finding {
  std::string what;
  double value = std::nan("");
  double base = std::nan("");
  double ratio = std::nan("");
  std::string against;
};

class Results {
 public:
  // Samples go to `samplesPath` as they come (tab-separated: figure, who, value); none when
  // it cannot be opened.
  explicit Results(const std::string& samplesPath);
  ~Results();
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;

  // Printed and kept; NaN is a missing sample.
  void Sample(const std::string& figure, const std::string& who, double value);
  void AddRow(Row row);
  void AddFinding(Finding finding);

  // The rows as a Markdown table, their notes, and the findings' table.
  std::string Table() const;

 private:
  FILE* samples_ = nullptr;
  std::vector<Row> rows_;
  std::vector<Finding> findings_;
};

}  // namespace bench
