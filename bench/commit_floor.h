// The floor of a commit: the same commit written by hand in plain Qt. A window with a widget that
// redraws a 500-point antialiased polyline over a kept picture of its axes, a period spin box and a
// status label; each commit of the spin box computes the sine anew, says so on the label and repaints
// the line. Nothing else: no undo, no readout, no run-time.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

class QMainWindow;
class QRectF;
class QWidget;

struct CommitFloor {
    QMainWindow *window = nullptr;
    QWidget *plot = nullptr;   // paints the frame
    QWidget *period = nullptr; // the spin box the keys go to
    // The sine's samples as the last commit computed them, for what else shows them.
    const double *sine = nullptr;
};

// Shown at `plotSize` (the program's graph's), beside the program's window.
CommitFloor MakeCommitFloor(QSize plotSize);

// A tick of a hand-written axis: its place in pixels and the number written at it.
struct FloorTick {
    double at;
    QString number;
};

// A hand-written plot's axes, drawn once into a picture of the widget's size: the white ground, the
// dotted grid and ticks with their numbers across and up, the frame and both titles.
QPixmap DrawFloorAxes(QSize size, qreal ratio, const QRectF &area, const std::vector<FloorTick> &across,
                      const std::vector<FloorTick> &up, const QString &acrossTitle, const QString &upTitle);
