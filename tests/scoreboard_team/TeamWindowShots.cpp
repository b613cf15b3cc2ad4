// Pictures of the two team windows, for looking at them: each window drawn by the generic
// renderer and filled by the team sheet from a sample match after four relay bouts, once as a
// relay and once as "Best 5 of 9", then a relay with all nine bouts fenced and its winners
// marked, with a live bout in the large-screen window.
//   vek-team-window-shots [FOLDER]   (default build/screenshots; run with an offscreen or X
//                                     display)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <string>

#include "artwork/RepeaterArtwork.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/team/TeamLayouts.h"
#include "scoreboard/team/TeamSheet.h"
#include "tests/support/WindowPicture.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

// The relay in its seventh bout; `finished`: all nine fenced, so the winners are marked.
bool Shoot(const PictureAssets& assets, std::string_view name, std::int16_t format,
           const char* label, const QString& folder, bool finished = false) {
    Form window{TeamWindowLayout(name), {.assets = &assets}};
    Form liveBox{LoRezLiveBoxLayout(), {.assets = &assets}};
    Form& box = IsLowResolutionTeamWindow(name) ? liveBox : window;
    ScoreSheetState sheet = SampleTeam(format);
    TeamSheet team{window, sheet, [&box]() -> Form& { return box; }};
    team.ResetTeamSheet();
    sheet = SampleTeam(format);
    const int totals[5][2] = {{24, 25}, {30, 28}, {35, 31}, {39, 36}, {45, 38}};
    for (int bout = 0; bout < (finished ? 5 : 2); ++bout) {
        RecordTeamBout(sheet, totals[bout][0], totals[bout][1]);
    }
    Element order = window.Element("lstOrderTeamBouts");
    order.Clear();
    for (const std::string& line : sheet.TeamOrder) order.AddItem(line);
    box.Element("fraBox").SetCaption("Vek-TV Strip #12");
    // Nothing in the sheet fills these; they are filled here to see where they go.
    window.Element("lblStartTime").SetCaption("14:20");
    window.Element("lblRefName").SetCaption("DUPONT Claire");
    team.FillTeamNames();
    team.FillTeamSheet();

    // The live bout.
    const int round = std::clamp<int>(sheet.SheetHeader.TeamRound, 1, 9);
    const RelayPair now = *RelayPairOf(sheet.TeamOrder[static_cast<std::size_t>(round - 1)]);
    box.Element("lblLeftName").SetCaption(sheet.FencerList.Entry(now.first).DisplayName);
    box.Element("lblRightName").SetCaption(sheet.FencerList.Entry(now.last).DisplayName);
    for (const char* element : {"lblLeftName", "lblRightName"}) {
        box.Element(element).SetForeColour(LiveBoxColours::kIdleBoxName);
    }
    box.Element("lblScore_Left").SetCaption("22");
    box.Element("lblScore_Right").SetCaption("21");
    box.Element("lblMins").SetCaption("1");
    box.Element("lblSecs").SetCaption("42");

    return SaveWindowPicture(
        window,
        folder + "/team-" + QString::fromUtf8(name.data(), name.size()) + "-" + label + ".png");
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::optional<QString> pictures = vek::PictureFolder(argc, argv);
    if (!pictures) return 1;
    const QString& folder = *pictures;
    vek::PictureAssets assets;
    vek::RegisterRepeaterArtwork(assets);
    bool ok = true;
    for (const std::string_view name : {vek::TeamWindows::kLoRez, vek::TeamWindows::kLarge}) {
        ok &= vek::Shoot(assets, name, vek::MatchTypes::Relay, "relay", folder);
        ok &= vek::Shoot(assets, name, vek::MatchTypes::BestFiveOfNine, "best5of9", folder);
        ok &= vek::Shoot(assets, name, vek::MatchTypes::Relay, "relay-finished", folder, true);
    }
    return ok ? 0 : 1;
}
