// The scoreboard's command line.
#include "scoreboard/app/ScoreboardOptions.h"

#include "base/Version.h"

namespace vek {

std::variant<ScoreboardOptions, ScoreboardOptionsError> ParseScoreboardOptions(
    const std::vector<std::string>& args) {
    ScoreboardOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--version") {
            options.Version = true;
        } else if (arg == "--connect") {
            options.Connect = true;
        } else if (arg == "--lorez") {
            options.LowResolution = true;
        } else if (arg == "--strip" || arg == "--open" || arg == "--link-log" ||
                   arg == "--record" || arg == "--shown-sheet") {
            if (!hasValue) return ScoreboardOptionsError{arg + " needs a value"};
            const std::string& value = args[++i];
            if (value.empty()) return ScoreboardOptionsError{arg + " needs a value"};
            (arg == "--strip"         ? options.Strip
             : arg == "--open"        ? options.Open
             : arg == "--record"      ? options.Record
             : arg == "--shown-sheet" ? options.ShownSheet
                                      : options.LinkLog) = value;
        } else {
            return ScoreboardOptionsError{"unknown option: " + arg};
        }
    }
    if (options.LowResolution && !options.ShownSheet) {
        return ScoreboardOptionsError{"--lorez needs --shown-sheet"};
    }
    if (options.ShownSheet &&
        (options.Strip || options.Connect || options.Open || options.LinkLog || options.Record)) {
        return ScoreboardOptionsError{"--shown-sheet takes no other option but --lorez"};
    }
    return options;
}

std::string ScoreboardUsage() {
    return "Usage: VekScoreboard [--strip TEXT] [--connect] [--open FILE] [--link-log FILE]\n"
           "                     [--record DIR]\n"
           "  or:  VekScoreboard --shown-sheet FILE [--lorez]\n"
           "  or:  VekScoreboard --help | --version\n"
           "\n"
           "The tournament desk's display of one strip: its live bout beside its pool sheet,\n"
           "elimination table or team relay sheet. Without options it starts with the first\n"
           "strip selected and waits for the operator.\n"
           "\n"
           "  --strip TEXT     select this strip at start-up: a number (12), a pod label (B3)\n"
           "                   or a name of the strip names file\n"
           "  --connect        then press \"Connect to Selected Strip\"\n"
           "  --open FILE      load a saved score sheet (.veks), as \"Load Saved File\" would\n"
           "  --link-log FILE  append a line to FILE when the link goes up or down, and the\n"
           "                   count of messages applied every 2 seconds and on the way out\n"
           "  --record DIR     keep everything the scoring machine sends, with the time it\n"
           "                   arrived, in a file per strip and day in DIR (read them with\n"
           "                   vek-decode stream --timed)\n"
           "  --shown-sheet FILE\n"
           "                   print as one JSON document the sheet window the desk shows\n"
           "                   for the saved score sheet FILE, as \"Load Saved File\" shows\n"
           "                   it, and exit (1: FILE cannot be read); no display is needed\n"
           "  --lorez          with --shown-sheet: the small windows, not the large-screen\n"
           "                   ones\n"
           "  --help           print this text\n"
           "  --version        print the program's name and version\n"
           "\n"
           "A shown window is \"window\" (its name, null when the file shows no sheet) and\n"
           "\"elements\", each by its name with its index in parentheses for a member of an\n"
           "array (\"Pl(3)\", \"FName(0)\"): \"text\", \"visible\", \"enabled\", \"back\" and\n"
           "\"fore\" (#RRGGBB), and for lists and combo boxes \"items\" and \"selected\" (-1:\n"
           "none). Timers and the live box (fraBox and what it holds) are left out.\n";
}

std::string ScoreboardVersion() {
    return VersionLine("VekScoreboard");
}

}  // namespace vek
