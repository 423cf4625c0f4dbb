// The SVG writer's paint device, in a module of its own (svg_device.cpp, with Qt Svg) that is loaded
// at the first SVG export: Qt Svg is not loaded, nor its symbols bound, at every start.
#pragma once

#include <QSize>
#include <QString>

class QIODevice;
class QPaintDevice;

namespace runtime {

// A QSvgGenerator writing to file, of size logical pixels at dpi, titled and described; null with
// *error saying why when the module cannot be loaded. The caller deletes it.
QPaintDevice *MakeSvgDevice(QIODevice *file, QSize size, int dpi, const QString &title, const QString &description,
                            QString *error);

} // namespace runtime

// The module's one entry, looked up by this name.
#define SVG_DEVICE_ENTRY "OndavelMakeSvgDevice"
extern "C" QPaintDevice *OndavelMakeSvgDevice(QIODevice *file, QSize size, int dpi, const QString &title,
                                              const QString &description);
using SvgDeviceEntry = decltype(&OndavelMakeSvgDevice);
