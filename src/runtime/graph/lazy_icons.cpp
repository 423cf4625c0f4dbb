// Icon engines that make their pixmaps when first asked for one.
#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <map>
#include <utility>

#include "graph/lazy_icons.h"

namespace runtime {

namespace {

QImageReader *pngReader(QImageReader &reader, const QString &file)
{
    reader.setFileName(file);
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false); // named, so never guessed by asking every plug-in
    return &reader;
}

class PngIconEngine : public QIconEngine
{
public:
    explicit PngIconEngine(const QString &file) : files{file, atTwice(file)} {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int which = size.width() > baseSize().width() || size.height() > baseSize().height() ? 1 : 0;
        QPixmap &shown = pixmaps[{which, mode}];
        if (shown.isNull()) {
            QPixmap &normal = pixmaps[{which, QIcon::Normal}];
            if (normal.isNull()) {
                QImageReader reader;
                normal = QPixmap::fromImage(pngReader(reader, files[which])->read());
                if (normal.isNull() && which == 1) // no @2x file: the one size for every scale
                    return pixmap(baseSize(), mode, state);
            }
            if (mode != QIcon::Normal && !normal.isNull()) {
                // As Qt's own icons make their disabled and selected looks: the style's.
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                shown = QApplication::style()->generatedIconPixmap(mode, normal, &option);
            }
        }
        if (shown.isNull() || (shown.width() <= size.width() && shown.height() <= size.height()))
            return shown;
        return shown.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap shown = pixmap(rect.size() * scale, mode, state);
        shown.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, shown);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QSize base = baseSize();
        return base.width() <= size.width() && base.height() <= size.height() ? base
                                                                              : base.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {baseSize(), baseSize() * 2}; }

    QIconEngine *clone() const override { return new PngIconEngine(*this); }
    QString key() const override { return QStringLiteral("ondavel-png"); }

    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::IsNullHook) {
            *static_cast<bool *>(data) = baseSize().isEmpty();
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    static QString atTwice(const QString &file)
    {
        QString twice = file;
        return twice.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    }

    // From the file's header alone.
    QSize baseSize()
    {
        if (!base.isValid()) {
            QImageReader reader;
            base = pngReader(reader, files[0])->size();
            if (!base.isValid())
                base = QSize(0, 0);
        }
        return base;
    }

    QString files[2];
    QSize base;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> pixmaps;
};

// Stands for an icon that is made when it is first drawn.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make(std::move(make)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("ondavel-deferred"); }
    void virtual_hook(int id, void *data) override
    {
        switch (id) {
        case QIconEngine::IsNullHook: // asked before anything is drawn; made, it will not be null
            *static_cast<bool *>(data) = done && icon.isNull();
            return;
        case QIconEngine::ScaledPixmapHook: {
            auto *wanted = static_cast<ScaledPixmapArgument *>(data);
            wanted->pixmap = made().pixmap(wanted->size / wanted->scale, wanted->scale, wanted->mode, wanted->state);
            return;
        }
        default:
            QIconEngine::virtual_hook(id, data);
        }
    }

private:
    const QIcon &made()
    {
        if (!done) {
            icon = make();
            done = true;
        }
        return icon;
    }

    std::function<QIcon()> make;
    QIcon icon;
    bool done = false;
};

class StyleIconsWhenFirstDrawn : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        // Made later, the icon cannot keep a caller's option; and a right-to-left button has icons of its own.
        if ((which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton) || option
            || QGuiApplication::layoutDirection() != Qt::LeftToRight)
            return QProxyStyle::standardIcon(which, option, widget);
        const QPointer<QStyle> base = baseStyle(); // gone with this style if the application takes another
        return QIcon(new DeferredIconEngine([base, which] {
            return (base ? base.data() : QApplication::style())->standardIcon(which, nullptr, nullptr);
        }));
    }
};

} // namespace

QIcon PngIcon(const QString &file)
{
    return QIcon(new PngIconEngine(file));
}

void MakeStyleIconsWhenFirstDrawn()
{
    // The style Qt would have chosen (the desktop's, or the one -style or QT_STYLE_OVERRIDE names)
    // under a proxy that defers those icons; the application owns it.
    QApplication::setStyle(new StyleIconsWhenFirstDrawn);
}

} // namespace runtime
