// Reading the venue hub's options and configuration file.
#include "hub/app/HubOptions.h"

#include <QHostAddress>
#include <QString>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>

#include "base/Version.h"

namespace vek {
namespace {

constexpr const char* kUsage = R"usage(Usage: vek-hub --strips LIST [options]
  or:  vek-hub --help | --version

Follows every strip of LIST and publishes them (MQTT, web view). The hub shares each strip's
announcement port, so a VekScoreboard or VekRepeater on the same computer still hears its
strip when the scoring machine sends its announcements to the broadcast address.

  --strips LIST            numbers, ranges and pod labels or names of the strip names file,
                           separated by commas: 1-40,B3,Finals
  --names FILE             the strip names file (default: StripNames.vek in the data root)
  --data DIR               the data root under which the scoring machine's received paths are
                           found (default: NetRepData next to the program)
  --mqtt-host HOST         the MQTT broker (default localhost)
  --mqtt-port PORT         its port (default 1883)
  --mqtt-cafile FILE       connect with TLS, trusting this certificate authority
  --mqtt-user USER         the broker's user name
  --mqtt-password-file FILE  the file whose first line is the broker's password
  --http-port PORT         the web view's port (default 8080)
  --http-host ADDRESS      the address of this computer the web view listens on, such as
                           192.168.1.10 (default: every interface)
  --http-frame-ancestors SOURCES  the sites that may show the overlay inside a page of theirs
                           (a video mixer's), as a Content-Security-Policy source list: *
                           (default) any, 'none' none, or such as https://mixer.example.org;
                           the overview and the board never
  --http-feed-origins LIST the pages that may follow the strips live, separated by commas:
                           self (the hub's own pages), none (clients that name no origin, as
                           OBS's browser source), origins such as http://mixer.local:8000, or
                           * for any page (default: self,none)
  --link-log FILE          append a line to FILE when a strip's link goes up or down, and the
                           count of messages applied every 2 seconds and on the way out
  --record DIR             keep everything each strip's scoring machine sends, with the time
                           it arrived, in a file per strip and day in DIR (default: recordings
                           in the data root; "off": nothing); read them with vek-decode
                           stream --timed, show them again with vek-scoring-machine replay
  --record-limit-mb N      the most the recordings may take; past it the oldest days' files
                           are removed (default 4096; 0: no limit)
  --config FILE            the same settings as "key = value" lines (key: the option's name
                           without "--"; "#" starts a comment); options override the file
  --help                   this text
  --version                the program's name and version

Exit codes: 0 done, 1 no strip could be listened to, 2 bad usage.
)usage";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A source list of a Content-Security-Policy header: nothing that ends the directive or the
// header, no character a source never has.
bool IsSourceList(std::string_view text) {
    if (Trimmed(text).empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view(" *:/.-_'[]").find(c) != std::string_view::npos;
    });
}

// "self", "none", "*" or an origin: scheme, host and port, no path.
bool IsFeedOrigin(std::string_view text) {
    if (text == "self" || text == "none" || text == "*") return true;
    const auto scheme = text.find("://");
    if (scheme == std::string_view::npos ||
        (text.substr(0, scheme) != "http" && text.substr(0, scheme) != "https"))
        return false;
    const std::string_view rest = text.substr(scheme + 3);
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view(".-:[]").find(c) != std::string_view::npos;
    });
}

std::optional<std::uint16_t> Port(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 ||
        value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// Sets the setting `key` to `value`; an error message, or "" when it was taken.
std::string Set(HubOptions& o, const std::string& key, const std::string& value) {
    const auto port = [&](std::uint16_t& out) -> std::string {
        const auto p = Port(value);
        if (!p) return key + " needs a port from 1 to 65535, not \"" + value + "\"";
        out = *p;
        return {};
    };
    if (key == "mqtt-password") {
        return "no password is given as a setting: name the file holding it with "
               "mqtt-password-file";
    }
    if (value.empty()) return key + " needs a value";
    if (key == "strips") {
        o.Strips = value;
    } else if (key == "names") {
        o.Names = value;
    } else if (key == "data") {
        o.Data = value;
    } else if (key == "mqtt-host") {
        o.MqttHost = value;
    } else if (key == "mqtt-port") {
        return port(o.MqttPort);
    } else if (key == "mqtt-cafile") {
        o.MqttCaFile = value;
    } else if (key == "mqtt-user") {
        o.MqttUser = value;
    } else if (key == "mqtt-password-file") {
        o.MqttPasswordFile = value;
    } else if (key == "http-port") {
        return port(o.HttpPort);
    } else if (key == "http-host") {
        if (QHostAddress(QString::fromStdString(value)).isNull())
            return key + " needs an address such as 192.168.1.10, not \"" + value + "\"";
        o.HttpHost = value;
    } else if (key == "http-frame-ancestors") {
        if (!IsSourceList(value)) {
            std::string shown = value;  // one line, as every error is
            std::replace_if(
                shown.begin(), shown.end(), [](char c) { return c < ' '; }, '?');
            return key + " needs sources such as * or https://mixer.example.org, not \"" + shown +
                   "\"";
        }
        o.HttpFrameAncestors = value;
    } else if (key == "http-feed-origins") {
        o.HttpFeedOrigins.clear();
        std::string_view rest = value;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const std::string_view origin = Trimmed(rest.substr(0, comma));
            if (!IsFeedOrigin(origin))
                return key +
                       " needs self, none, * or origins such as http://mixer.local:8000, "
                       "not \"" +
                       std::string(origin) + "\"";
            o.HttpFeedOrigins.emplace_back(origin);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    } else if (key == "link-log") {
        o.LinkLog = value;
    } else if (key == "record") {
        o.Record = value;
    } else if (key == "record-limit-mb") {
        std::uint64_t mb = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), mb);
        if (error != std::errc() || end != value.data() + value.size() || mb > (1u << 30)) {
            return key + " needs a number of megabytes, not \"" + value + "\"";
        }
        o.RecordLimitMb = mb;
    } else {
        return "unknown setting \"" + key + "\"";
    }
    return {};
}

// The configuration file's settings into `o`; an error message, or "".
std::string ReadConfig(const std::filesystem::path& file, HubOptions& o) {
    std::ifstream in(file);
    if (!in) return "cannot read the configuration file " + file.string();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = line;
        text = Trimmed(text.substr(0, text.find('#')));
        if (text.empty()) continue;
        const auto equals = text.find('=');
        const std::string where = file.string() + " line " + std::to_string(number) + ": ";
        if (equals == std::string_view::npos) return where + "not \"key = value\"";
        const std::string key(Trimmed(text.substr(0, equals)));
        if (key == "config") return where + "a configuration file names no other";
        if (auto error = Set(o, key, std::string(Trimmed(text.substr(equals + 1))));
            !error.empty()) {
            return where + error;
        }
    }
    return {};
}

}  // namespace

std::variant<HubOptions, HubOptionsError> ParseHubOptions(const std::vector<std::string>& args) {
    // The options as key and value, in order, before anything is set.
    std::vector<std::pair<std::string, std::string>> given;
    HubOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.Help = true;
            return o;
        }
        if (arg == "--version") {
            o.Version = true;
            return o;
        }
        if (arg.rfind("--", 0) != 0) return HubOptionsError{"unexpected argument \"" + arg + "\""};
        std::string key = arg.substr(2);
        std::string value;
        if (const auto equals = key.find('='); equals != std::string::npos) {
            value = key.substr(equals + 1);
            key.resize(equals);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return HubOptionsError{"--" + key + " needs a value"};
        }
        given.emplace_back(std::move(key), std::move(value));
    }
    for (const auto& [key, value] : given) {
        if (key != "config") continue;
        if (value.empty()) return HubOptionsError{"--config needs a value"};
        o.Config = value;
    }
    if (o.Config) {
        if (auto error = ReadConfig(*o.Config, o); !error.empty()) return HubOptionsError{error};
    }
    for (const auto& [key, value] : given) {
        if (key == "config") continue;
        if (auto error = Set(o, key, value); !error.empty()) {
            // The setting's name as the command line spells it.
            if (error.rfind("unknown setting", 0) == 0)
                return HubOptionsError{"unknown option --" + key};
            if (error.rfind(key, 0) == 0) error = "--" + error;
            return HubOptionsError{error};
        }
    }
    if (o.Strips.empty()) return HubOptionsError{"no strips: give --strips LIST"};
    return o;
}

std::string HubUsage() {
    return kUsage;
}

std::string HubVersion() {
    return VersionLine("vek-hub");
}

}  // namespace vek
