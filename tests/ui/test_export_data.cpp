// File > Export Data as a user works it: the dialog, the name's extension, the WAV file's sample rate
// asked for; what is written is the exact samples. And the command line's ranges are the controls'.
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

class ExportData : public ProgramInDirectoryTest
{
};

TEST_F(ExportData, CsvFromTheFileMenuHoldsTheSamplesAtFullPrecision)
{
    run([&] {
        answerFileDialog(path("exact.csv"));
        chooseMenuItem("fileMenu", "exportDataAction");
        const std::string text = readFile(path("exact.csv"));
        EXPECT_EQ(text.substr(0, 41), "sample,value\n0,0\n1,0.02513009544333748\n2,");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 501);
        EXPECT_EQ(statusText(panelHandle), "Exported 500 samples to " + path("exact.csv"));
    });
}

class ExportWav : public ExportData, public ::testing::WithParamInterface<const char *>
{
};

// The extension in any case names the format.
INSTANTIATE_TEST_SUITE_P(Names, ExportWav, ::testing::Values("tone.wav", "TONE.WAV"));

TEST_P(ExportWav, AsksForItsSampleRate)
{
    const QString name = QString::fromUtf8(GetParam());
    run([&] {
        answerFileDialog(path(name));
        bool asked = false;
        whenNamedDialogOpens(QStringLiteral("numberPrompt"), [&asked](QDialog *dialog) {
            asked = true;
            auto *rate = dialog->findChild<QSpinBox *>();
            ASSERT_NE(rate, nullptr);
            EXPECT_EQ(rate->value(), 48000) << "the rate offered first";
            rate->selectAll();
            QTest::keyClicks(rate, "8000");
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            QTimer::singleShot(0, [] { panelWindow(panelHandle)->activateWindow(); });
        });
        QTest::keyClick(panelWindow(panelHandle), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked && statusText(panelHandle).startsWith("Exported"); }));
        const std::string wav = readFile(path(name));
        ASSERT_GT(wav.size(), 44u + 2000u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(static_cast<unsigned char>(wav[24]) | static_cast<unsigned char>(wav[25]) << 8, 8000);
    });
}

// The spreadsheet's CSV is a kind of its own in the dialog's list, beside the plain one: chosen there,
// it is written as the user's language writes numbers in a list (the suite runs in English and German).
TEST_F(ExportData, ASpreadsheetCsvIsChosenInTheDialogsList)
{
    run([&] {
        QStringList filters;
        whenFileDialogOpens([&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            auto *kinds = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(kinds, nullptr);
            kinds->setFocus();
            QTest::keyClick(kinds, Qt::Key_Down); // from the first kind, CSV, to the next
            answerFileDialog(path("sheet"));      // no extension: the kind's own is added
        });
        chooseMenuItem("fileMenu", "exportDataAction");
        EXPECT_EQ(filters.mid(0, 2),
                  QStringList({"CSV files (*.csv)", "CSV for a spreadsheet in your language (*.csv)"}));
        const bool comma = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
        const std::string begins = comma ? "sample;value\n0;0\n1;0,02513009544333748\n"
                                         : "sample,value\n0,0\n1,0.02513009544333748\n";
        EXPECT_EQ(readFile(path("sheet.csv")).substr(0, begins.size()), begins);
        EXPECT_EQ(statusText(panelHandle), "Exported 500 samples to " + path("sheet.csv"));
        // The plain kind again is the same in every language.
        answerFileDialog(path("plain.csv"));
        chooseMenuItem("fileMenu", "exportDataAction");
        EXPECT_EQ(readFile(path("plain.csv")).substr(0, 39), "sample,value\n0,0\n1,0.02513009544333748\n");
    });
}

// A WAV file's samples beyond ±1 are told: players clip them.
TEST_F(ExportData, AWavExportSaysHowManySamplesPlayersWillClip)
{
    run([&] {
        typeInto(amplitudeControl(), "2");
        int beyond = 0;
        for (int i = 0; i < SAMPLE_COUNT; i++)
            beyond += std::fabs(2 * std::sin(2 * M_PI * i / 250)) > 1;
        answerFileDialog(path("loud.wav"));
        whenNamedDialogOpens(QStringLiteral("numberPrompt"), [](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        chooseMenuItem("fileMenu", "exportDataAction");
        EXPECT_TRUE(QTest::qWaitFor([] { return statusText(panelHandle).startsWith("Exported"); }));
        EXPECT_EQ(statusText(panelHandle), QStringLiteral("Exported 500 samples to %1; samples outside ±1, which "
                                                          "players will clip: %2")
                                               .arg(path("loud.wav"))
                                               .arg(beyond));
        EXPECT_GT(beyond, 300);
    });
}

TEST_F(ExportData, TheCommandLinesRangesAreTheControls)
{
    run([] {
        EXPECT_EQ(periodControl()->minimum(), PERIOD_MIN);
        EXPECT_EQ(periodControl()->maximum(), PERIOD_MAX);
        EXPECT_EQ(amplitudeControl()->minimum(), AMPLITUDE_MIN);
        EXPECT_EQ(amplitudeControl()->maximum(), AMPLITUDE_MAX);
    });
}

} // namespace
