// The desktop icons: at the smallest and the largest size the red lamp is on the left and the
// green on the right, apart, and the corners outside the rounded tile are transparent.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "artwork/ProgramIcons.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

TEST(ProgramIconsTest, LampsStaySeparateAndTheCornersClearAtEverySize) {
    TestApp();
    // Where the lamps' middle is, as a share of the height: the repeater's stand in the middle
    // below 32 pixels, where the blades are left out.
    const struct {
        ProgramIcon icon;
        double lampsSmall;
        double lampsLarge;
    } cases[] = {{ProgramIcon::Repeater, 0.5, 0.72}, {ProgramIcon::Scoreboard, 0.23, 0.23}};
    for (const auto& c : cases) {
        for (const int size : {16, 32, 256}) {
            SCOPED_TRACE(std::string(IconName(c.icon)) + " at " + std::to_string(size));
            const QImage image = DrawProgramIcon(c.icon, size);
            ASSERT_EQ(image.size(), QSize(size, size));
            const int y = static_cast<int>(size * (size < 32 ? c.lampsSmall : c.lampsLarge));
            const QColor left = image.pixelColor(static_cast<int>(size * 0.27), y);
            const QColor right = image.pixelColor(static_cast<int>(size * 0.73), y);
            const QColor between = image.pixelColor(size / 2, y);
            EXPECT_GT(left.red(), 2 * left.green());
            EXPECT_GT(right.green(), 2 * right.red());
            // The gap between the lamps is neither colour.
            EXPECT_LT(std::max(between.red(), between.green()), 160);
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
            EXPECT_EQ(image.pixelColor(size - 1, size - 1).alpha(), 0);
        }
    }
}

}  // namespace
}  // namespace vek
