// Drawing the demo's pictures with QImage.
#include "tools/standin/DemoPictures.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <set>

#include "tools/standin/DemoScript.h"

namespace vek {
namespace {

struct FlagColours {
    const char* Country;
    bool Vertical;
    std::array<QRgb, 3> Bands;
};

constexpr std::array<FlagColours, 8> kFlags{{
    {"FRA", true, {0x0055A4, 0xFFFFFF, 0xEF4135}},
    {"ITA", true, {0x009246, 0xFFFFFF, 0xCE2B37}},
    {"IRL", true, {0x169B62, 0xFFFFFF, 0xFF883E}},
    {"GER", false, {0x000000, 0xDD0000, 0xFFCE00}},
    {"HUN", false, {0xCE2939, 0xFFFFFF, 0x477050}},
    {"ESP", false, {0xAA151B, 0xF1BF00, 0xAA151B}},
    {"POL", false, {0xFFFFFF, 0xFFFFFF, 0xDC143C}},
    {"JPN", false, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
}};

QString Initials(const std::string& text) {
    QString initials;
    for (const QString& word : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts)) {
        if (word.front().isLetter()) initials += word.front().toUpper();
        if (initials.size() == 3) break;
    }
    return initials;
}

void Letter(QPainter& p, const QRect& box, const QString& text, int pixelSize, QColor colour) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

QImage Logo() {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(QColor(0x10, 0x20, 0x50));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE0, 0xB0, 0x30), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(40, 160, 160, 40);  // two crossed blades
    p.drawLine(40, 40, 160, 160);
    Letter(p, QRect(170, 40, 220, 120), "VEK OPEN", 40, Qt::white);
    return image;
}

QImage Photo(int seat, const std::string& name) {
    QImage image(240, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor::fromHsv((seat * 45) % 360, 90, 230));
    sky.setColorAt(1, QColor::fromHsv((seat * 45) % 360, 160, 120));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.drawEllipse(QPoint(120, 110), 50, 60);  // head
    p.drawEllipse(QRect(30, 180, 180, 200));  // shoulders
    Letter(p, QRect(0, 230, 240, 60), Initials(name), 36, Qt::white);
    return image;
}

QImage Flag(const std::string& country) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::lightGray);
    QPainter p(&image);
    for (const FlagColours& flag : kFlags) {
        if (country != flag.Country) continue;
        for (int band = 0; band < 3; ++band) {
            const QRect r = flag.Vertical ? QRect(band * 100, 0, 100, 200)
                                          : QRect(0, band * 200 / 3, 300, 200 / 3 + 1);
            p.fillRect(r, QColor(flag.Bands[static_cast<std::size_t>(band)]));
        }
        // Two flags that are not three bands.
        if (country == "POL") {
            p.fillRect(QRect(0, 100, 300, 100), QColor(0xDC143C));
        } else if (country == "JPN") {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xBC002D));
            p.drawEllipse(QPoint(150, 100), 60, 60);
        }
        return image;
    }
    Letter(p, image.rect(), QString::fromStdString(country), 60, Qt::black);
    return image;
}

QImage ClubLogo(int seat, const std::string& club) {
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(20, 20);
    shield.lineTo(180, 20);
    shield.lineTo(180, 100);
    shield.quadTo(180, 170, 100, 190);
    shield.quadTo(20, 170, 20, 100);
    shield.closeSubpath();
    p.setPen(QPen(Qt::white, 6));
    p.setBrush(QColor::fromHsv((seat * 70 + 200) % 360, 200, 160));
    p.drawPath(shield);
    Letter(p, QRect(20, 30, 160, 130), Initials(club), 48, Qt::white);
    return image;
}

void Save(const QImage& image, const DemoFolder& folder, const std::string& relative,
          const char* format, std::vector<std::string>& failures) {
    // JPEG at a good quality; PNG and BMP at their defaults.
    const int quality = std::string_view(format) == "JPEG" ? 90 : -1;
    const QString path = QString::fromStdString(folder.LocalPath(relative).string());
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, format, quality)) {
        failures.push_back(path.toStdString());
    }
}

}  // namespace

std::vector<std::string> WriteDemoPictures(const DemoFolder& folder, const ScoreSheetState& sheet) {
    std::vector<std::string> failures;
    Save(Logo(), folder, DemoLogoFile(), "JPEG", failures);
    // Flags for the fencers of the table and the team the demo goes on to, too.
    std::set<std::string> countries;
    for (const ScoreSheetState& later : {DemoTable("", false), DemoTeam("")}) {
        for (int seat = 1; seat <= FencerList::kSeats; ++seat) {
            const FencerEntry* fencer = later.FencerList.Find(seat);
            if (fencer != nullptr && !fencer->CountryCode.empty()) {
                countries.insert(fencer->CountryCode);
            }
        }
    }
    const int seats = std::clamp<int>(sheet.SheetHeader.FencerCount, 0, FencerList::kSeats);
    for (int seat = 1; seat <= seats; ++seat) {
        const FencerEntry& fencer = sheet.FencerList.Entry(seat);
        Save(Photo(seat, fencer.DisplayName), folder, DemoPhotoFile(seat), "JPEG", failures);
        Save(ClubLogo(seat, fencer.ClubName), folder, DemoClubLogoFile(seat), "PNG", failures);
        if (!fencer.CountryCode.empty()) countries.insert(fencer.CountryCode);
    }
    for (const std::string& country : countries) {
        Save(Flag(country), folder, DemoFlagFile(country), "BMP", failures);
    }
    return failures;
}

}  // namespace vek
