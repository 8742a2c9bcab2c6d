#include "results.h"

#include <cstdarg>
#include <sstream>
#include <utility>

namespace bench {

namespace {

std::string Number(double value, const char* format = "%.1f") {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void Say(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::printf("\n");
  std::fflush(stdout);
}

Results::Results(const std::string& samplesPath)
    : samples_(std::fopen(samplesPath.c_str(), "wb")) {}

Results::~Results() {
  if (samples_) std::fclose(samples_);
}

void Results::Sample(const std::string& figure, const std::string& who, double value) {
  Say("  %-14s %-22s %10.1f", figure.c_str(), who.c_str(), value);
  if (samples_) {
    std::fprintf(samples_, "%s\t%s\t%.3f\n", figure.c_str(), who.c_str(), value);
    std::fflush(samples_);
  }
}

void Results::AddRow(Row row) { rows_.push_back(std::move(row)); }

void Results::AddFinding(Finding finding) { findings_.push_back(std::move(finding)); }

std::string Results::Table() const {
  std::ostringstream out;
  out << "| figure | unit | Tavik | floor | ratio | target | stands |\n";
  out << "|---|---|---:|---:|---:|---|---|\n";
  for (const Row& row : rows_) {
    std::string ratio = Number(row.ratio, row.difference ? "%+.1f" : "%.2f");
    if (row.difference && !std::isnan(row.ratio)) ratio += " " + row.unit;
    std::string stands = "-";
    if (!std::isnan(row.limit) && !std::isnan(row.ratio)) {
      stands = row.ratio <= row.limit ? "meets" : "misses";
    }
    out << "| " << row.figure << " | " << row.unit << " | " << Number(row.tavik, row.format)
        << " | " << Number(row.floor, row.format) << " | " << ratio << " | " << row.target << " | "
        << stands << " |\n";
  }
  out << "\n";
  for (const Row& row : rows_) out << "- " << row.figure << ": " << row.note << "\n";
  if (!findings_.empty()) {
    out << "\n| finding | value | against | its value | ratio |\n|---|---:|---|---:|---:|\n";
    for (const Finding& finding : findings_) {
      out << "| " << finding.what << " | " << Number(finding.value) << " | " << finding.against
          << " | " << Number(finding.base) << " | " << Number(finding.ratio, "%.2f") << " |\n";
    }
  }
  return out.str();
}

}  // namespace bench
