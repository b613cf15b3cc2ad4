// The link log and the black box's recorder a program's command line asks for, opened as the
// program starts, with what goes wrong written to the error output under the program's name:
//   <program>: cannot write the link log <file>
//   <program>: recording stopped: <reason>
// A disk that fails stops the recording, never the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "link/LinkLog.h"
#include "link/record/StreamRecorder.h"

namespace vek {

class LinkRecords {
public:
    // Opens the link log at `linkLog`, then, when it could be opened, starts the recorder
    // in `recordFolder` with at most `recordLimitBytes` (0: no limit); each only when given.
    LinkRecords(std::string program, const std::optional<std::filesystem::path>& linkLog,
                const std::optional<std::filesystem::path>& recordFolder,
                std::uint64_t recordLimitBytes = 0, std::FILE* errors = stderr);
    LinkRecords(const LinkRecords&) = delete;
    LinkRecords& operator=(const LinkRecords&) = delete;

    // False, its error line written, when the link log could not be opened: the program ends
    // then (with exit code 2), and no recording was started.
    bool Opened() const { return opened_; }
    // What the program hands its links; null when not asked for.
    LinkLog* Log() { return log_ ? &*log_ : nullptr; }
    StreamRecorder* Recorder() { return recorder_ ? &*recorder_ : nullptr; }

private:
    const std::string program_;
    std::FILE* const errors_;
    bool opened_ = true;
    std::optional<LinkLog> log_;
    std::optional<StreamRecorder> recorder_;
};

}  // namespace vek
