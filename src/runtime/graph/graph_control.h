// The graph control the panel loader makes for a GraphControl of the panel file.
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <map>
#include <vector>

#include <qcustomplot.h>

#include "core/panel_table.h"
#include "graph/redraw_cache.h"
#include "graph/view_history.h"

class QMainWindow;

namespace runtime {

// Plots added by PlotY, each under a handle of its own. The wheel zooms about the cursor (over an
// axis, that axis alone), dragging pans, Shift+drag or a right-drag zooms to a rectangle, double-click
// or Home shows all the data again. A view the user chose is kept over new plots until then;
// otherwise every plot brings all the data into view. Every view the user chooses is a step in a
// history that Back and Forward go through. Hovering reads out the newest plot's sample nearest the
// cursor; with the focus, Shift+Left and Shift+Right move a sample cursor through the samples shown
// (Shift+Home, Shift+End: the first and last of them) and read out its sample. Assistive tools read
// the readout in the graph's accessible name and what the graph holds in its description. Its colours
// are the palette's, but for the plots' own. The axes' titles and the title of its pictures are the
// panel file's.
class GraphControl : public QCustomPlot
{
    Q_OBJECT
    Q_PROPERTY(QString xAxisTitle READ xAxisTitle WRITE setXAxisTitle)
    Q_PROPERTY(QString yAxisTitle READ yAxisTitle WRITE setYAxisTitle)
    Q_PROPERTY(QString pictureTitle READ pictureTitle WRITE setPictureTitle)
    Q_PROPERTY(double valueAxisStep READ valueAxisStep WRITE setValueAxisStep)
public:
    explicit GraphControl(QWidget *parent = nullptr);
    ~GraphControl() override;

    int addPlot(const double *values, int count, int colour, bool dashed = false); // the new plot's handle
    // The name the legend gives the plot; the legend is shown while some plot has one.
    bool setPlotName(int plotHandle, const QString &name);
    // The plot the others are read out against: never read out itself, its value and the difference
    // follow the other's in the readout.
    bool setReferencePlot(int plotHandle);
    bool removePlot(int plotHandle);
    // A point marked with a label beside it: a plot of its own, never read out.
    int addPointLabel(double x, double y, const QString &label, int colour);
    // Sample i of the plots added from now on at x = i * gain; the axis's title and the readout's
    // format ("%1 Hz: %2 dB"; empty: the sample's).
    void setXAxis(double gain, const QString &title, const QString &readout);
    // The samples of the newest plot the view shows: false when it shows none.
    bool shownSamples(int *first, int *last) const;
    bool userChoseView() const { return userView; }
    QCPGraph *plot(int plotHandle) const;
    int plotCount() const { return int(plots.size()); }

    // The newest plot's difference from the reference, while the user asks for it and there is a
    // reference: signal − reference against a value axis of its own on the right, or its magnitude
    // on a logarithmic one (where a difference of 0 has no place: the line dives below the axis). Drawn beneath the
    // plots, and made anew whenever a plot comes, goes or becomes the reference.
    enum class Difference { Hidden, Linear, Logarithmic };
    void showDifference(Difference shown);
    Difference differenceAsked() const { return askedDifference; }
    bool canShowDifference() const; // a reference and a plot to compare with it
    QCPGraph *differencePlot() const { return differenceTrace.data(); }
    // Rings in that colour on the plot at those samples (at the reference's value where the plot's is
    // not a number), named in the legend; in place of the plot's earlier ones, none for no samples.
    // False for no such plot or a sample it does not have.
    bool markSamples(int plotHandle, const std::vector<int> &samples, int colour, const QString &name);
    QCPGraph *marksOf(int plotHandle) const;

    QString xAxisTitle() const { return xAxis->label(); }
    void setXAxisTitle(const QString &title)
    {
        xAxis->setLabel(title);
        look++;
    }
    QString yAxisTitle() const { return yAxis->label(); }
    void setYAxisTitle(const QString &title)
    {
        yAxis->setLabel(title);
        look++;
    }
    QString pictureTitle() const { return picture; }
    void setPictureTitle(const QString &title) { picture = title; }
    double valueAxisStep() const { return valueStep; }
    void setValueAxisStep(double step) { valueStep = step; }

    void showAllData(); // and forget the user's view

    void goBack();
    void goForward();
    bool canGoBack() const { return history.canGoBack(); }
    bool canGoForward() const { return history.canGoForward(); }

    // What a left-drag does: pan (Shift: zoom to a rectangle), or, in a mode, only pan or only zoom.
    enum class DragMode { Default, Pan, ZoomToRectangle };
    void setDragMode(DragMode mode);
    DragMode dragMode() const { return currentDragMode; }

    // The description assistive tools read, made if a change since it was last made has not made it.
    void describeIfStale();

    // The widest readout the plots can give.
    QString widestReadout() const;

    // QCustomPlot's replot (its queued replots come here too), but over an unchanged view only the
    // plots are drawn again.
    Q_SLOT void replot(QCustomPlot::RefreshPriority refreshPriority = QCustomPlot::rpRefreshHint);
    // Always everything, as QCustomPlot draws it.
    void replotFully(QCustomPlot::RefreshPriority refreshPriority = QCustomPlot::rpRefreshHint);

signals:
    // "sample 62: 0.999921"; empty once the cursor has left the plotting area.
    void readoutChanged(const QString &text);
    void widestReadoutChanged(const QString &text);
    // The history or the drag mode changed.
    void navigationChanged();
    // The user chose another view: a gesture's end, Home, Back or Forward.
    void viewChosen();
    // Whether the difference can be shown, or which one the user asks for, changed.
    void differenceChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Plot {
        QPointer<QCPGraph> graph;
        std::vector<double> values; // as given, non-finite ones included, for the readout
        bool reference = false;
        QPointer<QCPItemText> label; // a point's label
    };

    void rescaleToData();
    void viewChanged();
    void recordView(int mergeKey);
    void showHistoryView();
    void updateReadout(QPoint at);
    void moveSampleCursor(int key);
    void readOut(int index, bool spoken);
    void describeForAssistiveTools();
    const Plot *newestPlot() const;
    const Plot *referencePlot() const;
    void showLegendIfNamed();
    QCPGraph *takeSpareGraph();
    void dropSpare();
    void hideReadout();
    void updateDifference();
    void setDifferenceAxis(Difference shown);
    void forgetMarks(int plotHandle);
    void clearReadout();
    void setMarker(bool shown, double sample = 0, double value = 0);
    QPointF markerCentre() const;
    QRect markerRect() const; // where the marker is drawn, empty when it is not

    std::map<int, Plot> plots;
    // The last plot removed, out of the graph: a plot added next takes its objects and its place in
    // the map (a commit removes its plot and adds one of the same length). Gone at the next replot.
    std::map<int, Plot>::node_type spare;
    QString picture;
    double xGain = 1;
    QString readoutFormat;
    // The sample read out, drawn over the plot by paintEvent.
    bool markerShown = false;
    QPointF markerAt; // sample, value
    bool userView = false;
    bool settingView = false;
    bool viewTouched = false; // by the user, since the history last took the view
    ViewHistory history;
    QElapsedTimer clock; // the history's, for steps of one gesture
    DragMode currentDragMode = DragMode::Default;
    bool hovering = false;
    QPoint hoverAt;
    int sampleCursor = -1; // the sample the keys read out, -1 before they do
    QString givenName;     // the accessible name the panel gave, before any readout
    QString widestTold;    // the widest readout last told with widestReadoutChanged
    // The plots' length and the locale a new plot last told it for.
    size_t widestSamples = size_t(-1);
    QLocale widestLocale;
    PlotsOnlyRedraw plotsOnly;
    Difference askedDifference = Difference::Hidden;
    Difference axisShows = Difference::Hidden; // what the right-hand axis is set up for
    bool couldShowDifference = false;          // as last told with differenceChanged
    QPointer<QCPGraph> differenceTrace;
    std::map<int, QPointer<QCPGraph>> marks; // by the handle of the plot they are on
    QPointer<QCPGraph> spareMarks;           // the last marks forgotten, out of the graph, to reuse
    double valueStep = 0;                    // the value axis's ends on multiples of it when above 0
    bool descriptionStale = true;            // what the graph holds changed since its description was made
    quint64 look = 0; // counts the changes of what the axes look like beyond their ranges and size
};

// The graph control with that number on that panel, or null with *status saying why.
GraphControl *FindGraph(int panelHandle, int control, int *status);
// Shows the readout of each of the panel's graphs on the panel's status line.
void AttachGraphReadouts(Panel &panel);
// Delivers EVENT_VIEW_CHANGED to the graph's callback after each view the user chose.
void ConnectGraphEvents(Panel &panel, int control, GraphControl *graph, CtrlCallbackPtr callback);

} // namespace runtime
