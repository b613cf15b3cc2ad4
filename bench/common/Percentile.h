// The value below which a fraction of the measurements lie.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vek::bench {

// `p` from 0 (the least) to 1 (the largest), to the nearest measurement; 0 for none.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

}  // namespace vek::bench
