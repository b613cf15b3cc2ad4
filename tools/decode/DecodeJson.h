// What the decode tool prints: each bout-state message as one JSON line, a score sheet as one
// JSON document (sheets/SheetJson.h), both with the field names the programs use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "link/BoutDecoder.h"
#include "sheets/SheetJson.h"  // SheetJson, for the sheet command

namespace vek {

// Decodes arrivals of the bout-state stream with the programs' own decoder and hands on one
// JSON line per message (no line end). Every line holds "offset" (of the message's first byte
// in the whole stream) and "kind" (identity, status, touch, clock, sheet, rest, discard); the
// messages with a header add "HeaderBytes" (how many header bytes arrived) and their fields;
// a field whose header byte did not arrive is left out. Text is UTF-8 of the Windows-1252
// bytes. A discard line holds the dropped "Kind" and "Bytes" (the kind byte included).
class JsonStreamDecoder {
public:
    explicit JsonStreamDecoder(std::function<void(const std::string&)> line);

    // One arrival at `nowMs`: every whole message is decoded at once, as a client does with
    // what its socket holds; a message cut at its end waits for the next arrival.
    void Arrive(std::span<const std::uint8_t> bytes, std::int64_t nowMs = 0);
    // The stream has ended: a message still waiting is decoded as far as it arrived.
    void End();
    // The connection closed: a message still waiting for its rest is dropped, told by a
    // discard line.
    void Close();

private:
    std::function<void(const std::string&)> line_;
    MemoryByteSource source_;
    BoutStreamDecoder decoder_;
    std::uint64_t arrived_ = 0;
};

// The lines of a whole recorded stream, fed as one arrival (`chunk` 0) or in arrivals of
// `chunk` bytes, then ended.
std::vector<std::string> DecodeStreamLines(std::span<const std::uint8_t> stream,
                                           std::size_t chunk = 0);

// The lines of a black-box recording (link/record/StreamRecording.h), each with "time" (when
// its read arrived: UTC, ISO 8601 to the microsecond) and "time_us" (the same in microseconds
// since 1970): a message's line the time of the read it came in, "offset" counted from its
// connection's start; and a line for each connection's "event": "connected"
// (with "host"), "closed", or "lost" (with "Bytes": what the recorder could not keep). False,
// with `error` set, when the file is no recording or ends with a record cut short (the lines
// before it are handed on).
bool DecodeRecording(const std::filesystem::path& file,
                     const std::function<void(const std::string&)>& line, std::string& error);
// "2026-12-13T21:04:05.123456Z" for microseconds since 1970.
std::string IsoTime(std::int64_t microseconds);
// A JSON line with "time" and "time_us" put first.
std::string WithTime(const std::string& line, std::int64_t microseconds);

}  // namespace vek
