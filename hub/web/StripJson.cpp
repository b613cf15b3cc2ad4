#include "hub/web/StripJson.h"

#include <QString>

namespace vek {

namespace {

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

const char* CardName(CardState card) {
    switch (card) {
        case CardState::Yellow:
            return "yellow";
        case CardState::Red:
            return "red";
        case CardState::None:
            break;
    }
    return "none";
}

const char* WeaponName(std::int16_t weapon) {
    switch (weapon) {
        case 1:
            return "epee";
        case 2:
            return "sabre";
        default:
            return "foil";
    }
}

QJsonObject Side(const SideIdentity& who, std::int16_t score, std::int16_t matches, CardState card,
                 bool priority, bool valid, bool offTarget, bool blocking, bool sbc) {
    return QJsonObject{
        {"name", Text(who.Name)},
        {"country", Text(who.Country)},
        {"club", Text(who.ClubName)},
        {"score", score},
        {"matches", matches},
        {"card", CardName(card)},
        {"priority", priority},
        {"lamps",
         QJsonObject{
             {"valid", valid}, {"offTarget", offTarget}, {"blocking", blocking}, {"sbc", sbc}}},
    };
}

}  // namespace

QJsonObject StripJson(const HubStrip& strip, std::int64_t nowMs) {
    const BoutState& b = strip.bout;
    const StatusGroup& s = b.Status;
    const LampState& l = b.Touch.Lamps;
    const ClockGroup& c = b.Clock;
    const ClockText text =
        MakeClockText(ClockVariant::Scoreboard, c.Minutes, c.Seconds, c.Hundredths, s.ClockWhite);
    QJsonValue age = QJsonValue::Null;
    if (strip.lastMessageMs >= 0) age = static_cast<qint64>(nowMs - strip.lastMessageMs);
    return QJsonObject{
        {"strip", Text(strip.label)},
        {"number", strip.number},
        {"link", strip.linkUp},
        {"ageMs", age},
        {"seq", static_cast<qint64>(strip.seq)},
        {"weapon", WeaponName(s.Weapon)},
        {"matchType", b.Identity.MatchType},
        {"periods", s.FormatPeriods},
        {"teamRound", s.TeamRound},
        {"sidesSwapped", s.SidesSwapped},
        {"clock", QJsonObject{{"text", Text(text.Mins + text.Colon + text.Secs)},
                              {"minutes", c.Minutes},
                              {"seconds", c.Seconds},
                              {"hundredths", text.Hundredths},
                              {"period", c.Period},
                              {"running", strip.clockRunning},
                              {"white", s.ClockWhite},
                              {"disarmed", c.ScoringDisarmed},
                              {"nonCombat", CardName(c.NonCombat)}}},
        {"rest", Text(strip.restText)},
        {"left", Side(b.Identity.Left, s.ScoreLeft, s.MatchLeft, s.CardLeft, s.PriorityLeft,
                      l.LeftValid, l.LeftOffTarget, l.LeftBlocking, l.LeftSBC)},
        {"right", Side(b.Identity.Right, s.ScoreRight, s.MatchRight, s.CardRight, s.PriorityRight,
                       l.RightValid, l.RightOffTarget, l.RightBlocking, l.RightSBC)},
    };
}

}  // namespace vek
