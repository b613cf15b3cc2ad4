// Large text from glyph pictures: placed where Qt draws the same line, the same pixels whatever
// part is painted, and Qt's own drawing where the text is small or breaks its own lines.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "form/qt/LargeText.h"
#include "form/qt/QtLook.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

constexpr QSize kCanvas(900, 300);

QImage Blank() {
    QImage image(kCanvas, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 60));
    return image;
}

QFont Font(int pixels, bool bold = true) {
    QFont font(InstalledFontFamily("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Pixels whose colours differ by more than `levels` in any channel.
int Differing(const QImage& a, const QImage& b, int levels) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            differing += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                   std::abs(qBlue(p) - qBlue(q))}) > levels;
        }
    }
    return differing;
}

// Glyphs copied to the nearest whole pixel land within half a pixel of Qt's own: their soft
// edges differ, never a stroke (a glyph a pixel or more out of place, the wrong line or size).
TEST(LargeTextTest, ALineLandsWhereQtDrawsIt) {
    TestApp();
    const QRectF box(30, 20.4, 840, 260);
    struct Case {
        const char* text;
        int pixels;
        int flags;
    };
    const Case cases[] = {
        {"1:48", 240, Qt::AlignHCenter},
        {"10:00", 240, Qt::AlignHCenter | Qt::TextWordWrap},
        {"9.87", 200, Qt::AlignRight},
        {"15", 180, Qt::AlignLeft},
        {"MÜLLER Jonas", 90, Qt::AlignHCenter | Qt::TextWordWrap},
        {"Żółw", 120, Qt::AlignLeft},
        // Two lines, the second cut at the bottom of the box.
        {"MÜLLER Jonas", 150, Qt::AlignHCenter | Qt::TextWordWrap},
        {"MÜLLER Jonas", 150, Qt::AlignRight | Qt::TextWordWrap},
        // Past the right of the box, cut there.
        {"MÜLLER Jonas", 150, Qt::AlignLeft},
    };
    for (const Case& c : cases) {
        QImage qt = Blank();
        QImage ours = Blank();
        {
            QPainter painter(&qt);
            painter.setPen(Qt::yellow);
            painter.setFont(Font(c.pixels));
            painter.drawText(box, Qt::AlignTop | c.flags, QString::fromUtf8(c.text));
        }
        LargeText text;
        {
            QPainter painter(&ours);
            ASSERT_TRUE(text.Draw(painter, box, Qt::AlignTop | c.flags, Font(c.pixels), Qt::yellow,
                                  QString::fromUtf8(c.text)));
        }
        const int total = Differing(qt, Blank(), 0);
        EXPECT_GT(total, 1000) << c.text;
        // A stroke a pixel out of place differs in whole colours along both of its edges.
        EXPECT_LT(Differing(qt, ours, 160), total / 50) << c.text;
    }
}

// Any part painted, or the glyphs drawn before, makes the same pixels as the whole text painted
// at once by a fresh drawer.
TEST(LargeTextTest, APartPaintedIsThePixelsOfTheWhole) {
    TestApp();
    const QRectF box(0, 0, 900, 300);
    const QString caption = QStringLiteral("1:48");
    QImage whole = Blank();
    {
        LargeText fresh;
        QPainter painter(&whole);
        ASSERT_TRUE(fresh.Draw(painter, box, Qt::AlignTop | Qt::AlignHCenter, Font(250), Qt::white,
                               caption));
    }
    LargeText text;
    QImage parts = Blank();
    for (const QString& before : {QStringLiteral("0:59"), QStringLiteral("1:00")}) {
        QPainter painter(&parts);
        text.Draw(painter, box, Qt::AlignTop | Qt::AlignHCenter, Font(250), Qt::white, before);
    }
    parts = Blank();
    for (int x = 0; x < kCanvas.width(); x += 37) {
        QPainter painter(&parts);
        painter.setClipRect(QRect(x, 0, 37, kCanvas.height()));
        text.Draw(painter, box, Qt::AlignTop | Qt::AlignHCenter, Font(250), Qt::white, caption);
    }
    EXPECT_EQ(Differing(parts, whole, 0), 0);
}

// What changes between two captions is the glyphs not in both at the same place: one digit of
// a clock, every glyph of a text that moves.
TEST(LargeTextTest, WhatChangesIsTheGlyphsNotInBothAtTheSamePlace) {
    TestApp();
    LargeText text;
    const QRectF box(0, 0, 900, 300);
    const auto lay = [&](const char* caption, int flags) {
        return *text.Lay(box, Qt::AlignTop | flags, Font(200), Qt::white,
                         QString::fromUtf8(caption));
    };
    const LargeText::Laid was = lay("9.87", Qt::AlignLeft);
    const LargeText::Laid is = lay("9.86", Qt::AlignLeft);
    ASSERT_EQ(was.pieces.size(), 4u);
    ASSERT_EQ(is.pieces.size(), 4u);
    EXPECT_EQ(LargeText::Changed(was, is), QRegion(was.pieces[3].rect) + is.pieces[3].rect);
    EXPECT_TRUE(LargeText::Changed(was, lay("9.87", Qt::AlignLeft)).isEmpty());
    // The same text laid again in a box moved across lands moved across.
    const LargeText::Laid moved = *text.Lay(box.translated(10, 0), Qt::AlignTop | Qt::AlignLeft,
                                            Font(200), Qt::white, QStringLiteral("9.87"));
    ASSERT_EQ(moved.pieces.size(), was.pieces.size());
    for (std::size_t i = 0; i < moved.pieces.size(); ++i) {
        EXPECT_EQ(moved.pieces[i].rect, was.pieces[i].rect.translated(10, 0));
    }
    // Centred, a wider text moves every glyph.
    const LargeText::Laid centred = lay("9.87", Qt::AlignHCenter);
    const LargeText::Laid wider = lay("10.00", Qt::AlignHCenter);
    QRegion all;
    for (const auto* laid : {&centred, &wider}) {
        for (const LargeText::Piece& piece : laid->pieces) all += piece.rect;
    }
    EXPECT_EQ(LargeText::Changed(centred, wider), all);
    // Another colour keeps the glyphs of the first; another font lets them go, and what was laid
    // in them is drawn no more, to be laid again.
    const LargeText::Laid yellow =
        *text.Lay(box, Qt::AlignTop, Font(200), Qt::yellow, QStringLiteral("9"));
    QImage image = Blank();
    QPainter painter(&image);
    EXPECT_TRUE(text.Paint(painter, was));
    EXPECT_TRUE(text.Paint(painter, yellow));
    const LargeText::Laid smaller =
        *text.Lay(box, Qt::AlignTop, Font(180), Qt::yellow, QStringLiteral("9"));
    EXPECT_FALSE(text.Paint(painter, yellow));
    EXPECT_TRUE(text.Paint(painter, smaller));
}

TEST(LargeTextTest, SmallTextOrTextWithLineBreaksIsLeftToQt) {
    TestApp();
    QImage image = Blank();
    QPainter painter(&image);
    LargeText text;
    const QRectF box(0, 0, 900, 300);
    const int top = Qt::AlignTop;
    EXPECT_FALSE(text.Draw(painter, box, top, Font(LargeText::kLargestCachedByQt), Qt::white,
                           QStringLiteral("9.87")));
    EXPECT_FALSE(text.Draw(painter, box, top, Font(100), Qt::white, QStringLiteral("A\nB")));
    EXPECT_TRUE(text.Draw(painter, box, top, Font(100), Qt::white, QString()));
}

}  // namespace
}  // namespace vek
