// The caption of `fraBox`: made and read back.
#include "scoreboard/shell/LiveBoxCaption.h"

#include "link/StripLabels.h"

namespace vek {
namespace {

constexpr std::string_view kBoxCaptionPrefix = "Vek-TV Strip #";
// The prefix in characters, where the strip label starts.
constexpr int kStripPrefixLength = 14;

}  // namespace

std::string ConnectingBoxCaption(std::string_view stripText) {
    return std::string(kBoxCaptionPrefix) + std::string(stripText);
}

std::string ConnectedBoxCaption(std::string_view stripText, int stripNumber) {
    std::string caption = std::string(kBoxCaptionPrefix) + " " + std::string(stripText);
    if (!ReadStripNumberText(stripText)) caption += " (" + std::to_string(stripNumber) + ")";
    return caption;
}

std::string StripLabelFromCaption(const std::string& caption) {
    // Count characters, not bytes: the label after the prefix may hold any character.
    int characters = 0;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        const auto byte = static_cast<unsigned char>(caption[at]);
        if ((byte & 0xC0) == 0x80) continue;  // continues a character
        if (characters == kStripPrefixLength) return caption.substr(at);
        ++characters;
    }
    return {};
}

}  // namespace vek
