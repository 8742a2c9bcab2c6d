#include "ui/report_controls.h"

#include <algorithm>

namespace ui {

std::vector<BarChart::Part> BarChart::Parts(int width, int height, int inset) const {
  std::vector<Part> parts;
  if (bars_.empty()) return parts;
  int highest = 1;
  for (const auto& bar : bars_) {
    int total = 0;
    for (const int n : bar) total += std::max(n, 0);
    highest = std::max(highest, total);
  }
  const int inner = width - 2 * inset;
  const int tall = height - 2 * inset;
  const int count = static_cast<int>(bars_.size());
  for (int b = 0; b < count; ++b) {
    const int left = inset + inner * b / count;
    const int right = std::max(inset + inner * (b + 1) / count - std::max(1, inset / 2), left + 1);
    int bottom = height - inset;
    int sum = 0;
    for (std::size_t s = 0; s < bars_[b].size(); ++s) {
      const int n = std::max(bars_[b][s], 0);
      if (n == 0) continue;
      sum += n;
      const int top =
          height - inset - static_cast<int>(static_cast<long long>(tall) * sum / highest);
      const Color color = s < colors_.size() ? colors_[s] : Rgb(0x80, 0x80, 0x80);
      parts.push_back({{left, top, right - left, bottom - top}, color});
      bottom = top;
    }
  }
  return parts;
}

}  // namespace ui
