// The repeater's command line.
#include "repeater/app/RepeaterOptions.h"

#include "base/Version.h"

namespace vek {

// Walks the arguments in order and stops at the first bad one. Anything after the first error is
// never read, so only one error reaches the user. Help and version only set flags here; the caller
// decides what to print.
std::variant<RepeaterOptions, RepeaterOptionsError> ParseRepeaterOptions(
    const std::vector<std::string>& args) {
    RepeaterOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--version") {
            options.Version = true;
        } else if (arg == "--link-log" || arg == "--record") {
            // A flag fails only when it is last or followed by an empty string. Any other next
            // argument becomes its value, even one starting with "--". For example, ["--record",
            // "--help"] sets Record to "--help" and does not ask for help.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return RepeaterOptionsError{arg + " needs a value"};
            }
            (arg == "--record" ? options.Record : options.LinkLog) = args[++i];
        } else if (arg == "--lamp-port") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return RepeaterOptionsError{arg + " needs a value"};
            }
            // Each --lamp-port adds one entry, in order, so repeats build up a list. A repeated
            // --link-log or --record keeps only its last value.
            options.LampPorts.push_back(args[++i]);
        } else {
            // Positional words are rejected too, since every accepted argument is either a flag or
            // a flag's value.
            return RepeaterOptionsError{"unknown option: " + arg};
        }
    }
    return options;
}

std::string RepeaterUsage() {
    return "Usage: VekRepeater [--link-log FILE] [--record DIR] [--lamp-port PORT]...\n"
           "  or:  VekRepeater --help | --version\n"
           "\n"
           "The audience board of one strip, full screen. It follows the strip saved in its\n"
           "settings file (sounds.vek), strip 1 at first; hold Shift while it starts to pick\n"
           "the layout by hand.\n"
           "\n"
           "  --link-log FILE   append a line to FILE when the link goes up or down, and the\n"
           "                    count of messages applied every 2 seconds and on the way out\n"
           "  --record DIR      keep everything the scoring machine sends, with the time it\n"
           "                    arrived, in a file per strip and day in DIR (read them with\n"
           "                    vek-decode stream --timed)\n"
           "  --lamp-port PORT  also probe this serial port (a device path such as\n"
           "                    /dev/ttyUSB0) for a DLP-IO8 or DLP-IOR4, after the ports\n"
           "                    the system names as one; may be given more than once\n"
           "  --help            print this text\n"
           "  --version         print the program's name and version\n";
}

// Looks at each argument with no notion of flag values, so the first --help, -h or --version wins.
// For example, "--link-log --version" prints the version line.
std::optional<std::string> RepeaterInformation(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") return RepeaterUsage();
        if (arg == "--version") return VersionLine("VekRepeater");
    }
    return std::nullopt;
}

}  // namespace vek
