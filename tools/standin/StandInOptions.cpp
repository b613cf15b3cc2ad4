// Command line of the scoring-machine stand-in.
#include "tools/standin/StandInOptions.h"

#include <QHostAddress>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <set>

#include "base/Version.h"
#include "link/StripLabels.h"

namespace vek {
namespace {

std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ReadWhole(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Whether an option belongs to the command: the options of the newer commands belong to them
// alone.
bool OptionFits(const std::string& option, StandInMode mode) {
    using M = StandInMode;
    const auto in = [mode](std::initializer_list<M> modes) {
        return std::find(modes.begin(), modes.end(), mode) != modes.end();
    };
    if (option == "--count" || option == "--final-only" || option == "--linger" ||
        option == "--clients") {
        return in({M::Soak});
    }
    if (option == "--seed") return in({M::Soak, M::Chaos, M::Flap});
    if (option == "--pace") return in({M::Replay});
    if (option == "--day" || option == "--long-names" || option == "--speed") {
        return in({M::Demo});
    }
    if (option == "--lamp-every" || option == "--pool" || option == "--clock-from") {
        return in({M::Feed});
    }
    if (option == "--times" || option == "--min-gap" || option == "--max-gap" ||
        option == "--run-ms") {
        return in({M::Flap});
    }
    // The older commands took these without using them; the newer ones say so.
    if (option == "--seconds" || option == "--rate") return !in({M::Flap});
    if (option == "--also-strip") return !in({M::Flap, M::Feed});
    return true;
}

bool IsIPv4(const std::string& text) {
    QHostAddress address;
    return address.setAddress(QString::fromStdString(text)) &&
           address.protocol() == QAbstractSocket::IPv4Protocol;
}

}  // namespace

std::string StandInUsage() {
    return R"(Usage: vek-scoring-machine [demo] [--day] [--long-names] [--speed N] [options]
  or:  vek-scoring-machine replay FILE [--rate N | --pace recorded|fast] [options]
  or:  vek-scoring-machine record FILE [--seconds N] [options]
  or:  vek-scoring-machine soak [--count N] [--rate N] [--seed N] [--final-only] [options]
  or:  vek-scoring-machine chaos [--seconds N] [--rate N] [--seed N] [options]
  or:  vek-scoring-machine flap [--times N] [--min-gap MS] [--max-gap MS] [--seed N] [options]
  or:  vek-scoring-machine feed [--rate N] [--lamp-every MS] [--clock-from S] [--seconds N]
                                [--pool N] [options]
  or:  vek-scoring-machine --help | --version

Stands in for the scoring machine of a strip: announces its address once a second on the
strip's announcement port (UDP 65536 - 2n for strip number n) and serves the bout-state
stream on the strip's TCP port (65537 - 2n) to every client that connects.

Commands:
  demo           scripted bouts that loop until stopped: clock, touches, scores, cards,
                 priority, rest periods, side swap, match counters, team rounds, fencer
                 pictures, and the strip's score sheet rewritten and announced as each
                 bout begins and ends (the default): a bout of a pool of 8, the
                 semi-finals and final of a table of 8 ("Best 2 of 3" one time round, one
                 bout to 15 the next), the nine bouts of a team relay, and round again.
                 With --day, a day at the desk of the strip instead: a pool of 8, a pool
                 of 16, a table of 16, a table of 8 and a team relay, each a few bouts,
                 and round again. Each change of sheet is said as "sheet N: WHAT"
                 ("sheet 2: pool of 16").
  replay FILE    serves the bytes of FILE as they stand, one message at a time, to each
                 client from its start; when the file is through the connection stays open
                 and idle (the replay ends for that client, it does not loop). A black-box
                 recording (VekRepeater and VekScoreboard --record, vek-hub) is played once
                 instead, from the first client's greeting, read by read at the pace it
                 arrived (--pace recorded, the default) or at once (--pace fast), to the
                 clients connected; where the recording has the connection closed, the
                 clients' connections are closed too, and the next recorded connection plays
                 when a client greets again
  record FILE    acts as a client: waits for the strip's announcement, connects, greets and
                 writes every byte received to FILE for --seconds once connected
  soak           a competition day compressed: bouts back to back (every message kind,
                 fencers with pictures, the clock at 100 messages a second of bout time,
                 touches, cards, rest periods, side swaps, and after each bout the pool,
                 table or team sheet file rewritten and announced), --count messages, then
                 a fixed final state (pool sheet, identity, status, clock at 1:23, lamps
                 off), printed as JSON lines. The final state is then served to every new
                 client until stopped or --linger runs out. The same --seed, the same day.
  chaos          hostile input for --seconds: noise, unknown kinds, messages cut at every
                 byte, string lengths from -1 to 2^31-1, 64 KB strings, pictures and score
                 sheets that are damaged, huge, not pictures, folders, FIFOs or a device,
                 missing files, garbage datagrams and floods of them on the announcement
                 port, and connections reset mid-message (clients come back on the next
                 announcement). The files go under --data/chaos.
  flap           a scoring machine stopped and started --times times, a random gap between
                 --min-gap and --max-gap ms after each run of --run-ms ms; each run serves
                 a short bout and prints "restart N EPOCH-MS" when it starts announcing and
                 "reconnect N MS" for each client that greets
  feed           one steady bout for --seconds, to measure what following it costs a
                 program: the clock running down from --clock-from at --rate messages a
                 second (starting over when it runs out; below ten seconds it shows
                 hundredths, so that every message changes it), the left and right lamps
                 lit for --lamp-every ms and then out as long, the fencers with their names, clubs,
                 photos and flags, a score of 3:2 and the strip's pool sheet of --pool
                 fencers; a client that joins gets the bout as it stands

soak, chaos, flap and feed print a summary last, one "key value" a line on standard output;
everything else goes to standard error.

Options:
  --strip TEXT       strip number, pod label (B3) or name (default 1)
  --also-strip TEXT  demo, replay, soak, chaos: serve the same bout as this strip too
                     (repeatable; chaos sends its datagrams to the first strip only)
  --strips LIST      demo: serve many strips, each its own bout and score sheet: numbers,
                     ranges and pod labels separated by commas (1-20,B3); not with --strip
                     or --also-strip
  --day              demo: a day at the desk of the strip (see demo above)
  --long-names       demo: every fencer with the longest names and clubs a desk meets
  --speed N          demo: plays N times faster than real time (default 1, above 0)
  --host ADDR        IPv4 address announced and listened on (default 127.0.0.1)
  --to ADDR          send announcements to ADDR (default 127.0.0.1)
  --broadcast        send announcements to the broadcast address 255.255.255.255
  --rate N           demo: clock messages a second (default 10, above 0);
                     replay: messages a second, 0 for all at once (default 10);
                     soak: messages a second, 0 for as fast as the slowest client reads
                     (default 0); chaos: acts a second (default 20, above 0);
                     feed: clock messages a second, 0 for a clock that stands (default 10)
  --data DIR         demo, soak, chaos, flap, feed: data folder for pictures and score sheets
                     (default ./VekTVdata)
  --windows-paths    name files as C:\VekTVdata\... instead of local absolute paths
  --seconds N        record: how long to capture once connected (default 60);
                     chaos: how long to run (default 60); soak: the longest the day may
                     take before it is cut short and the final state sent (default 3600);
                     feed: how long to run, 0 until stopped (default 60)
  --count N          soak: messages of the day (default 1000000)
  --final-only       soak: send only the final state (what a fresh program compares against)
  --linger S         soak: exit S seconds after the final state (default: serve until stopped)
  --clients N        soak: start the day once N clients have greeted (default 0)
  --seed N           soak, chaos, flap: the seed of what varies (default 1)
  --pace P           replay of a recording: recorded (the pace it arrived) or fast
  --times N          flap: runs (default 1000)
  --min-gap MS       flap: shortest gap between runs (default 50)
  --max-gap MS       flap: longest gap between runs (default 500)
  --run-ms MS        flap: how long each run serves (default 1500)
  --lamp-every MS    feed: how long the lamps stay lit, and then out (default 2000; 0: never)
  --pool N           feed: fencers of the pool sheet, 4 to 16 (default 16)
  --clock-from S     feed: the seconds the clock runs down from, over and over (default 180)
  --help             this text
  --version          the program's name and version

Ctrl+C (SIGINT) or SIGTERM stops it. Bad options exit with code 2.
)";
}

std::string StandInVersion() {
    return VersionLine("vek-scoring-machine");
}

std::variant<StandInOptions, OptionsError> ParseStandInOptions(
    const std::vector<std::string>& args) {
    StandInOptions options;
    std::vector<std::string> positional;
    bool rateGiven = false;
    bool stripGiven = false;
    std::optional<std::string> stripList;
    std::set<std::string> given;  // options that belong to some commands only
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.Mode = StandInMode::Help;
            return options;
        }
        if (arg == "--version") {
            options.Mode = StandInMode::Version;
            return options;
        }
        if (arg == "--broadcast") {
            options.Broadcast = true;
        } else if (arg == "--day" || arg == "--long-names") {
            (arg == "--day" ? options.Day : options.LongNames) = true;
            given.insert(arg);
        } else if (arg == "--windows-paths") {
            options.WindowsPaths = true;
        } else if (arg == "--final-only") {
            options.FinalOnly = true;
            given.insert(arg);
        } else if (arg == "--count" || arg == "--seed" || arg == "--times" || arg == "--min-gap" ||
                   arg == "--max-gap" || arg == "--run-ms" || arg == "--clients" ||
                   arg == "--lamp-every" || arg == "--pool" || arg == "--clock-from") {
            const std::optional<std::string> v = value();
            if (!v) return OptionsError{arg + " needs a value"};
            const std::optional<std::uint64_t> n = ReadWhole(*v);
            if (!n) return OptionsError{arg + ": not a whole number: " + *v};
            given.insert(arg);
            const auto small = [&](int& field, std::uint64_t least) -> bool {
                if (*n < least || *n > 10'000'000) return false;
                field = static_cast<int>(*n);
                return true;
            };
            bool fits = true;
            if (arg == "--count") {
                options.Count = *n;
            } else if (arg == "--seed") {
                options.Seed = *n;
            } else if (arg == "--times") {
                fits = small(options.Times, 1);
            } else if (arg == "--min-gap") {
                fits = small(options.MinGapMs, 0);
            } else if (arg == "--max-gap") {
                fits = small(options.MaxGapMs, 0);
            } else if (arg == "--run-ms") {
                fits = small(options.RunMs, 10);
            } else if (arg == "--lamp-every") {
                fits = small(options.LampEveryMs, 0) &&
                       (options.LampEveryMs == 0 || options.LampEveryMs >= 10);
            } else if (arg == "--clock-from") {
                fits = small(options.ClockFromSeconds, 1) && options.ClockFromSeconds <= 5999;
            } else if (arg == "--pool") {
                fits = small(options.PoolSize, 4) && options.PoolSize <= 16;
            } else {
                fits = small(options.WaitForClients, 0);
            }
            if (!fits) return OptionsError{arg + ": out of range: " + *v};
        } else if (arg == "--linger") {
            const std::optional<std::string> v = value();
            if (!v) return OptionsError{arg + " needs a value"};
            const std::optional<double> n = ReadNumber(*v);
            if (!n || *n < 0) return OptionsError{arg + ": not a number of 0 or more: " + *v};
            options.Linger = *n;
            given.insert(arg);
        } else if (arg == "--speed") {
            const std::optional<std::string> v = value();
            if (!v) return OptionsError{arg + " needs a value"};
            const std::optional<double> n = ReadNumber(*v);
            if (!n || *n <= 0) return OptionsError{arg + ": not a number above 0: " + *v};
            options.Speed = *n;
            given.insert(arg);
        } else if (arg == "--also-strip") {
            const std::optional<std::string> v = value();
            if (!v) return OptionsError{arg + " needs a value"};
            options.AlsoStrips.push_back(AlsoServedStrip{.Strip = *v});
            given.insert(arg);
        } else if (arg == "--pace") {
            const std::optional<std::string> v = value();
            if (!v || (*v != "recorded" && *v != "fast")) {
                return OptionsError{"--pace needs recorded or fast"};
            }
            options.Pace = *v == "recorded" ? ReplayPace::Recorded : ReplayPace::Fast;
            given.insert(arg);
        } else if (arg == "--strips") {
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
                const std::optional<double> n = ReadNumber(*v);
                if (!n || *n < 0) return OptionsError{arg + ": not a number of 0 or more: " + *v};
                given.insert(arg);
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

    if (!positional.empty()) {
        const std::string& command = positional.front();
        if (command == "demo") {
            options.Mode = StandInMode::Demo;
        } else if (command == "replay") {
            options.Mode = StandInMode::Replay;
        } else if (command == "record") {
            options.Mode = StandInMode::Record;
        } else if (command == "soak") {
            options.Mode = StandInMode::Soak;
        } else if (command == "chaos") {
            options.Mode = StandInMode::Chaos;
        } else if (command == "flap") {
            options.Mode = StandInMode::Flap;
        } else if (command == "feed") {
            options.Mode = StandInMode::Feed;
        } else {
            return OptionsError{"unknown command: " + command};
        }
    }
    const bool takesFile =
        options.Mode == StandInMode::Replay || options.Mode == StandInMode::Record;
    const std::size_t wanted = takesFile ? 2 : 1;
    if (takesFile && positional.size() < 2) {
        return OptionsError{positional.front() + " needs a FILE"};
    }
    if (positional.size() > wanted)
        return OptionsError{"unexpected argument: " + positional[wanted]};
    if (takesFile) options.File = positional[1];
    const std::string command = positional.empty() ? "demo" : positional.front();
    for (const std::string& option : given) {
        if (!OptionFits(option, options.Mode)) return OptionsError{option + ": not for " + command};
    }
    if (options.Mode == StandInMode::Soak) {
        if (!rateGiven) options.Rate = 0;
        if (!given.contains("--seconds")) options.Seconds = 3600;
    }
    if (options.Mode == StandInMode::Chaos) {
        if (!rateGiven) options.Rate = 20;
        if (options.Rate <= 0) return OptionsError{"chaos: --rate must be above 0"};
    }
    if (options.Mode == StandInMode::Flap && options.MinGapMs > options.MaxGapMs) {
        return OptionsError{"flap: --min-gap is above --max-gap"};
    }
    if (options.Mode == StandInMode::Demo && rateGiven && options.Rate <= 0) {
        return OptionsError{"demo: --rate must be above 0"};
    }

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
        options.Strip = options.Strips.front().label;
    }
    options.StripNumber = StripNumberFromLabel(options.Strip, names);
    const std::optional<std::uint16_t> announcement = AnnouncementPort(options.StripNumber);
    const std::optional<std::uint16_t> stream = BoutStreamPort(options.StripNumber);
    if (options.Strip.empty() || options.StripNumber > 1023 || !announcement || !stream) {
        return OptionsError{"--strip: no ports for strip \"" + options.Strip + "\""};
    }
    options.AnnouncementPort = *announcement;
    options.BoutStreamPort = *stream;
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
