// The desktop's open-file dialog, asked for one file to read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vek {

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // Lets the operator choose an existing file, starting in `folder`. `filter` is "what is
    // shown|pattern" (for example "Score sheets|*.veks"); the pattern picks the files listed.
    // Nothing when the operator cancels. Waits for the operator while window events go on.
    virtual std::optional<std::string> ChooseFileToOpen(const std::string& folder,
                                                        std::string_view filter) = 0;
};

// "Score sheets|*.veks" in the desktop's own form, "Score sheets (*.veks)"; a filter without
// a bar is taken as the pattern alone.
std::string DesktopFilter(std::string_view filter);

class QtFileDialog final : public FileDialog {
public:
    std::optional<std::string> ChooseFileToOpen(const std::string& folder,
                                                std::string_view filter) override;
};

}  // namespace vek
