// The arithmetic of the figures: a run's samples of two programs are paired by index (the
// runs alternate between them), and a figure is the median over the runs.
#pragma once

#include <vector>

namespace bench {

// A median (the mean of the two middle values for an even count), NaN samples left out; NaN
// for none.
double Median(std::vector<double> values);

// a[i] / b[i] for the runs where both were measured and b[i] is above 0.
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b);

// a[i] - b[i], run by run.
std::vector<double> Differences(const std::vector<double>& a, const std::vector<double>& b);

// a[i] + b[i], run by run.
std::vector<double> Sums(const std::vector<double>& a, const std::vector<double>& b);

// How far `a` sits from `low` towards `high`, run by run: (a - low) / (high - low), for the
// runs in which `high` is above `low`.
std::vector<double> Positions(const std::vector<double>& a, const std::vector<double>& low,
                              const std::vector<double>& high);

}  // namespace bench
