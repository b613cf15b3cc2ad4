// Writing a byte to the data lines of the parallel port at an I/O address.
#pragma once

#include <cstdint>

namespace vek {

class ParallelPort {
public:
    virtual ~ParallelPort() = default;
    // Nothing is written where no port answers to the address.
    virtual void WriteData(std::int16_t address, std::uint8_t byte) = 0;
};

}  // namespace vek
