// The chaos mode's acts.
#include "tools/standin/ChaosScript.h"

#include <algorithm>
#include <limits>

#include "link/WireMessages.h"
#include "tools/standin/DemoScript.h"

namespace vek {
namespace {

// How often each kind comes, against the others.
constexpr std::array<int, kChaosKinds> kWeights{3, 2, 4, 2, 1, 3, 3, 2, 1, 1, 4};

// Wire-string lengths from -1 up to 2^31-1, and the most negative one.
constexpr std::array<std::int32_t, 11> kStringLengths{-1,
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max(),
                                                      std::numeric_limits<std::int32_t>::max() - 1,
                                                      1 << 30,
                                                      1 << 24,
                                                      65537,
                                                      65536,
                                                      4096,
                                                      17,
                                                      -2};

// Writes the length as four little-endian bytes of its two's complement: -1 becomes FF FF FF FF,
// and the most negative value becomes 00 00 00 80.
void PutLength(std::vector<std::uint8_t>& out, std::int32_t length) {
    const auto value = static_cast<std::uint32_t>(length);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

// A zero-filled header as long as HeaderLength gives for the kind, with the kind in its first
// byte.
std::vector<std::uint8_t> Header(MessageKind kind) {
    std::vector<std::uint8_t> header(HeaderLength(static_cast<std::uint8_t>(kind)), 0);
    header[0] = static_cast<std::uint8_t>(kind);
    return header;
}

}  // namespace

const char* ChaosKindName(ChaosKind kind) {
    // Indexed by the enum's value, so the names must stay in ChaosKind's order.
    static constexpr std::array<const char*, kChaosKinds> kNames{
        "random_bytes",   "unknown_kind",      "cut_message", "string_length",
        "long_strings",   "bad_pictures",      "bad_sheet",   "garbage_datagrams",
        "datagram_flood", "reset_mid_message", "valid"};
    return kNames[static_cast<std::size_t>(kind)];
}

ChaosScript::ChaosScript(std::uint64_t seed, ChaosFiles files, DemoFolder folder)
    : random_(seed), files_(std::move(files)), folder_(std::move(folder)) {
    // Every kind of message, with strings in the identity and the sheet path.
    const ScoreSheetState pool = DemoPool("1");
    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::ThreePeriods);
    identity.LogoFile = folder_.SentPath(DemoLogoFile());
    identity.Left = DemoFencerSide(pool, 1, folder_);
    identity.Right = DemoFencerSide(pool, 2, folder_);
    StatusMessage status;
    status.ByteA = 0xFF;
    status.ByteB = 0xFF;
    status.ScoreLeft = 14;
    status.ScoreRight = 15;
    ClockMessage clock;
    clock.Minutes = 2;
    clock.Seconds = 59;
    clock.Period = 1;
    TouchMessage touch;
    touch.TouchLamps = 0xFF;
    ScoreSheetMessage sheet;
    sheet.ScoreSheetFile = folder_.SentPath(DemoSheetFile(1));
    // These six encoded messages are what CutMessage splits and what GoodMessage picks from.
    cutTemplates_ = {EncodeIdentity(identity), EncodeStatus(status),    EncodeTouch(touch),
                     EncodeClock(clock),       EncodeScoreSheet(sheet), EncodeRestPeriod("01:00")};

    const std::string longText(kLongString, 'W');
    IdentityMessage longIdentity;
    longIdentity.LogoFile = longText;
    // The logo and the six strings of each side are 13 strings of 64 KB, about 832 KB in all.
    for (SideIdentity* side : {&longIdentity.Left, &longIdentity.Right}) {
        side->Name = side->Country = side->ClubName = longText;
        side->PhotoFile = side->FlagFile = side->ClubLogoFile = longText;
    }
    longIdentity_ = EncodeIdentity(longIdentity);
    ScoreSheetMessage longSheet;
    longSheet.ScoreSheetFile = longText;
    longSheet_ = EncodeScoreSheet(longSheet);
}

ChaosAct ChaosScript::Next() {
    int total = 0;
    // The weights add up to 26. A pick of 5 moves past kind 0 (5 - 3 = 2) and kind 1 (2 - 2 = 0),
    // then stops at kind 2, CutMessage.
    for (const int w : kWeights) total += w;
    auto pick = static_cast<int>(Below(static_cast<std::uint64_t>(total)));
    std::size_t kind = 0;
    while (pick >= kWeights[kind]) pick -= kWeights[kind++];
    return Make(static_cast<ChaosKind>(kind));
}

std::vector<std::uint8_t> ChaosScript::Noise(std::size_t most) {
    // The size is between 1 and `most`, never empty, which UnknownKind relies on when it writes
    // front(). Each byte is the low 8 bits of a 64-bit draw.
    std::vector<std::uint8_t> bytes(1 + Below(most));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random_());
    return bytes;
}

std::vector<std::uint8_t> ChaosScript::GoodMessage() {
    return cutTemplates_[Below(cutTemplates_.size())];
}

std::string ChaosScript::GarbageDatagram() {
    // Below(10) selects one of ten shapes, and 9 falls to the default.
    switch (Below(10)) {
        case 0: {
            const std::vector<std::uint8_t> noise = Noise(512);
            return {noise.begin(), noise.end()};
        }
        case 1:
            return "";
        case 2:
            return "1.2.3";  // two dots: not an address
        case 3:
            return "a.b.c.d";  // looks like one, names nothing
        case 4:
            return "999.999.999.999";
        case 5:
            return "127.0.0.2";  // loopback, but nobody serves there
        case 6:
            return "255.255.255.255";
        case 7:
            return std::string(1400, '.');
        case 8:
            return std::string("127.0.0.1\r\n\0garbage", 19);  // the address, and more
        default:
            return std::string(8000, '7') + "...";
    }
}

ChaosAct ChaosScript::Make(ChaosKind kind) {
    ChaosAct act;
    act.Kind = kind;
    switch (kind) {
        case ChaosKind::RandomBytes:
            act.Pieces.push_back(Noise(2048));
            break;
        case ChaosKind::UnknownKind: {
            std::vector<std::uint8_t> bytes = Noise(64);
            static constexpr std::array<std::uint8_t, 5> kFew{0, 5, 8, 0x7F, 0xFF};
            // Half the time the first byte comes from kFew; otherwise it is 8 + Below(248), a
            // value from 8 to 255.
            bytes.front() = Below(2) == 0 ? kFew[Below(kFew.size())]
                                          : static_cast<std::uint8_t>(8 + Below(248));
            act.Pieces.push_back(std::move(bytes));
            break;
        }
        case ChaosKind::CutMessage: {
            // Every template is cut after each of its bytes in turn, one cut an act.
            const std::vector<std::uint8_t>& whole = cutTemplates_[cutTemplate_];
            const auto at = static_cast<long>(cutAt_);
            act.Pieces.emplace_back(whole.begin(), whole.begin() + at);
            act.Pieces.emplace_back(whole.begin() + at, whole.end());
            if (++cutAt_ >= whole.size()) {
                cutAt_ = 1;
                cutTemplate_ = (cutTemplate_ + 1) % cutTemplates_.size();
            }
            break;
        }
        case ChaosKind::StringLength: {
            // The lengths are used in turn, one for each act of this kind, repeating after eleven.
            const std::int32_t length = kStringLengths[stringLength_++ % kStringLengths.size()];
            std::vector<std::uint8_t> bytes =
                Header(Below(2) == 0 ? MessageKind::Identity : MessageKind::ScoreSheet);
            PutLength(bytes, length);
            const std::string text = "C:\\VekTVdata\\x";
            bytes.insert(bytes.end(), text.begin(), text.end());
            act.Pieces.push_back(std::move(bytes));
            break;
        }
        case ChaosKind::LongStrings:
            act.Pieces.push_back(Below(2) == 0 ? longIdentity_ : longSheet_);
            break;
        case ChaosKind::BadPictures: {
            // The logo decides how the pictures' paths are taken: sometimes a bad one too.
            const auto bad = [&] {
                // Bad files are used round-robin, and each identity takes six or seven of them. An
                // empty list gives empty paths.
                return files_.Pictures.empty()
                           ? std::string()
                           : files_.Pictures[badFile_++ % files_.Pictures.size()];
            };
            IdentityMessage identity;
            identity.MatchType = static_cast<std::uint8_t>(MatchTypes::ThreePeriods);
            identity.LogoFile = Below(4) == 0 ? bad() : folder_.SentPath(DemoLogoFile());
            identity.Left.Name = "Chaos Left";
            identity.Right.Name = "Chaos Right";
            for (SideIdentity* side : {&identity.Left, &identity.Right}) {
                side->PhotoFile = bad();
                side->FlagFile = bad();
                side->ClubLogoFile = bad();
            }
            act.Pieces.push_back(EncodeIdentity(identity));
            break;
        }
        case ChaosKind::BadSheet: {
            ScoreSheetMessage sheet;
            if (!files_.Sheets.empty()) {
                // With no bad sheets the message keeps its default path.
                sheet.ScoreSheetFile = files_.Sheets[Below(files_.Sheets.size())];
            }
            act.Pieces.push_back(EncodeScoreSheet(sheet));
            break;
        }
        case ChaosKind::GarbageDatagrams:
            // Between one and three garbage datagrams.
            for (std::uint64_t n = 1 + Below(3); n > 0; --n) {
                act.Datagrams.push_back(GarbageDatagram());
            }
            break;
        case ChaosKind::DatagramFlood:
            for (int n = 0; n < kFloodDatagrams; ++n) act.Datagrams.push_back(GarbageDatagram());
            break;
        case ChaosKind::ResetMidMessage: {
            const std::vector<std::uint8_t> whole = GoodMessage();
            // The cut falls between 1 and size - 1, so at least one byte is sent and at least one
            // is held back. Only the first part is sent before the reset.
            const auto at = static_cast<long>(1 + Below(whole.size() - 1));
            act.Pieces.emplace_back(whole.begin(), whole.begin() + at);
            act.ResetAfter = true;
            break;
        }
        case ChaosKind::Valid:
            act.Pieces.push_back(GoodMessage());
            break;
    }
    return act;
}

}  // namespace vek
