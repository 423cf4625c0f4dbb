// The floor of a commit with a reference shown: the hand-written commit (commit_floor.h) and what the
// reference adds to it, written by hand in plain Qt at its cheapest. Over the signal, each commit: the
// reference's dashed antialiased 500-point line, drawn anew (over the signal, as the program has it),
// and an antialiased ring at each sample beyond numpy.isclose's tolerance, found in the same one pass
// that computes the summary's numbers (each ring QPainter::drawEllipse's, drawn once for each sixteenth
// of a pixel it can fall on and copied where it falls); the legend kept in a picture made once; the
// summary on a status label of a fixed size, its numbers formatted with QLocale. Nothing else: no
// difference trace, no run-time, no undo.
#pragma once

#include <QSize>
#include <QString>

#include "commit_floor.h"

struct ReferenceFloor {
    CommitFloor commit;          // its plot paints the frame, the reference over it
    const char *error = nullptr; // why nothing was made
};

// The plot at `plotSize`, comparing with the numbers of the data file at `path` (one a line); not shown yet.
ReferenceFloor MakeReferenceFloor(QSize plotSize, const QString &path);
