// The run-time's inside: what its files share with one another, and what its own tests may look at.
// The program never includes this; it sees panel_runtime.h only.
#pragma once

#include <QDoubleSpinBox>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

#include <qcustomplot.h>

#include "panel_runtime.h"

// A numeric control commits once per user action: a step (arrow, wheel, key), Enter (even with the
// value unchanged), or leaving the control after typing a changed value. Typing alone does not commit.
class NumericControl : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumericControl(QWidget *parent = nullptr);
    void stepBy(int steps) override;

signals:
    void committed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The graph control: plots added by PlotY, each under a handle of its own.
class GraphControl : public QCustomPlot
{
    Q_OBJECT
public:
    explicit GraphControl(QWidget *parent = nullptr);

    int addPlot(const double *values, int count, int colour); // the new plot's handle
    bool removePlot(int plotHandle);
    QCPGraph *plot(int plotHandle) const;
    int plotCount() const { return int(plots.size()); }

private:
    void rescaleToData();

    std::map<int, QPointer<QCPGraph>> plots;
};

// A loaded panel: its window owns every control.
struct Panel {
    int handle = 0;
    std::unique_ptr<QWidget> window;
    PanelCallbackPtr callback = nullptr;
    std::map<int, QPointer<QWidget>> controls; // control number -> widget
};

// Panels by handle (panels.cpp).
Panel *FindPanel(int panelHandle);
QWidget *FindControl(int panelHandle, int control);
void DiscardAllPanels();

// Binding the program's callbacks by name (panels.cpp).
const CallbackName *FindCallbackName(const QString &name);

// Wiring a loaded panel's window, controls and menu items to their callbacks (control_events.cpp).
void ConnectPanelEvents(Panel &panel);
void ConnectControlEvents(Panel &panel, int control, QWidget *widget, CtrlCallbackPtr callback);
void ConnectMenuItem(Panel &panel, int menuItem, QAction *action, MenuCallbackPtr callback);

// True once InitRunTime has brought up the application (application.cpp).
bool RunTimeReady();
