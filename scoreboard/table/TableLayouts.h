// The four direct-elimination table windows as form data: the bracket of the table of 8 and of
// the table of 16, generated from one geometry table, with the strip, tableau, time, referee
// and format labels, the two buttons and, in the large-screen windows, the live box.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "base/Twips.h"
#include "form/FormDefinition.h"
#include "form/FormTypes.h"

namespace vek {

namespace TableWindows {
inline constexpr std::string_view k8LoRez = "frmDE8_LoRez";
inline constexpr std::string_view k8Large = "frmDE8_720";
inline constexpr std::string_view k16LoRez = "frmDE16_LoRez";
inline constexpr std::string_view k16Large = "frmDE16_720";
}  // namespace TableWindows

inline constexpr std::string_view kTableOf8Caption = "DE Final Score Sheet";
inline constexpr std::string_view kTableOf16Caption = "Table of Sixteen";

namespace TableColours {
inline constexpr Colour kBox = 0xE0E0E0;       // names, scores and match texts
inline constexpr Colour kUpperRow = 0xC0FFC0;  // the match being fenced, upper row
inline constexpr Colour kLowerRow = 0xFFC0C0;  // the match being fenced, lower row
inline constexpr Colour kBracket = 0x0000FF;   // bracket lines
inline constexpr Colour kDivider = kWhite;     // `Line4` of the table of 16
inline constexpr Colour kBoxText = kBlack;
}  // namespace TableColours

// Seeds of the first column, top to bottom, as the bracket pairs them.
inline constexpr int kSeedsOf8[8] = {1, 8, 5, 4, 3, 6, 7, 2};
inline constexpr int kSeedsOf16[16] = {1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2};
// Seeds beside the semi-finals and the final of the table of 8, top to bottom.
inline constexpr int kSemiFinalSeeds[4] = {1, 4, 3, 2};
inline constexpr int kFinalSeeds[2] = {1, 2};

// What places the bracket and the rest of one window, in twips. The first column holds
// `size` rows in pairs (one pair a match), each pair followed by a gap that holds the match
// text; every later box sits level with the middle of the two boxes it is fed from.
struct TableGeometry {
    std::string_view name;
    int size = 8;        // fencers of the first column: 8 or 16
    bool large = false;  // the large-screen ("720") windows, which carry the live box
    int width = 0;
    int height = 0;
    int left = 0;  // the seed labels of the first column
    int top = 0;   // the first row
    int rowHeight = 0;
    int matchGap = 0;  // below each match of the first column
    int seedWidth = 0;
    int nameWidth = 0;
    int scoreWidth = 0;
    int stub = 0;        // the bracket line out of a row, to the line joining the pair
    int matchWidth = 0;  // match text boxes of the table of 16, right of the second column
    int lineWidth = 1;   // pixels
    Font names{};
    Font seeds{};
    Font matchTexts{};
    // The strip, tableau, time, referee and format labels: five title and value pairs, in
    // columns of `infoRows` from `infoLeft`, `infoTop`, `infoStep` apart downwards and
    // `infoColumnStep` apart across.
    int infoLeft = 0;
    int infoTop = 0;
    int infoRows = 5;
    int infoStep = 0;
    int infoColumnStep = 0;
    int infoTitleWidth = 0;
    int infoValueWidth = 0;
    Font info{};
    Font infoTitles{};
    // "Done" and "Show Controls" side by side from `buttonLeft`, or one above the other.
    int buttonLeft = 0;
    int buttonTop = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    bool buttonsStacked = false;
    Font buttons{};
};

std::span<const TableGeometry> TableGeometryTable();
std::optional<TableGeometry> TableGeometryFor(std::string_view window);

// The live box frame `fraBox` of the large-screen windows: place and size in the window.
std::optional<TwipsRect> TableLiveBoxPlaceFor(std::string_view window);

// The window named `name` (letter case aside), with key preview for the quit key. Another
// name gives an empty definition.
FormDef TableWindowLayout(std::string_view name);

}  // namespace vek
