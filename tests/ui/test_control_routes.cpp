// Every route by which a user changes a parameter control (typing in each form, arrows, wheel, keys,
// an assistive tool's Value, Toggle, Increase and text, Undo and Redo) is one commit, and afterwards the
// status line, the controls, the program's parameters and the drawn waveform all say the same thing.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>

#include <clocale>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

struct Parameters {
    double period;
    double amplitude;
    bool noise;
};

// The sine those parameters give, worked out here: sample i is amplitude * sin(2 pi i / period).
double sineSample(const Parameters &p, int i)
{
    return p.amplitude * std::sin(2 * M_PI * i / p.period);
}

QString describe(const Parameters &p)
{
    QLocale numbers;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Sine: period %1, amplitude %2, noise %3")
        .arg(numbers.toString(p.period, 'g', 6), numbers.toString(p.amplitude, 'g', 6).replace('-', QChar(0x2212)),
             p.noise ? "on" : "off");
}

// The controls show `expected`, the program uses it, the status line says it and the graph draws its
// waveform: the buffer's samples, each plotted as it is.
void expectEverythingShows(const Parameters &expected, const std::string &context)
{
    SCOPED_TRACE(context);
    EXPECT_EQ(periodControl()->value(), expected.period);
    EXPECT_EQ(amplitudeControl()->value(), expected.amplitude);
    EXPECT_EQ(noiseControl()->isChecked(), expected.noise);
    EXPECT_EQ(T, expected.period);
    EXPECT_EQ(Amp, expected.amplitude);
    EXPECT_EQ(chkNoise != 0, expected.noise);
    EXPECT_EQ(statusText(panelHandle).toStdString(), describe(expected).toStdString());
    const std::vector<double> samples = buffer();
    EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), samples) << "what is drawn is the buffer";
    const double scale = std::max(1.0, std::fabs(expected.amplitude));
    for (int i : {0, 1, 17, 62, 125, 250, 333, 499}) {
        const double offset = samples[size_t(i)] - sineSample(expected, i);
        if (expected.noise)
            EXPECT_TRUE(offset >= -1e-12 * scale && offset <= 1 + 1e-12 * scale) << "sample " << i << ": " << offset;
        else
            EXPECT_NEAR(offset, 0, 1e-12 * scale) << "sample " << i;
    }
}

QAccessibleInterface *accessible(QWidget *widget)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(interface, nullptr);
    return interface;
}

// What an assistive tool does for Increase: the value plus the step the control reports.
void increaseAsAToolDoes(QWidget *control, int times)
{
    QAccessibleValueInterface *value = accessible(control)->valueInterface();
    ASSERT_NE(value, nullptr);
    const double step = value->minimumStepSize().toDouble();
    value->setCurrentValue(value->currentValue().toDouble() + times * step);
}

// Replaces the field's text as an assistive tool's EditableText does, then leaves the field.
void replaceTextAndLeave(QWidget *control, const QString &text)
{
    control->setFocus(Qt::TabFocusReason);
    QAccessibleInterface *interface = accessible(control);
    QAccessibleEditableTextInterface *editable = interface->editableTextInterface();
    QAccessibleTextInterface *shown = interface->textInterface();
    ASSERT_NE(editable, nullptr);
    ASSERT_NE(shown, nullptr);
    editable->replaceText(0, shown->characterCount(), text);
    QTest::keyClick(control, Qt::Key_Tab);
}

void doAction(QWidget *control, const QString &action)
{
    QAccessibleActionInterface *actions = accessible(control)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action)) << actions->actionNames().join(", ").toStdString();
    actions->doAction(action);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(panelWindow(panelHandle), key, modifiers);
}

// Types U+2212 MINUS SIGN (as a keyboard layout or input method gives it), then `rest`, then Enter.
void typeMinusSignThen(QWidget *control, const QString &rest)
{
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x2212)));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x2212)));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    QTest::keyClicks(control, rest);
    QTest::keyClick(control, Qt::Key_Return);
}

struct Route {
    std::string name;
    std::function<void()> act;
    int commits;      // new plots the route makes
    Parameters after; // from the start: period 250, amplitude 1, noise off
};

class ControlRoutes : public ProgramInDirectoryTest
{
protected:
    void runRoutes(const std::vector<Route> &routes)
    {
        for (const Route &route : routes)
            run([&] {
                const int before = plotHandle;
                route.act();
                QCoreApplication::processEvents();
                EXPECT_EQ(plotHandle - before, route.commits) << route.name << ": commits";
                expectEverythingShows(route.after, route.name);
            });
    }
};

TEST_F(ControlRoutes, EachRouteOnEachControlIsOneCommitShownEverywhere)
{
    auto with = [](double period, double amplitude, bool noise) { return Parameters{period, amplitude, noise}; };
    runRoutes({
        {"period: arrow", [] { clickArrow(periodControl(), true); }, 1, with(251, 1, false)},
        {"period: wheel", [] { wheel(periodControl(), -1); }, 1, with(249, 1, false)},
        {"period: Up key",
         [] {
             periodControl()->setFocus();
             QTest::keyClick(periodControl(), Qt::Key_Up);
         },
         1, with(251, 1, false)},
        {"period: typed, Tab", [] { typeInto(periodControl(), "120", Qt::Key_Tab); }, 1, with(120, 1, false)},
        {"period: tool's Value", [] { accessible(periodControl())->valueInterface()->setCurrentValue(125.0); }, 1,
         with(125, 1, false)},
        {"period: tool's Increase", [] { increaseAsAToolDoes(periodControl(), 1); }, 1, with(251, 1, false)},
        {"period: tool's text, then leaving", [] { replaceTextAndLeave(periodControl(), "300"); }, 1,
         with(300, 1, false)},
        {"amplitude: arrow", [] { clickArrow(amplitudeControl(), false); }, 1, with(250, 0.9, false)},
        {"amplitude: wheel", [] { wheel(amplitudeControl(), 1); }, 1, with(250, 1.1, false)},
        {"amplitude: Down key",
         [] {
             amplitudeControl()->setFocus();
             QTest::keyClick(amplitudeControl(), Qt::Key_Down);
         },
         1, with(250, 0.9, false)},
        {"amplitude: tool's Value", [] { accessible(amplitudeControl())->valueInterface()->setCurrentValue(2.0); }, 1,
         with(250, 2, false)},
        {"amplitude: tool's Decrease", [] { increaseAsAToolDoes(amplitudeControl(), -1); }, 1, with(250, 0.9, false)},
        {"amplitude: tool's text, then leaving", [] { replaceTextAndLeave(amplitudeControl(), "-3"); }, 1,
         with(250, -3, false)},
        {"noise: click", [] { QTest::mouseClick(noiseControl(), Qt::LeftButton); }, 1, with(250, 1, true)},
        {"noise: Space",
         [] {
             noiseControl()->setFocus();
             QTest::keyClick(noiseControl(), Qt::Key_Space);
         },
         1, with(250, 1, true)},
        {"noise: tool's Toggle", [] { doAction(noiseControl(), QAccessibleActionInterface::toggleAction()); }, 1,
         with(250, 1, true)},
    });
}

// Each form a person writes a number in commits exactly that number, in every locale.
TEST_F(ControlRoutes, TypedNumbersCommitExactlyWhatWasTyped)
{
    runRoutes({
        {"1e3", [] { typeInto(periodControl(), "1e3"); }, 1, {1000, 1, false}},
        {"1,2E2", [] { typeInto(periodControl(), "1,2E2"); }, 1, {120, 1, false}},
        {"+40", [] { typeInto(periodControl(), "+40"); }, 1, {40, 1, false}},
        {"62.5", [] { typeInto(periodControl(), "62.5"); }, 1, {62.5, 1, false}},
        {"62,5", [] { typeInto(periodControl(), "62,5"); }, 1, {62.5, 1, false}},
        {" 80 ", [] { typeInto(periodControl(), " 80 "); }, 1, {80, 1, false}},
        {"2.5E-1", [] { typeInto(amplitudeControl(), "2.5E-1"); }, 1, {250, 0.25, false}},
        {"1e2", [] { typeInto(amplitudeControl(), "1e2"); }, 1, {250, 100, false}},
        {"-2", [] { typeInto(amplitudeControl(), "-2"); }, 1, {250, -2, false}},
        {"minus sign", [] { typeMinusSignThen(amplitudeControl(), "0.5"); }, 1, {250, -0.5, false}},
        {".5", [] { typeInto(amplitudeControl(), ".5"); }, 1, {250, 0.5, false}},
        {"1e-3", [] { typeInto(amplitudeControl(), "1e-3"); }, 1, {250, 0.001, false}},
    });
}

// What cannot be taken as typed is refused with the true reason, the old value kept, nothing committed.
TEST_F(ControlRoutes, TypedNumbersNotTakenAreRefusedWithTheReason)
{
    struct Refusal {
        const char *typed;
        bool amplitude;
        Qt::Key then;
        QString status;
    };
    const std::vector<Refusal> refusals = {
        {"62.555", false, Qt::Key_Return, "Period takes at most 2 decimals, not 62.555; kept 250"},
        {"62,555", false, Qt::Key_Tab, "Period takes at most 2 decimals, not 62,555; kept 250"},
        {"1.0005", true, Qt::Key_Return, "Amplitude takes at most 3 decimals, not 1.0005; kept 1"},
        {"1e-7", true, Qt::Key_Return, "Amplitude takes at most 3 decimals, not 1e-7; kept 1"},
        {"1e6", true, Qt::Key_Return, "Amplitude must be \u22121000 to 1000; kept 1"},
        {"1e999", true, Qt::Key_Return, "Amplitude must be \u22121000 to 1000; kept 1"},
        {"0", false, Qt::Key_Return, "Period must be 1 to 100000 samples; kept 250"},
        {"abc", false, Qt::Key_Return, "Period must be a number, not \u201cabc\u201d; kept 250"},
        {"1e", false, Qt::Key_Tab, "Period must be a number, not \u201c1e\u201d; kept 250"},
        {"1.2.3", false, Qt::Key_Return, "Period must be a number, not \u201c1.2.3\u201d; kept 250"},
        {"nan", true, Qt::Key_Return, "Amplitude must be a number, not \u201cnan\u201d; kept 1"},
        {"-", true, Qt::Key_Return, "Amplitude must be a number, not \u201c-\u201d; kept 1"},
        {"", false, Qt::Key_Return, "Period must be a number; kept 250"},
    };
    run([&] {
        for (const Refusal &r : refusals) {
            QDoubleSpinBox *field = r.amplitude ? amplitudeControl() : periodControl();
            const int before = plotHandle;
            if (*r.typed) {
                typeInto(field, r.typed, r.then);
            } else { // the text deleted
                typeInto(field, "", Qt::Key_Backspace);
                QTest::keyClick(field, r.then);
            }
            EXPECT_EQ(statusText(panelHandle).toStdString(), r.status.toStdString()) << r.typed;
            EXPECT_EQ(plotHandle, before) << r.typed << ": nothing committed";
            EXPECT_EQ(T, 250.0) << r.typed;
            EXPECT_EQ(Amp, 1.0) << r.typed;
            EXPECT_EQ(field->value(), r.amplitude ? 1.0 : 250.0) << r.typed;
            EXPECT_EQ(field->text(), field->textFromValue(field->value())) << r.typed << ": the old value shown";
        }
    });
}

// A negative number is written with the minus sign wherever it is shown: the field, the status line,
// the range a refusal names; the data file saved keeps the ASCII '-' that programs read.
TEST_F(ControlRoutes, NegativeNumbersAreShownWithTheMinusSign)
{
    run([&] {
        const QString point = QLocale().decimalPoint();
        typeInto(amplitudeControl(), "-5");
        EXPECT_EQ(Amp, -5.0);
        EXPECT_EQ(amplitudeControl()->text(), "\u22125" + point + "000");
        EXPECT_EQ(statusText(panelHandle), "Sine: period 250, amplitude \u22125, noise off");
        typeInto(amplitudeControl(), "-2000");
        EXPECT_EQ(statusText(panelHandle), "Amplitude must be \u22121000 to 1000; kept \u22125");
        typeMinusSignThen(amplitudeControl(), "4");
        EXPECT_EQ(Amp, -4.0) << "the minus sign typed is taken";
        EXPECT_EQ(amplitudeControl()->text(), "\u22124" + point + "000");

        const QString saved = path("negative.dat");
        answerFileDialog(saved);
        press(Qt::Key_S);
        EXPECT_EQ(readFile(saved), dataFileText(buffer()));
        EXPECT_EQ(readFile(saved).find("\xE2\x88\x92"), std::string::npos) << "a data file keeps ASCII '-'";
    });
}

// Every shortcut the menus and the toolbar show reaches its action whichever control has the focus:
// a number field's line edit takes Ctrl+E (end of line) and letters for itself unless told not to.
TEST_F(ControlRoutes, EveryShortcutWorksFromEveryControl)
{
    // Takes the shortcut's event from the action it reaches, so that nothing runs.
    struct Reached : QObject {
        QAction *action = nullptr;
        bool eventFilter(QObject *object, QEvent *event) override
        {
            if (event->type() != QEvent::Shortcut)
                return false;
            action = qobject_cast<QAction *>(object);
            return true;
        }
    } reached;
    run([&] {
        QMainWindow *window = panelWindow(panelHandle);
        QList<QAction *> actions;
        for (QAction *action : window->findChildren<QAction *>())
            if (!action->shortcut().isEmpty() && action->isEnabled()) {
                actions << action;
                action->installEventFilter(&reached);
            }
        ASSERT_TRUE(actions.contains(menuAction(panelHandle, "exportAction")));
        for (const char *control : {"period", "amplitude", "noise", "graph", "openButton", "saveButton", "exitButton"}) {
            auto *widget = window->findChild<QWidget *>(control);
            ASSERT_NE(widget, nullptr) << control;
            widget->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); })) << control;
            for (QAction *action : actions) {
                reached.action = nullptr;
                const QKeyCombination key = action->shortcut()[0];
                QTest::keyClick(widget, key.key(), key.keyboardModifiers());
                EXPECT_EQ(reached.action, action)
                    << control << " has the focus: " << action->shortcut().toString().toStdString() << " ("
                    << action->objectName().toStdString() << ")";
            }
        }
    });
}

// Assistive tools step by the control's own step (Qt's spin boxes would report none).
TEST_F(ControlRoutes, TheStepToolsReadIsTheControlsOwn)
{
    run([] {
        EXPECT_EQ(accessible(periodControl())->valueInterface()->minimumStepSize().toDouble(), 1.0);
        EXPECT_EQ(accessible(amplitudeControl())->valueInterface()->minimumStepSize().toDouble(), 0.1);
    });
}

// Undo and Redo bring back each parameter with its samples: after Undo, Redo and a Generate or a
// commit, what is drawn is the waveform of what the controls show.
TEST_F(ControlRoutes, UndoAndRedoBringBackEachParameterWithItsWaveform)
{
    struct Change {
        const char *name;
        std::function<void()> commit;
        Parameters changed;
    };
    const Parameters start{250, 1, false};
    const std::vector<Change> changes = {
        {"period", [] { typeInto(periodControl(), "125"); }, {125, 1, false}},
        {"amplitude", [] { typeInto(amplitudeControl(), "2"); }, {250, 2, false}},
        {"noise", [] { QTest::mouseClick(noiseControl(), Qt::LeftButton); }, {250, 1, true}},
    };
    struct Then {
        const char *name;
        std::function<void()> act;
        bool undone; // the state it leaves: the start, else the change
        std::function<Parameters(Parameters)> after;
    };
    const std::vector<Then> thens = {
        {"Undo, Generate",
         [] {
             press(Qt::Key_Z);
             press(Qt::Key_G);
         },
         true, [](Parameters p) { return p; }},
        {"Undo, Redo, Generate",
         [] {
             press(Qt::Key_Z);
             press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
             press(Qt::Key_G);
         },
         false, [](Parameters p) { return p; }},
        {"Undo, period step",
         [] {
             press(Qt::Key_Z);
             clickArrow(periodControl(), true);
         },
         true,
         [](Parameters p) {
             p.period += 1;
             return p;
         }},
        {"Undo, Redo, amplitude step",
         [] {
             press(Qt::Key_Z);
             press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
             clickArrow(amplitudeControl(), true);
         },
         false,
         [](Parameters p) {
             p.amplitude += 0.1;
             return p;
         }},
    };
    for (const Change &change : changes)
        for (const Then &then : thens)
            run([&] {
                const std::string context = std::string(change.name) + ": " + then.name;
                change.commit();
                expectEverythingShows(change.changed, context + " (the commit)");
                panelWindow(panelHandle)->setFocus();
                press(Qt::Key_Z);
                expectEverythingShows(start, context + " (the Undo)");
                press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                expectEverythingShows(change.changed, context + " (the Redo)");
                then.act();
                Parameters expected = then.after(then.undone ? start : change.changed);
                expected.amplitude = std::round(expected.amplitude * 1000) / 1000;
                expectEverythingShows(expected, context);
            });
}

} // namespace

namespace {

// Run again under a locale the C library lacks by its own ctest entry: the fields write numbers as the
// status line does, whichever locale that is.
TEST_F(ControlRoutes, TheFieldsAndTheStatusLineWriteNumbersAlike)
{
    run([] {
        typeInto(amplitudeControl(), "0.5");
        const QString status = statusText(panelHandle);
        const QString field = amplitudeControl()->text();
        const QString c = QString::fromLatin1(localeconv()->decimal_point);
        EXPECT_TRUE(status.contains("amplitude 0" + c + "5")) << status.toStdString();
        EXPECT_EQ(field, "0" + c + "500");
    });
}

} // namespace
