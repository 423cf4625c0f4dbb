// The picture formats a graph is exported in, one row each: the export, the file dialog's names and
// the program's dialog read this table. A new format is a row here and its writer.
#pragma once

#include <QSize>
#include <QString>

class QIODevice;

namespace runtime {

class GraphControl;

// Draws graph into file as it shows on a screen at size, in its logical pixels: true, or false with
// *error saying why.
using PictureWriter = bool (*)(GraphControl *graph, QSize size, QIODevice *file, QString *error);

// The writers, with the graph's export.
bool writePng(GraphControl *graph, QSize size, QIODevice *file, QString *error);
bool writePdf(GraphControl *graph, QSize size, QIODevice *file, QString *error);
bool writeSvg(GraphControl *graph, QSize size, QIODevice *file, QString *error);

struct PictureFormat {
    const char *extension; // without the dot, in lower case: "png"
    const char *kind;      // the file dialog's name for such files (context "FileDialog")
    PictureWriter write;
    bool vector; // drawn as lines and text, not pixels
};

// The row for the path's extension, whatever its case, or null.
const PictureFormat *PictureFormatOf(const QString &path);

// The extensions as a user reads them: ".png, .pdf or .svg".
QString DescribePictureFormats();

} // namespace runtime
