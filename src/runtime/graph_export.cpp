// Exporting what a graph shows: PNG, PDF or SVG, chosen by the file name's extension.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

#include "runtime_qt.h"

namespace {

// Sharp on a high-DPI screen: at least twice the size the graph has on the screen.
constexpr double smallestRasterScale = 2.0;

using Writer = bool (*)(GraphControl *graph, QIODevice *file, QString *error);

QString creator()
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

// The size the graph has on the screen, in its logical pixels.
QSize shownSize(const GraphControl *graph)
{
    return graph->size().isEmpty() ? graph->minimumSize().expandedTo(QSize(640, 400)) : graph->size();
}

bool writePng(GraphControl *graph, QIODevice *file, QString *error)
{
    const QSize size = shownSize(graph);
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

// Draws the graph as lines and text, not pixels, one logical pixel to one unit of the device.
bool paintVectors(GraphControl *graph, QPaintDevice *device, QSize size)
{
    QCPPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    graph->toPainter(&painter, size.width(), size.height());
    return painter.end();
}

bool writePdf(GraphControl *graph, QIODevice *file, QString *error)
{
    const QSize size = shownSize(graph);
    const int dpi = graph->logicalDpiX();
    QPdfWriter pdf(file);
    pdf.setCreator(creator());
    pdf.setTitle(QStringLiteral("Waveform"));
    // One page the size the graph has on the screen, text at the size it has there.
    pdf.setResolution(dpi);
    const QPageSize page(QSizeF(size) * 72.0 / dpi, QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF())) || !paintVectors(graph, &pdf, size)) {
        *error = QStringLiteral("the PDF could not be drawn");
        return false;
    }
    return true;
}

bool writeSvg(GraphControl *graph, QIODevice *file, QString *error)
{
    const QSize size = shownSize(graph);
    QSvgGenerator svg;
    svg.setOutputDevice(file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(graph->logicalDpiX());
    svg.setTitle(QStringLiteral("Waveform"));
    svg.setDescription(QStringLiteral("Drawn by %1").arg(creator()));
    if (!paintVectors(graph, &svg, size)) {
        *error = QStringLiteral("the SVG could not be drawn");
        return false;
    }
    return true;
}

Writer writerFor(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("png"))
        return writePng;
    if (extension == QLatin1String("pdf"))
        return writePdf;
    if (extension == QLatin1String("svg"))
        return writeSvg;
    return nullptr;
}

void report(int panelHandle, const QString &text)
{
    SetPanelStatusText(panelHandle, text.toUtf8().constData());
}

} // namespace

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
    const Writer writer = writerFor(path);
    if (!writer) {
        report(panelHandle, QStringLiteral("Could not export the graph to %1: the name must end in .png, .pdf or .svg")
                                .arg(shown));
        return RT_ERR_INVALID_ARGUMENT;
    }

    // Written beside the target and put in its place only when complete: a failure leaves the old file.
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly) || !writer(graph, &file, &error) || !file.commit()) {
        if (error.isEmpty())
            error = file.errorString();
        report(panelHandle, QStringLiteral("Could not export the graph to %1: %2").arg(shown, error));
        return RT_ERR_WRITE_FAILED;
    }
    report(panelHandle, QStringLiteral("Exported the graph to %1").arg(shown));
    return 0;
}
