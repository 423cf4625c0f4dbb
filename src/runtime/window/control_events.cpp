// Control events: turning user actions on a panel, its controls and its menu items into callbacks.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "window/control_events.h"
#include "window/numeric_control.h"

namespace runtime {

namespace {

// The one local file that a drag carries, as the system names it (bytes that need not be UTF-8), or
// nothing: several files, a folder or a web address are not for a panel.
QByteArray draggedFile(const QDropEvent *drag)
{
    const QMimeData *mime = drag->mimeData();
    if (!mime || !mime->hasUrls() || !(drag->possibleActions() & Qt::CopyAction))
        return QByteArray();
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return QByteArray();
#ifdef Q_OS_UNIX
    // The address's own bytes: toLocalFile would turn those of a name that is not UTF-8 into others.
    const QUrl &url = urls.constFirst();
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    struct stat st;
    return url.host().isEmpty() && stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) ? path : QByteArray();
#else
    const QString path = urls.constFirst().toLocalFile();
    return QFileInfo(path).isFile() ? QFile::encodeName(path) : QByteArray();
#endif
}

// The panel's close box, activation and files dropped on it, delivered to the panel callback. The
// close box never closes the window by itself: the panel lives until it is discarded.
class PanelEvents : public QObject
{
public:
    PanelEvents(int panelHandle, PanelCallbackPtr callback, QObject *parent)
        : QObject(parent), panelHandle(panelHandle), callback(callback)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::Close:
            event->ignore();
            deliver(EVENT_CLOSE);
            return true;
        case QEvent::WindowActivate:
            deliver(EVENT_GOT_FOCUS);
            break;
        case QEvent::WindowDeactivate:
            deliver(EVENT_LOST_FOCUS);
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!callback || draggedFile(drag).isEmpty())
                return false;
            // A copy, never a move: the file stays where it was.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QByteArray file = draggedFile(drop);
            if (!callback || file.isEmpty())
                return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // Delivered once the drop is over, so the callback never holds up the program the file came
            // from.
            const int how = drop->modifiers() & Qt::ControlModifier ? DROPPED_WITH_CTRL : 0;
            QTimer::singleShot(0, this, [this, file, how] { DeliverFileToPanel(panelHandle, file, how); });
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    void deliver(int event)
    {
        const CallbackRunning running;
        if (callback)
            callback(panelHandle, event, nullptr, 0, 0);
    }

    int panelHandle;
    PanelCallbackPtr callback;
};

// Keyboard focus entering and leaving a control, delivered to its callback.
class ControlFocusEvents : public QObject
{
public:
    ControlFocusEvents(int panelHandle, int control, CtrlCallbackPtr callback, QObject *parent)
        : QObject(parent), panelHandle(panelHandle), control(control), callback(callback)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const CallbackRunning running;
        if (watched == parent() && event->type() == QEvent::FocusIn)
            callback(panelHandle, control, EVENT_GOT_FOCUS, nullptr, 0, 0);
        else if (watched == parent() && event->type() == QEvent::FocusOut)
            callback(panelHandle, control, EVENT_LOST_FOCUS, nullptr, 0, 0);
        return false;
    }

private:
    int panelHandle;
    int control;
    CtrlCallbackPtr callback;
};

} // namespace

void DeliverFileToPanel(int panelHandle, const QString &file)
{
    DeliverFileToPanel(panelHandle, QFile::encodeName(file));
}

void DeliverFileToPanel(int panelHandle, const QByteArray &file, int how)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel || !panel->callback)
        return;
    const PanelCallbackPtr callback = panel->callback;
    panel->droppedFile = file;
    {
        const CallbackRunning running;
        callback(panelHandle, EVENT_FILES_DROPPED, nullptr, how, 0);
    }
    // The callback may have discarded the panel.
    if ((panel = FindPanel(panelHandle)))
        panel->droppedFile.clear();
}

void ConnectPanelEvents(Panel &panel)
{
    QWidget *window = panel.window.get();
    window->installEventFilter(new PanelEvents(panel.handle, panel.callback, window));
}

void ConnectControlEvents(Panel &panel, int control, QWidget *widget, CtrlCallbackPtr callback)
{
    if (!callback)
        return;
    const int panelHandle = panel.handle;
    auto commit = [panelHandle, control, callback] {
        const CallbackRunning running;
        callback(panelHandle, control, EVENT_COMMIT, nullptr, 0, 0);
    };
    if (auto *numeric = qobject_cast<NumericControl *>(widget))
        QObject::connect(numeric, &NumericControl::committed, numeric, commit);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable())
        // Every change of its state, whoever asked for it (a click, a key, an assistive tool's Toggle),
        // but the run-time's own.
        QObject::connect(button, &QAbstractButton::toggled, button, [commit] {
            if (!RunTimeSettingControls::any())
                commit();
        });
    else if (button)
        QObject::connect(button, &QAbstractButton::clicked, button, commit);
    widget->installEventFilter(new ControlFocusEvents(panelHandle, control, callback, widget));
}

void ConnectMenuItem(Panel &panel, int menuItem, QAction *action, MenuCallbackPtr callback)
{
    const int panelHandle = panel.handle;
    QObject::connect(action, &QAction::triggered, action, [panelHandle, menuItem, callback] {
        const CallbackRunning running;
        callback(panelHandle, menuItem, nullptr, panelHandle);
    });
}

} // namespace runtime
