// The window as a real X server shows it on whatever screen it lands on: a remembered size and place
// come back fitted to the screen there is now, and the layout fits the screen at twice the scale.
// Run on small screens and at QT_SCALE_FACTOR=2 (tests/gui_tests.cmake).
#include "gui_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDataStream>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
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

// Every shipped language lays the window out within 640 logical pixels (1280 at twice the scale): at
// that width each button and check box shows the whole of its text and each label its one line, and
// nothing lies beyond the window's edge. Run
// once per language (tests/gui_tests.cmake).
TEST(Layout, AtItsLeastWidthWithin640PixelsEveryTextShowsWhole)
{
    const int result = runProgram([] {
        QMainWindow *window = panelWindow(panelHandle);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const int least = std::max(window->minimumSizeHint().width(), window->minimumWidth());
        EXPECT_LE(least, 640) << "the least width the layout asks for";
        window->resize(least, window->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() == least; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStyle *style = window->style();
        for (auto *button : window->centralWidget()->findChildren<QAbstractButton *>()) {
            const QString text = QString(button->text()).remove(QLatin1Char('&'));
            int needed = button->fontMetrics().horizontalAdvance(text);
            if (qobject_cast<QCheckBox *>(button))
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                          + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            else // as Qt's styles count a push button's margins
                needed += style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                          + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            EXPECT_GE(button->width(), needed) << text.toStdString() << ": its text cut";
            EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window, QPoint()), button->size())))
                << text.toStdString() << ": beyond the window's edge";
        }
        for (auto *label : window->centralWidget()->findChildren<QLabel *>()) {
            const QString text = QString(label->text()).remove(QLatin1Char('&'));
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text))
                << text.toStdString() << ": cut or wrapped";
        }
        QTest::mouseClick(panelButton(panelHandle, "exitButton"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
}

} // namespace
