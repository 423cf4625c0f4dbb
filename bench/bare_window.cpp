// The baseline for start-up and memory: the barest Qt Widgets program, one empty 800×500 window.
// Built with WITH_LABEL, the same window shows one line of text: what text alone costs (fonts).
// Built with WITH_PANEL_WIDGETS, it is a window of Ondavel's size with the Qt widgets of its panel,
// made in code: its menus with their items (File with Open Recent, Edit, View, Signal, Help), labels,
// spin boxes, check box, buttons and status line, an empty area where the graph is. What Qt itself costs a window like
// Ondavel's, without its run-time and its graph. Built with WITH_PLOT as well, it is the window a developer would write
// by hand for the same job, the start-up's anchor: those widgets and menus, the navigation toolbar with the program's
// six icons, a QCustomPlot plotting the same red sine (500 samples, period 250, amplitude 1) where the graph is, and
// the window icon; plain Qt code, nothing deferred. With ONDAVEL_BENCH_FIRST_FRAME=1 it reports its first frame through
// the program's own probe (core/first_frame.h) and exits with 0.
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>
#ifdef WITH_PLOT
#include <QToolBar>

#include <cmath>

#include <qcustomplot.h>
#endif

#include "core/first_frame.h"

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (reported || !runtime::FirstFrameProbeWanted())
            return;
        reported = true;
        runtime::ReportFirstFrameThenExit(this);
    }

private:
    bool reported = false;
};

#ifdef WITH_PLOT
// The first paint that shows the plot is the first frame.
class PlotWindow : public QCustomPlot
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QCustomPlot::paintEvent(event);
        if (reported || graphCount() == 0 || !runtime::FirstFrameProbeWanted())
            return;
        reported = true;
        runtime::ReportFirstFrameThenExit(this);
    }

private:
    bool reported = false;
};

QWidget *sinePlot()
{
    auto *plot = new PlotWindow;
    QVector<double> keys(500), values(500);
    for (int i = 0; i < 500; i++) {
        keys[i] = i;
        values[i] = std::sin(2 * M_PI * i / 250.0);
    }
    plot->axisRect()->setupFullAxesBox(true);
    plot->xAxis->setLabel(QStringLiteral("Sample"));
    plot->yAxis->setLabel(QStringLiteral("Amplitude"));
    plot->addGraph()->setData(keys, values, true);
    plot->graph(0)->setPen(QPen(Qt::red, 1));
    plot->rescaleAxes();
    plot->replot();
    return plot;
}

void addNavigationToolBar(QMainWindow *window)
{
    QToolBar *toolBar = window->addToolBar(QStringLiteral("Navigation"));
    toolBar->setMovable(false);
    const char *const icons[][2] = {{"go-home", "Home"},
                                    {"go-previous", "Back"},
                                    {"go-next", "Forward"},
                                    {"transform-move", "Pan"},
                                    {"zoom-select", "Zoom to Rectangle"},
                                    {"document-export", "Export Graph"}};
    for (const auto &[icon, text] : icons) {
        if (std::string(icon) == "transform-move" || std::string(icon) == "document-export")
            toolBar->addSeparator();
        toolBar->addAction(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(icon))), QString::fromUtf8(text));
    }
}

QIcon windowIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size));
    return icon;
}
#endif

#ifdef WITH_PANEL_WIDGETS
QDoubleSpinBox *spinBox(double minimum, double maximum, double value, int decimals)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setValue(value);
    return box;
}

// (text, shortcut) items added to a menu, as the panel's menus have them; an empty text is a separator.
void addItems(QMenu *menu, const QList<QPair<QString, QString>> &items)
{
    for (const auto &[text, shortcut] : items) {
        if (text.isEmpty())
            menu->addSeparator();
        else
            menu->addAction(text)->setShortcut(QKeySequence(shortcut));
    }
}

QMenu *addMenu(QMenuBar *bar, const QString &title, const QList<QPair<QString, QString>> &items)
{
    QMenu *menu = bar->addMenu(title);
    addItems(menu, items);
    return menu;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
#ifdef WITH_PANEL_WIDGETS
    QMainWindow window;
    QMenu *file = addMenu(window.menuBar(), QStringLiteral("&File"),
                          {{QStringLiteral("&Open…"), QStringLiteral("Ctrl+O")}});
    QMenu *recent = file->addMenu(QStringLiteral("Open &Recent")); // as the run-time fills it with no files yet
    recent->addAction(QStringLiteral("No recent files"))->setEnabled(false);
    recent->addSeparator();
    recent->addAction(QStringLiteral("&Clear Menu"))->setEnabled(false);
    addItems(file, {{QStringLiteral("&Save…"), QStringLiteral("Ctrl+S")},
                    {QStringLiteral("&Export Graph…"), QStringLiteral("Ctrl+E")},
                    {QString(), QString()},
                    {QStringLiteral("E&xit"), QStringLiteral("Ctrl+Q")}});
    addMenu(window.menuBar(), QStringLiteral("&Edit"),
            {{QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z")},
             {QStringLiteral("&Redo"), QStringLiteral("Ctrl+Shift+Z")}});
    addMenu(window.menuBar(), QStringLiteral("&View"),
            {{QStringLiteral("&Toolbar"), QString()},
             {QString(), QString()},
             {QStringLiteral("&Home"), QStringLiteral("Alt+Home")},
             {QStringLiteral("&Back"), QStringLiteral("Alt+Left")},
             {QStringLiteral("&Forward"), QStringLiteral("Alt+Right")},
             {QString(), QString()},
             {QStringLiteral("&Pan"), QStringLiteral("P")},
             {QStringLiteral("&Zoom to Rectangle"), QStringLiteral("Z")}});
    addMenu(window.menuBar(), QStringLiteral("&Signal"),
            {{QStringLiteral("&Generate Signal"), QStringLiteral("Ctrl+G")},
             {QStringLiteral("New &Noise"), QStringLiteral("Ctrl+R")}});
    addMenu(window.menuBar(), QStringLiteral("&Help"), {{QStringLiteral("&About Ondavel"), QStringLiteral("F1")}});
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
#ifdef WITH_PLOT
    application.setWindowIcon(windowIcon());
    addNavigationToolBar(&window);
    layout->addWidget(sinePlot(), 1);
#else
    auto *graphArea = new BareWindow; // where the graph is; its first paint is the first frame
    layout->addWidget(graphArea, 1);
#endif
    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("&Period (samples):")));
    controls->addWidget(spinBox(1, 100000, 250, 2));
    controls->addWidget(new QLabel(QStringLiteral("&Amplitude:")));
    controls->addWidget(spinBox(-1e6, 1e6, 1, 3));
    controls->addWidget(new QCheckBox(QStringLiteral("Add &noise")));
    controls->addStretch();
    for (const char *text : {"Open…", "Save…", "Exit"})
        controls->addWidget(new QPushButton(QString::fromUtf8(text)));
    layout->addLayout(controls);
    window.setCentralWidget(central);
    window.statusBar()->addPermanentWidget(new QLabel);
    window.resize(860, 560);
#else
    BareWindow window;
#ifdef WITH_LABEL
    QLabel label(QStringLiteral("Period (samples)"), &window);
#endif
    window.resize(800, 500);
#endif
    window.show();
    return application.exec();
}
