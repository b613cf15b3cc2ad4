// The files the chaos mode names in its messages: pictures and score sheets that are damaged,
// huge, not what they claim, or no files at all.
#pragma once

#include <string>
#include <vector>

#include "tools/standin/DemoFolder.h"

namespace vek {

struct ChaosFiles {
    // Paths as the scoring machine sends them.
    std::vector<std::string> Pictures;  // for identity messages
    std::vector<std::string> Sheets;    // for score-sheet messages
    // What could not be made (a FIFO on a file system without them, ...): left out above.
    std::vector<std::string> Failed;
};

// The side of a huge picture, in pixels.
inline constexpr int kHugePictureSide = 30000;
// A score sheet larger than any real one.
inline constexpr int kHugeSheetBytes = 2 * 1024 * 1024;

// Makes, in `folder`, once (files already there are kept): a JPEG cut in half, a PNG of
// `hugeSide` pixels square (at 30000, under a megabyte on disk and 900 MB unpacked), a text
// named as a picture, a directory named as a picture, a FIFO, and score sheets cut short,
// overwritten with noise and 2 MB long. Both lists also name a file that does not exist and
// the device /dev/zero; the sheets also name the directory and the FIFO. Needs a Qt
// application (the JPEG is drawn).
ChaosFiles MakeChaosFiles(const DemoFolder& folder, int hugeSide = kHugePictureSide);

// The PNG file of a picture of `width` x `height` black pixels, written to `path` without
// ever holding the picture in memory. False when it could not be written.
bool WriteBlackPng(const std::string& path, int width, int height);

}  // namespace vek
