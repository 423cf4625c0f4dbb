// The comparison as a user sets it up and takes it away: a table's column as the reference through the
// import dialog, a file dropped with Ctrl, Undo and Redo of each reference step, the tolerance dialog,
// Export Data's CSV with the reference beside the signal, and the readout as assistive tools read it.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <array>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compare.h"
#include "plot_window_support.h"

namespace {

void compareWith(const QString &file)
{
    answerFileDialog(file);
    chooseMenuItem("fileMenu", "compareAction");
    settle();
}

void dropWithCtrl(const QString &file)
{
    EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(file)}, centreOf(graph()), Qt::ControlModifier));
    settle();
}

void openFile(const QString &file)
{
    answerFileDialog(file);
    chooseMenuItem("fileMenu", "openAction");
    settle();
}

// What the window shows of the comparison: the traces, the legend and the status line.
struct Shown {
    int plots;
    QStringList legend;            // empty while the legend is hidden
    std::vector<double> reference; // the reference trace's samples
    QString status;

    bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &shown, std::ostream *out)
{
    *out << shown.plots << " plots, legend [" << shown.legend.join(", ").toStdString() << "], "
         << shown.reference.size() << " reference samples, status \"" << shown.status.toStdString() << "\"";
}

Shown shown()
{
    Shown now{graph()->plotCount(), {}, {}, statusText(panelHandle)};
    if (graph()->legend->visible())
        for (int i = 0; i < graph()->legend->itemCount(); i++)
            now.legend << qobject_cast<QCPPlottableLegendItem *>(graph()->legend->item(i))->plottable()->name();
    now.legend.sort();
    for (int i = 0; i < graph()->graphCount(); i++)
        if (graph()->graph(i)->name().startsWith(QStringLiteral("Reference")))
            for (const QCPGraphData &point : *graph()->graph(i)->data())
                now.reference.push_back(point.value);
    return now;
}

// The import dialog, once it opens: the table's first column chosen with the keyboard, then Load.
void chooseFirstColumnWhenAsked(bool *asked)
{
    whenNamedDialogOpens(QStringLiteral("importDialog"), [asked](QDialog *dialog) {
        *asked = true;
        auto *column = dialog->findChild<QComboBox *>(QStringLiteral("column"));
        ASSERT_TRUE(column);
        column->setFocus();
        QTest::keyClick(column, Qt::Key_Home);
        EXPECT_EQ(column->currentText(), "1 time");
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTimer::singleShot(0, [] { panelWindow(panelHandle)->activateWindow(); });
    });
}

class Comparison : public PlotWindow
{
};

// Compare With and a drop with Ctrl take a table's column as the reference, through the import dialog
// as Open does; the signal stays as it was.
TEST_F(Comparison, ATablesColumnIsTheReferenceFromTheMenuAndFromADropWithCtrl)
{
    writeFile(path("sheet.csv"), "time,captured\n0,-0.5\n1,-0.25\n2,0\n");
    const struct {
        const char *way;
        void (*ask)(const QString &);
    } ways[] = {{"File > Compare With", compareWith}, {"a drop with Ctrl", dropWithCtrl}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        run([&] {
            const std::vector<double> signal(data, data + SAMPLE_COUNT);
            bool asked = false;
            chooseFirstColumnWhenAsked(&asked);
            way.ask(path("sheet.csv"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return asked && reference.count == 3; }));
            settle();
            EXPECT_EQ(std::vector<double>(data, data + SAMPLE_COUNT), signal) << "the signal is not spliced";
            const Shown now = shown();
            EXPECT_EQ(now.plots, 2);
            EXPECT_EQ(now.legend, (QStringList{"Beyond tolerance", "Reference: sheet.csv", "Signal"}));
            EXPECT_EQ(now.reference, (std::vector<double>{0, 1, 2}));
            // Sample 0 is 0 in both; 1 and 2 lie far from the sine's first samples.
            EXPECT_TRUE(now.status.startsWith("3 samples compared (samples 3 to 499 not compared): 2 beyond"))
                << now.status.toStdString();
            EXPECT_EQ(menuAction(panelHandle, "undoAction")->text(), "&Undo Compare With");
        });
    }
}

TEST_F(Comparison, EveryReferenceStepIsUndoneAndRedoneWithItsTraceLegendAndSummary)
{
    std::string captured;
    for (int i = 0; i < 500; i++)
        captured += "-0.5\n";
    writeFile(path("captured.dat"), captured);
    writeFile(path("short.dat"), "0\n0.25\n");
    run([&] {
        std::vector<Shown> states{shown()};
        const struct {
            const char *step;
            std::function<void()> take;
        } steps[] = {
            {"Compare With", [&] { compareWith(path("captured.dat")); }},
            {"Compare With", [&] { dropWithCtrl(path("short.dat")); }}, // a new reference over the first
            {"Clear Reference", [] { chooseMenuItem("fileMenu", "clearReferenceAction"); }},
        };
        for (const auto &step : steps) {
            step.take();
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown() != states.back(); })) << step.step;
            EXPECT_EQ(menuAction(panelHandle, "undoAction")->text(), QStringLiteral("&Undo ") + step.step);
            states.push_back(shown());
        }
        ASSERT_EQ(states[1].legend, (QStringList{"Beyond tolerance", "Reference: captured.dat", "Signal"}));
        ASSERT_EQ(states[2].legend, (QStringList{"Beyond tolerance", "Reference: short.dat", "Signal"}));
        ASSERT_EQ(states[2].reference, (std::vector<double>{0, 0.25}));
        ASSERT_EQ(states[3], states[0]) << "cleared, the window is as it was";

        QAction *undo = menuAction(panelHandle, "undoAction");
        QAction *redo = menuAction(panelHandle, "redoAction");
        for (int i = 2; i >= 0; i--) {
            undo->trigger();
            settle();
            EXPECT_EQ(shown(), states[size_t(i)]) << "undone back to state " << i;
        }
        EXPECT_FALSE(undo->isEnabled());
        for (int i = 1; i <= 3; i++) {
            redo->trigger();
            settle();
            EXPECT_EQ(shown(), states[size_t(i)]) << "redone to state " << i;
        }
    });
}

// The tolerance dialog, answered as a user does: each field's text replaced, then OK; or Escape.
void answerToleranceDialog(const QString &absolute, const QString &relative, QString *offered = nullptr)
{
    whenNamedDialogOpens(QStringLiteral("numbersPrompt"), [=](QDialog *dialog) {
        const auto fields = std::array{dialog->findChild<QLineEdit *>(QStringLiteral("number0")),
                                       dialog->findChild<QLineEdit *>(QStringLiteral("number1"))};
        ASSERT_TRUE(fields[0] && fields[1]);
        if (offered)
            *offered = fields[0]->text() + " " + fields[1]->text();
        const QString typed[] = {absolute, relative};
        for (int i = 0; i < 2; i++) {
            fields[i]->setFocus();
            fields[i]->selectAll();
            QTest::keyClicks(fields[i], typed[i]);
        }
        QTest::keyClick(fields[1], Qt::Key_Return);
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape); // refused: the user gives up
    });
}

void setTolerance(const QString &absolute, const QString &relative, QString *offered = nullptr)
{
    answerToleranceDialog(absolute, relative, offered);
    chooseMenuItem("fileMenu", "toleranceAction");
    settle();
}

// The signal's sample 0 is 1.5, the reference's 1: a difference of 0.5 against atol + rtol * 1.
TEST_F(Comparison, TheToleranceDialogMovesTheSummarysCountAtTheEdge)
{
    writeFile(path("signal.dat"), "1.5\n");
    writeFile(path("reference.dat"), "1\n");
    run([&] {
        openFile(path("signal.dat"));
        compareWith(path("reference.dat"));
        const QString compared = "1 samples compared (samples 1 to 499 not compared): ";
        EXPECT_TRUE(statusText(panelHandle).startsWith(compared + "1 beyond tolerance"));
        const struct {
            const char *atol, *rtol;
            int beyond;
        } cases[] = {
            {"0.25", "0.25", 0},                       // exactly at the bound: within
            {"0.25", "0.2499", 1},                     // a hair inside it
            {"0.5", "0", 0},       {"0,4999", "0", 1}, // either decimal mark, as the fields take it
            {"5e-1", "0", 0},
        };
        QString offered;
        setTolerance("1e-8", "1e-5", &offered);
        // As the locale writes them ("1E−08"), which the fields read back.
        EXPECT_EQ(offered.replace(QChar(0x2212), '-').toLower(), "1e-08 1e-05") << "the defaults offered first";
        for (const auto &c : cases) {
            setTolerance(c.atol, c.rtol);
            EXPECT_TRUE(statusText(panelHandle).startsWith(compared + QString::number(c.beyond) + " beyond tolerance"))
                << c.atol << " " << c.rtol << ": " << statusText(panelHandle).toStdString();
        }
        setTolerance("0.25", "0.25", &offered);
        EXPECT_EQ(offered, QLocale().toString(0.5) + " 0") << "the tolerance set last offered again";
        // No undo step of its own; Undo and Redo of a reference compare by the tolerance set.
        QAction *undo = menuAction(panelHandle, "undoAction");
        EXPECT_EQ(undo->text(), "&Undo Compare With");
        undo->trigger();
        menuAction(panelHandle, "redoAction")->trigger();
        settle();
        EXPECT_TRUE(statusText(panelHandle).startsWith(compared + "0 beyond tolerance"))
            << statusText(panelHandle).toStdString();
    });
}

TEST_F(Comparison, TheToleranceDialogTakesNumbersFromZeroOnOnly)
{
    run([&] {
        const QString status = statusText(panelHandle);
        QString problem;
        bool okAvailable = true;
        whenNamedDialogOpens(QStringLiteral("numbersPrompt"), [&](QDialog *dialog) {
            auto *absolute = dialog->findChild<QLineEdit *>(QStringLiteral("number0"));
            ASSERT_TRUE(absolute);
            absolute->setFocus();
            absolute->selectAll();
            QTest::keyClicks(absolute, "-1");
            problem = dialog->findChild<QLabel *>(QStringLiteral("problem"))->text();
            okAvailable = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(absolute, Qt::Key_Return); // OK cannot be pressed: nothing happens
            EXPECT_TRUE(dialog->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        chooseMenuItem("fileMenu", "toleranceAction");
        EXPECT_EQ(problem, "Absolute tolerance must be a number from 0 on, not \u201c-1\u201d");
        EXPECT_FALSE(okAvailable);
        EXPECT_EQ(compareAtol, COMPARE_ATOL_DEFAULT);
        EXPECT_EQ(statusText(panelHandle), status) << "cancelled: nothing changes";

        for (const char *refused : {"abc", "1e999", ""}) {
            setTolerance(refused, "0");
            EXPECT_EQ(compareAtol, COMPARE_ATOL_DEFAULT) << refused;
        }
        // With no reference shown, the status line says what the next comparison keeps to.
        setTolerance("1e-6", "0");
        EXPECT_EQ(compareAtol, 1e-6);
        EXPECT_EQ(compareRtol, 0);
        EXPECT_EQ(statusText(panelHandle), "Tolerance: absolute 1e-06, relative 0");
    });
}

// The CSV carries the reference and the difference while a reference is shown, and is byte for byte
// the plain one again once it is cleared; the .npy file holds the signal alone either way.
TEST_F(Comparison, ExportDataWritesTheReferenceAndTheDifferenceBesideTheSignal)
{
    writeFile(path("signal.dat"), "0.5\n0.25\n1\n");
    writeFile(path("reference.dat"), "0.25\n0.5\n");
    const auto exportTo = [this](const QString &name) {
        answerFileDialog(path(name));
        chooseMenuItem("fileMenu", "exportDataAction");
        return readFile(path(name));
    };
    run([&] {
        openFile(path("signal.dat"));
        const std::string plain = exportTo("plain.csv"), plainNpy = exportTo("plain.npy");
        ASSERT_EQ(plain.substr(0, 32), "sample,value\n0,0.5\n1,0.25\n2,1\n3,");

        compareWith(path("reference.dat"));
        const std::string both = exportTo("both.csv");
        EXPECT_EQ(statusText(panelHandle),
                  "Exported 500 samples, the reference and the difference to " + path("both.csv"));
        const std::string begins = "sample,value,reference,difference\n0,0.5,0.25,0.25\n1,0.25,0.5,-0.25\n2,1,,\n";
        EXPECT_EQ(both.substr(0, begins.size()), begins);
        // Past the reference's end each line is the plain one with two empty cells.
        std::vector<std::string> plainLines, bothLines;
        for (const auto &[text, lines] : {std::pair{&plain, &plainLines}, std::pair{&both, &bothLines}}) {
            size_t from = 0;
            for (size_t end; (end = text->find('\n', from)) != std::string::npos; from = end + 1)
                lines->push_back(text->substr(from, end - from));
            EXPECT_EQ(from, text->size()) << "ends with a line feed";
        }
        ASSERT_EQ(bothLines.size(), 501u);
        ASSERT_EQ(plainLines.size(), 501u);
        for (size_t i = 3; i < 501; i++)
            ASSERT_EQ(bothLines[i], plainLines[i] + ",,") << "line " << i;
        EXPECT_EQ(exportTo("both.npy"), plainNpy);

        // The spreadsheet's kind too, in the user's conventions.
        whenFileDialogOpens([&](QFileDialog *dialog) {
            auto *kinds = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(kinds, nullptr);
            kinds->setFocus();
            QTest::keyClick(kinds, Qt::Key_Down);
            answerFileDialog(path("sheet"));
        });
        chooseMenuItem("fileMenu", "exportDataAction");
        const bool comma = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
        const std::string sheet = comma
                                      ? "sample;value;reference;difference\n0;0,5;0,25;0,25\n1;0,25;0,5;-0,25\n2;1;;\n"
                                      : begins;
        EXPECT_EQ(readFile(path("sheet.csv")).substr(0, sheet.size()), sheet);

        chooseMenuItem("fileMenu", "clearReferenceAction");
        EXPECT_EQ(exportTo("again.csv"), plain) << "no reference: the plain CSV, byte for byte";
        EXPECT_EQ(statusText(panelHandle), "Exported 500 samples to " + path("again.csv"));
    });
}

// The readout's accessible name says what it shows, the reference's value and the difference too, and
// so does the graph's own name as the keys move the sample read out.
TEST_F(Comparison, TheReadoutsAccessibleNameCarriesTheReferenceAndTheDifference)
{
    writeFile(path("reference.dat"), "0.5\n0.5\n");
    run([&] {
        compareWith(path("reference.dat"));
        graph()->setFocus();
        QTest::keyClick(graph(), Qt::Key_Home, Qt::ShiftModifier);
        auto *label = panelWindow(panelHandle)->findChild<QLabel *>(QStringLiteral("graphReadout"));
        ASSERT_TRUE(label);
        const QString at0 = "sample 0: 0, reference " + QLocale().toString(0.5) + ", difference \u2212"
                            + QLocale().toString(0.5);
        EXPECT_EQ(label->text(), at0);
        EXPECT_EQ(label->accessibleName(), at0);
        EXPECT_TRUE(graph()->accessibleName().endsWith(at0)) << graph()->accessibleName().toStdString();
    });
}

} // namespace
