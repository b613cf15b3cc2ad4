// The Qt renderer offscreen: pixels of a grabbed sample window, repaints, input and window
// management.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "form/Form.h"
#include "form/qt/FormView.h"
#include "form/qt/FrameBox.h"
#include "form/qt/PaintedElement.h"
#include "form/qt/PictureButton.h"
#include "form/qt/QtLook.h"
#include "form/qt/QtPictures.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

constexpr Colour kRed = 0xFF0000;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kYellow = 0xFFFF00;
constexpr Colour kBlue = 0x0000FF;

// At scale 1 every place below is a whole number of pixels (15 twips each).
FormDef SampleDef() {
    return FormDef{.name = "frmSample",
                   .caption = "Sample",
                   .width = 6000,
                   .height = 3000,
                   .back = kBlack,
                   .border = BorderStyle::Sizable,
                   .elements = {
                       {.name = "shpBox",
                        .kind = ElementKind::Shape,
                        .left = 150,
                        .top = 150,
                        .width = 600,
                        .height = 600,
                        .fill = kRed,
                        .bordered = false},
                       {.name = "lblText",
                        .kind = ElementKind::Label,
                        .left = 1500,
                        .top = 150,
                        .width = 1500,
                        .height = 900,
                        .caption = "WWW",
                        .fore = kWhite,
                        .back = kBlack,
                        .font = {"Arial", 24, true}},
                       {.name = "shpHidden",
                        .kind = ElementKind::Shape,
                        .left = 150,
                        .top = 1200,
                        .width = 600,
                        .height = 600,
                        .fill = kGreen,
                        .visible = false},
                       {.name = "imgPicture",
                        .kind = ElementKind::Picture,
                        .left = 3300,
                        .top = 150,
                        .width = 1500,
                        .height = 1500,
                        .picture = "blue",
                        .stretch = true},
                       {.name = "lblOver",
                        .kind = ElementKind::Label,
                        .left = 3300,
                        .top = 1200,
                        .width = 1500,
                        .height = 450,
                        .caption = ".",
                        .fore = kWhite,
                        .transparent = true},
                       {.name = "fraBox",
                        .kind = ElementKind::Frame,
                        .left = 900,
                        .top = 1800,
                        .width = 1500,
                        .height = 900,
                        .back = kBlack,
                        .children = {{.name = "shpInFrame",
                                      .kind = ElementKind::Shape,
                                      .left = 150,
                                      .top = 300,
                                      .width = 300,
                                      .height = 300,
                                      .fill = kYellow,
                                      .bordered = false}}},
                       {.name = "cmdGo",
                        .kind = ElementKind::Button,
                        .left = 4950,
                        .top = 150,
                        .width = 900,
                        .height = 450,
                        .caption = "Go"},
                       {.name = "chkBlack",
                        .kind = ElementKind::CheckBox,
                        .left = 4950,
                        .top = 750,
                        .width = 900,
                        .height = 300},
                       {.name = "optA",
                        .kind = ElementKind::OptionButton,
                        .left = 4950,
                        .top = 1200,
                        .width = 900,
                        .height = 300,
                        .value = 1},
                       {.name = "optB",
                        .kind = ElementKind::OptionButton,
                        .left = 4950,
                        .top = 1500,
                        .width = 900,
                        .height = 300},
                       {.name = "txtName",
                        .kind = ElementKind::TextBox,
                        .left = 4950,
                        .top = 1950,
                        .width = 900,
                        .height = 300},
                       {.name = "lstBouts",
                        .kind = ElementKind::List,
                        .left = 2700,
                        .top = 1800,
                        .width = 1200,
                        .height = 900,
                        .items = {"1 vs 2", "3 vs 4"}},
                       {.name = "tmrNothing", .kind = ElementKind::Timer},
                   }};
}

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject {
    std::map<QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

class FormViewTest : public ::testing::Test {
protected:
    FormViewTest() {
        TestApp();
        QImage blue(2, 2, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        assets_.Register("blue", PictureFromImage(blue, "blue"));
    }

    // The window as a PNG file read back, as a person would look at it.
    QImage Grab(QWidget& view) {
        const auto file =
            std::filesystem::temp_directory_path() /
            ("vek-form-view-" + std::to_string(QCoreApplication::applicationPid()) + ".png");
        EXPECT_TRUE(view.grab().save(QString::fromStdString(file.string()), "PNG"));
        QImage image(QString::fromStdString(file.string()));
        std::filesystem::remove(file);
        return image.convertToFormat(QImage::Format_RGB32);
    }

    static Colour At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

    static int CountNear(const QImage& image, QRect area, Colour colour) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                const QRgb c = colour;
                if (std::abs(qRed(p) - qRed(c)) < 40 && std::abs(qGreen(p) - qGreen(c)) < 40 &&
                    std::abs(qBlue(p) - qBlue(c)) < 40) {
                    ++count;
                }
            }
        }
        return count;
    }

    PictureAssets assets_;
};

TEST_F(FormViewTest, DrawsTheSampleAndFollowsChanges) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form);
    form.Show();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.size(), QSize(400, 200));

    QImage image = Grab(view);
    EXPECT_EQ(At(image, 30, 30), kRed);
    EXPECT_EQ(At(image, 5, 5), kBlack);
    EXPECT_GT(CountNear(image, {100, 10, 100, 60}, kWhite), 50);  // the label's text
    EXPECT_EQ(CountNear(image, {0, 75, 60, 50}, kGreen), 0);      // hidden shape absent
    // The 2x2 picture fills its 100x100 box; the transparent label lets it show through.
    EXPECT_EQ(At(image, 221, 11), 0x0000FFu);
    EXPECT_EQ(At(image, 318, 108), 0x0000FFu);
    EXPECT_EQ(At(image, 215, 50), kBlack);
    EXPECT_EQ(At(image, 222, 82), 0x0000FFu);
    // A frame's child lies relative to the frame.
    EXPECT_EQ(At(image, 60 + 15, 120 + 25), kYellow);

    form.Element("shpBox").SetFillColour(kYellow);
    form.Element("shpHidden").Show();
    form.Element("lblText").SetForeColour(kRed);
    form.Element("fraBox").SetLeft(1800);
    image = Grab(view);
    EXPECT_EQ(At(image, 30, 30), kYellow);
    EXPECT_EQ(At(image, 30, 100), kGreen);
    EXPECT_EQ(CountNear(image, {100, 10, 100, 60}, kWhite), 0);
    EXPECT_GT(CountNear(image, {100, 10, 100, 60}, kRed), 50);
    EXPECT_EQ(At(image, 120 + 15, 120 + 25), kYellow);

    form.Element("fraBox").Hide();
    image = Grab(view);
    EXPECT_EQ(CountNear(image, {120, 120, 100, 60}, kYellow), 0);
}

TEST_F(FormViewTest, ScaleTwoDoublesPlacesAndSizes) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form, 2.0);
    form.Show();
    EXPECT_EQ(view.size(), QSize(800, 400));
    EXPECT_EQ(view.WidgetOf("lblText")->geometry(), QRect(200, 20, 200, 120));
    const QImage image = Grab(view);
    EXPECT_EQ(At(image, 15, 15), kBlack);
    EXPECT_EQ(At(image, 25, 25), kRed);
    EXPECT_EQ(At(image, 95, 95), kRed);
    EXPECT_EQ(At(image, 105, 105), kBlack);
    EXPECT_EQ(At(image, 636, 216), 0x0000FFu);
    // Fonts scale with the rest, in the installed family standing for the design's.
    const QFont font = ToQFont({"Arial", 24, true}, 2.0);
    EXPECT_EQ(font.pixelSize(), 64);
    EXPECT_EQ(font.family(), "Liberation Sans");
    EXPECT_EQ(ToQFont({"Courier New", 108, true}, 1.0).family(), "Liberation Mono");
}

TEST_F(FormViewTest, OnlyTheChangedElementRepaints) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form);
    PaintCounter counter;
    for (const char* name : {"shpBox", "lblText", "imgPicture", "cmdGo", "lstBouts"}) {
        view.WidgetOf(name)->installEventFilter(&counter);
    }
    form.Show();
    auto waitFor = [&](QWidget* widget) {
        const QDeadlineTimer deadline(5000);
        while (counter.paints[widget] == 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return counter.paints[widget] > 0;
    };
    ASSERT_TRUE(waitFor(view.WidgetOf("shpBox")));

    counter.paints.clear();
    form.Element("lblText").SetCaption("MMM");
    form.Element("shpBox").SetFillColour(kRed);  // no change: nothing to repaint
    ASSERT_TRUE(waitFor(view.WidgetOf("lblText")));
    EXPECT_EQ(counter.paints[view.WidgetOf("shpBox")], 0);
    EXPECT_EQ(counter.paints[view.WidgetOf("imgPicture")], 0);
    EXPECT_EQ(counter.paints[view.WidgetOf("cmdGo")], 0);
    EXPECT_EQ(counter.paints[view.WidgetOf("lstBouts")], 0);
}

// A caption that changes in part repaints only the characters that differ, over a backdrop
// that shows through the labels: after every change the window holds exactly the pixels of a
// window drawn afresh with the same captions, and an element inside a label's box but below
// its line of text is not repainted for it. A rounded frame around a label is repainted as well.
TEST_F(FormViewTest, ACaptionChangedInPartLeavesThePixelsOfAFreshWindow) {
    QImage noise(64, 48, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525 + 1013904223;
            noise.setPixel(x, y, seed >> 8);
        }
    }
    assets_.Register("noise", PictureFromImage(noise, "noise"));
    const auto label = [](const char* name, int top, Alignment align, double points, bool fit) {
        return ElementDef{.name = name,
                          .kind = ElementKind::Label,
                          .left = 150,
                          .top = top,
                          .width = 7200,
                          .height = 2700,
                          .fore = kYellow,
                          .font = {"Arial", points, true},
                          .align = align,
                          .transparent = true,
                          .shrinkToFit = fit};
    };
    const FormDef def{.name = "frmClock",
                      .width = 7500,
                      .height = 9600,
                      .back = kBlack,
                      .elements = {{.name = "imgNoise",
                                    .kind = ElementKind::Picture,
                                    .width = 7500,
                                    .height = 9600,
                                    .picture = "noise",
                                    .stretch = true},
                                   {.name = "shpBelow",
                                    .kind = ElementKind::Shape,
                                    .left = 300,
                                    .top = 2400,
                                    .width = 6900,
                                    .height = 150,
                                    .fill = kGreen},
                                   // A clock's frame: repainted inside, its outline is left out.
                                   {.name = "shpFrame",
                                    .kind = ElementKind::Shape,
                                    .left = 2850,
                                    .top = 2850,
                                    .width = 4650,
                                    .height = 2700,
                                    .border = kWhite,
                                    .shape = ShapeKind::RoundedRectangle,
                                    .borderWidth = 6},
                                   label("lblLeft", 0, Alignment::Left, 72, false),
                                   label("lblCentre", 2850, Alignment::Centre, 72, true),
                                   label("lblRight", 5700, Alignment::Right, 72, false),
                                   label("lblSmall", 8550, Alignment::Centre, 12, false)}};
    const std::vector<const char*> labels{"lblLeft", "lblCentre", "lblRight", "lblSmall"};
    // The window's own pixels, as painted into its backing store (a grab would paint afresh).
    const auto shown = [](QWidget& view) {
        return view.screen()
            ->grabWindow(view.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };

    Form form(def, {.assets = &assets_});
    FormView view(form);
    PaintCounter counter;
    QWidget* below = view.WidgetOf("shpBelow");
    below->installEventFilter(&counter);
    form.Show();
    ASSERT_TRUE(testing::WaitUntil([&] { return counter.paints[below] > 0; }, 5000));
    std::string_view before;
    // A caption keeps its colour but once: it turns red, as a name over its lit lamp turns black.
    Colour fore = kYellow;
    for (const char* caption : {"9.87", "9.86", "9.76", "10.00", "0:59", "1:48", "MÜLLER Jonas",
                                "MULLER Jonas", "Wij", "WWWWWWWWWWWWWWWWWWWWWWWWWW", "", "7",
                                // Laid out before: a clock's minute comes round again.
                                "9.86", "9.87", "0:59"}) {
        counter.paints.clear();
        for (const char* name : labels) form.Element(name).SetCaption(caption);
        settle();
        // Long names wrap onto the next line: then the whole label is repainted.
        if (before.size() < 6 && std::string_view(caption).size() < 6) {
            EXPECT_EQ(counter.paints[below], 0)
                << "repainted below the text for \"" << caption << '"';
        }
        if (std::string_view(caption) == "10.00") {
            fore = kRed;
            for (const char* name : labels) form.Element(name).SetForeColour(fore);
            settle();
        }
        before = caption;
        Form freshForm(def, {.assets = &assets_});
        for (const char* name : labels) {
            freshForm.Element(name).SetCaption(caption);
            freshForm.Element(name).SetForeColour(fore);
        }
        FormView fresh(freshForm);
        freshForm.Show();
        settle();
        const QImage painted = shown(view);
        const QImage expected = shown(fresh);
        ASSERT_EQ(painted.size(), expected.size());
        // To the pixel: a window that showed other captions first, repainted in part, is what a
        // fresh window shows (the soak compares them so after a day).
        int differing = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                differing += painted.pixel(x, y) != expected.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "after \"" << caption << '"';
    }
}

// Paced, the changes between two frames are painted together at the next frame; a change to an
// element painted at once (a touch lamp) is painted without waiting, and takes what else
// changed with it. A frame of a minute keeps the held paint from coming during the test.
TEST_F(FormViewTest, PacedRepaintsWaitForTheFrameButNotForTheLamps) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form);
    PaintCounter counter;
    QWidget* text = view.WidgetOf("lblText");
    QWidget* lamp = view.WidgetOf("shpBox");
    text->installEventFilter(&counter);
    lamp->installEventFilter(&counter);
    form.Show();
    ASSERT_TRUE(testing::WaitUntil([&] { return counter.paints[lamp] > 0; }, 5000));

    view.PaceRepaints(std::chrono::minutes(1), {"shpBox"});
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    settle();
    counter.paints.clear();
    for (const char* caption : {"1", "2", "3", "4"}) {
        form.Element("lblText").SetCaption(caption);
        settle();
    }
    EXPECT_EQ(counter.paints[text], 0) << "painted before the frame";

    form.Element("shpBox").SetFillColour(kYellow);
    ASSERT_TRUE(testing::WaitUntil([&] { return counter.paints[lamp] > 0; }, 5000));
    EXPECT_EQ(counter.paints[text], 1) << "the held change not painted with the lamp";

    view.PaceRepaints(std::chrono::milliseconds(20), {"shpBox"});
    counter.paints.clear();
    for (const char* caption : {"5", "6", "7"}) {
        form.Element("lblText").SetCaption(caption);
        settle();
    }
    EXPECT_TRUE(testing::WaitUntil([&] { return counter.paints[text] > 0; }, 5000))
        << "never painted";
    EXPECT_LE(counter.paints[text], 2);
}

// A picture button's picture is shrunk to fit once, keeping its shape, never enlarged, greyed
// while disabled, and held by the button rather than as an icon: every new icon is a new key
// in Qt's pixmap cache, and a board changing weapon all day would fill it.
TEST_F(FormViewTest, APictureButtonDrawsItsPictureFittedOnce) {
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::green);
    const Picture widePicture = PictureFromImage(wide, "wide");
    const Picture smallPicture = PictureFromImage(small, "small");
    Form form(FormDef{.name = "frmButton",
                      .width = 3000,
                      .height = 3000,
                      .elements = {{.name = "cmdPicture",
                                    .kind = ElementKind::PictureButton,
                                    .width = 1800,  // 120 x 60 pixels: 112 x 52 of room
                                    .height = 900,
                                    .picture = "blue"}}},
              {.assets = &assets_});
    FormView view(form);
    auto* button = qobject_cast<PictureButton*>(view.WidgetOf("cmdPicture"));
    ASSERT_NE(button, nullptr);
    Element element = form.Element("cmdPicture");

    element.SetPicture(widePicture);
    const QImage drawn = button->Drawn();
    EXPECT_EQ(drawn.size(), QSize(112, 28));
    EXPECT_EQ(drawn.pixelColor(56, 14), QColor(Qt::red));
    for (int i = 0; i < 20; ++i) {
        element.SetBackColour(i % 2 ? kRed : kGreen);
        element.SetForeColour(i % 2 ? kGreen : kRed);
    }
    EXPECT_EQ(button->Drawn().cacheKey(), drawn.cacheKey()) << "scaled again for a colour";
    EXPECT_TRUE(button->icon().isNull());

    const QImage face = button->grab().toImage();
    EXPECT_EQ(face.pixelColor(60, 30), QColor(Qt::red));
    EXPECT_NE(face.pixelColor(60, 8), QColor(Qt::red)) << "the picture lost its shape";

    element.SetPicture(smallPicture);
    EXPECT_EQ(button->Drawn().size(), QSize(10, 10));
    element.SetEnabled(false);
    EXPECT_NE(button->Drawn().pixelColor(5, 5), QColor(Qt::green)) << "not greyed";
    element.SetEnabled(true);
    EXPECT_EQ(button->Drawn().pixelColor(5, 5), QColor(Qt::green));

    element.SetPicture(Picture());
    EXPECT_TRUE(button->Drawn().isNull());
    EXPECT_FALSE(button->grab().isNull());
}

// A repaint inside a frame's border and title (the desk's clock changing over its live box)
// is copied from a picture of the style's drawing, made once for each look: the same pixels as
// the style's, without running the style.
TEST_F(FormViewTest, AFrameRepaintedInsideItsBorderIsCopiedFromItsPicture) {
    class Counting final : public QProxyStyle {
    public:
        Counting() : QProxyStyle(QStyleFactory::create("Fusion")) {}
        void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                QPainter* painter, const QWidget* widget) const override {
            if (control == CC_GroupBox) ++boxes;
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
        mutable int boxes = 0;
    };
    Counting style;
    FrameBox box;
    box.setStyle(&style);
    box.setTitle(QStringLiteral("Live bout"));
    box.resize(400, 300);
    const QColor behind(40, 60, 90);
    QImage whole(box.size(), QImage::Format_RGB32);
    whole.fill(behind);
    box.render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage parts = whole;
    const auto repaint = [&](const QRect& area) {
        const int before = style.boxes;
        QPainter(&parts).fillRect(area, behind);
        box.render(&parts, area.topLeft(), QRegion(area), QWidget::DrawChildren);
        return style.boxes - before;
    };
    const QRect middle(150, 120, 100, 80);

    ASSERT_TRUE(box.Inside().contains(middle));
    EXPECT_EQ(repaint(middle), 1) << "the picture is drawn by the style";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(repaint(middle), 0);
    EXPECT_EQ(parts, whole);
    EXPECT_EQ(repaint(QRect(0, 0, 120, 30)), 1) << "the title";
    EXPECT_EQ(repaint(QRect(150, 290, 100, 10)), 1) << "the border";
    EXPECT_EQ(parts, whole);

    box.setTitle(QStringLiteral("Live"));
    EXPECT_EQ(repaint(middle), 1) << "not drawn again for another title";
    EXPECT_EQ(repaint(middle), 0);
    box.setCheckable(true);
    EXPECT_TRUE(box.Inside().isEmpty());
    EXPECT_EQ(repaint(middle), 1);
}

// A stretched picture lying on the window's plain colour alone (the board's lamps) is kept
// blended onto that colour, an opaque picture Qt copies without filling under it first: the
// same pixels. With an element under it, it is blended where it is painted, as before.
TEST_F(FormViewTest, APictureOnThePlainWindowIsBlendedOntoItOnce) {
    QImage glow(8, 8, QImage::Format_ARGB32);
    glow.fill(QColor(255, 0, 0, 128));
    assets_.Register("glow", PictureFromImage(glow, "glow"));
    Form form(FormDef{.name = "frmLamp",
                      .width = 3000,
                      .height = 3000,
                      .back = kBlue,
                      .elements = {{.name = "shpUnder",
                                    .kind = ElementKind::Shape,
                                    .left = 1500,
                                    .width = 1500,
                                    .height = 1500,
                                    .fill = kGreen,
                                    .visible = false},
                                   {.name = "imgLamp",
                                    .kind = ElementKind::Picture,
                                    .width = 3000,  // over the shape's place
                                    .height = 1500,
                                    .picture = "glow",
                                    .stretch = true}}},
              {.assets = &assets_});
    FormView view(form);
    auto* lamp = qobject_cast<PaintedElement*>(view.WidgetOf("imgLamp"));
    ASSERT_NE(lamp, nullptr);
    form.Show();
    const auto shown = [&](int x, int y) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return view.screen()->grabWindow(view.winId()).toImage().pixelColor(x, y);
    };
    // Red at half over blue, blended once.
    QImage expected(1, 1, QImage::Format_RGB32);
    expected.fill(ToQColor(kBlue));
    QPainter(&expected).drawImage(0, 0, glow.copy(0, 0, 1, 1));
    EXPECT_EQ(lamp->Backdrop(), ToQColor(kBlue));
    EXPECT_TRUE(lamp->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(shown(50, 50), expected.pixelColor(0, 0));

    // Something shown under part of it: blended where it is painted, the green showing through.
    form.Element("shpUnder").SetVisible(true);
    EXPECT_FALSE(lamp->Backdrop());
    EXPECT_FALSE(lamp->testAttribute(Qt::WA_OpaquePaintEvent));
    QImage overGreen(1, 1, QImage::Format_RGB32);
    overGreen.fill(ToQColor(kGreen));
    QPainter(&overGreen).drawImage(0, 0, glow.copy(0, 0, 1, 1));
    EXPECT_EQ(shown(150, 50), overGreen.pixelColor(0, 0));
    EXPECT_EQ(shown(50, 50), expected.pixelColor(0, 0));

    form.Element("shpUnder").SetVisible(false);
    EXPECT_EQ(lamp->Backdrop(), ToQColor(kBlue));
    EXPECT_EQ(shown(150, 50), expected.pixelColor(0, 0));
}

TEST_F(FormViewTest, UserInputReachesTheForm) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form);
    form.Show();
    std::vector<std::string> events;
    form.On("cmdGo", Event::Click, [&] { events.push_back("go"); });
    form.On("lblText", Event::Click, [&] { events.push_back("label"); });
    form.On("lblText", Event::MouseDown,
            [&](EventArgs& args) { events.push_back("down " + std::to_string(args.button)); });
    form.On("lstBouts", Event::Click, [&] { events.push_back("list"); });
    form.On("txtName", Event::KeyPress, [](EventArgs& args) {
        if (args.key >= '0' && args.key <= '9') args.key = 0;
    });

    QTest::mouseClick(view.WidgetOf("cmdGo"), Qt::LeftButton);
    QTest::mouseClick(view.WidgetOf("lblText"), Qt::LeftButton);
    static_cast<QListWidget*>(view.WidgetOf("lstBouts"))->setCurrentRow(1);
    EXPECT_EQ(events, (std::vector<std::string>{"go", "down 1", "label", "list"}));
    EXPECT_EQ(form.Element("lstBouts").ListIndex(), 1);

    auto click = [&](const char* name) {
        static_cast<QAbstractButton*>(view.WidgetOf(name))->click();
    };
    click("chkBlack");
    EXPECT_EQ(form.Element("chkBlack").Value(), 1);
    click("optB");
    EXPECT_EQ(form.Element("optA").Value(), 0);
    EXPECT_FALSE(static_cast<QRadioButton*>(view.WidgetOf("optA"))->isChecked());
    click("optB");  // stays selected
    EXPECT_TRUE(static_cast<QRadioButton*>(view.WidgetOf("optB"))->isChecked());

    QTest::keyClicks(view.WidgetOf("txtName"), "a1b2");
    EXPECT_EQ(form.Element("txtName").Text(), "ab");
    EXPECT_EQ(static_cast<QLineEdit*>(view.WidgetOf("txtName"))->text(), "ab");

    form.Element("txtName").SetText("set by logic");
    form.Element("lstBouts").AddItem("5 vs 6");
    EXPECT_EQ(static_cast<QLineEdit*>(view.WidgetOf("txtName"))->text(), "set by logic");
    EXPECT_EQ(static_cast<QListWidget*>(view.WidgetOf("lstBouts"))->count(), 3);
}

TEST_F(FormViewTest, TextTooLongForItsBoxShowsItsBeginning) {
    Form form{SampleDef(), {.assets = &assets_}};
    FormView view(form);
    auto* edit = static_cast<QLineEdit*>(view.WidgetOf("txtName"));
    form.Element("txtName").SetText("VAN DER BERGHE-DE LA TOUR D'AUVERGNE Marie");
    EXPECT_EQ(edit->cursorPosition(), 0);
    // Typing goes on where the cursor is.
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
}

// A text box that shrinks its text to fit (the sheets' names), drawn at a desk's scale: the
// design's font while the text fits; a smaller one, down to the smallest share, for a longer
// text, which shows whole and clear of the box's right end; below that, in a locked box, the
// text cut with an ellipsis while the model keeps it whole, and in a box the user types in, the
// whole text. A wider box takes the design's font back; a box without it keeps its font.
TEST_F(FormViewTest, ATextBoxShrinksItsTextToFit) {
    constexpr double kScale = 1.5;
    const Font design{"Arial", 12};
    const auto box = [&design](const char* name, int top, bool locked, bool fit) {
        return ElementDef{.name = name,
                          .kind = ElementKind::TextBox,
                          .left = 60,
                          .top = top,
                          .width = 1575,
                          .height = 372,
                          .font = design,
                          .locked = locked,
                          .shrinkToFit = fit};
    };
    Form form{FormDef{.name = "frmNames",
                      .width = 1800,
                      .height = 1500,
                      .elements = {box("txtFit", 60, true, true), box("txtPlain", 510, true, false),
                                   box("txtTyped", 960, false, true)}},
              {.assets = &assets_}};
    FormView view(form, kScale);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* fit = static_cast<QLineEdit*>(view.WidgetOf("txtFit"));
    auto* plain = static_cast<QLineEdit*>(view.WidgetOf("txtPlain"));
    auto* typed = static_cast<QLineEdit*>(view.WidgetOf("txtTyped"));
    const int designPixels = ToQFont(design, kScale).pixelSize();
    const int smallest = static_cast<int>(std::ceil(designPixels * kSmallestShrink));
    // With the cursor at the text's end, its first character is still where it was: the box
    // did not scroll to bring the end into view (a line edit scrolls as it paints).
    const auto wholeInView = [](QLineEdit* edit) {
        edit->home(false);
        edit->repaint();
        const QPoint first =
            edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
        edit->end(false);
        edit->repaint();
        const bool whole = edit->cursorPositionAt(first) == 0;
        edit->home(false);
        return whole;
    };

    form.Element("txtFit").SetText("DUPONT Eric");
    EXPECT_EQ(fit->font().pixelSize(), designPixels);
    EXPECT_EQ(fit->text(), "DUPONT Eric");

    for (const char* name : {"LAURENT Mathis", "KOWALSKI Piotr", "NAKAMURA Ren"}) {
        for (const char* element : {"txtFit", "txtPlain"}) form.Element(element).SetText(name);
        EXPECT_LT(fit->font().pixelSize(), designPixels) << name;
        EXPECT_GE(fit->font().pixelSize(), smallest) << name;
        EXPECT_EQ(fit->text(), name) << "shrunk, not cut";
        EXPECT_TRUE(wholeInView(fit)) << name;
        EXPECT_EQ(plain->font().pixelSize(), designPixels) << name;
        EXPECT_EQ(plain->text(), name);
        EXPECT_FALSE(wholeInView(plain)) << name << " is too long for the box at its font";
    }

    const std::string endless = "VAN DER BERGHE-DE LA TOUR D'AUVERGNE Marie";
    form.Element("txtFit").SetText(endless);
    form.Element("txtTyped").SetText(endless);
    EXPECT_EQ(fit->font().pixelSize(), smallest);
    EXPECT_TRUE(fit->text().endsWith(QChar(0x2026))) << fit->text().toStdString();
    EXPECT_TRUE(wholeInView(fit));
    EXPECT_EQ(form.Element("txtFit").Text(), endless);
    EXPECT_EQ(typed->font().pixelSize(), smallest);
    EXPECT_EQ(typed->text().toStdString(), endless);

    form.Element("txtFit").SetText("LAURENT Mathis");
    form.Element("txtFit").SetWidth(4500);
    EXPECT_EQ(fit->font().pixelSize(), designPixels);
    EXPECT_EQ(fit->text(), "LAURENT Mathis");
}

TEST_F(FormViewTest, ScrollBarStepsReachTheBar) {
    Form form{FormDef{.name = "frmScroll",
                      .width = 3000,
                      .height = 3000,
                      .elements = {{.name = "VScroll1",
                                    .kind = ElementKind::ScrollBar,
                                    .left = 2700,
                                    .width = 255,
                                    .height = 3000,
                                    .max = 5000,
                                    .smallChange = 100,
                                    .largeChange = 3000}}}};
    FormView view(form);
    auto* bar = static_cast<QScrollBar*>(view.WidgetOf("VScroll1"));
    EXPECT_EQ(bar->singleStep(), 100);
    EXPECT_EQ(bar->pageStep(), 3000);
    form.Element("VScroll1").SetSteps(50, 1200);
    EXPECT_EQ(bar->singleStep(), 50);
    EXPECT_EQ(bar->pageStep(), 1200);
    // An arrow step moves the model's value, as the user's click would.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form.Element("VScroll1").Value(), 50);
}

TEST(FitTextTest, LongTextsShrinkThenAreCut) {
    TestApp();
    // The board's name label at 1024x768: 461 x 115 pixels, Arial 42 bold.
    const QFont name = ToQFont({"Arial", 42, true}, 1.0);
    const QSize box(461, 115);
    const int smallest = static_cast<int>(std::ceil(name.pixelSize() * kSmallestShrink));
    const auto advance = [](const FittedText& f) {
        return QFontMetricsF(f.font).horizontalAdvance(f.text);
    };

    const FittedText shortName = FitText(name, "DUPONT", box, false);
    EXPECT_EQ(shortName.font.pixelSize(), name.pixelSize());
    EXPECT_EQ(shortName.text, "DUPONT");

    for (const char* text : {"LAURENTIN Mathilde", "DUPONT-MORETTI Eric"}) {
        const FittedText fitted = FitText(name, text, box, false);
        EXPECT_LT(fitted.font.pixelSize(), name.pixelSize()) << text;
        EXPECT_GE(fitted.font.pixelSize(), smallest) << text;
        EXPECT_LE(advance(fitted), box.width()) << text;
        EXPECT_EQ(fitted.text, text) << "shrunk, not cut";
        // The next size up would not have fitted: the largest size that fits is taken.
        QFont larger = fitted.font;
        larger.setPixelSize(fitted.font.pixelSize() + 1);
        EXPECT_GT(QFontMetricsF(larger).horizontalAdvance(text), box.width()) << text;
    }

    // Too long for one line even at the smallest size: two lines, when the label has room.
    const QString doubleName = "KOWALCZYK-WIERZBICKA Anna";
    const FittedText twoLines = FitText(name, doubleName, box, false);
    EXPECT_TRUE(twoLines.wrapped);
    EXPECT_EQ(twoLines.text, doubleName);
    EXPECT_EQ(twoLines.font.pixelSize(), smallest);
    EXPECT_LE(QFontMetricsF(twoLines.font)
                  .boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, doubleName)
                  .height(),
              box.height());

    const QString endless = "VAN DER BERGHE-DE LA TOUR D'AUVERGNE Marie-Christine Alexandra";
    const FittedText cut = FitText(name, endless, box, false);
    EXPECT_EQ(cut.font.pixelSize(), smallest);
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026))) << cut.text.toStdString();
    EXPECT_FALSE(cut.wrapped);
    EXPECT_LE(advance(cut), box.width());

    // A word-wrapped club name fits its box on several lines.
    const QFont club = ToQFont({"Arial", 15.75, true}, 1.0);
    const QSize clubBox(140, 84);
    const QString clubName = "Cercle d'Escrime Saint-Maur-des-Fosses";
    const FittedText wrapped = FitText(club, clubName, clubBox, true);
    EXPECT_LT(wrapped.font.pixelSize(), club.pixelSize());
    EXPECT_EQ(wrapped.text, clubName);
    const QRectF needed = QFontMetricsF(wrapped.font)
                              .boundingRect(QRectF(0, 0, clubBox.width(), 1e6),
                                            Qt::AlignLeft | Qt::TextWordWrap, clubName);
    EXPECT_LE(needed.height(), clubBox.height());
    EXPECT_EQ(FitText(club, "Paris", clubBox, true).font.pixelSize(), club.pixelSize());
}

TEST_F(FormViewTest, CloseHonoursTheFormsCancel) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form);
    form.Show();
    int closes = 0;
    form.On(Event::Close, [&](EventArgs& args) {
        ++closes;
        args.cancel = true;
        form.Hide();
    });
    EXPECT_FALSE(view.close());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormViewTest, WindowPropertiesReachTheWindow) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form);
    form.Show();
    int resizes = 0;
    form.On(Event::Resize, [&] { ++resizes; });

    form.Move(1500, 750, 3000, 1500);
    EXPECT_EQ(view.pos(), QPoint(100, 50));
    EXPECT_EQ(view.size(), QSize(200, 100));
    EXPECT_EQ(resizes, 0);  // the logic's own moves are no news to it

    view.resize(300, 150);
    EXPECT_EQ(form.Width(), 4500);
    EXPECT_EQ(resizes, 1);

    form.SetTopMost(true);
    form.SetTakesInput(false);
    form.SetBorderStyle(BorderStyle::None);
    EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(view.windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(view.isVisible());

    form.SetWindowState(WindowState::Minimised);
    EXPECT_TRUE(view.windowState() & Qt::WindowMinimized);
    form.SetWindowState(WindowState::Normal);
    EXPECT_FALSE(view.windowState() & Qt::WindowMinimized);

    form.SetCaption("Vek Network Repeater");
    EXPECT_EQ(view.windowTitle(), "Vek Network Repeater");
    form.Hide();
    EXPECT_FALSE(view.isVisible());
}

TEST_F(FormViewTest, FullScreenCentresTheFormWhichKeepsItsSize) {
    Form form(SampleDef(), {.assets = &assets_});
    FormView view(form);
    form.Move(1500, 750, 6000, 3000);
    form.Show();
    QWidget* box = view.WidgetOf("shpBox");
    ASSERT_EQ(box->pos(), QPoint(10, 10));

    form.SetWindowState(WindowState::FullScreen);
    ASSERT_TRUE(view.isFullScreen());
    // The screen's size comes back from the window system.
    ASSERT_TRUE(testing::WaitUntil([&] { return view.width() > 400; }));
    const QSize screen = view.size();
    // The form keeps its place and size; its content sits in the middle of the screen.
    EXPECT_EQ(form.Width(), 6000);
    EXPECT_EQ(form.Height(), 3000);
    EXPECT_EQ(form.Left(), 1500);
    EXPECT_EQ(form.WindowState(), WindowState::FullScreen);
    EXPECT_EQ(box->pos(),
              QPoint((screen.width() - 400) / 2 + 10, (screen.height() - 200) / 2 + 10));

    form.SetWindowState(WindowState::Normal);
    EXPECT_FALSE(view.isFullScreen());
    EXPECT_EQ(box->pos(), QPoint(10, 10));
    ASSERT_TRUE(testing::WaitUntil([&] { return view.size() == QSize(400, 200); }));
    EXPECT_EQ(form.Width(), 6000);
}

TEST_F(FormViewTest, AWindowOfAnotherIsItsDialog) {
    Form board(SampleDef(), {.assets = &assets_});
    FormView boardView(board);
    board.Show();
    Form setup(SampleDef(), {.assets = &assets_});
    FormView setupView(setup, 1.0, &boardView);
    setup.Show();
    // The window manager keeps a dialog above the window it belongs to.
    EXPECT_EQ(setupView.windowType(), Qt::Dialog);
    ASSERT_NE(setupView.windowHandle(), nullptr);
    EXPECT_EQ(setupView.windowHandle()->transientParent(), boardView.windowHandle());
    EXPECT_EQ(boardView.windowType(), Qt::Window);
}

}  // namespace
}  // namespace vek
