// Command line of the repeater. The board takes all its settings from its settings file; the
// command line only asks for what a watching harness needs.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vek {

struct RepeaterOptions {
    std::optional<std::string> LinkLog;  // a file that records the link going up and down
    std::optional<std::string> Record;   // a folder for the black box's recordings
    // Serial ports probed for a lamp box after those the system describes as one: a box
    // behind an adapter that tells nothing, or the lamp-box emulator's pseudo-terminal.
    std::vector<std::string> LampPorts;
    bool Help = false;
    bool Version = false;
};

struct RepeaterOptionsError {
    std::string Message;
};

// Reads the arguments after the program name (Qt's own, such as -platform, taken out first);
// an error is one line for the user.
std::variant<RepeaterOptions, RepeaterOptionsError> ParseRepeaterOptions(
    const std::vector<std::string>& args);

std::string RepeaterUsage();

// The text --help or --version asks for when either is among `args` (the whole command line,
// Qt's arguments too), so that it is printed before anything needs a display.
std::optional<std::string> RepeaterInformation(const std::vector<std::string>& args);

}  // namespace vek
