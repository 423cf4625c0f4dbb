// The application's state that every room may ask about, and its icon.
#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <iterator>

#include "core/application_state.h"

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

// Waits for the first paint of a window, then sets the application's icon once that frame is out.
class IconAfterFirstFrame : public QObject
{
public:
    explicit IconAfterFirstFrame(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // The frame is flushed when this paint and its children's are done; whatever else waited
        // for the frame goes first.
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (QApplication::windowIcon().isNull())
                    QApplication::setWindowIcon(ApplicationIcon(largestWindowIcon));
                deleteLater();
            });
        });
        return false;
    }
};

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

void SetApplicationIconAfterFirstFrame(QWidget *window)
{
    if (window && QApplication::windowIcon().isNull())
        new IconAfterFirstFrame(window); // the window's child, gone by itself once done
}

int LargestApplicationIcon()
{
    return *std::prev(std::end(iconSizes));
}

} // namespace runtime
