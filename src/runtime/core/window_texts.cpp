// The texts of a panel's window.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QResizeEvent>
#include <QStatusBar>
#include <QVariant>

#include "core/window_texts.h"

namespace runtime {

namespace {

// Whether a label of this plain text has the height of any other such text: one line, nothing in
// it that breaks or tabs it.
bool OneLine(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// The message lives in a label of the status bar, not in QStatusBar's temporary message: a status
// tip replaces the temporary message and leaves the line empty when it ends, while it only covers the
// label for as long as it is shown.
// The label sits in a holder of its own, which the status bar lays out in its place. A label asks
// its parent's layout again at every new text, and the status bar answers by measuring each item,
// repainting all of itself and laying out the window; a new message of one line after another
// changes no size, so the holder lets the label repaint alone. Any other text, or a new font or
// style, is laid out as before.
class MessageHolder : public QWidget
{
public:
    explicit MessageHolder(QStatusBar *bar) : QWidget(bar), label(new QLabel(this))
    {
        setObjectName(QStringLiteral("statusMessageHolder"));
        label->setObjectName(QStringLiteral("statusMessage"));
        // A long report is cut at the window's edge rather than widening the window.
        for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(label)}) {
            widget->setMinimumWidth(1);
            widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
    }

    void setText(const QString &text)
    {
        if (!OneLine(text) || !OneLine(label->text()))
            reshaped = true;
        label->setText(text);
        label->setToolTip(text); // the whole of a report cut at the edge
    }

    QSize sizeHint() const override { return label->sizeHint(); }
    QSize minimumSizeHint() const override { return label->minimumSizeHint(); }

    QLabel *const label;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest) { // the label's
            if (reshaped) {
                reshaped = false;
                updateGeometry();
            }
            return true;
        }
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent *) override { label->setGeometry(rect()); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::Polish:
            reshaped = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool reshaped = true;
};

MessageHolder *messageHolder(QWidget *window, bool make)
{
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    if (!mainWindow)
        return nullptr;
    QStatusBar *bar = mainWindow->statusBar();
    auto *holder = dynamic_cast<MessageHolder *>(
        bar->findChild<QWidget *>(QStringLiteral("statusMessageHolder"), Qt::FindDirectChildrenOnly));
    if (!holder && make) {
        holder = new MessageHolder(bar);
        bar->addWidget(holder, 1);
    }
    return holder;
}

} // namespace

void ShowStatusMessage(QWidget *window, const QString &text)
{
    if (MessageHolder *holder = messageHolder(window, true))
        holder->setText(text);
}

QString StatusMessage(QWidget *window)
{
    const MessageHolder *holder = messageHolder(window, false);
    return holder ? holder->label->text() : QString();
}

void ShowFileInTitle(QWidget *window, const QString &path)
{
    // The definition's own title, kept the first time, names no file.
    if (!window->property("untitled").isValid()) {
        QString untitled = window->windowTitle();
        if (!untitled.contains(QLatin1String("[*]")))
            untitled += QLatin1String("[*]");
        window->setProperty("untitled", untitled);
    }
    window->setWindowFilePath(path);
    if (path.isEmpty())
        window->setWindowTitle(window->property("untitled").toString());
    else
        window->setWindowTitle(
            QStringLiteral("%1[*] \u2014 %2").arg(QFileInfo(path).fileName(), QCoreApplication::applicationName()));
}

} // namespace runtime
