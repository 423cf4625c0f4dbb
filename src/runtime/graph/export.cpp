// Exporting what a graph shows: PNG, PDF or SVG, chosen by the file name's extension, titled as the
// graph's pictureTitle says. A picture is for a report: on white with black text, whatever the
// window's theme, unless the setting export/windowColours asks for the window's own colours; its
// frame and grid are lines of a real width in a PDF or an SVG, not hairlines a viewer may draw at
// one device dot. It is drawn in memory whole and then saved as a data file is saved.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLibrary>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

#include "core/panel_table.h"
#include "core/window_texts.h"
#include "file_platform.h"
#include "graph/drawing.h"
#include "graph/graph_control.h"
#include "window/settings.h"
#include "graph/picture_formats.h"
#include "graph/svg_device.h"

namespace runtime {

namespace {

// Sharp on a high-DPI screen: at least twice the size the graph has on the screen.
constexpr double smallestRasterScale = 2.0;
// The frame's and the grid's width in a vector picture, in the graph's logical pixels.
constexpr double vectorLineWidth = 1.0;
const QString windowColoursKey = QStringLiteral("export/windowColours");

QString creator()
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

// The size the graph has on the screen, in its logical pixels.
QSize shownSize(const GraphControl *graph)
{
    return graph->size().isEmpty() ? graph->minimumSize().expandedTo(QSize(640, 400)) : graph->size();
}

} // namespace

bool writePng(GraphControl *graph, QSize size, QIODevice *file, QString *error)
{
    const double scale = std::max(smallestRasterScale, graph->devicePixelRatioF());
    QImage image = graph->toPixmap(size.width(), size.height(), scale).toImage();
    // So that viewers show it at the size it had on the screen.
    const int dotsPerMetre = qRound(graph->logicalDpiX() * scale / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QImageWriter writer(file, "png");
    writer.setText(QStringLiteral("Software"), creator());
    if (writer.write(image))
        return true;
    *error = writer.errorString();
    return false;
}

namespace {

// The part of the segment from a to b inside the view, as the fractions [t0, t1] of its way from a to
// b; false when none of it is (Liang and Barsky's clipping).
bool clipSegment(const QCPGraphData &a, const QCPGraphData &b, const QCPRange &x, const QCPRange &y, double &t0,
                 double &t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = b.key - a.key, dy = b.value - a.value;
    const double towards[4] = {-dx, dx, -dy, dy};
    const double room[4] = {a.key - x.lower, x.upper - a.key, a.value - y.lower, y.upper - a.value};
    for (int side = 0; side < 4; side++) {
        if (towards[side] == 0) {
            if (room[side] < 0)
                return false;
            continue;
        }
        const double t = room[side] / towards[side];
        if (std::isnan(t))
            return false;
        if (towards[side] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

QCPGraphData along(const QCPGraphData &a, const QCPGraphData &b, double t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return QCPGraphData(a.key + (b.key - a.key) * t, a.value + (b.value - a.value) * t);
}

// The line cut to the view: the pieces inside it, with gaps (not-a-number values) between them.
QSharedPointer<QCPGraphDataContainer> cutToView(const QCPGraphDataContainer &line, const QCPRange &x, const QCPRange &y)
{
    QVector<QCPGraphData> pieces;
    const auto gap = [&] {
        if (!pieces.isEmpty() && !std::isnan(pieces.last().value))
            pieces.append(QCPGraphData(pieces.last().key, qQNaN()));
    };
    bool goesOn = false; // the last piece reaches the point the next segment starts from
    for (auto b = line.constBegin(), a = b; b != line.constEnd(); a = b++) {
        double t0 = 0, t1 = 0;
        if (a == b || std::isnan(a->value) || std::isnan(b->value) || !clipSegment(*a, *b, x, y, t0, t1)) {
            if (a != b)
                goesOn = false;
            continue;
        }
        if (!goesOn || t0 > 0) {
            gap();
            pieces.append(along(*a, *b, t0));
        }
        pieces.append(along(*a, *b, t1));
        goesOn = t1 >= 1;
    }
    auto cut = QSharedPointer<QCPGraphDataContainer>::create();
    cut->set(pieces, true);
    return cut;
}

// The same on a logarithmic value axis, where a line runs straight in the logarithms of its values.
QSharedPointer<QCPGraphDataContainer> cutToLogView(const QCPGraphDataContainer &line, const QCPRange &x,
                                                   const QCPRange &y)
{
    QVector<QCPGraphData> logarithms;
    for (auto point = line.constBegin(); point != line.constEnd(); ++point)
        logarithms.append(QCPGraphData(point->key, point->value > 0 ? std::log10(point->value) : qQNaN()));
    QCPGraphDataContainer inLogarithms;
    inLogarithms.set(logarithms, true);
    auto cut = cutToView(inLogarithms, x, QCPRange(std::log10(y.lower), std::log10(y.upper)));
    for (auto point = cut->begin(); point != cut->end(); ++point)
        point->value = std::pow(10.0, point->value);
    return cut;
}

// The points of a plot drawn as marks alone that lie in the view.
QSharedPointer<QCPGraphDataContainer> pointsInView(const QCPGraphDataContainer &points, const QCPRange &x,
                                                   const QCPRange &y)
{
    QVector<QCPGraphData> shown;
    for (auto point = points.constBegin(); point != points.constEnd(); ++point)
        if (x.contains(point->key) && y.contains(point->value))
            shown.append(*point);
    auto cut = QSharedPointer<QCPGraphDataContainer>::create();
    cut->set(shown, true);
    return cut;
}

// A vector picture has no clip to the plotting area that every viewer honours (an SVG has none): for
// as long as it is drawn, each plot is its line cut to the view (or its marks in it), given back
// afterwards.
class LinesCutToView
{
public:
    explicit LinesCutToView(GraphControl *graph)
    {
        for (int i = 0; i < graph->graphCount(); i++) {
            QCPGraph *plot = graph->graph(i);
            whole.emplace_back(plot, plot->data());
            const QCPRange x = plot->keyAxis()->range(), y = plot->valueAxis()->range();
            const bool logarithmic = plot->valueAxis()->scaleType() == QCPAxis::stLogarithmic;
            plot->setData(plot->lineStyle() == QCPGraph::lsNone ? pointsInView(*plot->data(), x, y)
                          : logarithmic                         ? cutToLogView(*plot->data(), x, y)
                                                                : cutToView(*plot->data(), x, y));
        }
    }
    ~LinesCutToView()
    {
        for (const auto &[plot, line] : whole)
            plot->setData(line);
    }
    Q_DISABLE_COPY_MOVE(LinesCutToView)

private:
    std::vector<std::pair<QCPGraph *, QSharedPointer<QCPGraphDataContainer>>> whole;
};

// Draws the graph as lines and text, not pixels, one logical pixel to one unit of the device.
bool paintVectors(GraphControl *graph, QPaintDevice *device, QSize size)
{
    QCPPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const LinesCutToView cut(graph);
    graph->toPainter(&painter, size.width(), size.height());
    return painter.end();
}

} // namespace

bool writePdf(GraphControl *graph, QSize size, QIODevice *file, QString *error)
{
    const int dpi = graph->logicalDpiX();
    QPdfWriter pdf(file);
    pdf.setCreator(creator());
    pdf.setTitle(graph->pictureTitle());
    // One page the size the graph has on the screen, text at the size it has there.
    pdf.setResolution(dpi);
    const QPageSize page(QSizeF(size) * 72.0 / dpi, QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF())) || !paintVectors(graph, &pdf, size)) {
        *error = QCoreApplication::translate("GraphExport", "the PDF could not be drawn");
        return false;
    }
    return true;
}

bool writeSvg(GraphControl *graph, QSize size, QIODevice *file, QString *error)
{
    const std::unique_ptr<QPaintDevice> svg(MakeSvgDevice(file, size, graph->logicalDpiX(), graph->pictureTitle(),
                                                          QStringLiteral("Drawn by %1").arg(creator()), error));
    if (!svg)
        return false;
    if (!paintVectors(graph, svg.get(), size)) {
        *error = QCoreApplication::translate("GraphExport", "the SVG could not be drawn");
        return false;
    }
    return true;
}

#ifdef SVG_DEVICE_LINKED
QPaintDevice *MakeSvgDevice(QIODevice *file, QSize size, int dpi, const QString &title, const QString &description,
                            QString *)
{
    return OndavelMakeSvgDevice(file, size, dpi, title, description);
}
#else
QPaintDevice *MakeSvgDevice(QIODevice *file, QSize size, int dpi, const QString &title, const QString &description,
                            QString *error)
{
    static SvgDeviceEntry entry = nullptr;
    if (!entry) {
        // The module lies beside the code that loads it: the window's library, else the executable.
        QString directory = QCoreApplication::applicationDirPath();
#ifdef Q_OS_UNIX
        Dl_info self;
        if (dladdr(reinterpret_cast<void *>(&MakeSvgDevice), &self) && self.dli_fname && self.dli_fname[0] == '/')
            directory = QFileInfo(QFile::decodeName(self.dli_fname)).absolutePath();
#endif
        QLibrary module(directory + QStringLiteral("/" SVG_MODULE_FILE));
        entry = reinterpret_cast<SvgDeviceEntry>(module.resolve(SVG_DEVICE_ENTRY));
        if (!entry) {
            *error = QCoreApplication::translate("GraphExport", "the SVG writer could not be loaded: %1")
                         .arg(module.errorString());
            return nullptr;
        }
    }
    return entry(file, size, dpi, title, description);
}
#endif

namespace {

// For as long as a picture is drawn, the graph in the picture's colours and line widths; as on the
// screen again afterwards. The screen's own buffer is left alone, so the window does not flicker.
class PictureColours
{
public:
    PictureColours(GraphControl *graph, bool vector) : graph(graph)
    {
        QPalette colours = graph->palette();
        if (!ReadSetting(windowColoursKey, false).toBool()) {
            colours.setColor(QPalette::Base, Qt::white);
            colours.setColor(QPalette::Text, Qt::black);
        }
        ApplyGraphPalette(graph, {}, colours, vector ? vectorLineWidth : 0);
    }
    ~PictureColours() { ApplyGraphPalette(graph, {}, graph->palette(), 0); }
    Q_DISABLE_COPY_MOVE(PictureColours)

private:
    GraphControl *graph;
};

void report(int panelHandle, const QString &text)
{
    if (Panel *panel = FindPanel(panelHandle))
        ShowStatusMessage(panel->window.get(), text);
}

// The whole picture in memory, in the picture's colours: a failure to draw writes nothing.
bool drawPicture(GraphControl *graph, const PictureFormat *format, QSize size, QByteArray *picture, QString *error)
{
    QBuffer memory(picture);
    memory.open(QIODevice::WriteOnly);
    const PictureColours colours(graph, format->vector);
    return format->write(graph, size.isEmpty() ? shownSize(graph) : size, &memory, error);
}

} // namespace

} // namespace runtime

using namespace runtime;

int ExportGraph(int panelHandle, int control, const char *fileName)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    if (!fileName || !*fileName)
        return RT_ERR_INVALID_ARGUMENT;
    const QString path = QFile::decodeName(fileName);
    const QString shown = QDir::toNativeSeparators(path);
    const PictureFormat *format = PictureFormatOf(path);
    if (!format) {
        report(panelHandle,
               QCoreApplication::translate("GraphExport", "Could not export the graph to %1: the name must end in %2")
                   .arg(shown, DescribePictureFormats()));
        return RT_ERR_INVALID_ARGUMENT;
    }

    // Drawn whole in memory first: a failure to draw leaves the file as it was, and the file is then
    // written as a data file is, never harming the old one.
    QByteArray picture;
    QString error;
    if (!drawPicture(graph, format, QSize(), &picture, &error)) {
        report(panelHandle,
               QCoreApplication::translate("GraphExport", "Could not export the graph to %1: %2").arg(shown, error));
        return RT_ERR_WRITE_FAILED;
    }
    Platform_Save_Way how;
    if (const char *reason = Platform_Save_File(fileName, picture.constData(), size_t(picture.size()), &how)) {
        report(panelHandle, QCoreApplication::translate("GraphExport", "Could not export the graph to %1: %2")
                                .arg(shown, QString::fromLocal8Bit(reason)));
        return RT_ERR_WRITE_FAILED;
    }
    report(panelHandle,
           how == PLATFORM_WRITTEN_IN_PLACE
               ? QCoreApplication::translate("GraphExport", "Exported the graph to %1 (written in place)").arg(shown)
               : QCoreApplication::translate("GraphExport", "Exported the graph to %1").arg(shown));
    return 0;
}

int DrawGraphPicture(int panelHandle, int control, const char *fileName, int width, int height, char **picture,
                     size_t *size)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    const PictureFormat *format = fileName ? PictureFormatOf(QFile::decodeName(fileName)) : nullptr;
    if (!format || !picture || !size || width < 0 || height < 0)
        return RT_ERR_INVALID_ARGUMENT;
    QByteArray drawn;
    QString error;
    if (!drawPicture(graph, format, QSize(width, height), &drawn, &error))
        return RT_ERR_WRITE_FAILED;
    *picture = static_cast<char *>(std::malloc(size_t(drawn.size()) + 1));
    if (!*picture)
        return RT_ERR_WRITE_FAILED;
    std::memcpy(*picture, drawn.constData(), size_t(drawn.size()));
    *size = size_t(drawn.size());
    return 0;
}
