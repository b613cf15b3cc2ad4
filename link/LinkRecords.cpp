// The link log and the recorder of a program's command line.
#include "link/LinkRecords.h"

#include <utility>

namespace vek {

LinkRecords::LinkRecords(std::string program, const std::optional<std::filesystem::path>& linkLog,
                         const std::optional<std::filesystem::path>& recordFolder,
                         std::uint64_t recordLimitBytes, std::FILE* errors)
    : program_(std::move(program)), errors_(errors) {
    if (linkLog) {
        log_.emplace(*linkLog);
        // When the log cannot be opened, the constructor returns before the recorder, so no
        // recording starts.
        if (!log_->IsOpen()) {
            std::fprintf(errors_, "%s: cannot write the link log %s\n", program_.c_str(),
                         linkLog->c_str());
            opened_ = false;
            return;
        }
    }
    if (recordFolder) {
        recorder_.emplace(RecorderSettings{.folder = *recordFolder, .limitBytes = recordLimitBytes},
                          [this](const std::string& reason) {
                              std::fprintf(errors_, "%s: recording stopped: %s\n", program_.c_str(),
                                           reason.c_str());
                          });
    }
}

}  // namespace vek
