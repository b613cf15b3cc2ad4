// Command line of the scoreboard, for a desk PC that starts it by itself. Without options the
// program starts as the operator knows it: first strip selected, not connected, no sheet.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vek {

struct ScoreboardOptions {
    std::optional<std::string> Strip;    // selected in the strip list at start-up
    bool Connect = false;                // then "Connect to Selected Strip"
    std::optional<std::string> Open;     // a saved score sheet, loaded as "Load Saved File" would
    std::optional<std::string> LinkLog;  // a file that records the link going up and down
    std::optional<std::string> Record;   // a folder for the black box's recordings
    // A saved score sheet whose sheet window is printed as JSON, with no display; the small
    // windows with `LowResolution`.
    std::optional<std::string> ShownSheet;
    bool LowResolution = false;
    bool Help = false;
    bool Version = false;
};

struct ScoreboardOptionsError {
    std::string Message;
};

// Reads the arguments after the program name; an error is one line for the user.
std::variant<ScoreboardOptions, ScoreboardOptionsError> ParseScoreboardOptions(
    const std::vector<std::string>& args);

std::string ScoreboardUsage();
std::string ScoreboardVersion();  // what --version prints

}  // namespace vek
