// A session as the user sees it: the title and its modified mark, the status line, Undo and Redo, the
// command line's file, typed numbers, and what is remembered from one run to the next.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <QUrl>

#include <clocale>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_file.h"
#include "gui_test_support.h"
#include "needed_tool.h"
#include "waveform.h"

namespace {

// The buffer, once it is seen to hold those known samples.
std::vector<double> knownBuffer(const std::vector<KnownSample> &known)
{
    // The buffer is returned whatever the check finds. In the step table below it is then compared
    // with the same buffer, so for those rows the known samples are the real test.
    expectKnownSamples(buffer(), known);
    return buffer();
}

// The key goes to the window itself, not to a field, with Ctrl held unless told otherwise:
// press(Qt::Key_Z) is Ctrl+Z, and the redo steps pass Ctrl and Shift together.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(panelWindow(panelHandle), key, modifiers);
}

// What the user sees after a step.
struct Seen {
    QString title;
    QString status;
    // A copy of its own, so that a later step can overwrite the program's buffer without changing
    // what was seen here.
    std::vector<double> samples;
    double period = 0;
    bool noise = false;
};

// The values are given in the order in which Seen declares its members; a member added or moved
// there must be added or moved here too.
Seen seenNow()
{
    return {shownTitle(panelHandle), statusText(panelHandle), buffer(), periodControl()->value(),
            noiseControl()->isChecked()};
}

// Adds nothing to its base. The name groups these tests as the suite "Session".
class Session : public ProgramInDirectoryTest
{
};

// Each step's title, status line and buffer, against what was seen after earlier steps.
TEST_F(Session, TitleStatusLineAndBufferAfterEveryStep)
{
    writeFile(path("three.dat"), "5\n6\n7\n");
    writeFile(path("empty.dat"), "");
    std::map<std::string, Seen> after;
    // Looks a step up by its exact name. at() throws for a name not recorded yet, so a row can
    // refer to earlier rows but not to itself or a later one.
    auto as = [&after](const char *step) { return after.at(step); };
    // What loading three.dat should leave: its three values in samples 0 to 2 and the other
    // samples as they were. The vector comes by value, so the recorded one stays intact.
    auto splice = [](std::vector<double> samples) {
        samples[0] = 5, samples[1] = 6, samples[2] = 7;
        return samples;
    };
    // Reads the report at the time of the call, which is after the step has acted, so a load or a
    // save is compared with its own message.
    auto report = [] { return QString::fromUtf8(dataFileReport); };
    const QString clean250 = "Sine: period 250, amplitude 1, noise off";
    const QString clean125 = "Sine: period 125, amplitude 1, noise off";
    const QString noisy125 = "Sine: period 125, amplitude 1, noise on";

    struct Step {
        const char *name;
        std::function<void()> act;
        QString title; // as shown; empty: not looked at
        // Status and samples are functions because their answers do not exist while the table is
        // built: as("load") has a value once that row has run, and the report changes with each
        // load or save.
        std::function<QString()> status;
        std::function<std::vector<double>()> samples;
        std::function<void()> more; // further checks
    };
    // The rows are one continuous session: each starts from the state the row before it left, so a
    // row inserted or moved changes what the later ones should see. The asterisk tells whether the
    // signal differs from the one last loaded or saved: New Noise after the load sets it, and
    // undoing that step clears it again.
    const Step steps[] = {
        {"start", [] {}, "Ondavel", [&] { return clean250; }, [] { return knownBuffer(startingWaveform); }, nullptr},
        {"load",
         [&] {
             // The answer is prepared before the key is pressed, because the dialog which that key
             // opens would otherwise wait for a user.
             answerFileDialog(path("three.dat"));
             press(Qt::Key_O);
         },
         "three.dat \u2014 Ondavel", report, [&] { return splice(as("start").samples); }, nullptr},
        {"New Noise with noise off", [] { press(Qt::Key_R); }, "three.dat* \u2014 Ondavel", [&] { return clean250; },
         [&] { return as("start").samples; }, nullptr},
        {"undo the New Noise", [] { press(Qt::Key_Z); }, "three.dat \u2014 Ondavel", [&] { return as("load").status; },
         [&] { return as("load").samples; }, nullptr},
        {"commit period 125", [] { typeInto(periodControl(), "125"); }, "three.dat* \u2014 Ondavel",
         [&] { return clean125; }, [] { return knownBuffer(sineOfPeriod125); }, nullptr},
        {"undo the commit", [] { press(Qt::Key_Z); }, "three.dat \u2014 Ondavel", [&] { return as("load").status; },
         [&] { return as("load").samples; },
         [] {
             // Both the control and the variable behind it are looked at: the samples alone would
             // not show a control left at 125 over a signal that is back at 250.
             EXPECT_EQ(periodControl()->value(), 250.0) << "the control shows the value it had";
             EXPECT_EQ(T, 250.0);
         }},
        {"redo the commit", [] { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
         "three.dat* \u2014 Ondavel", [&] { return clean125; }, [&] { return as("commit period 125").samples; },
         [] {
             EXPECT_EQ(periodControl()->value(), 125.0);
             EXPECT_EQ(T, 125.0);
         }},
        {"tick noise", [] { QTest::mouseClick(noiseControl(), Qt::LeftButton); }, "three.dat* \u2014 Ondavel",
         [&] { return noisy125; }, [] { return buffer(); },
         [&] {
             // The pattern cannot be known beforehand, so the row's own samples are just the
             // buffer and the test is made here: noise lifts each clean sample by 0 to 1. The
             // 1e-12 on either side leaves room for the rounding of the addition and the
             // subtraction.
             const std::vector<double> clean = as("commit period 125").samples;
             for (int i = 0; i < SAMPLE_COUNT; i++)
                 ASSERT_TRUE(data[i] - clean[size_t(i)] >= -1e-12 && data[i] - clean[size_t(i)] <= 1 + 1e-12) << i;
         }},
        {"undo the noise", [] { press(Qt::Key_Z); }, "three.dat* \u2014 Ondavel", [&] { return clean125; },
         [&] { return as("commit period 125").samples; },
         [] {
             EXPECT_FALSE(noiseControl()->isChecked());
             EXPECT_EQ(chkNoise, 0);
         }},
        {"redo the noise: the same pattern", [] { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
         "three.dat* \u2014 Ondavel", [&] { return noisy125; }, [&] { return as("tick noise").samples; },
         [] { EXPECT_EQ(chkNoise, 1); }},
        {"New Noise", [] { press(Qt::Key_R); }, "three.dat* \u2014 Ondavel", [&] { return noisy125; },
         [] { return buffer(); }, [&] { EXPECT_NE(buffer(), as("tick noise").samples) << "a fresh pattern"; }},
        {"save",
         [&] {
             // Saving changes the name and clears the mark but leaves the samples alone; they are
             // still those of the New Noise row.
             answerFileDialog(path("wave.dat"));
             press(Qt::Key_S);
         },
         "wave.dat \u2014 Ondavel", report, [&] { return as("New Noise").samples; }, nullptr},
        // Saved as wave.dat, the states before it are of that file.
        {"undo past the save", [] { press(Qt::Key_Z); }, "wave.dat* \u2014 Ondavel", [&] { return noisy125; },
         [&] { return as("tick noise").samples; }, nullptr},
        {"redo to what was saved", [] { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
         "wave.dat \u2014 Ondavel", [&] { return noisy125; }, [&] { return as("New Noise").samples; }, nullptr},
        // A file of which nothing was loaded does not rename the window.
        {"empty load",
         [&] {
             // The status line reports this load although title and samples stay. Had it been
             // recorded as a step, the Ctrl+Z of the next row would give back the samples of New
             // Noise instead of those of "tick noise".
             answerFileDialog(path("empty.dat"));
             press(Qt::Key_O);
         },
         "wave.dat \u2014 Ondavel", report, [&] { return as("New Noise").samples; }, nullptr},
        {"undo after the empty load: it was no step", [] { press(Qt::Key_Z); }, "wave.dat* \u2014 Ondavel",
         [&] { return noisy125; }, [&] { return as("tick noise").samples; }, nullptr},
    };
    run([&] {
        for (const Step &step : steps) {
            // A dialog or a field may have had the focus in the step before, and shortcuts work
            // only in an active window.
            ASSERT_TRUE(refocusPanel());
            step.act();
            // Taken once, before the further checks run, so that title, status, samples and plot
            // are all judged at the same moment.
            const Seen now = seenNow();
            if (!step.title.isEmpty())
                EXPECT_EQ(now.title, step.title) << step.name;
            EXPECT_EQ(now.status, step.status()) << step.name;
            EXPECT_EQ(now.samples, step.samples()) << step.name;
            // Catches a step that changes the buffer and forgets to redraw the plot.
            EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), now.samples) << step.name << ": the graph shows it";
            // A row with nullptr holds an empty function, and calling one throws.
            if (step.more)
                step.more();
            // Recorded even if an expectation above failed, so later rows are compared with what
            // was really seen here.
            after[step.name] = now;
        }
    });
}

// A signal saved for the first time: the states before the save are of the file saved.
TEST_F(Session, UndoPastTheFirstSaveNamesTheFileSaved)
{
    run([&] {
        // A commit before any file is named gives Undo a state older than the save to go back to;
        // the title has the mark but no file name yet.
        typeInto(periodControl(), "125");
        EXPECT_EQ(shownTitle(panelHandle), "Ondavel*");
        ASSERT_TRUE(refocusPanel());
        answerFileDialog(path("ut.dat"));
        press(Qt::Key_S);
        EXPECT_EQ(shownTitle(panelHandle), "ut.dat \u2014 Ondavel");
        ASSERT_TRUE(refocusPanel());
        // The file now holds period 125 while the signal is back at 250, so the name stays and the
        // mark returns. The redo below makes the two agree again.
        press(Qt::Key_Z);
        EXPECT_EQ(periodControl()->value(), 250.0);
        EXPECT_EQ(shownTitle(panelHandle), "ut.dat* \u2014 Ondavel");
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(shownTitle(panelHandle), "ut.dat \u2014 Ondavel") << "back to what was saved";
    });
}

// A text field has an undo of its own on Ctrl+Z for what was typed. These keys are sent to the
// field while it has the focus, and they must reach the program's steps instead.
TEST_F(Session, UndoKeysInTheFieldJustCommittedUndoTheCommit)
{
    run([] {
        typeInto(periodControl(), "125");
        ASSERT_TRUE(periodControl()->hasFocus());
        QTest::keyClick(periodControl(), Qt::Key_Z, Qt::ControlModifier);
        expectKnownSamples(buffer(), startingWaveform);
        EXPECT_EQ(periodControl()->value(), 250.0);
        QTest::keyClick(periodControl(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        expectKnownSamples(buffer(), sineOfPeriod125);
    });
}

TEST_F(Session, AHundredAndTwentyStepsUndoBackToTheStart)
{
    run([] {
        QAction *undo = menuAction(panelHandle, "undoAction");
        EXPECT_FALSE(undo->isEnabled()) << "nothing to undo at the start";
        periodControl()->setFocus();
        // Each press adds 1 and commits at once: 250 + 120 = 370.
        for (int i = 0; i < 120; i++)
            QTest::keyClick(periodControl(), Qt::Key_Up);
        EXPECT_EQ(T, 370.0);
        EXPECT_EQ(undo->text(), "&Undo Change Period");
        // A history that kept fewer steps would stop short of the start: with 100 kept, the period
        // would end at 270 instead of 250.
        for (int i = 0; i < 120; i++)
            undo->trigger();
        expectKnownSamples(buffer(), startingWaveform);
        EXPECT_EQ(T, 250.0);
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_EQ(shownTitle(panelHandle), "Ondavel") << "back where it started: nothing changed";
    });
}

TEST_F(Session, ATypedValueOutOfRangeSaysTheRangeAndKeepsTheValue)
{
    run([] {
        // A value other than the starting 250 is committed first, so that "kept 115" can only mean
        // the last committed value and not the default.
        typeInto(periodControl(), "115");
        const std::vector<double> before = buffer();
        // A redraw gives the plot a new handle, so an unchanged handle at the end shows that
        // nothing was drawn in between.
        const int plot = plotHandle;
        typeInto(periodControl(), "0");
        EXPECT_EQ(statusText(panelHandle), "Period must be 1 to 100000 samples; kept 115");
        EXPECT_EQ(periodControl()->value(), 115.0);
        // The entry ends with Tab here: leaving the field must refuse the value with the same
        // words.
        typeInto(periodControl(), "200000", Qt::Key_Tab);
        EXPECT_EQ(statusText(panelHandle), "Period must be 1 to 100000 samples; kept 115");
        // Typed with a plain hyphen, while the message writes the limit with the true minus sign,
        // U+2212.
        typeInto(amplitudeControl(), "-2000");
        EXPECT_EQ(statusText(panelHandle), "Amplitude must be \u22121000 to 1000; kept 1");
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(plotHandle, plot) << "nothing committed";
        EXPECT_EQ(T, 115.0);
    });
}

// Run again under de_DE.UTF-8 by its own ctest entry.
TEST_F(Session, EitherDecimalMarkIsTheDecimalPointAndNumbersAreWrittenAsTheLocaleDoes)
{
    const QString point = QLocale().decimalPoint();
    // Qt knows every locale; the C library's numbers (the status line's) need it installed.
    NEED(point == QString::fromLatin1(localeconv()->decimal_point),
         "the C library lacks the locale the environment names (for de_DE.UTF-8: locale-gen)");
    run([&] {
        // A comma taken for a grouping mark would turn 12,5 into 125, which is within the range
        // and would be committed without complaint.
        for (const char *typed : {"12.5", "12,5"}) {
            typeInto(periodControl(), typed);
            EXPECT_EQ(T, 12.5) << typed;
            EXPECT_EQ(statusText(panelHandle), "Sine: period 12" + point + "5, amplitude 1, noise off") << typed;
        }
        typeInto(amplitudeControl(), "0,25");
        EXPECT_EQ(Amp, 0.25);
        // The readout writes its numbers as the fields do.
        runtime::GraphControl *graph = panelGraph(panelHandle);
        // The axes turn sample 3 and value 0 into a pixel of the graph, so the pointer finds the
        // sample whatever the size of the window.
        QTest::mouseMove(graph, QPoint(int(graph->xAxis->coordToPixel(3)), int(graph->yAxis->coordToPixel(0))));
        auto *readout = panelWindow(panelHandle)->findChild<QLabel *>("graphReadout");
        ASSERT_NE(readout, nullptr);
        // The expected text is printed with a point and then given the locale's mark. With period
        // 12.5 and amplitude 0.25, sample 3 is 0.25 * sin(2 * pi * 3 / 12.5), about 0.2495: it is
        // positive, so no minus sign has to be matched.
        EXPECT_EQ(readout->text(), "sample 3: " + QString::asprintf("%g", data[3]).replace(".", point));
        EXPECT_TRUE(periodControl()->text().contains(point)) << periodControl()->text().toStdString();
    });
}

// Run again by its own ctest entry under a locale Qt knows but the C library lacks (not installed).
TEST_F(Session, TheFieldsAndTheStatusLineWriteNumbersInOneLocale)
{
    run([&] {
        // The mark is the C library's, not the one QLocale would give: the field, which Qt writes,
        // has to agree with the status line even where the two libraries would choose differently.
        const QString point = QString::fromLatin1(localeconv()->decimal_point);
        typeInto(amplitudeControl(), "0.5");
        EXPECT_EQ(Amp, 0.5);
        EXPECT_EQ(statusText(panelHandle), "Sine: period 250, amplitude 0" + point + "5, noise off");
        EXPECT_EQ(amplitudeControl()->text(), "0" + point + "500");
    });
}

// A file on the command line that loads: test_load_routes.cpp. One that is not there says so and
// leaves the program as it starts.
TEST_F(Session, AMissingFileOnTheCommandLineSaysSoAndChangesNothing)
{
    run(
        [&] {
            // The load may come after the panel is first shown, so the message is waited for
            // before anything is compared; checking at once could find the untouched start and
            // prove nothing.
            ASSERT_TRUE(QTest::qWaitFor([] { return statusText(panelHandle).contains("gone.dat"); }));
            EXPECT_EQ(statusText(panelHandle), QString::fromUtf8(dataFileReport)) << "the load's own message";
            expectKnownSamples(buffer(), startingWaveform);
            EXPECT_EQ(shownTitle(panelHandle), "Ondavel");
        },
        {"gone.dat"});
}

// ------------------------------------------------------------------------------------------------
// Remembered from one run to the next

// The folder and the name the next file dialog offers, then cancelled.
struct Offer {
    QString folder, name;
};

// The handler is set up before `ask` opens the dialog. It writes into the local `offer` by
// reference, so the dialog has to open and close within ask(); an `ask` that merely queued it
// would leave the handler with a dead reference.
Offer offerOf(const std::function<void()> &ask)
{
    Offer offer;
    whenFileDialogOpens([&offer](QFileDialog *dialog) {
        offer.folder = dialog->directory().absolutePath();
        offer.name = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        // An empty path cancels the dialog, so asking for the offer loads or saves nothing.
        answerFileDialog(QString());
    });
    ask();
    return offer;
}

QStringList recentItems()
{
    QStringList texts;
    auto *recent = panelWindow(panelHandle)->findChild<QMenu *>("recentMenu");
    // The menu is not really opened here, so the signal that would announce it is sent by hand,
    // giving the program its chance to bring the items up to date before they are read.
    emit recent->aboutToShow();
    // Separators are left out, so a position in this list can differ from the position in the menu
    // that chooseRecent takes.
    for (QAction *action : recent->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Open Recent names each file; files of one name are told apart by their folders.
TEST_F(Session, OpenRecentTellsFilesOfOneNameApartByTheirFolders)
{
    for (const char *folder : {"a", "b"}) {
        ASSERT_TRUE(QDir(directory.path()).mkdir(folder));
        writeFile(path(folder) + "/data.dat", "1\n2\n");
    }
    writeFile(path("a/other.dat"), "3\n");
    run([&] {
        for (const char *file : {"a/data.dat", "b/data.dat", "a/other.dat"}) {
            ASSERT_TRUE(refocusPanel());
            answerFileDialog(path(file));
            press(Qt::Key_O);
        }
        // Newest first, the reverse of the loading order. other.dat also lies in folder a, but no
        // other file shares its name, so it is listed without the folder.
        EXPECT_EQ(recentItems(), (QStringList{"&1 other.dat", "&2 data.dat \u2014 " + path("b"),
                                              "&3 data.dat \u2014 " + path("a"), "&Clear Menu"}));
    });
}

TEST_F(Session, FoldersFilesAndTheWindowAreRememberedFromOneRunToTheNext)
{
    ASSERT_TRUE(QDir(directory.path()).mkdir("data"));
    const QString folder = path("data");
    writeFile(folder + "/three.dat", "5 6 7");
    const QSize size(780, 470); // above the window's least size
    run([&] {
        // With no folder stored, the dialog starts in the test's own directory; the load below is
        // what makes `folder` the remembered one.
        EXPECT_EQ(offerOf([] { press(Qt::Key_O); }).folder, directory.path()) << "nothing remembered yet";
        ASSERT_TRUE(refocusPanel());
        answerFileDialog(folder + "/three.dat");
        press(Qt::Key_O);
        ASSERT_TRUE(refocusPanel());
        const Offer save = offerOf([] { press(Qt::Key_S); });
        EXPECT_EQ(save.folder, folder);
        EXPECT_EQ(save.name, "three.dat") << "Save offers the current file";
        // Resized as the last act of the run, so this is the size the window has when the program
        // ends.
        panelWindow(panelHandle)->resize(size);
    });
    // In the standard place for the user's settings, here the run's own XDG_CONFIG_HOME.
    EXPECT_EQ(settingsFile(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Ondavel/Ondavel.conf");
    EXPECT_TRUE(QFile::exists(settingsFile()));

    // The second run shares nothing with the first but the settings file. Folder, window size and
    // recent files come back; the signal and the current file do not, so Save has no name to
    // offer.
    run([&] {
        EXPECT_EQ(panelWindow(panelHandle)->size(), size);
        EXPECT_EQ(shownTitle(panelHandle), "Ondavel") << "the signal starts as main sets it";
        expectKnownSamples(buffer(), startingWaveform);
        const Offer open = offerOf([] { press(Qt::Key_O); });
        EXPECT_EQ(open.folder, folder);
        ASSERT_TRUE(refocusPanel());
        const Offer save = offerOf([] { press(Qt::Key_S); });
        EXPECT_EQ(save.folder, folder);
        EXPECT_EQ(save.name, "") << "no current file";

        ASSERT_TRUE(refocusPanel());
        EXPECT_EQ(recentItems(), (QStringList{"&1 three.dat", "&Clear Menu"}));
        chooseRecent(0);
        EXPECT_EQ(shownTitle(panelHandle), "three.dat \u2014 Ondavel");
        EXPECT_EQ(data[0], 5.0);

        // A file no longer there says so when chosen.
        QFile::remove(folder + "/three.dat");
        ASSERT_TRUE(refocusPanel());
        // The commit replaces the loaded 5 6 7 with a whole sine of known samples, against which
        // any change made by the failed load would show.
        typeInto(periodControl(), "125");
        chooseRecent(0);
        EXPECT_TRUE(statusText(panelHandle).startsWith("Could not load " + folder + "/three.dat"))
            << statusText(panelHandle).toStdString();
        expectKnownSamples(buffer(), sineOfPeriod125);

        ASSERT_TRUE(refocusPanel());
        chooseRecent(2); // Clear Menu, after the separator
        // Lets pending events run, so that a menu cleared a little later than the click is read in
        // its final state.
        QTest::qWait(0);
        EXPECT_EQ(recentItems(), (QStringList{"No recent files", "&Clear Menu"}));
    });
}

TEST_F(Session, ARecentFileIsListedByItsWholeName)
{
    writeFile(path("rise & fall.dat"), "1 2 3");
    run([&] {
        answerFileDialog(path("rise & fall.dat"));
        press(Qt::Key_O);
        ASSERT_TRUE(refocusPanel());
        QTest::qWait(0);
        const QStringList items = recentItems();
        ASSERT_FALSE(items.isEmpty());
        // An '&' of the name is shown, not taken as the item's shortcut letter.
        EXPECT_EQ(items.first(), "&1 rise && fall.dat");
    });
}

// Nine files loaded one after another: the menu keeps the last eight, newest first.
TEST_F(Session, TheRecentFilesKeepTheLastEight)
{
    for (int i = 1; i <= 9; i++)
        writeFile(path(QStringLiteral("f%1.dat").arg(i)), "1 2 3");
    run([&] {
        for (int i = 1; i <= 9; i++) {
            // Dropped on the graph, which loads a file without a dialog to answer.
            ASSERT_TRUE(dropOnPanel({QUrl::fromLocalFile(path(QStringLiteral("f%1.dat").arg(i)))},
                                    centreOf(panelGraph(panelHandle))));
            // The title shows when the file has been loaded. Dropping the next one earlier could
            // upset the order that the list is checked for.
            ASSERT_TRUE(
                QTest::qWaitFor([i] { return shownTitle(panelHandle).startsWith(QStringLiteral("f%1.dat").arg(i)); }));
        }
        QStringList expected;
        // Runs from "&1 f9.dat" for i = 9 down to "&8 f2.dat" for i = 2; f1.dat, the oldest, has
        // fallen off the list.
        for (int i = 9; i >= 2; i--)
            expected << QStringLiteral("&%1 f%2.dat").arg(10 - i).arg(i);
        expected << QStringLiteral("&Clear Menu");
        EXPECT_EQ(recentItems(), expected);
    });
}

// No route shows or commits a negative zero: typed, stepped down to zero, or rounded to it.
TEST_F(Session, AFieldNeverShowsOrCommitsMinusZero)
{
    run([] {
        QDoubleSpinBox *amplitude = amplitudeControl();
        // -0.0 == 0.0 holds, so the comparison alone would let a negative zero through; signbit
        // tells the two apart. The text is searched for both the hyphen and U+2212, as a locale
        // may use either.
        const auto expectZero = [amplitude](const char *how) {
            EXPECT_EQ(Amp, 0.0) << how;
            EXPECT_FALSE(std::signbit(Amp)) << how << ": -0 committed";
            EXPECT_FALSE(amplitude->text().contains(QLatin1Char('-')))
                << how << ": " << amplitude->text().toStdString();
            EXPECT_FALSE(amplitude->text().contains(QChar(0x2212))) << how;
        };
        typeInto(amplitude, "-0");
        expectZero("typed -0");
        typeInto(amplitude, "-0.000");
        expectZero("typed -0.000");
        typeInto(amplitude, "0.3");
        amplitude->setFocus();
        for (int i = 0; i < 3; i++) // 0.3 - 0.1 - 0.1 - 0.1 is a hair below zero
            QTest::keyClick(amplitude, Qt::Key_Down);
        expectZero("stepped down to zero");
        // Goes below zero so that zero is also reached from the negative side, and shows that -0.1
        // itself is still allowed.
        QTest::keyClick(amplitude, Qt::Key_Down);
        EXPECT_DOUBLE_EQ(Amp, -0.1);
        QTest::keyClick(amplitude, Qt::Key_Up);
        expectZero("stepped up to zero");
    });
}

// With amplitude 0 every period draws the same flat line; a period change is still the user's step,
// undone as one.
TEST_F(Session, APeriodChangeAtAmplitudeZeroIsAnUndoStep)
{
    run([] {
        typeInto(amplitudeControl(), "0");
        ASSERT_EQ(Amp, 0.0);
        const std::vector<double> flat = buffer();
        typeInto(periodControl(), "125");
        ASSERT_EQ(T, 125.0);
        // Zeros of different sign compare equal, so samples that are 0 in one period and -0 in the
        // other do not matter here. A history that looked for changes in the samples alone would
        // miss this commit, and the undo below would take back the amplitude instead.
        EXPECT_EQ(buffer(), flat);
        QAction *undo = menuAction(panelHandle, "undoAction");
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_EQ(undo->text(), "&Undo Change Period");
        undo->trigger();
        EXPECT_EQ(T, 250.0);
        EXPECT_EQ(periodControl()->value(), 250.0);
        EXPECT_EQ(Amp, 0.0) << "one step undone, not two";
    });
}

TEST_F(Session, UnreadableOrCorruptSettingsAreIgnored)
{
    const QString file = settingsFile();
    // The settings folder may not exist yet, and neither case could put anything in it without
    // this.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    const struct {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"a directory in its place",
         [&] {
             // A directory cannot be made where a file of that name stands, so a settings file
             // left there goes first.
             QFile::remove(file);
             ASSERT_TRUE(QDir().mkpath(file));
         }},
        {"bytes that are no settings",
         [&] {
             // The directory made by the case before must go, or the file could not be written in
             // its place; the order of the two cases matters.
             QDir(file).removeRecursively();
             static const char bytes[] =
                 "\x00\xff[folders\n dat=\x01/nowhere\n[panel1]\ngeometry=@ByteArray(xyz)\n"
                 "recentFiles=@Variant(\x00\x01)\n";
             // The array contains zero bytes, so its length is passed along: taken as a C string
             // it would end at the first one. The 1 subtracted leaves out the terminator.
             writeFile(file, std::string(bytes, sizeof bytes - 1));
         }},
    };
    for (const auto &c : cases) {
        c.make();
        run([&] {
            EXPECT_EQ(offerOf([] { press(Qt::Key_O); }).folder, directory.path()) << c.what;
            {
                // expectKnownSamples takes no message of its own, so the trace names the case in a
                // failure; the braces end it after this one check.
                SCOPED_TRACE(c.what);
                expectKnownSamples(buffer(), startingWaveform);
            }
            QSize shown = panelWindow(panelHandle)->size();
            EXPECT_GT(shown.width(), 300) << c.what;
        });
    }
    // The path may hold a directory or a file by now, and each of the two calls removes one kind.
    QDir(file).removeRecursively();
    QFile::remove(file);
}

} // namespace

namespace {

// The status line shows a status tip while the pointer is on its item, and the message again after.
TEST_F(Session, StatusTipsComeAndGoOverTheMessage)
{
    run([] {
        QMainWindow *window = panelWindow(panelHandle);
        const std::string description = "Sine: period 250, amplitude 1, noise off";
        ASSERT_EQ(shownStatusLine(panelHandle).toStdString(), description);

        // A tool button, hovered and left.
        auto *toolBar = window->findChild<QToolBar *>("graphToolBar");
        ASSERT_NE(toolBar, nullptr);
        QAction *home = menuAction(panelHandle, "homeAction");
        ASSERT_NE(home, nullptr);
        QWidget *button = toolBar->widgetForAction(home);
        ASSERT_NE(button, nullptr);
        QTest::mouseMove(button);
        // The tip arrives through events some time after the pointer moves, so it is waited for
        // rather than read at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownStatusLine(panelHandle) == home->statusTip(); }))
            << shownStatusLine(panelHandle).toStdString();
        QTest::mouseMove(periodControl());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownStatusLine(panelHandle).toStdString() == description; }))
            << shownStatusLine(panelHandle).toStdString();

        // A menu opened, an item hovered, the menu closed.
        auto *file = window->findChild<QMenu *>("fileMenu");
        QAction *save = menuAction(panelHandle, "saveAction");
        QTest::mouseClick(window->menuBar(), Qt::LeftButton, {},
                          window->menuBar()->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::mouseMove(file, file->actionGeometry(save).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownStatusLine(panelHandle) == save->statusTip(); }))
            << shownStatusLine(panelHandle).toStdString();
        // The first Escape goes to the open menu, the second to the window, so that the menu bar
        // is not left active with its tip over the message.
        QTest::keyClick(file, Qt::Key_Escape);
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownStatusLine(panelHandle).toStdString() == description; }))
            << shownStatusLine(panelHandle).toStdString();

        // A load's report stays as the description did.
        writeFile(QDir::current().filePath("three.dat"), "5\n6\n7\n");
        // Loads with no dialog. The report is copied right after the call, before the pointer
        // moves, to have the message that must return once the tip is gone.
        runtime::DeliverFileToPanel(panelHandle, QDir::current().filePath("three.dat"));
        const QString report = QString::fromUtf8(dataFileReport);
        QTest::mouseMove(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownStatusLine(panelHandle) == home->statusTip(); }));
        QTest::mouseMove(periodControl());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownStatusLine(panelHandle) == report; }))
            << shownStatusLine(panelHandle).toStdString();
    });
}

} // namespace
