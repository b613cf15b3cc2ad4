// A program of the build, found next to the test that runs it.
#pragma once

#include <filesystem>
#include <string_view>

namespace vek::testing {

// The path of `name` in the folder of the running test binary; it may not exist (not built).
inline std::filesystem::path BuiltProgram(std::string_view name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

}  // namespace vek::testing
