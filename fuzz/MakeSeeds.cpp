// make_fuzz_seeds: writes the seed inputs of the fuzz targets from the stand-in's message
// encoders and score-sheet writer. Usage: make_fuzz_seeds <seeds folder>; it fills
// <seeds folder>/stream/, <seeds folder>/sheet/ and <seeds folder>/sheet_windows/.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/WireMessages.h"
#include "sheets/SheetWriter.h"
#include "tests/support/SampleMessages.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool WriteSeed(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The stream target reads a control byte first (the seed of its arrival sizes).
Bytes StreamSeed(std::uint8_t cut, const Bytes& stream) {
    return Join({{cut}, stream});
}

// The seeds' own identity: received paths of every form the target tells apart (drive letters,
// a share, a climb out with "..", a Unix path, none), and a club of one space.
IdentityMessage Identity() {
    IdentityMessage m;
    m.MatchType = 7;
    m.LogoFile = "D:\\Fencing\\VekTVdata\\pix\\logo.jpg";
    m.Left = {"DUPONT Émile",
              "FRA",
              "Cercle d'Escrime",
              "C:\\VekTVdata\\pix\\dupont.jpg",
              "C:\\VekTVdata\\flags\\fra.bmp",
              "\\\\STRIP3\\Shared\\VekTVdata\\club.jpg"};
    m.Right = {"MÜLLER Jürgen",
               "GER",
               " ",
               "C:\\..\\..\\VekTVdata\\muller.jpg",
               "/usr/share/pixmaps/ger.bmp",
               ""};
    return m;
}

bool WriteStreamSeeds(const std::filesystem::path& folder) {
    const Bytes identity = EncodeIdentity(Identity());
    const Bytes status = EncodeStatus(test::SampleStatus());
    const Bytes clock = EncodeClock(test::SampleClock());
    const Bytes touch = EncodeTouch(test::SampleTouch());
    const Bytes sheet = EncodeScoreSheet(test::SampleSheet());
    const Bytes mixed = Join({identity, status, clock, touch, sheet, EncodeRestPeriod("01:30"),
                              clock, status, EncodeRestPeriod("00:00")});
    const std::vector<std::pair<std::string, Bytes>> seeds{
        {"identity", StreamSeed(0xFF, identity)},
        {"status", StreamSeed(0xFF, status)},
        {"touch", StreamSeed(0xFF, touch)},
        {"clock", StreamSeed(0xFF, clock)},
        {"score-sheet", StreamSeed(0xFF, sheet)},
        {"rest-period", StreamSeed(0xFF, EncodeRestPeriod("10:00"))},
        {"discard-kind-5", StreamSeed(0xFF, Join({status, {5, 1, 2}, clock}))},
        {"mixed", StreamSeed(0xFF, mixed)},
        {"mixed-cut-in-identity", StreamSeed(40, mixed)},
        {"short-status", StreamSeed(0xFF, Bytes(status.begin(), status.begin() + 5))},
        {"short-identity", StreamSeed(0xFF, Bytes(identity.begin(), identity.begin() + 3))},
        // Cut after four bytes: the clock arrives short, the touch in the second arrival.
        {"short-clock-then-touch",
         StreamSeed(4, Join({Bytes(clock.begin(), clock.begin() + 4), touch}))},
        {"huge-string-length",
         StreamSeed(0xFF, Join({{6, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, {'a', 'b', 'c'}}))},
        {"negative-string-length",
         StreamSeed(0xFF, Join({{6, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}, clock}))},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!WriteSeed(folder / (name + ".bin"), bytes)) return false;
    }
    return true;
}

// The stand-in's sample sheets of every kind, by seed name.
std::vector<std::pair<std::string, ScoreSheetState>> SampleSheetsByName() {
    return {
        {"pool-8", SamplePool(8)},
        {"pool-16", SamplePool(16)},
        {"table-8", SampleTable(8)},
        {"table-16", SampleTable(16)},
        {"team-relay", SampleTeam(MatchTypes::Relay)},
        {"team-best-5-of-9", SampleTeam(MatchTypes::BestFiveOfNine)},
    };
}

bool WriteSheetSeeds(const std::filesystem::path& folder) {
    for (const auto& [name, sheet] : SampleSheetsByName()) {
        if (!WriteSeed(folder / (name + ".veks"), EncodeScoreSheet(sheet))) return false;
    }
    return true;
}

// The sheet-window target reads a control byte first (odd: the low-resolution windows).
bool WriteSheetWindowSeeds(const std::filesystem::path& folder) {
    for (const auto& [name, sheet] : SampleSheetsByName()) {
        const Bytes file = EncodeScoreSheet(sheet);
        if (!WriteSeed(folder / (name + "-lorez.veks"), Join({{1}, file})) ||
            !WriteSeed(folder / (name + "-720.veks"), Join({{0}, file}))) {
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <seeds folder>\n");
        return 2;
    }
    const std::filesystem::path seeds = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(seeds / "stream", ec);
    std::filesystem::create_directories(seeds / "sheet", ec);
    std::filesystem::create_directories(seeds / "sheet_windows", ec);
    if (!vek::WriteStreamSeeds(seeds / "stream") || !vek::WriteSheetSeeds(seeds / "sheet") ||
        !vek::WriteSheetWindowSeeds(seeds / "sheet_windows")) {
        std::fprintf(stderr, "make_fuzz_seeds: could not write the seeds\n");
        return 1;
    }
    return 0;
}
