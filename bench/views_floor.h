// The floor of a commit with Measurements docked and Spectrum shown: the hand-written commit
// (commit_floor.h) and what the two views add to it, written by hand in plain Qt at their cheapest.
// Beside the commit window's plot, a dock of seven labels: mean, RMS, minimum, maximum, peak-to-peak,
// period and frequency, all from one pass over the samples and a second for the crossings of the
// middle (the floor of measuring: no fit). A second window: a kept picture of the spectrum's axes, the
// 251-point antialiased line of the dB magnitude (FFTW's r2c of the 500 samples with a Hann window, the
// plan made once), the peak's label on it, and a status label. Nothing else: no run-time, no undo.
#pragma once

#include <QSize>

#include "commit_floor.h"

struct ViewsFloor {
    CommitFloor commit;              // its window holds the dock
    QMainWindow *spectrum = nullptr; // the second window
    QWidget *spectrumPlot = nullptr; // paints the spectrum's frame
    const char *error = nullptr;     // why nothing was made
};

// The commit window's plot at `plotSize` (the program's graph's with its dock shown), the spectrum's at
// `spectrumSize`; neither window shown yet.
ViewsFloor MakeViewsFloor(QSize plotSize, QSize spectrumSize);
