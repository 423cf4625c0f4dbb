// The module loaded at the first SVG export: the one file of the run-time that uses Qt Svg.
#include <QRect>
#include <QSvgGenerator>

#include "graph/svg_device.h"

extern "C" Q_DECL_EXPORT QPaintDevice *OndavelMakeSvgDevice(QIODevice *file, QSize size, int dpi, const QString &title,
                                                            const QString &description)
{
    auto *svg = new QSvgGenerator;
    svg->setOutputDevice(file);
    svg->setSize(size);
    svg->setViewBox(QRect(QPoint(0, 0), size));
    svg->setResolution(dpi);
    svg->setTitle(title);
    svg->setDescription(description);
    return svg;
}
