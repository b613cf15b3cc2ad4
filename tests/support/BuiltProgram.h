// A program of the build, found next to the test that runs it, the words that start it, and a
// run of a command line.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vek::testing {

// The path of `name` in the folder of the running test binary; it may not exist (not built).
inline std::filesystem::path BuiltProgram(std::string_view name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// The words that start a program of the build before its own path: none in a native build; in a
// cross build, whose tests run under an emulator, the emulator (VEK_EMULATOR, which the tests'
// main takes from the build), since the system cannot start the build's programs itself.
inline std::vector<std::string> EmulatorWords() {
    std::vector<std::string> words;
    const char* emulator = std::getenv("VEK_EMULATOR");
    std::istringstream in(emulator != nullptr ? emulator : "");
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The program of the build named `name`, quoted, as the start of a shell command line.
inline std::string ShellCommandOf(std::string_view name) {
    std::string command;
    for (const std::string& word : EmulatorWords()) command += "'" + word + "' ";
    return command + "'" + BuiltProgram(name).string() + "'";
}

// What a command wrote to its output, and how it ended (-1: it did not end on its own).
struct ProgramRun {
    int ExitCode = -1;
    std::string Out;
};

// Runs `command` through the shell and reads all it writes to its output.
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace vek::testing
