// The four pool score-sheet windows as form data, built from one geometry table, and the
// scrolled viewport of the low-resolution window for 16 fencers.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "base/Twips.h"
#include "form/Form.h"
#include "form/FormDefinition.h"
#include "form/FormTypes.h"

namespace vek {

namespace PoolWindows {
inline constexpr std::string_view k8LoRez = "frmPool8_LoRez";
inline constexpr std::string_view k8Large = "frmPool8_720";
inline constexpr std::string_view k16LoRez = "frmPool16_LoRez";
inline constexpr std::string_view k16Large = "frmPool16_720";
}  // namespace PoolWindows

inline constexpr std::string_view kPoolSheetCaption = "Pool Score Sheet";

namespace PoolColours {
inline constexpr Colour kWindowBackground = kWhite;  // grid cells, names, position numbers
inline constexpr Colour kSilver = 0xC0C0C0;          // blanked lines, the side panel
inline constexpr Colour kDiagonal = kBlack;
inline constexpr Colour kVictories = kButtonFace;  // `Vs` boxes
inline constexpr Colour kCellText = kBlack;
inline constexpr Colour kFirstOfBout = 0x008000;   // the bout on the strip, first fencer's cell
inline constexpr Colour kSecondOfBout = 0xC00000;  // the same bout, second fencer's cell
inline constexpr Colour kHighlightText = kWhite;
}  // namespace PoolColours

// The result columns of a line, left to right: `Vs`, `TS`, `TR`, `Ind`, `Pl`.
inline constexpr std::array<std::string_view, 5> kPoolResultColumns{"Vs", "TS", "TR", "Ind", "Pl"};

// What places the grid, the names and the results of one window. Places are in twips inside
// the grid frame `Frame1`; column c of the grid is at x0 + c * pitch, line i at y0 + i * pitch.
struct PoolGeometry {
    std::string_view name;
    int positions = 8;   // lines of the window: 8 or 16
    bool large = false;  // the large-screen ("720") windows, which carry the live box
    int width = 0;
    int height = 0;
    int x0 = 0;
    int y0 = 0;
    int pitch = 0;
    int cell = 0;  // side of a grid cell; also the height of every line
    int numberX = 0;
    int numberWidth = 0;
    int nameX = 0;
    int nameWidth = 0;
    std::array<int, 5> resultX{};  // in the order of kPoolResultColumns
    std::array<int, 5> resultWidth{};
    Font names{};
    Font cells{};  // grid cells, position numbers and results
    Font headings{};
};

// The four windows: low-resolution and large-screen, 8 and 16 fencers.
std::span<const PoolGeometry> PoolGeometryTable();
std::optional<PoolGeometry> PoolGeometryFor(std::string_view window);

// The live box frame `fraBox` of the large-screen windows: place and size in the window.
std::optional<TwipsRect> PoolLiveBoxPlaceFor(std::string_view window);

// The low-resolution window for 16 fencers shows its grid frame `Frame1` through the picture
// box `Picture1`.
inline constexpr int kPoolViewportWidth = 7275;
inline constexpr int kPoolViewportHeight = 4185;
inline constexpr int kPoolScrolledFrameWidth = 11415;
inline constexpr int kPoolScrolledFrameHeight = 7575;

// The window named `name` (letter case aside), caption "Pool Score Sheet", with key preview
// for the quit key. Another name gives an empty definition.
FormDef PoolWindowLayout(std::string_view name);

// The scroll bars of the viewport move `Frame1` inside `Picture1` (top = -`VScroll1` value,
// left = -`HScroll1` value) and give the focus back to the window; the bars' ranges are the
// part of the frame that does not fit. A window without the viewport is left alone.
void InstallPoolViewport(Form& window);

}  // namespace vek
