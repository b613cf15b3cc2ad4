// vek-artwork-sheet: writes every built-in board picture onto one contact sheet PNG, plus the
// lamps at board size with names written over them, for reviewing the artwork; optionally also
// each picture at full size into a folder.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "artwork/ArtworkDrawing.h"
#include "artwork/RepeaterArtwork.h"

namespace vek {
namespace {

constexpr int kColumns = 4;
constexpr int kCellWidth = 500;
constexpr int kCellHeight = 320;
constexpr int kPad = 20;
// The lamp elements of the 1024x768 layout: 6855x3825 twips.
constexpr int kBoardLampWidth = 457;
constexpr int kBoardLampHeight = 255;
// And of the 1920x1080 layout: 13635x5685 twips.
constexpr int kWideLampWidth = 909;
constexpr int kWideLampHeight = 379;

QString NameOf(const NamedArtwork& art) {
    return QString::fromUtf8(art.name.data(), static_cast<qsizetype>(art.name.size()));
}

QRectF Fit(QSizeF picture, const QRectF& room) {
    const QSizeF size = picture.scaled(room.size(), Qt::KeepAspectRatio);
    return QRectF(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void PaintCell(QPainter& p, const NamedArtwork& art, const QRectF& cell) {
    const QRectF room = cell.adjusted(kPad, kPad, -kPad, -kPad - 30);
    // A tiny picture ("blank") is shown at a visible size without smoothing it into grey.
    const QRectF place =
        Fit(art.image.size().scaled(room.size().toSize(), Qt::KeepAspectRatio), room);
    p.drawImage(place, art.image);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::NoBrush);
    p.drawRect(place.adjusted(-1, -1, 1, 1));
    p.setFont(ArtworkFont(18, false));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawText(QRectF(cell.left(), cell.bottom() - kPad - 28, cell.width(), 28), Qt::AlignCenter,
               NameOf(art) + QString(" (%1x%2)").arg(art.image.width()).arg(art.image.height()));
}

// A lamp as the board stretches it, with a name and a country over it in the board's colours;
// the fonts are Arial 42 and 48 bold in the 1024x768 layout, scaled with the lamp.
void PaintBoardLamp(QPainter& p, const QImage& lamp, const QRectF& place, bool lit,
                    const QString& name) {
    p.drawImage(place, lamp);
    const qreal scale = place.height() / kBoardLampHeight;
    p.setFont(ArtworkFont(static_cast<int>(56 * scale)));
    p.setPen(lit ? QColor(0, 0, 0) : QColor(0xA0, 0xA0, 0xA0));
    p.drawText(QRectF(place.left(), place.top() + 40 * scale, place.width(), 115 * scale),
               Qt::AlignCenter, name);
    p.setFont(ArtworkFont(static_cast<int>(64 * scale)));
    p.setPen(QColor(0x48, 0x48, 0x48));
    p.drawText(QRectF(place.left(), place.top() + 142 * scale, place.width(), 77 * scale),
               Qt::AlignCenter, "FRA");
}

// A line of text at the right of the sheet, beside a row of board lamps.
void Caption(QPainter& p, qreal top, const QString& text) {
    p.setFont(ArtworkFont(18, false));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    constexpr qreal kLeft = kPad + 2 * kWideLampWidth + 24;
    p.drawText(QRectF(kLeft, top, kColumns * kCellWidth - kLeft - kPad, 200),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

const QImage& Find(const std::vector<NamedArtwork>& artwork, std::string_view name) {
    for (const NamedArtwork& art : artwork)
        if (art.name == name) return art.image;
    static const QImage kNone;
    return kNone;
}

QImage DrawSheet(const std::vector<NamedArtwork>& artwork) {
    const int rows = (static_cast<int>(artwork.size()) + kColumns - 1) / kColumns;
    const int board_top = rows * kCellHeight + kPad;
    const int board_row = kBoardLampHeight + 2 * kPad;
    QImage sheet(kColumns * kCellWidth, board_top + 2 * board_row + kWideLampHeight + 2 * kPad,
                 QImage::Format_RGB32);
    sheet.fill(QColor(0x20, 0x20, 0x24));
    QPainter p;
    BeginSmooth(p, sheet);
    for (int i = 0; i < static_cast<int>(artwork.size()); ++i) {
        const QRectF cell((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, kCellWidth,
                          kCellHeight);
        PaintCell(p, artwork[i], cell);
    }

    // The top band of a board, front view: idle, then a left touch beside an off-target.
    const struct {
        const char* left;
        const char* right;
        bool left_lit;
        bool right_lit;
        const char* caption;
    } bands[] = {{"no_tch_ltWT", "no_tch_rtWT", false, false, "1024x768, front view: idle"},
                 {"tch_ltWT", "off_tgt", true, true, "left touch, right off-target"}};
    for (int row = 0; row < 2; ++row) {
        const qreal top = board_top + row * board_row + kPad;
        Caption(p, top, bands[row].caption);
        PaintBoardLamp(p, Find(artwork, bands[row].left),
                       QRectF(kPad, top, kBoardLampWidth, kBoardLampHeight), bands[row].left_lit,
                       "DUPONT");
        PaintBoardLamp(p, Find(artwork, bands[row].right),
                       QRectF(kPad + kBoardLampWidth + 8, top, kBoardLampWidth, kBoardLampHeight),
                       bands[row].right_lit, "ROSSI");
    }

    // Beside them, the small pictures at their size in the 1024x768 layout.
    const struct {
        const char* name;
        QRectF place;
    } small[] = {{"foil", {1000, 0, 219, 97}},     {"epee", {1240, 0, 219, 97}},
                 {"sabre", {1480, 0, 219, 97}},    {"logo", {1000, 130, 213, 107}},
                 {"speaker", {1240, 130, 24, 21}}, {"speaker_muted", {1280, 130, 24, 21}}};
    for (const auto& picture : small)
        p.drawImage(picture.place.translated(0, board_top + kPad), Find(artwork, picture.name));

    // The same band on a 1920x1080 board, where the lamps are stretched wider.
    const qreal wide_top = board_top + 2 * board_row + kPad;
    Caption(p, wide_top,
            "1920x1080, back view: right touch; the idle left lamp shows the front "
            "right-hand picture");
    PaintBoardLamp(p, Find(artwork, "tch_rt_RevWT"),
                   QRectF(kPad, wide_top, kWideLampWidth, kWideLampHeight), true, "ROSSI");
    PaintBoardLamp(p, Find(artwork, "no_tch_rtWT"),
                   QRectF(kPad + kWideLampWidth + 8, wide_top, kWideLampWidth, kWideLampHeight),
                   false, "DUPONT");
    return sheet;
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vek-artwork-sheet OUTPUT.png [FOLDER]\n");
        return 2;
    }
    // The sheet is drawn into an image; no display is needed, nor asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::vector<vek::NamedArtwork> artwork = vek::DrawRepeaterArtwork();
    const QImage sheet = vek::DrawSheet(artwork);
    if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "vek-artwork-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        if (!folder.mkpath(".")) {
            std::fprintf(stderr, "vek-artwork-sheet: cannot make %s\n", argv[2]);
            return 1;
        }
        for (const vek::NamedArtwork& art : artwork) {
            const QString path = folder.filePath(vek::NameOf(art) + ".png");
            if (!art.image.save(path, "PNG")) {
                std::fprintf(stderr, "vek-artwork-sheet: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    std::printf("%s: %dx%d\n", argv[1], sheet.width(), sheet.height());
    return 0;
}
