// Loading panel definitions: the real one and broken ones.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui_test_support.h"

namespace {

// Counts hidden top-level widgets as well as visible ones, so a window that was built but never
// shown still changes the number.
int topLevelCount()
{
    return int(QApplication::topLevelWidgets().size());
}

TEST(LoadPanel, TheProgramsPanelHasEveryControlAndMenuItemBound)
{
    const int panel = LoadPanel(0, PANEL_FILE, PANEL);
    // A failed load gives a negative status instead of a handle, and every lookup below goes
    // through this handle, so the test stops here rather than checking controls of no panel.
    ASSERT_GE(panel, 1);
    QMainWindow *window = panelWindow(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible()) << "shown only by DisplayPanel";
    EXPECT_EQ(window->windowTitle(), "Ondavel[*]") << "with a place for the modified mark";

    EXPECT_NE(panelGraph(panel), nullptr);
    EXPECT_NE(panelControl<QDoubleSpinBox>(panel, PANEL_NUMAMPLITUDE), nullptr);
    EXPECT_NE(panelControl<QDoubleSpinBox>(panel, PANEL_NUMT), nullptr);
    EXPECT_NE(panelControl<QCheckBox>(panel, PANEL_CHKNOISE), nullptr);
    // The period control's range never holds 0: the generator divides by it.
    auto *period = panelControl<QDoubleSpinBox>(panel, PANEL_NUMT);
    // Either half alone shuts out 0: a range of 0.1 to 10 passes by its minimum, -10 to -0.1 by
    // its maximum. A range of -1 to 1 fails both, and so does one that starts at exactly 0, since
    // both comparisons are strict.
    EXPECT_TRUE(period->minimum() > 0 || period->maximum() < 0);

    for (const char *button : {"openButton", "saveButton", "exitButton"})
        EXPECT_NE(panelButton(panel, button), nullptr) << button;
    const struct {
        const char *action;
        const char *callback;
    } menu[] = {{"openAction", "mnuOpen"},
                {"saveAction", "mnuSave"},
                {"exitAction", "mnuExit"},
                {"generateAction", "mnuGen_sig"},
                {"addNoiseAction", "mnuAdd_noise"}};
    for (const auto &item : menu) {
        QAction *action = menuAction(panel, item.action);
        ASSERT_NE(action, nullptr) << item.action;
        EXPECT_EQ(action->property("callback").toString(), item.callback);
        EXPECT_FALSE(action->associatedObjects().isEmpty()) << item.action << " is on a menu";
    }
    EXPECT_EQ(menuAction(panel, "exitAction")->shortcut(), QKeySequence("Ctrl+Q"));

    // Taken before the discard because a plain pointer would dangle afterwards, while QPointer
    // turns null when the window is deleted. No events are processed in between, so a discard from
    // outside a callback has to destroy the window before it returns.
    QPointer<QMainWindow> gone = window;
    EXPECT_EQ(DiscardPanel(panel), 0);
    EXPECT_TRUE(gone.isNull()) << "the panel and its controls are destroyed";
    // The handle is dead after the first discard: discarding it again has to report an error, and
    // looking up a control through it has to find nothing.
    EXPECT_LT(DiscardPanel(panel), 0);
    EXPECT_EQ(runtime::FindControl(panel, PANEL_NUMT), nullptr);
}

TEST(LoadPanel, BrokenDefinitionsFailWithANegativeStatusAndLeaveNoWindow)
{
    const struct {
        const char *file;
        int status;
    } cases[] = {
        {FIXTURE_DIR "/missing.uir", RT_ERR_FILE_NOT_FOUND},
        {FIXTURE_DIR "/no_panel_1.uir", RT_ERR_NO_SUCH_PANEL},
        {FIXTURE_DIR "/unknown_callback.uir", RT_ERR_UNKNOWN_CALLBACK},
        {FIXTURE_DIR "/wrong_kind_of_callback.uir", RT_ERR_UNKNOWN_CALLBACK},
        {FIXTURE_DIR "/repeated_control.uir", RT_ERR_DUPLICATE_CONTROL},
        {FIXTURE_DIR "/truncated.uir", RT_ERR_BAD_PANEL_FILE},
        {FIXTURE_DIR "/names_a_file.uir", RT_ERR_BAD_PANEL_FILE}, // refused before the loader sees it
        {FIXTURE_DIR, RT_ERR_FILE_NOT_FOUND},                     // a directory
    };
    // Taken once for all the cases, so a window left behind by one of them also makes the later
    // ones fail; the first file name reported is the one to look at.
    const int before = topLevelCount();
    for (const auto &c : cases) {
        EXPECT_EQ(LoadPanel(0, c.file, PANEL), c.status) << c.file;
        QApplication::processEvents(); // deferred deletions, if any
        EXPECT_EQ(topLevelCount(), before) << c.file;
    }
}

TEST(LoadPanel, ABareNameIsTakenFromBesideTheExecutableNeverFromTheCurrentDirectory)
{
    // The current directory holds an "Ondavel.uir" without panel 1; the one beside the executable has it.
    QTemporaryDir directory;
    // The decoy has the same name but lacks the wanted panel, so a lookup in the current directory
    // would end in a negative status and not in a handle. That is what lets the single check on
    // the handle tell which of the two files was read.
    ASSERT_TRUE(QFile::copy(FIXTURE_DIR "/no_panel_1.uir", directory.filePath("Ondavel.uir")));
    // The current directory belongs to the whole process. It is put back straight after the load,
    // before any check, so that later tests do not run inside a temporary directory that is about
    // to be removed.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(directory.path()));
    const int panel = LoadPanel(0, "Ondavel.uir", PANEL);
    QDir::setCurrent(previous);
    EXPECT_GE(panel, 1);
    DiscardPanel(panel);
}

// A callback of the panel's own that discards the panel, on top of the program's callbacks.
int discardOnCommit(int panel, int, int event, void *, int, int)
{
    // Other events pass through untouched; discarding on one of them would destroy the panel
    // before the action under test had reached its commit.
    if (event == EVENT_COMMIT)
        DiscardPanel(panel);
    return 0;
}

int discardOnClose(int panel, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        DiscardPanel(panel);
    return 0;
}

// The panel handle comes last in a menu callback, not first as in the two callbacks above.
void discardFromMenu(int, int, void *, int panel)
{
    DiscardPanel(panel);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, and the loop below
// calls the fixture's SetUp again by name.
class DiscardFromCallback : public ProgramPanelTest
{
};

TEST_F(DiscardFromCallback, TheProgramGoesOnWhateverEventTheCallbackReactedTo)
{
    // The steps are stored as functions because panelHandle and the controls change each time a
    // panel is loaded again. Each lambda looks them up when it runs; a pointer taken while the
    // table is built would be stale from the second way on.
    const struct {
        const char *way;
        std::function<void()> wire;
        std::function<void()> act;
    } ways[] = {
        {"a step by the Up key",
         [] { runtime::ConnectControlEvents(*runtime::FindPanel(panelHandle), 99, periodControl(), discardOnCommit); },
         [] {
             periodControl()->setFocus();
             QTest::keyClick(periodControl(), Qt::Key_Up);
         }},
        {"a click on the field's up arrow",
         [] { runtime::ConnectControlEvents(*runtime::FindPanel(panelHandle), 99, periodControl(), discardOnCommit); },
         [] { clickArrow(periodControl(), true); }},
        {"the wheel",
         [] { runtime::ConnectControlEvents(*runtime::FindPanel(panelHandle), 99, periodControl(), discardOnCommit); },
         [] { wheel(periodControl(), 1); }},
        {"Enter",
         [] { runtime::ConnectControlEvents(*runtime::FindPanel(panelHandle), 99, periodControl(), discardOnCommit); },
         [] {
             periodControl()->setFocus();
             QTest::keyClick(periodControl(), Qt::Key_Return);
         }},
        {"a click on the noise box",
         [] { runtime::ConnectControlEvents(*runtime::FindPanel(panelHandle), 99, noiseControl(), discardOnCommit); },
         [] { QTest::mouseClick(noiseControl(), Qt::LeftButton, {}, QPoint(4, noiseControl()->height() / 2)); }},
        {"a click on Exit",
         [] {
             runtime::ConnectControlEvents(*runtime::FindPanel(panelHandle), 99, panelButton(panelHandle, "exitButton"),
                                           discardOnCommit);
         },
         [] { QTest::mouseClick(panelButton(panelHandle, "exitButton"), Qt::LeftButton); }},
        {"the close box",
         [] {
             // ConnectPanelEvents is given only the panel, so the callback to connect has to stand
             // in panel.callback during the call. The program's own pointer is saved first and put
             // back afterwards, leaving the panel's field as it was.
             runtime::Panel &panel = *runtime::FindPanel(panelHandle);
             const PanelCallbackPtr program = panel.callback;
             panel.callback = discardOnClose;
             runtime::ConnectPanelEvents(panel);
             panel.callback = program;
         },
         [] { panelWindow(panelHandle)->close(); }},
        {"Ctrl+Q",
         [] {
             runtime::ConnectMenuItem(*runtime::FindPanel(panelHandle), 99, menuAction(panelHandle, "exitAction"),
                                      discardFromMenu);
         },
         [] { QTest::keyClick(panelWindow(panelHandle), Qt::Key_Q, Qt::ControlModifier); }},
    };
    for (const auto &way : ways) {
        // The way before has normally discarded the panel, so a new one is set up; the first round
        // uses the one the fixture made. A fatal failure inside SetUp returns only from SetUp, and
        // without the wrapper the loop would go on with no panel.
        if (!runtime::FindPanel(panelHandle))
            ASSERT_NO_FATAL_FAILURE(ProgramPanelTest::SetUp());
        DisplayPanel(panelHandle);
        // Fetched before the action, since the handle no longer leads to the window once the panel
        // is discarded.
        QPointer<QMainWindow> window = panelWindow(panelHandle);
        // Keyboard focus and the Ctrl+Q shortcut work only in the active window, so the action has
        // to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        way.wire();
        way.act(); // a crash here is the widget destroyed in the middle of its own event
        // Three stages are checked in order. The handle must be gone and the window off the screen
        // as soon as the action returns, but the window object may live on until Qt has finished
        // with the event; the last check runs the event loop until it is deleted.
        EXPECT_EQ(runtime::FindPanel(panelHandle), nullptr) << way.way << ": the panel is still in the table";
        EXPECT_TRUE(!window || !window->isVisible()) << way.way << ": the discarded panel is still on the screen";
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); })) << way.way << ": the panel is never destroyed";
    }
}

} // namespace

namespace {

// The program's panel file with its words for the graph and the file dialogs changed or left out.
QString panelWithWords(const QTemporaryDir &directory, const QString &xTitle, const QString &yTitle,
                       const QString &pictureTitle, const QString &fileTypeNames)
{
    QString text = QString::fromStdString(readFile(std::string(PANEL_FILE)));
    const auto replaceProperty = [&text](const QString &name, const QString &value) {
        // The leading white space is part of the match, so a property that is left out leaves no
        // blank line, and [^<]* keeps the match inside one string element.
        const QRegularExpression property(
            QStringLiteral("\\s*<property name=\"%1\" stdset=\"0\">\\s*<string>[^<]*</string>\\s*</property>").arg(name));
        // Without a match the replacement would silently do nothing, and the test would go on with
        // the words of the shipped file.
        EXPECT_TRUE(text.contains(property)) << name.toStdString();
        // A null string removes the whole property, while an empty but non-null one would write an
        // empty element. The value enters the XML as it is, so it must hold no < or &.
        text.replace(property, value.isNull()
                                   ? QString()
                                   : QStringLiteral("<property name=\"%1\" stdset=\"0\"><string>%2</string></property>")
                                         .arg(name, value));
    };
    replaceProperty("xAxisTitle", xTitle);
    replaceProperty("yAxisTitle", yTitle);
    replaceProperty("pictureTitle", pictureTitle);
    replaceProperty("fileTypeNames", fileTypeNames);
    const QString path = directory.filePath("words.uir");
    writeFile(path.toStdString(), text.toStdString());
    return path;
}

TEST(LoadPanel, TheGraphsAndTheDialogsWordsAreThePanelFiles)
{
    const struct {
        const char *what;
        QString x, y, picture, fileTypes;
        const char *filter;
    } cases[] = {
        {"words of its own", "Time", "Volts", "Trace", "*.dat=Recordings", "Recordings (*.dat)"},
        {"none: the run-time adds none", QString(), QString(), QString(), QString(), "DAT files (*.dat)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir directory;
        // The temporary byte array behind constData lives until the end of this full expression,
        // which covers the whole LoadPanel call.
        const int panel = LoadPanel(0, panelWithWords(directory, c.x, c.y, c.picture, c.fileTypes).toUtf8().constData(),
                                    PANEL);
        ASSERT_GE(panel, 1);
        DisplayPanel(panel);
        ASSERT_TRUE(QTest::qWaitForWindowActive(panelWindow(panel)));
        runtime::GraphControl *graph = panelGraph(panel);
        // A null QString compares equal to an empty one, so the case without words expects an
        // empty axis label.
        EXPECT_EQ(graph->xAxis->label(), c.x);
        EXPECT_EQ(graph->yAxis->label(), c.y);

        const double samples[3] = {0, 1, 0};
        ASSERT_GE(PlotY(panel, PANEL_GRAPH, samples, 3, DATA_DOUBLE, PLOT_THIN_LINE, POINT_EMPTY_SQUARE, LINE_SOLID, 1,
                        COLOUR_RED),
                  1);
        const std::string picture = directory.filePath("graph.svg").toStdString();
        ASSERT_EQ(ExportGraph(panel, PANEL_GRAPH, picture.c_str()), 0);
        if (c.picture.isNull())
            EXPECT_EQ(readFile(picture).find("Waveform"), std::string::npos);
        else
            EXPECT_NE(readFile(picture).find("<title>" + c.picture.toStdString() + "</title>"), std::string::npos);

        QStringList filters;
        // Both the look at the filters and the answer are arranged beforehand, because
        // FileSelectPopup does not return until its dialog is finished. The null answer chooses no
        // file, hence FILE_NONE_SELECTED.
        whenFileDialogOpens([&filters](QFileDialog *dialog) { filters = dialog->nameFilters(); });
        answerFileDialog(QString());
        char path[FILE_PATH_SIZE];
        EXPECT_EQ(FileSelectPopup("", "*.dat", "*.dat", "Load Data File", FILE_BUTTON_LOAD, 0, 0, 1, 0, path),
                  FILE_NONE_SELECTED);
        EXPECT_TRUE(filters.contains(c.filter)) << filters.join(", ").toStdString();
        DiscardPanel(panel);
    }
}

TEST(LoadPanel, TheReadoutHasRoomForTheLastSampleOfTheLongestPlot)
{
    const int panel = LoadPanel(0, PANEL_FILE, PANEL);
    ASSERT_GE(panel, 1);
    auto *readout = panelWindow(panel)->findChild<QLabel *>("graphReadout");
    ASSERT_NE(readout, nullptr);
    // Measures with the label's own font, so the check holds for whatever font the machine
    // provides.
    const auto roomFor = [readout](const char *text) {
        return readout->minimumWidth() >= readout->fontMetrics().horizontalAdvance(QString::fromUtf8(text));
    };
    // One buffer serves both plots: the first takes 500 samples, so its last index is 499, and the
    // second takes all 100000, ending at 99999. The value in the texts is the most negative double
    // at six digits, about the widest a sample can be.
    std::vector<double> samples(100000, 0.5);
    ASSERT_GE(PlotY(panel, PANEL_GRAPH, samples.data(), 500, DATA_DOUBLE, PLOT_THIN_LINE, POINT_EMPTY_SQUARE,
                    LINE_SOLID, 1, COLOUR_RED),
              1);
    EXPECT_TRUE(roomFor("sample 499: -1.79769e+308"));
    // Shows that the width follows the plot's length; a readout that was wide from the start would
    // pass the last check without ever growing.
    EXPECT_FALSE(roomFor("sample 99999: -1.79769e+308"));
    ASSERT_GE(PlotY(panel, PANEL_GRAPH, samples.data(), int(samples.size()), DATA_DOUBLE, PLOT_THIN_LINE,
                    POINT_EMPTY_SQUARE, LINE_SOLID, 1, COLOUR_RED),
              1);
    EXPECT_TRUE(roomFor("sample 99999: -1.79769e+308"));
    DiscardPanel(panel);
}

} // namespace
