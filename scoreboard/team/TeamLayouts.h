// The two team relay windows as form data: the low-resolution one and the large-screen one,
// which carries the live box. Both come from one layout drawn at two scales.
#pragma once

#include <optional>
#include <string_view>

#include "base/Twips.h"
#include "form/FormDefinition.h"
#include "form/FormTypes.h"

namespace vek {

namespace TeamWindows {
inline constexpr std::string_view kLoRez = "frmTeam_LoRez";
inline constexpr std::string_view kLarge = "frmTeam_720";
}  // namespace TeamWindows

inline constexpr std::string_view kTeamWindowCaption = "Team Round";

namespace TeamColours {
inline constexpr Colour kWindowBack = kBlack;
inline constexpr Colour kFrame = 0x808080;   // the two team frames
inline constexpr Colour kScoreA = 0xC00000;  // team A's score
inline constexpr Colour kScoreB = 0x008000;  // team B's score
inline constexpr Colour kRound = 0x0000FF;   // round number and pairing
inline constexpr Colour kBoxes = kWhite;     // names, scores, round
}  // namespace TeamColours

// The first team's three fencers and reserve are `NameA`(0..3), the second team's `NameB`(0..3).
inline constexpr int kTeamNameRows = 4;

// The live box frame `fraBox` of the large-screen window: place and size in the window.
inline constexpr TwipsRect kTeamLiveBoxPlace{13650, 7680, 6495, 2655};

// The window named `name` (letter case aside), caption "Team Round", black, with key preview
// for the quit key. Another name gives an empty definition.
FormDef TeamWindowLayout(std::string_view name);

// Whether `name` is one of the two team windows, and whether it is the low-resolution one.
bool IsTeamWindow(std::string_view name);
bool IsLowResolutionTeamWindow(std::string_view name);

}  // namespace vek
