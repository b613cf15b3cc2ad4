// Command line of the scoring-machine stand-in.
#include "tools/scoring-machine/StandInOptions.h"

#include <QHostAddress>
#include <QString>
#include <charconv>
#include <cmath>

#include "link/StripLabels.h"

namespace vek {
namespace {

// Accepts the text only if std::from_chars reads all of it as a finite number. For example, "2.5"
// gives 2.5, while "2.5s", "" and " 5" give nullopt: either the parse stops before the end or it
// reads nothing. "inf" and "nan" parse but are refused by the isfinite check.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// QHostAddress also parses IPv6 text such as "::1", so the protocol check is what limits --host
// and --to to IPv4.
bool IsIPv4(const std::string& text) {
    QHostAddress address;
    return address.setAddress(QString::fromStdString(text)) &&
           address.protocol() == QAbstractSocket::IPv4Protocol;
}

}  // namespace

// main prints this text to stdout for --help, and to stderr after the message of a rejected
// command line.
std::string StandInUsage() {
    return R"(Usage: vek-scoring-machine [demo] [options]
       vek-scoring-machine replay FILE [options]
       vek-scoring-machine record FILE [--seconds N] [options]

Stands in for the scoring machine of a strip: announces its address once a second on the
strip's announcement port (UDP 65536 - 2n for strip number n) and serves the bout-state
stream on the strip's TCP port (65537 - 2n) to every client that connects.

Commands:
  demo           a scripted bout that loops until stopped: clock, touches, scores, cards,
                 priority, rest periods, side swap, match counters, team rounds, fencer
                 pictures and a pool sheet rewritten after each bout (the default)
  replay FILE    serves the bytes of FILE as they stand, one message at a time, to each
                 client from its start; when the file is through the connection stays open
                 and idle (the replay ends for that client, it does not loop)
  record FILE    acts as a client: waits for the strip's announcement, connects, greets and
                 writes every byte received to FILE for --seconds once connected

Options:
  --strip TEXT       strip number, pod label (B3) or name (default 1)
  --also-strip TEXT  demo and replay: serve the same bout as this strip too (repeatable)
  --strips LIST      demo: serve many strips, each its own bout and score sheet: numbers,
                     ranges and pod labels separated by commas (1-20,B3); not with --strip
                     or --also-strip
  --host ADDR        IPv4 address announced and listened on (default 127.0.0.1)
  --to ADDR          send announcements to ADDR (default 127.0.0.1)
  --broadcast        send announcements to the broadcast address 255.255.255.255
  --rate N           demo: clock messages a second (default 10, above 0);
                     replay: messages a second, 0 for all at once (default 10)
  --data DIR         demo: data folder for pictures and score sheet (default ./VekTVdata)
  --windows-paths    demo: name files as C:\VekTVdata\... instead of local absolute paths
  --seconds N        record: how long to capture once connected (default 60)
  --help             this text

Ctrl+C (SIGINT) or SIGTERM stops it. Bad options exit with code 2.
)";
}

// Reads the flags and their values in one pass and collects everything else as positional. It then
// settles the command and FILE, and resolves each strip label to a number and two ports. The first
// problem found ends parsing with an OptionsError.
std::variant<StandInOptions, OptionsError> ParseStandInOptions(
    const std::vector<std::string>& args) {
    StandInOptions options;
    std::vector<std::string> positional;
    bool rateGiven = false;
    bool stripGiven = false;
    std::optional<std::string> stripList;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and advances i so the loop skips it. The value is
        // taken even if it starts with "-", so "--strip --host" makes "--host" the strip. When the
        // flag is last, it returns nullopt and i is left alone.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // Help ends parsing at once, so anything after it goes unchecked. Any error found in
        // earlier arguments has already been returned.
        if (arg == "--help" || arg == "-h") {
            options.Mode = StandInMode::Help;
            return options;
        }
        if (arg == "--broadcast") {
            options.Broadcast = true;
        } else if (arg == "--windows-paths") {
            options.WindowsPaths = true;
        } else if (arg == "--also-strip") {
            const std::optional<std::string> v = value();
            if (!v) return OptionsError{arg + " needs a value"};
            // Only the label is kept here; its number and ports are filled in after the loop, once
            // the names table exists.
            options.AlsoStrips.push_back(AlsoServedStrip{.Strip = *v});
        } else if (arg == "--strips") {
            // Given twice, --strips keeps only the later list.
            stripList = value();
            if (!stripList) return OptionsError{arg + " needs a value"};
        } else if (arg == "--strip" || arg == "--host" || arg == "--to" || arg == "--rate" ||
                   arg == "--data" || arg == "--seconds") {
            const std::optional<std::string> v = value();
            if (!v) return OptionsError{arg + " needs a value"};
            if (arg == "--strip") {
                options.Strip = *v;
                stripGiven = true;
            } else if (arg == "--host" || arg == "--to") {
                if (!IsIPv4(*v)) return OptionsError{arg + ": not an IPv4 address: " + *v};
                (arg == "--host" ? options.Host : options.To) = *v;
            } else if (arg == "--data") {
                if (v->empty()) return OptionsError{"--data needs a folder"};
                options.Data = *v;
            } else {
                // --rate and --seconds share this check (finite and not below 0). The stricter
                // demo rule for --rate waits until the command is known, because the command may
                // come after the option.
                const std::optional<double> n = ReadNumber(*v);
                if (!n || *n < 0) return OptionsError{arg + ": not a number of 0 or more: " + *v};
                if (arg == "--rate") {
                    options.Rate = *n;
                    rateGiven = true;
                } else {
                    options.Seconds = *n;
                }
            }
        } else if (arg.starts_with("-") && arg != "-") {
            return OptionsError{"unknown option: " + arg};
        } else {
            positional.push_back(arg);
        }
    }

    // Only the first positional argument names the command; with none, Mode keeps the default it
    // was built with.
    if (!positional.empty()) {
        const std::string& command = positional.front();
        if (command == "demo") {
            options.Mode = StandInMode::Demo;
        } else if (command == "replay") {
            options.Mode = StandInMode::Replay;
        } else if (command == "record") {
            options.Mode = StandInMode::Record;
        } else {
            return OptionsError{"unknown command: " + command};
        }
    }
    // Demo takes no argument after its command; replay and record take exactly one FILE.
    const std::size_t wanted = options.Mode == StandInMode::Demo ? 1 : 2;
    if (options.Mode != StandInMode::Demo && positional.size() < 2) {
        return OptionsError{positional.front() + " needs a FILE"};
    }
    if (positional.size() > wanted)
        return OptionsError{"unexpected argument: " + positional[wanted]};
    if (options.Mode != StandInMode::Demo) options.File = positional[1];
    // Only a rate that was given is checked, and only for demo; replay accepts 0, meaning all
    // messages at once.
    if (options.Mode == StandInMode::Demo && rateGiven && options.Rate <= 0) {
        return OptionsError{"demo: --rate must be above 0"};
    }

    // The same table serves the --strips list and every single label, so pod labels and names
    // resolve the same way everywhere.
    StripNamesTable names;
    if (stripList) {
        if (options.Mode != StandInMode::Demo) return OptionsError{"--strips: demo only"};
        if (stripGiven || !options.AlsoStrips.empty()) {
            return OptionsError{"--strips: not with --strip or --also-strip"};
        }
        auto listed = ParseStripList(*stripList, names);
        if (auto* error = std::get_if<std::string>(&listed))
            return OptionsError{"--strips: " + *error};
        options.Strips = std::move(std::get<std::vector<ListedStrip>>(listed));
        // The first listed label becomes Strip, so the port check below also applies to it.
        options.Strip = options.Strips.front().label;
    }
    options.StripNumber = StripNumberFromLabel(options.Strip, names);
    const std::optional<std::uint16_t> announcement = AnnouncementPort(options.StripNumber);
    const std::optional<std::uint16_t> stream = BoutStreamPort(options.StripNumber);
    // Refuses an empty label, a number above 1023, or a number for which either port function
    // gives nothing.
    if (options.Strip.empty() || options.StripNumber > 1023 || !announcement || !stream) {
        return OptionsError{"--strip: no ports for strip \"" + options.Strip + "\""};
    }
    options.AnnouncementPort = *announcement;
    options.BoutStreamPort = *stream;
    // Each --also-strip is resolved and checked like the main strip; the first one without ports
    // ends parsing.
    for (AlsoServedStrip& also : options.AlsoStrips) {
        also.StripNumber = StripNumberFromLabel(also.Strip, names);
        const auto alsoAnnouncement = AnnouncementPort(also.StripNumber);
        const auto alsoStream = BoutStreamPort(also.StripNumber);
        if (also.Strip.empty() || also.StripNumber > 1023 || !alsoAnnouncement || !alsoStream) {
            return OptionsError{"--also-strip: no ports for strip \"" + also.Strip + "\""};
        }
        also.AnnouncementPort = *alsoAnnouncement;
        also.BoutStreamPort = *alsoStream;
    }
    return options;
}

}  // namespace vek
