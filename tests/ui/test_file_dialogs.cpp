// Opening and saving data files through the dialogs, as a user does: the file's bytes, the buffer and
// the plot, and the status line.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

// What the starting waveform's file holds: each sample as "%lg\n" writes it in the C locale (the
// process's own locale may be one that writes decimal commas). The buffer must be that waveform.
std::string startingWaveformText()
{
    // Checked first because the text below is made from the buffer itself: if the samples had
    // changed, a save of the wrong samples would still match its own text.
    expectKnownSamples(buffer(), startingWaveform);
    return dataFileText(buffer());
}

// Adds nothing to its base: the directory, path() and run() that the cases use come from there,
// and the class only gives them a name of their own.
class FileDialogs : public ProgramInDirectoryTest
{
};

TEST_F(FileDialogs, SavingWritesTheStartingWaveformExactlyByEveryWay)
{
    run([&] {
        for (const Way &way : waysToSave()) {
            const QString file = path("wave.dat");
            // The ways share one file name, so what the last way wrote must go first; otherwise a
            // way that wrote nothing would pass on the old file.
            QFile::remove(file);
            ASSERT_TRUE(refocusPanel());
            QString title, button;
            // The answer is arranged before the way is asked for, and the title and button are
            // read once ask() is back.
            answerFileDialog(file, true, &title, &button);
            way.ask();
            EXPECT_EQ(title, "Save Data File") << way.name;
            EXPECT_EQ(button, "Save") << way.name << ": not the dialog the program asked for";
            // Its lines, as every save writes them, are the data-file tests' (test_data_file.cpp).
            EXPECT_EQ(readFile(file), startingWaveformText()) << way.name;
            EXPECT_EQ(statusText(panelHandle), "Saved 500 samples to " + file) << way.name;
        }
    });
}

TEST_F(FileDialogs, SavingOverAnExistingFileReplacesItWhenTheUserAgrees)
{
    // Three short lines that can't be taken for the waveform's 500, so the file shows which answer
    // was acted on: false is the user's no to replacing it, true the yes.
    writeFile(path("old.dat"), "1\n2\n3\n");
    run([&] {
        answerFileDialog(path("old.dat"), false);
        QTest::mouseClick(panelButton(panelHandle, "saveButton"), Qt::LeftButton);
        EXPECT_EQ(readFile(path("old.dat")), "1\n2\n3\n") << "the user said no";

        answerFileDialog(path("old.dat"), true);
        QTest::mouseClick(panelButton(panelHandle, "saveButton"), Qt::LeftButton);
        EXPECT_EQ(readFile(path("old.dat")), startingWaveformText());
    });
    // Hidden files are listed too, so a temporary or backup copy left beside the saved file would
    // fail this.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.dat"});
}

TEST_F(FileDialogs, ANameTypedWithoutAnExtensionGetsDat)
{
    run([&] {
        answerFileDialog("typed");
        QTest::mouseClick(panelButton(panelHandle, "saveButton"), Qt::LeftButton);
        EXPECT_EQ(readFile(path("typed.dat")), startingWaveformText());
    });
}

TEST_F(FileDialogs, CancelChangesNothingAndSaysNothing)
{
    writeFile(path("keep.dat"), "7\n8\n9\n");
    run([&] {
        const std::vector<double> before = buffer();
        const int plot = plotHandle;
        // Opening and saving go into one list, since a cancelled dialog must leave the same traces
        // whichever it was: none.
        std::vector<Way> ways = waysToOpen();
        for (const Way &way : waysToSave())
            ways.push_back(way);
        for (const Way &way : ways) {
            ASSERT_TRUE(refocusPanel());
            QString title;
            // An empty name stands for Cancel. The title starts empty and is filled by the dialog,
            // so a way that opened nothing can't pass as cancelled.
            answerFileDialog(QString(), true, &title);
            way.ask();
            EXPECT_FALSE(title.isEmpty()) << way.name << ": the dialog opened";
            // Shown, not only kept: the menu's status tips are gone with the menu.
            EXPECT_EQ(shownStatusLine(panelHandle).toStdString(), "Sine: period 250, amplitude 1, noise off")
                << way.name;
        }
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(plotHandle, plot) << "not even redrawn";
        EXPECT_EQ(statusText(panelHandle), "Sine: period 250, amplitude 1, noise off") << "still the starting signal's";
    });
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.dat"});
}

// Opening by every route: test_load_routes.cpp.

TEST_F(FileDialogs, TheNextCommitAfterALoadReplacesTheSplice)
{
    writeFile(path("three.dat"), "5 6 7");
    run([&] {
        answerFileDialog(path("three.dat"));
        QTest::mouseClick(panelButton(panelHandle, "openButton"), Qt::LeftButton);
        // The load must be seen to have worked: the sine's own first sample is 0, so without this
        // the check for 0.0 below would pass even if nothing had been loaded.
        ASSERT_EQ(data[0], 5.0);
        typeInto(panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE), "2");
        EXPECT_EQ(data[0], 0.0);
        EXPECT_DOUBLE_EQ(data[1], 0.050260190886674959); // sin(6.283185307179586 / 250) * 2
        EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), buffer());
    });
}

TEST_F(FileDialogs, AFileThatIsNotADataFileChangesNoSampleAndTheStatusLineSaysWhy)
{
    // Two good numbers come before the bad line, so a loader that stored samples as it read them
    // would leave 1 and 2 at the buffer's start.
    writeFile(path("bad.dat"), "1\n2\nthree\n4\n");
    run([&] {
        const std::vector<double> before = buffer();
        answerFileDialog(path("bad.dat"));
        QTest::mouseClick(panelButton(panelHandle, "openButton"), Qt::LeftButton);
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), before);
        EXPECT_EQ(statusText(panelHandle), "Could not load " + path("bad.dat") + ": line 3 is not a number: \"three\"");
    });
}

TEST_F(FileDialogs, ASaveThatCannotBeDoneSaysWhyOnTheStatusLine)
{
    // No one, root included, can make a file in a process's /proc directory.
    run([&] {
        answerFileDialog("/proc/self/wave.dat");
        QTest::mouseClick(panelButton(panelHandle, "saveButton"), Qt::LeftButton);
        // Only the two ends of the path are compared, because /proc/self is a link to a directory
        // named after the process's number and the message may show either.
        const QString status = statusText(panelHandle);
        EXPECT_TRUE(status.startsWith("Could not save /proc/") && status.contains("/wave.dat: "))
            << status.toStdString();
    });
    EXPECT_FALSE(QFileInfo::exists("/proc/self/wave.dat"));
}

TEST_F(FileDialogs, APathTooLongForTheBufferIsRefusedNeverCut)
{
    const QString file = pathTooLongForTheProgram();
    const QString deep = QFileInfo(file).path();
    run([&] {
        answerFileDialog(file);
        QTest::mouseClick(panelButton(panelHandle, "saveButton"), Qt::LeftButton);
        EXPECT_TRUE(statusText(panelHandle).startsWith("The path is too long"))
            << statusText(panelHandle).toStdString();
    });
    EXPECT_TRUE(QDir(deep).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no file written, not even a cut name";
    // QDir::Files leaves directories out, so those that lead to the long path don't count here; a
    // cut path that ended higher up as a file would.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace
