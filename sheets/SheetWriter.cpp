// The score-sheet writer: the file's bytes, and their safe replacement of the file on disk.
#include "sheets/SheetWriter.h"

#include <fstream>
#include <system_error>

#include "sheets/SheetEncoding.h"

namespace vek {

std::vector<std::uint8_t> EncodeScoreSheet(const ScoreSheetState& sheet) {
    return EncodeSheetFile(sheet);
}

// Returns exactly what EncodeSheetFile produces, so the file written by WriteScoreSheet and the
// bytes the tests compare come from the same encoder.
bool WriteScoreSheet(const std::filesystem::path& path, const ScoreSheetState& sheet) {
    const std::vector<std::uint8_t> bytes = EncodeScoreSheet(sheet);
    // The bytes go first to `path` with ".partial" appended, and are renamed over the target only
    // after the whole stream has closed without error, so the target keeps its old contents when
    // any step fails.
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the stream's buffer, so the check after close also catches write errors
        // that show only at the flush.
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing regular file at `path`; when it fails, the
    // partial file is removed, and errors from that removal are ignored because the result is
    // false either way.
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

}  // namespace vek
