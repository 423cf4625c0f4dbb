// Control values and commits: one user action, one commit. A commit on the program's numeric controls
// and check box regenerates and replots, so every commit shows as a new plot handle.
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

// Drives the panel's numeric control and check box with simulated mouse, wheel and key input, then
// checks the program's globals T and chkNoise and how far plotHandle has moved. The fixture draws
// once and keeps that plot handle as its baseline; commits() returns the distance from the
// baseline and moves it up, so a step whose commits are not read adds them to the next reading.
// The focus test stands apart: it builds a runtime::Panel of its own, whose callbacks append to
// two shared vectors that must be cleared between steps.
class Controls : public ProgramPanelTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; the macro ends this
        // one too, before panelHandle is used.
        ASSERT_NO_FATAL_FAILURE(ProgramPanelTest::SetUp());
        DisplayPanel(panelHandle);
        // Qt gives keyboard focus only within the active window, and the key and Tab steps depend
        // on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panelWindow(panelHandle)));
        // Draws before the baseline is taken, so plots made during loading are not counted as
        // commits.
        Refresh_Graph();
        lastPlot = plotHandle;
        period = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
        noise = panelControl<QCheckBox>(panelHandle, PANEL_CHKNOISE);
        ASSERT_NE(period, nullptr);
        ASSERT_NE(noise, nullptr);
    }
    // Commits since the last call.
    int commits()
    {
        // Relies on each replot raising the handle by one: from 5 to 6 gives 1, and a second call
        // straight after gives 0.
        const int count = plotHandle - lastPlot;
        lastPlot = plotHandle;
        return count;
    }

    QDoubleSpinBox *period = nullptr;
    QCheckBox *noise = nullptr;
    int lastPlot = 0;
};

TEST_F(Controls, GetCtrlValReadsEachControlInItsOwnTypeOnly)
{
    // Starts at a value the control does not hold, so a call that returned 0 without writing would
    // show.
    double number = -1;
    EXPECT_EQ(GetCtrlVal(panelHandle, PANEL_NUMT, &number), 0);
    EXPECT_EQ(number, 250.0);
    EXPECT_EQ(GetCtrlVal(panelHandle, PANEL_NUMAMPLITUDE, &number), 0);
    EXPECT_EQ(number, 1.0);

    int flag = -1;
    EXPECT_EQ(GetCtrlVal(panelHandle, PANEL_CHKNOISE, &flag), 0);
    EXPECT_EQ(flag, 0);
    QTest::mouseClick(noise, Qt::LeftButton);
    EXPECT_EQ(GetCtrlVal(panelHandle, PANEL_CHKNOISE, &flag), 0);
    EXPECT_EQ(flag, 1);

    // The other type is refused, and the variable keeps its value.
    number = 42.5;
    EXPECT_EQ(GetCtrlVal(panelHandle, PANEL_CHKNOISE, &number), RT_ERR_TYPE_MISMATCH);
    EXPECT_EQ(number, 42.5);
    flag = 7;
    EXPECT_EQ(GetCtrlVal(panelHandle, PANEL_NUMT, &flag), RT_ERR_TYPE_MISMATCH);
    // The graph is an existing control with no int to read, so the answer is a type mismatch, not
    // an invalid control.
    EXPECT_EQ(GetCtrlVal(panelHandle, PANEL_GRAPH, &flag), RT_ERR_TYPE_MISMATCH);
    EXPECT_EQ(flag, 7);

    EXPECT_EQ(GetCtrlVal(panelHandle, 99, &number), RT_ERR_INVALID_CONTROL);
    EXPECT_EQ(GetCtrlVal(panelHandle + 1000, PANEL_NUMT, &number), RT_ERR_INVALID_PANEL);
    EXPECT_EQ(number, 42.5);
}

// From the starting 250, the arrow gives 251, the wheel 252 and the Down key 251 again.
TEST_F(Controls, EachStepOfTheNumericControlIsOneCommit)
{
    clickArrow(period, true);
    EXPECT_EQ(commits(), 1) << "arrow click";
    EXPECT_EQ(T, 251.0);

    wheel(period, 1);
    EXPECT_EQ(commits(), 1) << "wheel";
    EXPECT_EQ(T, 252.0);

    period->setFocus();
    QTest::keyClick(period, Qt::Key_Down);
    EXPECT_EQ(commits(), 1) << "key step";
    EXPECT_EQ(T, 251.0);
}

TEST_F(Controls, TypedTextCommitsOnEnterOrWhenLeavingChangedOnly)
{
    period->setFocus();
    // Selects the whole text, so that the typed 125 replaces 250 instead of being inserted into
    // it.
    QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(period, "125");
    EXPECT_EQ(commits(), 0) << "typing alone";
    EXPECT_EQ(T, 250.0);
    QTest::keyClick(period, Qt::Key_Return);
    EXPECT_EQ(commits(), 1) << "Enter";
    EXPECT_EQ(T, 125.0);

    // Enter commits even when nothing changed, whereas leaving the field commits only a changed
    // value.
    QTest::keyClick(period, Qt::Key_Return);
    EXPECT_EQ(commits(), 1) << "Enter with the value unchanged";

    QTest::keyClick(period, Qt::Key_Tab);
    EXPECT_EQ(commits(), 0) << "leaving unchanged";
    EXPECT_FALSE(period->hasFocus());

    typeInto(period, "300", Qt::Key_Tab);
    EXPECT_EQ(commits(), 1) << "leaving after a change";
    EXPECT_EQ(T, 300.0);

    // T is already 300 here: retyping the same number does not count as a change, although keys
    // were pressed.
    typeInto(period, "300", Qt::Key_Tab);
    EXPECT_EQ(commits(), 0) << "leaving after typing the same value";

    typeInto(period, "400", Qt::Key_Return);
    // Enter has already committed 400, so leaving must add nothing; commits() is read only after
    // both keys, to count them together.
    QTest::keyClick(period, Qt::Key_Tab);
    EXPECT_EQ(commits(), 1) << "Enter then leaving is still one action's commit";
}

TEST_F(Controls, TheCheckBoxCommitsOnEveryToggle)
{
    QTest::mouseClick(noise, Qt::LeftButton);
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(chkNoise, 1);
    noise->setFocus();
    QTest::keyClick(noise, Qt::Key_Space);
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(chkNoise, 0);
}

// ------------------------------------------------------------------------------------------------
// Focus, delivered to callbacks of a panel's own

std::vector<std::string> panelEvents, controlEvents; // as delivered, since the last clearEvents

// Any other event becomes its number, so an unexpected one fails the list comparison and can be
// read in the message.
std::string eventName(int event)
{
    return event == EVENT_GOT_FOCUS ? "got focus" : event == EVENT_LOST_FOCUS ? "lost focus" : std::to_string(event);
}

int recordPanelEvent(int, int event, void *, int, int)
{
    panelEvents.push_back(eventName(event));
    return 0;
}

int recordControlEvent(int, int control, int event, void *, int, int)
{
    // The control's number goes first, as in "2 got focus", so the lists prove which control was
    // told as well as the order.
    controlEvents.push_back(std::to_string(control) + " " + eventName(event));
    return 0;
}

void clearEvents()
{
    panelEvents.clear();
    controlEvents.clear();
}

using Events = std::vector<std::string>;

TEST(FocusEvents, GotAndLostFocusReachThePanelAndItsControlsTheRightWayRound)
{
    runtime::Panel panel;
    panel.handle = 9000; // no loaded panel's
    panel.callback = recordPanelEvent;
    auto *window = new QMainWindow;
    panel.window.reset(window);
    auto *fields = new QWidget;
    auto *layout = new QVBoxLayout(fields);
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    window->setCentralWidget(fields);
    // Connected before the window is shown, so that the first activation is recorded too.
    runtime::ConnectPanelEvents(panel);
    runtime::ConnectControlEvents(panel, 1, first, recordControlEvent);
    runtime::ConnectControlEvents(panel, 2, second, recordControlEvent);
    QWidget elsewhere;

    clearEvents();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(panelEvents, Events{"got focus"})
        << "a panel callback reacting to focus is wrong: the window became active";
    EXPECT_EQ(controlEvents, Events{"1 got focus"}) << "a control callback reacting to focus is wrong";

    clearEvents();
    QTest::keyClick(first, Qt::Key_Tab);
    // Focus moving between two fields of the same window is no event for the panel.
    EXPECT_EQ(panelEvents, Events{});
    // The parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(controlEvents, (Events{"1 lost focus", "2 got focus"}))
        << "a control callback reacting to focus is wrong: Tab went from control 1 to control 2";

    clearEvents();
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_EQ(panelEvents, Events{"lost focus"})
        << "a panel callback reacting to focus is wrong: another window became active";
    EXPECT_EQ(controlEvents, Events{"2 lost focus"}) << "a control callback reacting to focus is wrong";

    clearEvents();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(panelEvents, Events{"got focus"})
        << "a panel callback reacting to focus is wrong: the window became active again";
    // Qt remembers the focus widget of an inactive window, so focus returns to control 2, not to
    // the first field.
    EXPECT_EQ(controlEvents, Events{"2 got focus"}) << "a control callback reacting to focus is wrong";
}

} // namespace
