// The window as a real X server shows it on whatever screen it lands on: a remembered size and place
// come back fitted to the screen there is now, and the layout fits the screen at twice the scale.
// Run on small screens and at QT_SCALE_FACTOR=2 (tests/gui_tests.cmake).
#include "gui_test_support.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A remembered geometry as Qt writes it (QWidget::saveGeometry, format 3.0): the window with its
// frame, its normal and its own geometry, on a screen of that width.
QByteArray savedGeometry(const QRect &frame, const QRect &client, int screenWidth)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << client << qint32(0) << quint8(0) << quint8(0)
        << qint32(screenWidth) << client;
    return bytes;
}

struct Remembered {
    const char *name;
    QRect client; // empty: nothing remembered
};

void PrintTo(const Remembered &remembered, std::ostream *out)
{
    *out << remembered.name;
}

class FittedWindow : public testing::TestWithParam<Remembered>
{
};

// The window, its frame's room and every control on it, whole on the screen.
TEST_P(FittedWindow, TheWindowAndAllItsControlsAreOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const Remembered remembered = GetParam();
    if (!remembered.client.isEmpty()) {
        const QRect frame = remembered.client.adjusted(-8, -40, 8, 8);
        QSettings().setValue("panel1/geometry", savedGeometry(frame, remembered.client, 1280));
    }
    const int result = runProgram([] {
        QMainWindow *window = panelWindow(panelHandle);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QRect screen = window->screen()->availableGeometry();
        SCOPED_TRACE(QStringLiteral("screen %1x%2 at scale %3")
                         .arg(screen.width())
                         .arg(screen.height())
                         .arg(window->devicePixelRatioF())
                         .toStdString());
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << "window " << window->width() << "x" << window->height() << " at " << window->x() << "," << window->y();
        for (const char *name : {"graph", "period", "amplitude", "noise", "openButton", "saveButton", "exitButton",
                                 "statusBar", "menuBar"}) {
            auto *control = window->findChild<QWidget *>(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(control->isVisible()) << name;
            const QRect onScreen(control->mapToGlobal(QPoint()), control->size());
            EXPECT_TRUE(screen.contains(onScreen)) << name << " at " << onScreen.x() << "," << onScreen.y() << " "
                                                   << onScreen.width() << "x" << onScreen.height();
        }
        QTest::mouseClick(panelButton(panelHandle, "exitButton"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(Remembered, FittedWindow,
                         testing::Values(Remembered{"nothing", QRect()},
                                         Remembered{"1000x650_from_a_larger_screen", QRect(100, 100, 1000, 650)},
                                         Remembered{"far_off_the_screen", QRect(5000, -4000, 700, 450)},
                                         Remembered{"huge", QRect(0, 0, 2000000000, 2000000000)}),
                         [](const testing::TestParamInfo<Remembered> &info) { return std::string(info.param.name); });

// A remembered place that the screen holds comes back as it was.
TEST(RememberedWindow, AGeometryTheScreenHoldsComesBackAsItWas)
{
    const QRect client(60, 70, 660, 380);
    QSettings().setValue("panel1/geometry", savedGeometry(client.adjusted(-8, -40, 8, 8), client, 1280));
    const int result = runProgram([&] {
        QMainWindow *window = panelWindow(panelHandle);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QRect screen = window->screen()->availableGeometry();
        if (!screen.contains(client.adjusted(-8, -40, 8, 8)) || window->minimumSizeHint().height() > client.height())
            GTEST_SKIP() << "this screen is too small for the place remembered";
        EXPECT_EQ(window->size(), client.size());
        QTest::mouseClick(panelButton(panelHandle, "exitButton"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
}

} // namespace
