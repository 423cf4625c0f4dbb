// A long session of random user actions on the running program, through real Qt events: commits on
// the three controls with values from all over their ranges (their ends and beyond included), the menu
// items, loads of random small files and saves through the file dialogs. After every action the graph
// must hold exactly one plot, of the buffer's 500 samples, made by exactly as many refreshes as the
// action calls for; a generated buffer must be the finite waveform of the controls' values (as known
// samples and the earlier buffers of the same period show it); a load must
// splice exactly the file's numbers in, or change nothing; a save must write exactly the buffer.
//
// The session is fixed by its seed, printed with any failure; ONDAVEL_SESSION_SEED replays another one
// and ONDAVEL_SESSION_ACTIONS sets its length.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cfloat>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

constexpr std::uint64_t defaultSeed = 20240607;
constexpr long defaultActions = 10000;

long environmentNumber(const char *name, long fallback)
{
    const QByteArray text = qgetenv(name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const long value = text.toLong(&ok, 0);
    return ok && value >= 0 ? value : fallback;
}

// The session's dice. The engine's output is fixed by the C++ standard, and nothing here goes through
// the library's distributions, so a seed gives the same session with any standard library.
class Dice
{
public:
    explicit Dice(std::uint64_t seed) : engine(seed) {}
    int below(int n) { return int(engine() % std::uint64_t(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    double unit() { return double(engine() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    template <typename T> const T &pick(const std::vector<T> &from) { return from[size_t(below(int(from.size())))]; }

private:
    std::mt19937_64 engine;
};

bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Unit-amplitude sines of these periods, worked out apart from the program: the correctly rounded sine
// (mpmath, 200 bits) of the argument 6.283185307179586 * i / T as a double holds it. The session types
// these periods now and then; the amplitude only scales them.
struct KnownPeriod {
    double period;
    std::vector<KnownSample> samples;
};

const std::vector<KnownPeriod> &knownPeriods()
{
    // clang-format off
    static const std::vector<KnownPeriod> known = {
        {250.0, startingWaveform},
        {125.0, sineOfPeriod125},
    {1.0,
     {
        {0, 0.0}, {1, -2.4492935982947064e-16}, {2, -4.898587196589413e-16}, {3, -7.347880794884119e-16},
        {7, -1.7145055188062944e-15}, {62, -2.939647502462918e-14}, {100, 3.928773447456944e-15},
        {187, 6.077962007590402e-14}, {250, -1.6070832296378168e-13}, {333, -1.3129946832642072e-13},
        {437, -9.992870288787767e-14}, {498, -2.782942230622984e-13}, {499, -7.248175905169883e-14}
     }},
    {2.0,
     {
        {0, 0.0}, {1, 1.2246467991473532e-16}, {2, -2.4492935982947064e-16}, {3, 3.6739403974420594e-16},
        {7, 8.572527594031472e-16}, {62, -1.469823751231459e-14}, {100, 1.964386723728472e-15},
        {187, -3.038981003795201e-14}, {250, -8.035416148189084e-14}, {333, 6.564973416321036e-14},
        {437, 4.9964351443938835e-14}, {498, -1.391471115311492e-13}, {499, 3.6240879525849414e-14}
     }},
    {3.0,
     {
        {0, 0.0}, {1, 0.8660254037844387}, {2, -0.8660254037844384}, {3, -2.4492935982947064e-16},
        {7, 0.8660254037844393}, {62, -0.8660254037844337}, {100, 0.8660254037844333},
        {187, 0.8660254037844191}, {250, 0.8660254037844465}, {333, -5.870876868268235e-15},
        {437, -0.8660254037844219}, {498, -1.6855596616851015e-13}, {499, 0.8660254037844887}
     }},
    {7.5,
     {
        {0, 0.0}, {1, 0.7431448254773941}, {2, 0.9945218953682734}, {3, 0.5877852522924732},
        {7, -0.40673664307580015}, {62, 0.9945218953682741}, {100, 0.8660254037844379},
        {187, -0.4067366430758015}, {250, 0.8660254037844475}, {333, 0.5877852522924935},
        {437, 0.9945218953682724}, {498, 0.5877852522925093}, {499, -0.20791169081777583}
     }},
    {33.33,
     {
        {0, 0.0}, {1, 0.18739983208264469}, {2, 0.3681596076762797}, {3, 0.5358745445164623},
        {7, 0.9686159698346021}, {62, -0.7697677022903762}, {100, 0.0018851429900049405},
        {187, -0.6401362517305335}, {250, -0.004712842820165927}, {333, -0.05652418087351597},
        {437, 0.6437498379184444}, {498, -0.35937970065474945}, {499, -0.17813291273513943}
     }},
    {100.0,
     {
        {0, 0.0}, {1, 0.06279051952931337}, {2, 0.12533323356430426}, {3, 0.1873813145857246},
        {7, 0.42577929156507266}, {62, -0.6845471059286884}, {100, -2.4492935982947064e-16},
        {187, -0.7289686274214111}, {250, 2.388680238973927e-15}, {333, 0.8763066800438645},
        {437, 0.7289686274214116}, {498, -0.12533323356430828}, {499, -0.06279051952931425}
     }},
    {499.99,
     {
        {0, 0.0}, {1, 0.012566291195946993}, {2, 0.02513059794946522}, {3, 0.037690936131504905},
        {7, 0.08785294907543366}, {62, 0.7026610572973636}, {100, 0.951064282594258},
        {187, 0.7115026524608068}, {250, -6.283310969240636e-05}, {333, -0.8639655642572928},
        {437, -0.7114584992724831}, {498, -0.025004971220223514}, {499, -0.01244063480005968}
     }},
    {1000.0,
     {
        {0, 0.0}, {1, 0.006283143965558951}, {2, 0.012566039883352607}, {3, 0.018848439715408175},
        {7, 0.0439681183178649}, {62, 0.37977909552180106}, {100, 0.5877852522924731},
        {187, 0.9226727398701149}, {250, 1.0}, {333, 0.8670707011644901}, {437, 0.3855839922773965},
        {498, 0.012566039883352836}, {499, 0.006283143965559127}
     }},
    {100000.0,
     {
        {0, 0.0}, {1, 6.283185303045416e-05}, {2, 0.0001256637058128581}, {3, 0.00018849555809916164},
        {7, 0.0004398229573223673}, {62, 0.003895565037573608}, {100, 0.006283143965558951},
        {187, 0.011749286184508568}, {250, 0.015707317311820672}, {333, 0.02092148052109593},
        {437, 0.027454069814622065}, {498, 0.03128515713175906}, {499, 0.031347958166822065}
     }},
    };
    // clang-format on
    return known;
}

const std::vector<KnownSample> *knownSamplesOf(double period)
{
    for (const KnownPeriod &known : knownPeriods())
        if (known.period == period)
            return &known.samples;
    return nullptr;
}

// What one action must have done, checked once it is over.
struct Expected {
    int refreshes = 0;                // new plots the action made
    bool refreshMayBeSkipped = false; // an arrow at the end of its range has nothing to step to
    bool generated = false;           // the buffer is a freshly generated waveform
    bool bufferKnown = false;         // the buffer must be exactly `samples`
    std::vector<double> samples;
    QString savedFile;         // must hold exactly the buffer's text
    std::string untouchedFile; // ...or, when a save was declined, still these bytes
    QString declinedFile;
};

class RandomSession
{
public:
    RandomSession(std::uint64_t seed, long actions) : seed(seed), actions(actions), dice(seed) {}

    void run()
    {
        ASSERT_TRUE(directory.isValid());
        previousDirectory = QDir::currentPath();
        QDir::setCurrent(directory.path());
        bool started = false;
        const int result = runProgram([this, &started] {
            started = true;
            if (setUp())
                for (long i = 0; i < actions && !failed; i++) {
                    step = i;
                    act();
                }
            quit();
        });
        QDir::setCurrent(previousDirectory);
        ASSERT_TRUE(started) << "the program did not start: main returned " << result;
        EXPECT_EQ(result, 0) << where() << ": the Exit menu item did not end the program with 0";
    }

private:
    bool setUp()
    {
        window = panelWindow(panelHandle);
        graph = panelGraph(panelHandle);
        period = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
        amplitude = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE);
        noise = panelControl<QCheckBox>(panelHandle, PANEL_CHKNOISE);
        if (!window || !graph || !period || !amplitude || !noise) {
            fail("the panel lacks its window, graph or controls");
            return false;
        }
        // The program's five menu items, found by the callbacks they are bound to; other items may come
        // and go.
        for (QAction *action : window->findChildren<QAction *>()) {
            const QString callback = action->property("callback").toString();
            if (callback == "mnuOpen")
                openItem = action;
            else if (callback == "mnuSave")
                saveItem = action;
            else if (callback == "mnuExit")
                exitItem = action;
            else if (callback == "mnuGen_sig")
                generateItem = action;
            else if (callback == "mnuAdd_noise")
                noiseItem = action;
        }
        if (!openItem || !saveItem || !exitItem || !generateItem || !noiseItem) {
            fail("a menu item bound to one of the five menu callbacks is missing");
            return false;
        }
        if (!backToPanel())
            return false;
        lastPlot = plotHandle;
        check(Expected{});
        return !failed;
    }

    // The window manager gives focus back to the panel when a dialog closes; offscreen there is none.
    bool backToPanel()
    {
        if (refocusPanel())
            return true;
        fail("the panel did not become active");
        return false;
    }

    void act()
    {
        // Dialogs are far slower than the rest, so they are a small share of the session.
        const int roll = dice.below(1000);
        Expected expected;
        if (roll < 500)
            expected = commitNumber(dice.chance(0.5) ? period : amplitude);
        else if (roll < 650)
            expected = toggleNoise();
        else if (roll < 815)
            expected = chooseItem(generateItem, "Generate");
        else if (roll < 989)
            expected = chooseItem(noiseItem, "New Noise");
        else if (roll < 995)
            expected = load();
        else
            expected = save();
        if (!failed)
            check(expected);
    }

    // ----------------------------------------------------------------------------------------------
    // The controls

    // A value for a numeric control: its ends, a step past them, zero, or anywhere between.
    double valueFor(QDoubleSpinBox *control)
    {
        const double low = control->minimum(), high = control->maximum(), step = control->singleStep();
        switch (dice.below(10)) {
        case 0:
            return low;
        case 1:
            return high;
        case 2:
            return dice.chance(0.5) ? low - step : high + step;
        case 3:
            return dice.chance(0.5) ? 0.0 : -0.0;
        case 4:
            return low + step * dice.below(20);
        case 5:
            if (control == period)
                return knownPeriods()[size_t(dice.below(int(knownPeriods().size())))].period;
            [[fallthrough]];
        default:
            return low + (high - low) * dice.unit();
        }
    }

    Expected commitNumber(QDoubleSpinBox *control)
    {
        const char *name = control == period ? "period" : "amplitude";
        const double before = control->value();
        Expected expected;
        expected.generated = true;
        expected.refreshes = 1;
        switch (dice.below(6)) {
        case 0:
        case 1: { // typed and Enter: commits even with the value unchanged, and nothing out of range
            const QString text = control->textFromValue(valueFor(control));
            const double typed = control->locale().toDouble(QString(text).replace(QChar(0x2212), QLatin1Char('-')));
            note(std::string("type ") + text.toStdString() + " into " + name + ", Enter");
            typeInto(control, text, Qt::Key_Return);
            if (typed < control->minimum() || typed > control->maximum()) {
                expected.refreshes = 0;
                expected.generated = false;
            }
            break;
        }
        case 2: { // typed and Tab: commits only a changed value
            const QString text = control->textFromValue(valueFor(control));
            note(std::string("type ") + text.toStdString() + " into " + name + ", Tab");
            typeInto(control, text, Qt::Key_Tab);
            expected.refreshes = control->value() != before ? 1 : 0;
            expected.generated = expected.refreshes == 1;
            break;
        }
        case 3: { // a key step
            static const std::vector<Qt::Key> keys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
            const Qt::Key key = dice.pick(keys);
            note(std::string("key ") + QKeySequence(key).toString().toStdString() + " on " + name);
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, key);
            expected.refreshMayBeSkipped = control->value() == before;
            break;
        }
        case 4: { // a click on an arrow
            const bool up = dice.chance(0.5);
            note(std::string("click ") + (up ? "up" : "down") + " arrow of " + name);
            clickArrow(control, up);
            expected.refreshMayBeSkipped = control->value() == before;
            break;
        }
        default: { // the wheel
            const int notches = dice.chance(0.5) ? 1 : -1;
            note(std::string("wheel ") + (notches > 0 ? "up" : "down") + " on " + name);
            control->setFocus(Qt::MouseFocusReason);
            wheel(control, notches);
            expected.refreshMayBeSkipped = control->value() == before;
            break;
        }
        }
        return expected;
    }

    Expected toggleNoise()
    {
        Expected expected;
        expected.generated = true;
        expected.refreshes = 1;
        if (dice.chance(0.5)) {
            note("click noise check box");
            QTest::mouseClick(noise, Qt::LeftButton);
        } else {
            note("space on noise check box");
            noise->setFocus(Qt::TabFocusReason);
            QTest::keyClick(noise, Qt::Key_Space);
        }
        return expected;
    }

    // ----------------------------------------------------------------------------------------------
    // The menu

    // By its shortcut, or through its menu with the mouse, as a user chooses it.
    void choose(QAction *item)
    {
        if (!item->shortcut().isEmpty() && dice.chance(0.97)) {
            QTest::keySequence(window, item->shortcut());
            return;
        }
        QMenu *menu = nullptr;
        for (QObject *object : item->associatedObjects())
            if ((menu = qobject_cast<QMenu *>(object)))
                break;
        QMenuBar *bar = window->menuBar();
        if (!menu || !bar->actionGeometry(menu->menuAction()).isValid()) {
            item->trigger();
            return;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitForWindowExposed(menu)) {
            fail("the menu did not open");
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    Expected chooseItem(QAction *item, const char *name)
    {
        note(std::string("menu ") + name);
        choose(item);
        Expected expected;
        expected.generated = true;
        expected.refreshes = 1;
        return expected;
    }

    // ----------------------------------------------------------------------------------------------
    // Files

    // A random small data file, and the buffer a load of it leaves.
    QString writeRandomFile(std::vector<double> *expected, bool *valid)
    {
        static const std::vector<std::string> separators = {" ", "\n", "\n", "\r\n", "\t", "  \n\n", "\f", "\v"};
        static const std::vector<std::string> named = {"inf", "-inf", "nan", "-nan", "Infinity", "+INF", "NaN"};
        static const std::vector<std::string> extremes =
            {"4.9406564584124654e-324", "-2.2250738585072014e-308", "1e400", "-1e-400", "0x1p-1074", "-0x1p-1022"};
        static const std::vector<std::string> bad = {"abc",
                                                     "1,5",
                                                     "--1",
                                                     "0x",
                                                     "1e",
                                                     "1.2.3",
                                                     "nan(",
                                                     "\xEF\xBB\xBF"
                                                     "1",
                                                     "\x7f",
                                                     std::string(1025, '7')};
        const int roll = dice.below(20);
        const int count = roll < 15 ? dice.below(21) : roll < 19 ? dice.between(21, 200) : dice.between(500, 700);
        const bool withExtremes = dice.chance(0.1);
        const int badAt = dice.chance(0.15) ? dice.below(count + 1) : -1;

        const bool byteOrderMark = dice.chance(0.1);
        std::string text = byteOrderMark ? "\xEF\xBB\xBF" : "";
        std::vector<std::string> tokens;
        for (int i = 0; i < count; i++) {
            if (i == badAt) {
                tokens.push_back(dice.pick(bad));
                continue;
            }
            // Mostly numbers as data files hold them; now and then the far ends of what a double holds.
            const double value = (dice.unit() - 0.5) * std::pow(10.0, dice.between(-4, 4));
            const int form = dice.below(100);
            if (form < 60)
                tokens.push_back(cFormat("%g", value)); // as the program itself writes them
            else if (form < 75)
                tokens.push_back(cFormat("%.17g", value));
            else if (form < 85)
                tokens.push_back(cFormat("%a", value));
            else if (form < 93)
                tokens.push_back(std::to_string(dice.between(-100000, 100000)));
            else if (form < 99 || !withExtremes)
                tokens.push_back(dice.pick(named));
            else
                tokens.push_back(dice.pick(extremes));
        }
        if (badAt == count)
            tokens.push_back(dice.pick(bad));

        *expected = buffer();
        *valid = true;
        int slot = 0;
        for (const std::string &token : tokens) {
            // A bad token that is a byte-order mark and a number makes a good first one.
            const bool first = text.size() == (byteOrderMark ? 3 : 0);
            // A line of one field first: the file is never a table, which would be imported instead. A
            // first field that is no number would name a column of numbers below it: a line of two
            // words after it keeps the file from being a table.
            const bool badFirst = first && badAt == 0;
            text += token + (badFirst ? std::string("\nx y\n") : first ? std::string("\n") : dice.pick(separators));
            if (slot == SAMPLE_COUNT)
                continue;
            const std::string number = first && !byteOrderMark && token.starts_with("\xEF\xBB\xBF") ? token.substr(3)
                                                                                                    : token;
            bool whole = false;
            const double value = cRead(number, &whole);
            if (!whole || number.size() > 1024)
                *valid = false;
            else if (*valid)
                (*expected)[size_t(slot++)] = value;
        }
        if (!*valid)
            *expected = buffer();
        if (dice.chance(0.3) && !text.empty())
            text.pop_back(); // no white space after the last number

        const QString path = directory.filePath(QStringLiteral("load-%1.dat").arg(dice.below(6)));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("could not write " + path.toStdString());
        file.write(text.data(), qint64(text.size()));
        return path;
    }

    // Asks for a dialog by the button, the menu item's shortcut or its menu.
    void askFor(QAction *item, const char *button)
    {
        if (dice.chance(0.4))
            QTest::mouseClick(panelButton(panelHandle, button), Qt::LeftButton);
        else
            choose(item);
    }

    Expected load()
    {
        Expected expected;
        expected.bufferKnown = true;
        if (dice.chance(0.1)) {
            note("open dialog, cancelled");
            expected.samples = buffer();
            answerFileDialog(QString());
            askFor(openItem, "openButton");
        } else {
            bool valid = false;
            const QString path = writeRandomFile(&expected.samples, &valid);
            note("open " + path.toStdString() + (valid ? "" : " (not a data file)"));
            answerFileDialog(path);
            askFor(openItem, "openButton");
            expected.refreshes = 1;
        }
        backToPanel();
        return expected;
    }

    Expected save()
    {
        Expected expected;
        expected.bufferKnown = true;
        expected.samples = buffer();
        if (dice.chance(0.1)) {
            note("save dialog, cancelled");
            answerFileDialog(QString());
        } else {
            const QString path = directory.filePath(QStringLiteral("save-%1.dat").arg(dice.below(4)));
            const bool exists = QFile::exists(path);
            const bool replace = !exists || dice.chance(0.8);
            note("save " + path.toStdString()
                 + (exists ? (replace ? ", replacing it" : ", declining to replace it") : ""));
            if (replace) {
                expected.savedFile = path;
            } else {
                expected.declinedFile = path;
                expected.untouchedFile = readFile(path);
            }
            answerFileDialog(path, replace);
        }
        askFor(saveItem, "saveButton");
        backToPanel();
        return expected;
    }

    void quit()
    {
        if (!exitItem)
            return;
        backToPanel();
        note("menu Exit");
        choose(exitItem);
    }

    // ----------------------------------------------------------------------------------------------
    // What the user sees after each action

    void check(const Expected &expected)
    {
        if (graph->graphCount() != 1 || graph->plotCount() != 1)
            return fail("the graph holds " + std::to_string(graph->graphCount()) + " plots, not one");
        const std::vector<double> plotted = plottedSamples(graph);
        if (plotted.size() != size_t(SAMPLE_COUNT))
            return fail("the plot has " + std::to_string(plotted.size()) + " samples, not 500");
        for (int i = 0; i < SAMPLE_COUNT; i++) {
            const double shown = std::isfinite(data[i]) ? data[i] : NAN;
            if (!(sameBits(plotted[size_t(i)], shown) || (std::isnan(shown) && std::isnan(plotted[size_t(i)]))))
                return fail("the plot shows " + std::to_string(plotted[size_t(i)]) + " at x = " + std::to_string(i)
                            + ", the buffer holds " + std::to_string(data[i]));
        }

        const int refreshes = plotHandle - lastPlot;
        lastPlot = plotHandle;
        if (refreshes != expected.refreshes && !(expected.refreshMayBeSkipped && refreshes == 0))
            return fail("the action drew " + std::to_string(refreshes) + " new plots, not "
                        + std::to_string(expected.refreshes));

        // The parameters are always what the controls show, once a commit has been made.
        if (T != period->value() || Amp != amplitude->value() || chkNoise != (noise->isChecked() ? 1 : 0))
            return fail("the parameters (" + std::to_string(T) + ", " + std::to_string(Amp) + ", "
                        + std::to_string(chkNoise) + ") are not what the controls show");

        if (expected.generated && refreshes > 0 && !checkGenerated())
            return;
        if (expected.bufferKnown)
            for (int i = 0; i < SAMPLE_COUNT; i++)
                if (!sameBits(data[i], expected.samples[size_t(i)]))
                    return fail("slot " + std::to_string(i) + " holds " + std::to_string(data[i]) + ", not "
                                + std::to_string(expected.samples[size_t(i)]));
        if (!expected.savedFile.isEmpty() && readFile(expected.savedFile) != dataFileText(buffer()))
            return fail(expected.savedFile.toStdString() + " does not hold the buffer's text");
        if (!expected.declinedFile.isEmpty() && readFile(expected.declinedFile) != expected.untouchedFile)
            return fail(expected.declinedFile.toStdString() + " changed though the user declined to replace it");
    }

    // A generated buffer against what is known of the waveform of T and Amp: the known samples of its
    // period, and the first clean buffer of the same period the session saw (the same amplitude gives
    // the same samples; another scales them); a period met for the first time is at least a sine's
    // shape: finite, 0 at sample 0, within the amplitude. With noise on, each sample lies 0 to 1 above.
    bool checkGenerated()
    {
        const double tolerance = 8 * DBL_EPSILON * std::max(1.0, std::fabs(Amp));
        auto expect = [&](int i, double clean, const char *from) {
            const double offset = data[i] - clean;
            if (chkNoise ? offset >= -tolerance && offset <= 1 + tolerance : std::fabs(offset) <= tolerance)
                return true;
            fail("the generated sample " + std::to_string(i) + " is " + cFormat("%.17g", data[i]) + " where " + from
                 + " has " + cFormat("%.17g", clean) + (chkNoise ? " without noise" : ""));
            return false;
        };
        for (int i = 0; i < SAMPLE_COUNT; i++)
            if (!std::isfinite(data[i])) {
                fail("the generated sample " + std::to_string(i) + " is " + std::to_string(data[i]));
                return false;
            }
        if (const std::vector<KnownSample> *known = knownSamplesOf(T))
            for (const KnownSample &sample : *known)
                if (!expect(sample.index, sample.value * Amp, "the known sine"))
                    return false;
        const auto seen = cleanBuffers.find(T);
        if (seen != cleanBuffers.end()) {
            const auto &[amplitude, samples] = seen->second;
            for (int i = 0; i < SAMPLE_COUNT; i++) {
                if (!chkNoise && Amp == amplitude && !sameBits(data[i], samples[size_t(i)])) {
                    fail("the generated sample " + std::to_string(i) + " is " + cFormat("%.17g", data[i]) + ", not the "
                         + cFormat("%.17g", samples[size_t(i)]) + " generated before for the same values");
                    return false;
                }
                if (!expect(i, samples[size_t(i)] / amplitude * Amp, "the buffer generated before for this period"))
                    return false;
            }
            return true;
        }
        for (int i = 0; i < SAMPLE_COUNT; i++) {
            const double low = i == 0 && !chkNoise ? 0.0 : -std::fabs(Amp) - tolerance;
            const double high = i == 0 && !chkNoise ? 0.0 : std::fabs(Amp) + tolerance + (chkNoise ? 1 : 0);
            if (data[i] < low || data[i] > high) {
                fail("the generated sample " + std::to_string(i) + " is " + cFormat("%.17g", data[i]) + ", outside "
                     + cFormat("%g", low) + " to " + cFormat("%g", high));
                return false;
            }
        }
        if (!chkNoise && Amp != 0)
            cleanBuffers[T] = {Amp, buffer()};
        return true;
    }

    void note(const std::string &action)
    {
        recent.push_back(std::to_string(step) + ": " + action);
        if (recent.size() > 12)
            recent.pop_front();
    }

    std::string where() const
    {
        std::ostringstream text;
        text << "seed " << seed << " (ONDAVEL_SESSION_SEED=" << seed << " replays it), action " << step;
        return text.str();
    }

    void fail(const std::string &what)
    {
        if (failed)
            return;
        failed = true;
        std::string history;
        for (const std::string &line : recent)
            history += "\n  " + line;
        ADD_FAILURE() << where() << ": " << what << "\nlast actions:" << history;
    }

    const std::uint64_t seed;
    const long actions;
    Dice dice;
    QTemporaryDir directory;
    QString previousDirectory;
    long step = 0;
    bool failed = false;
    int lastPlot = 0;
    std::deque<std::string> recent;
    std::map<double, std::pair<double, std::vector<double>>> cleanBuffers; // period: amplitude, samples

    QMainWindow *window = nullptr;
    runtime::GraphControl *graph = nullptr;
    QDoubleSpinBox *period = nullptr;
    QDoubleSpinBox *amplitude = nullptr;
    QCheckBox *noise = nullptr;
    QAction *openItem = nullptr, *saveItem = nullptr, *exitItem = nullptr, *generateItem = nullptr,
            *noiseItem = nullptr;
};

TEST(RandomSession, TenThousandActionsLeaveOnePlotOfTheBufferEveryTime)
{
    const std::uint64_t seed = std::uint64_t(environmentNumber("ONDAVEL_SESSION_SEED", long(defaultSeed)));
    const long actions = environmentNumber("ONDAVEL_SESSION_ACTIONS", defaultActions);
    std::printf("Random session: seed %llu, %ld actions\n", (unsigned long long)seed, actions);
    RandomSession(seed, actions).run();
}

} // namespace
