// The caption of the live box's frame `fraBox`: made when the operator connects and once the
// strip is connected, and read back by the sheet windows for the strip they show.
#pragma once

#include <string>
#include <string_view>

namespace vek {

// "Vek-TV Strip #12" when the operator connects; "Vek-TV Strip # 12" or
// "Vek-TV Strip # A1 (128)" once the strip is connected.
std::string ConnectingBoxCaption(std::string_view stripText);
std::string ConnectedBoxCaption(std::string_view stripText, int stripNumber);

// The strip label in a live box caption: the text after "Vek-TV Strip #", that is from the
// 15th character on; empty for a caption of 14 characters or fewer.
std::string StripLabelFromCaption(const std::string& caption);

}  // namespace vek
