// The drawing routines behind the built-in pictures, one per kind of picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

namespace vek {

enum class LampHue { Red, Green, White };

// Where a lamp's triangle mark sits: at the bottom corner on that side, pointing that way.
enum class LampMark { None, Right, Left };

struct LampLook {
    LampHue hue = LampHue::Red;
    bool lit = false;
    LampMark mark = LampMark::None;
};

// A lamp's design size; the board draws it at the size of its panel (about 900x380 pixels on a
// 1920x1080 board), the design stretched to it.
inline constexpr int kLampWidth = 960;
inline constexpr int kLampHeight = 540;

QImage DrawLamp(const LampLook& look, QSize size = QSize(kLampWidth, kLampHeight));

enum class Weapon { Foil, Epee, Sabre };

// The side view of a weapon lying across `box`, guard on the left and point on the right;
// `box` is as high as the largest guard.
void PaintWeaponSilhouette(QPainter& painter, Weapon weapon, const QRectF& box);
QImage DrawWeaponPicture(Weapon weapon);

// Two weapons crossed at `centre`, guards low and points high, the second the mirror image of
// the first; `angle` in degrees from the horizontal.
void PaintCrossedBlades(QPainter& painter, Weapon weapon, QPointF centre, qreal length,
                        qreal height, qreal angle);

QImage DrawSpeaker(bool muted);
QImage DrawLogo();
QImage DrawSplash();

// The one typeface of the artwork, installed with the program's platform.
QFont ArtworkFont(int pixelSize, bool bold = true);

// A QPainter on `image` with antialiasing on.
void BeginSmooth(QPainter& painter, QImage& image);

// Fills `rect` with a top-to-bottom blend of two colours.
void FillVertical(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom);

}  // namespace vek
