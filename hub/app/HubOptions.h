// Command line and configuration file of the venue hub. The configuration file holds the same
// settings as `key = value` lines (the option's name without "--"); an option given on the
// command line overrides the file. No password is ever an option: only the file holding it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vek {

struct HubOptions {
    std::string Strips;                          // the strip list, read with the names file
    std::optional<std::filesystem::path> Names;  // the strip names file (default: the data root's)
    std::optional<std::filesystem::path> Data;   // the data root (default: next to the program)
    std::string MqttHost = "localhost";
    std::uint16_t MqttPort = 1883;
    std::optional<std::filesystem::path> MqttCaFile;  // TLS to the broker with this authority
    std::string MqttUser;
    std::optional<std::filesystem::path> MqttPasswordFile;  // its first line is the password
    std::uint16_t HttpPort = 8080;
    std::string HttpHost;  // the address the web view listens on ("": every interface)
    // The sites that may show the overlay inside a page of theirs (a video mixer's), as a
    // Content-Security-Policy source list.
    std::string HttpFrameAncestors = "*";
    // The pages that may open the feed: "self", "none" (clients that name no origin), origins
    // such as "http://mixer.local:8000", or "*".
    std::vector<std::string> HttpFeedOrigins = {"self", "none"};
    std::optional<std::filesystem::path> Config;
    std::optional<std::filesystem::path> LinkLog;  // records the links going up and down
    // The black box's folder (default: recordings in the data root); "off" records nothing.
    std::optional<std::filesystem::path> Record;
    std::uint64_t RecordLimitMb = 4096;  // the recordings' most, oldest days removed past it
    bool Help = false;
    bool Version = false;
};

struct HubOptionsError {
    std::string Message;
};

// Reads the arguments after the program name, and the configuration file `--config` names
// first. Every error is one line for the user; the caller prints it with the usage text and
// exits with code 2.
std::variant<HubOptions, HubOptionsError> ParseHubOptions(const std::vector<std::string>& args);

std::string HubUsage();
std::string HubVersion();  // what --version prints

}  // namespace vek
