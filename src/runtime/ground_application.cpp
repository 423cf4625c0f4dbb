// The application's state that every room may ask about, and its icon.
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <iterator>

#include "ground_application.h"

namespace runtime {

namespace {

bool ready = false;

// The sizes of the icon in the resources (resources/icons/SIZE.png), smallest first, as installed.
constexpr int iconSizes[] = {APPLICATION_ICON_SIZES};

QByteArray &programName()
{
    static QByteArray name = APPLICATION_DESKTOP_NAME;
    return name;
}

} // namespace

bool RunTimeReady()
{
    return ready;
}

void MarkRunTimeReady()
{
    ready = true;
}

void SetProgramName(const QByteArray &name)
{
    programName() = name;
}

void ReportFailure(const QString &why)
{
    QString line = why;
    for (QChar &c : line)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' '); // one line, whatever a file name holds
    std::fprintf(stderr, "%s: %s\n", programName().constData(), line.toLocal8Bit().constData());
    std::fflush(stderr);
}

QIcon ApplicationIcon(int largest)
{
    QIcon icon;
    for (int size : iconSizes) {
        if (size > largest)
            break;
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false); // named, so never guessed by asking every plug-in
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

int LargestApplicationIcon()
{
    return *std::prev(std::end(iconSizes));
}

} // namespace runtime
