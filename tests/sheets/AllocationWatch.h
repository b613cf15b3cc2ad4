// The largest single heap allocation of the test program since the last reset, so a test can
// show that a reader sizes nothing by a count the file does not back.
#pragma once

#include <cstddef>

namespace vek::test {

void ResetLargestAllocation();
std::size_t LargestAllocation();

}  // namespace vek::test
