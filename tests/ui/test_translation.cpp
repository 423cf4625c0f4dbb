// The program in German (this test runs with ONDAVEL_TEST_LANGUAGE=de): the panel's words, the
// program's and the run-time's, Qt's own dialogs; a data file saved is byte for byte the same.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include "gui_test_support.h"
#include "waveform.h"

// Drives the running panel through its menus, fields and dialogs and compares the text it shows
// with the exact German wording. Each test works inside a lambda handed to run. A dialog's answer
// is set up before the action that opens the dialog, and the strings captured from it are checked
// once that action has returned. Many expected numbers rest on the starting wave, a sine of period
// 250 and amplitude 1 over 500 samples. The class adds nothing to its base but a suite name, under
// which a filter can pick these tests out.
class German : public ProgramInDirectoryTest
{
};

TEST_F(German, MenusStatusLineAndReportsSpeakGerman)
{
    const QString loaded = path("three.dat");
    // Three values are fewer than the 500 samples, so the load fills samples 0–2 and keeps 3–499,
    // and the message has to name both ranges.
    writeFile(loaded, "5\n6\n7\n");
    run(
        [&] {
            QStringList menus;
            for (QAction *menu : panelWindow(panelHandle)->menuBar()->actions())
                menus << menu->text();
            // The ampersands are part of the texts, so a changed shortcut letter fails here as
            // well as a changed word.
            EXPECT_EQ(menus, QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Signal", "&Hilfe"}));
            EXPECT_EQ(statusText(panelHandle),
                      "3 Werte aus " + loaded + " in die Abtastwerte 0–2 geladen; Abtastwerte 3–499 beibehalten");
            // The file given to run as an argument is already loaded when the lambda starts, and
            // that load can be undone like any other.
            EXPECT_EQ(menuAction(panelHandle, "undoAction")->text(), "&Rückgängig: Datei laden");

            // Generating replaces the three loaded values, which is why the buffer can be compared
            // with startingWaveform further down.
            chooseMenuItem("signalMenu", "generateAction");
            EXPECT_EQ(statusText(panelHandle), "Sinus: Periode 250, Amplitude 1, Rauschen aus");

            const QString saved = path("wave.dat");
            QString title, button;
            answerFileDialog(saved, true, &title, &button);
            waysToSave().front().ask();
            EXPECT_EQ(title, "Datendatei speichern");
            EXPECT_EQ(button, "Speichern");
            EXPECT_EQ(statusText(panelHandle), "500 Abtastwerte in " + saved + " gespeichert");
            expectKnownSamples(buffer(), startingWaveform);
            EXPECT_EQ(readFile(saved), dataFileText(buffer())); // "%lg" in the C locale, as in English
        },
        {loaded.toStdString()});
}

TEST_F(German, TheFileDialogSpeaksGermanQtsOwnWordsToo)
{
    run([&] {
        QString cancel;
        QStringList filters;
        whenFileDialogOpens([&](QFileDialog *dialog) {
            // The texts are copied out while the dialog is open, for the checks that follow once
            // ask() has returned.
            filters = dialog->nameFilters();
            // If the box or its button is not found, cancel stays empty and the comparison below
            // fails, rather than a null pointer being followed.
            if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
                if (QPushButton *button = buttons->button(QDialogButtonBox::Cancel))
                    cancel = button->text();
            answerFileDialog(QString());
        });
        waysToOpen().front().ask();
        EXPECT_EQ(cancel, "Abbrechen");
        // The panel's name for the files Open takes, tables among them, and the run-time's for any file.
        EXPECT_EQ(filters, QStringList({"Datendateien und Tabellen (*.dat *.csv *.tsv *.txt)", "Alle Dateien (*)"}));
    });
}

// What a field refuses, said in German as a German would say it.
TEST_F(German, TheFieldsRefusalsReadAsGerman)
{
    run([&] {
        // The comma is the decimal mark in German, so this is a number with three decimals, one
        // more than the field takes, and not one thousand two hundred and thirty-four.
        typeInto(periodControl(), "1,234");
        EXPECT_EQ(statusText(panelHandle), "Periode erlaubt höchstens 2 Nachkommastellen, nicht 1,234; 250 beibehalten");
        typeInto(amplitudeControl(), "2000");
        // The lower limit is written with the true minus sign, U+2212, not with a hyphen.
        EXPECT_EQ(statusText(panelHandle), "Amplitude muss \u22121000 bis 1000 betragen; 1 beibehalten");
    });
}

TEST_F(German, TheReferenceAndItsComparisonSpeakGerman)
{
    std::string text;
    // One line for each of the 500 samples, so the reference spans the whole buffer. The constant
    // −0.5 is easy to subtract by hand in the readout check below.
    for (int i = 0; i < 500; i++)
        text += "-0.5\n";
    writeFile(path("captured.dat"), text);
    run([&] {
        EXPECT_EQ(menuAction(panelHandle, "compareAction")->text(), "&Vergleichen mit…");
        EXPECT_EQ(menuAction(panelHandle, "clearReferenceAction")->text(), "Referenz ent&fernen");
        QString title;
        answerFileDialog(path("captured.dat"), true, &title);
        chooseMenuItem("fileMenu", "compareAction");
        EXPECT_EQ(title, "Mit Referenz vergleichen");
        EXPECT_TRUE(statusText(panelHandle).startsWith("500 Abtastwerte verglichen"))
            << statusText(panelHandle).toStdString();
        EXPECT_EQ(menuAction(panelHandle, "undoAction")->text(), "&Rückgängig: Vergleichen mit");
        runtime::GraphControl *graph = panelGraph(panelHandle);
        // Reads the legend afresh at each call, since the entries change with the difference view
        // chosen.
        const auto legend = [graph] {
            QStringList names;
            for (int i = 0; i < graph->legend->itemCount(); i++)
                names << qobject_cast<QCPPlottableLegendItem *>(graph->legend->item(i))->plottable()->name();
            // Sorted so that the order in which plots were added does not matter. The bar
            // character sorts after the letters, which puts "|Signal − Referenz|" last.
            names.sort();
            return names;
        };
        EXPECT_EQ(legend(), (QStringList{"Außerhalb der Toleranz", "Referenz: captured.dat", "Signal"}));
        EXPECT_EQ(menuAction(panelHandle, "differenceAction")->text(), "&Differenz");
        EXPECT_EQ(menuAction(panelHandle, "logDifferenceAction")->text(), "Differenz auf l&ogarithmischer Achse");
        chooseMenuItem("viewMenu", "logDifferenceAction");
        // A logarithmic axis has no place for negative values, so the label names the magnitude.
        EXPECT_EQ(graph->yAxis2->label(), "|Differenz|");
        EXPECT_EQ(legend(),
                  (QStringList{"Außerhalb der Toleranz", "Referenz: captured.dat", "Signal", "|Signal − Referenz|"}));
        chooseMenuItem("viewMenu", "differenceAction");
        EXPECT_EQ(graph->yAxis2->label(), "Differenz");
        ASSERT_TRUE(graph->differencePlot());
        EXPECT_EQ(graph->differencePlot()->name(), "Signal − Referenz");
        // Drawn at once, not queued: the pixel positions computed next depend on the axis layout,
        // which a replot brings up to date.
        graph->replot(QCustomPlot::rpImmediateRefresh);
        QTest::mouseMove(graph, QPoint(qRound(graph->xAxis->coordToPixel(62)), qRound(graph->yAxis->coordToPixel(0))));
        auto *readout = panelWindow(panelHandle)->findChild<QLabel *>(QStringLiteral("graphReadout"));
        ASSERT_TRUE(readout);
        EXPECT_TRUE(readout->text().startsWith("Abtastwert 62: ")) << readout->text().toStdString();
        // Sample 62 is next to the crest of the sine, a quarter of 250 being 62.5. Its value is
        // sin(2π·62/250) ≈ 0.99992, and 0.99992 − (−0.5) gives 1.49992, shown with a decimal
        // comma.
        EXPECT_NE(readout->text().indexOf(", Referenz \u22120,5, Differenz 1,49992"), -1)
            << readout->text().toStdString();

        chooseMenuItem("fileMenu", "clearReferenceAction");
        EXPECT_EQ(menuAction(panelHandle, "undoAction")->text(), "&Rückgängig: Referenz entfernen");
    });
}

TEST_F(German, TheToleranceDialogAndTheExportWithAReferenceSpeakGerman)
{
    // A single value is enough to have a reference; the export message still counts all 500
    // samples.
    writeFile(path("captured.dat"), "0\n");
    run([&] {
        EXPECT_EQ(menuAction(panelHandle, "toleranceAction")->text(), "Vergleichs&toleranz…");
        QString title, note, problem;
        QStringList labels;
        whenNamedDialogOpens(QStringLiteral("numbersPrompt"), [&](QDialog *dialog) {
            title = dialog->windowTitle();
            // The problem label is left out because its text depends on what is typed; it is
            // checked by itself.
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->objectName() != QLatin1String("problem") && !label->text().isEmpty())
                    labels << label->text();
            // The first field has the focus, its number selected: typing replaces it.
            auto *absolute = dialog->findChild<QLineEdit *>(QStringLiteral("number0"));
            // Focus can arrive after the dialog appears, and keys sent before then would not reach
            // the field.
            ASSERT_TRUE(QTest::qWaitFor([absolute] { return QApplication::focusWidget() == absolute; }));
            QTest::keyClicks(QApplication::focusWidget(), "-1");
            // Read straight after typing, with no button pressed, so the refusal has to appear as
            // the text changes.
            problem = dialog->findChild<QLabel *>(QStringLiteral("problem"))->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        chooseMenuItem("fileMenu", "toleranceAction");
        EXPECT_EQ(title, "Vergleichstoleranz");
        labels.sort();
        EXPECT_EQ(labels, (QStringList{"&Absolute Toleranz:", "&Relative Toleranz:",
                                       "Innerhalb der Toleranz: |Signal − Referenz| ≤ absolut + relativ · |Referenz|"}));
        // The typed text is quoted back as it was entered, with its hyphen, between German
        // quotation marks.
        EXPECT_EQ(problem, "Absolute Toleranz muss eine Zahl ab 0 sein, nicht „-1“");

        // The comparison has to come before the export, as it supplies the reference that the
        // exported file and the message include.
        answerFileDialog(path("captured.dat"));
        chooseMenuItem("fileMenu", "compareAction");
        answerFileDialog(path("both.csv"));
        chooseMenuItem("fileMenu", "exportDataAction");
        EXPECT_EQ(statusText(panelHandle),
                  "500 Abtastwerte, die Referenz und die Differenz nach " + path("both.csv") + " exportiert");
    });
}

TEST_F(German, MeasurementsAndSpectrumSpeakGerman)
{
    run([&] {
        EXPECT_EQ(menuAction(panelHandle, "measurementsAction")->text(), "&Messwerte");
        EXPECT_EQ(menuAction(panelHandle, "spectrumAction")->text(), "S&pektrum");
        chooseMenuItem("viewMenu", "measurementsAction");
        // Checked first because the panel found by this handle is dereferenced on the next line.
        ASSERT_GT(measurementsHandle, 0);
        QWidget *measurements = runtime::FindPanel(measurementsHandle)->window.get();
        EXPECT_EQ(measurements->findChild<QLabel *>("meanLabel")->text(), "Mittelwert:");
        EXPECT_EQ(measurements->findChild<QLabel *>("rmsLabel")->text(), "Effektivwert:");
        auto *period = panelControl<QLabel>(measurementsHandle, MEASUREMENTS_SIGNAL + 6);
        EXPECT_EQ(period->text(), "250 Abtastwerte");
        // The bare value does not say what it measures, so the accessible name adds the quantity
        // and the signal it belongs to.
        EXPECT_EQ(period->accessibleName(), "Periode des Signals: 250 Abtastwerte");
        // The effective value of a sine of amplitude 1 is 1/√2 ≈ 0.7071.
        EXPECT_TRUE(panelControl<QLabel>(measurementsHandle, MEASUREMENTS_SIGNAL + 2)->text().startsWith("0,7071"));
        EXPECT_EQ(panelControl<QLabel>(measurementsHandle, MEASUREMENTS_SAMPLES)->text(), "Alle 500 Abtastwerte");
        EXPECT_EQ(panelControl<QCheckBox>(measurementsHandle, MEASUREMENTS_SHOWN_ONLY)->text(),
                  "Nur die &angezeigten Abtastwerte");

        chooseMenuItem("viewMenu", "spectrumAction");
        ASSERT_GT(spectrumHandle, 0);
        EXPECT_EQ(shownTitle(spectrumHandle), "Spektrum — Ondavel");
        EXPECT_EQ(panelGraph(spectrumHandle)->xAxisTitle(), "Frequenz (Perioden je Abtastwert)");
        // A period of 250 samples is 1/250 = 0.004 cycles per sample, so the peak's frequency
        // begins with 0,00.
        EXPECT_TRUE(statusText(spectrumHandle).startsWith("Betrag, Hann-Fenster. Maximum: 0,00"))
            << statusText(spectrumHandle).toStdString();
        HidePanel(spectrumHandle);
    });
}
