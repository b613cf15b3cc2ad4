// Reading a file whose path came from outside (a scoring machine, a settings file): only a
// regular file is opened, never a FIFO, a device or a directory, and never more than a limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vek {

// The whole file, or nothing when it is missing, is not a regular file, is larger than
// `maxBytes` or cannot be read. Never blocks on a FIFO or a device and never reads one.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path,
                                                         std::size_t maxBytes);

}  // namespace vek
