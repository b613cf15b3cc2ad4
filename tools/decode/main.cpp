// vek-decode: shows a field technician what a scoring machine really sent.
#include <QCoreApplication>
#include <QTimer>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/Version.h"
#include "link/StripLabels.h"
#include "link/qt/StripListener.h"
#include "platform/SignalStop.h"
#include "sheets/SheetReader.h"
#include "tools/decode/DecodeJson.h"

namespace {

// Printed on --help and after every usage error.
constexpr const char* kUsage = R"usage(Usage: vek-decode stream FILE [--chunk N]
  or:  vek-decode stream --timed FILE
  or:  vek-decode sheet FILE
  or:  vek-decode live [--strip TEXT] [--seconds N] [--timed]
  or:  vek-decode --help | --version

  stream FILE   prints every message of a recorded bout-state stream (see vek-scoring-machine
                record) as one JSON line, decoded as VekRepeater and VekScoreboard decode it.
                The whole file is one arrival, or arrivals of N bytes with --chunk N, as the
                network may cut it: a message cut between two arrivals is decoded when its
                rest arrives, so every N gives the same lines.
                With --timed, FILE is a black-box recording (VekRepeater and VekScoreboard
                --record, vek-hub): each read as it arrived, each line with "time" (UTC, to
                the microsecond) and "time_us" (microseconds since 1970), "offset" counted
                from its connection's start, and a line for each connection's "event":
                "connected" (with "host"), "closed", or "lost" (with "Bytes" the recorder
                could not keep).
  sheet FILE    prints a score-sheet file as one JSON document, read as VekScoreboard reads it.
                (The sheet window VekScoreboard shows for it: VekScoreboard --shown-sheet FILE.)
  live          waits for the announcement of the strip's scoring machine, connects, greets,
                and prints the messages as JSON lines as they arrive (until Ctrl+C, or for
                --seconds N). --strip takes a number, a pod label (B3) or a name (default 1).
                With --timed, each line has "time" and "time_us" as in stream --timed: when
                the read it came in arrived.

Each line holds "offset" (of the message's first byte; in live mode counted from the
connection's start) and "kind": identity, status, touch, clock, sheet, rest or discard.
Messages with a header add "HeaderBytes", the number of its header bytes that arrived; a
field whose byte did not arrive is left out. Then the fields by name: identity "MatchType",
"LogoFile", "Left"/"Right" (Name, Country, ClubName, PhotoFile, FlagFile, ClubLogoFile);
status "ClockWhite", "SoundOn", "PriorityLeft", "PriorityRight", "CardLeft", "CardRight"
(None, Yellow, Red), "FormatPeriods", "TeamRound", "SidesSwapped", "StatusBit7",
"ScoreLeft", "ScoreRight", "MatchLeft", "MatchRight", "Weapon", "StatusSound"; touch
"TouchLamps" (its eight flags and the "Byte"), "TouchSound"; clock "Minutes", "Seconds",
"Hundredths", "Period", "ScoringDisarmed", "ClockSound", "NonCombat" (None, Yellow, Red, or
the number when it names none); sheet "ScoreSheetFile"; rest "RestText"; discard the "Kind"
byte and the "Bytes" dropped: a kind that is no message drops everything that waited with it,
and a message whose rest did not come within a second, or before its connection closed, is
dropped. Text is UTF-8 of the Windows-1252 bytes.

A sheet shows "Opened", "Complete" (every block the header asks for was read in full),
"BytesRead", "SheetHeader", "FencerList" (seats 1 to 16) and the block of its kind: pool bouts
and bout order rows up to PoolBoutCount; both tables and MatchScores; or team bouts and order.

--help prints this text, --version the program's name and version.

Exit codes: 0 done, 1 a file could not be read or the strip not listened to, 2 bad usage.
)usage";

// Every usage error exits with 2, as the usage text states.
int Usage(const std::string& error) {
    std::cerr << "vek-decode: " << error << "\n\n" << kUsage;
    return 2;
}

// Reads the whole file as bytes; only a file that cannot be opened gives nullopt.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The whole text must parse as a number. `!(value >= 0)` rejects negatives and also NaN, for which
// every comparison is false. For example, "2.5" passes, while "2s" and "-1" do not.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !(value >= 0)) return std::nullopt;
    return value;
}

int Live(const std::string& strip, std::optional<double> seconds, bool timed) {
    vek::BlockStopSignals();
    // QCoreApplication needs argc and argv that outlive it; both live in this frame until exec
    // returns.
    int argc = 1;
    char program[] = "vek-decode";
    char* argv[] = {program, nullptr};
    QCoreApplication app(argc, argv);
    vek::StripNamesTable names;
    const int number = vek::StripNumberFromLabel(strip, names);
    const auto announcement = vek::AnnouncementPort(number);
    const auto stream = vek::BoutStreamPort(number);
    // An empty strip, a number above 1023, or a strip with no announcement or stream port counts
    // as bad usage and exits with 2.
    if (strip.empty() || number > 1023 || !announcement || !stream) {
        return Usage("--strip: no ports for strip \"" + strip + "\"");
    }
    vek::StripListener listener(*announcement, *stream);
    if (!listener.Start()) {
        std::cerr << "vek-decode: cannot listen on UDP port " << *announcement << ": "
                  << listener.ErrorString().toStdString() << "\n";
        return 1;
    }
    std::cerr << "vek-decode: waiting for the announcement of strip \"" << strip << "\" (number "
              << number << ") on UDP port " << *announcement << "\n";
    std::optional<vek::JsonStreamDecoder> decoder;
    // Wall-clock microseconds of the latest read. It is set before Arrive, so the timed lines
    // printed during that Arrive carry it.
    std::int64_t arrived = 0;
    QObject::connect(&listener, &vek::StripListener::Connected, [&](const QString& host) {
        std::cerr << "vek-decode: connected to " << host.toStdString() << " port " << *stream
                  << "\n";
        // Each connection gets a new decoder, replacing the previous one, so offsets restart at 0.
        // The line lambda reads timed and arrived by reference from this frame.
        decoder.emplace([&](const std::string& line) {
            // endl flushes each line, so lines show as they arrive even when the output goes to a
            // pipe.
            std::cout << (timed ? vek::WithTime(line, arrived) : line) << std::endl;
        });
    });
    // Bytes that arrive before any Connected signal are not decoded.
    QObject::connect(&listener, &vek::StripListener::BytesArrived, [&](const QByteArray& bytes) {
        arrived = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
        if (decoder) {
            // The decoder's clock is the steady clock, so its one-second wait for a message's rest
            // is not moved by changes to the wall clock.
            decoder->Arrive(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      static_cast<std::size_t>(bytes.size())),
                            std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
        }
    });
    QObject::connect(&listener, &vek::StripListener::Disconnected, [&decoder] {
        // Reports an unfinished message as a discard line; the decoder stays until the next
        // connection replaces it.
        if (decoder) decoder->Close();
        std::cerr << "vek-decode: connection closed; waiting for the next announcement\n";
    });
    vek::SignalStop stop;
    // A stop signal ends the event loop, so Live returns normally.
    QObject::connect(&stop, &vek::SignalStop::Stopped, &app, [&app](int) { app.quit(); });
    if (seconds)
        QTimer::singleShot(static_cast<int>(std::lround(*seconds * 1000)), &app,
                           &QCoreApplication::quit);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The first argument is the command or --help/--version; options are read only after the
    // command.
    if (args.empty()) return Usage("a command is needed");
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << vek::VersionLine("vek-decode");
        return 0;
    }
    const std::string& command = args[0];
    std::vector<std::string> positional;
    std::size_t chunk = 0;
    std::string strip = "1";
    std::optional<double> seconds;
    bool timed = false;
    // --help after the command also prints the usage and exits with 0, before the other arguments
    // are checked.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--chunk" || arg == "--strip" || arg == "--seconds") {
            // The options that take a value consume the next argument, so that value is never read
            // as a file or an option.
            if (i + 1 >= args.size()) return Usage(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--strip") {
                strip = value;
                continue;
            }
            const std::optional<double> n = Number(value);
            if (!n) return Usage(arg + ": not a number of 0 or more: " + value);
            if (arg == "--chunk") {
                // A chunk must be a whole number of at least 1: "4.0" is taken as 4, while "0.5"
                // and "0" are rejected.
                if (*n < 1 || *n != std::floor(*n))
                    return Usage("--chunk: a whole number of bytes, 1 or more");
                chunk = static_cast<std::size_t>(*n);
            } else {
                seconds = *n;
            }
        } else if (arg == "--timed") {
            timed = true;
        } else if (arg.starts_with("-")) {
            return Usage("unknown option: " + arg);
        } else {
            positional.push_back(arg);
        }
    }

    if (command == "live") {
        if (!positional.empty()) return Usage("unexpected argument: " + positional[0]);
        return Live(strip, seconds, timed);
    }
    // The checks run in this order, so a wrong command is reported before a missing FILE or a
    // misplaced --timed.
    if (command != "stream" && command != "sheet") return Usage("unknown command: " + command);
    if (positional.size() != 1) return Usage(command + " needs one FILE");
    if (timed && command == "sheet") return Usage("--timed is for stream and live");
    if (timed && chunk != 0) return Usage("--timed takes the reads as they arrived: no --chunk");
    // A timed stream exits with 1 when the file is no recording or ends cut short; the lines
    // before the cut are still printed.
    if (timed) {
        std::string error;
        const bool whole = vek::DecodeRecording(
            positional[0], [](const std::string& line) { std::cout << line << "\n"; }, error);
        if (!whole) std::cerr << "vek-decode: " << error << "\n";
        return whole ? 0 : 1;
    }
    if (command == "sheet") {
        vek::ScoreSheetState sheet;
        const vek::SheetReadResult read = vek::ReadScoreSheetFile(positional[0], sheet);
        // Only a sheet that could not be opened fails; a sheet read only in part is still printed.
        if (!read.Opened) {
            std::cerr << "vek-decode: cannot read " << positional[0] << "\n";
            return 1;
        }
        std::cout << vek::SheetJson(sheet, read) << "\n";
        return 0;
    }
    const auto bytes = ReadFile(positional[0]);
    if (!bytes) {
        std::cerr << "vek-decode: cannot read " << positional[0] << "\n";
        return 1;
    }
    // Every line is collected first, so nothing is printed until the whole file has been decoded.
    for (const std::string& line : vek::DecodeStreamLines(*bytes, chunk)) std::cout << line << "\n";
    return 0;
}
