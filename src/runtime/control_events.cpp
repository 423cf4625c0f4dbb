// Control events: turning user actions on a panel, its controls and its menu items into callbacks,
// and reading control values.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>

#include "runtime_qt.h"

NumericControl::NumericControl(QWidget *parent) : QDoubleSpinBox(parent)
{
    // The value changes only when the user commits it, never while typing.
    setKeyboardTracking(false);
    // A file dropped on the field goes to the panel, not into the text.
    lineEdit()->setAcceptDrops(false);
}

void NumericControl::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    emit committed();
}

void NumericControl::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QDoubleSpinBox::keyPressEvent(event);
    if (enter)
        emit committed();
}

void NumericControl::focusOutEvent(QFocusEvent *event)
{
    const double before = value();
    QDoubleSpinBox::focusOutEvent(event);
    if (value() != before)
        emit committed();
}

namespace {

// The one local file that a drag carries, or nothing: several files, a folder or a web address are
// not for a panel.
QString draggedFile(const QDropEvent *drag)
{
    const QMimeData *mime = drag->mimeData();
    if (!mime || !mime->hasUrls() || !(drag->possibleActions() & Qt::CopyAction))
        return QString();
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return QString();
    const QString path = urls.constFirst().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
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
            const QString file = draggedFile(drop);
            if (!callback || file.isEmpty())
                return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // Delivered once the drop is over, so the callback never holds up the program the file came
            // from.
            QTimer::singleShot(0, this, [this, file] { deliverDrop(file); });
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
        if (callback)
            callback(panelHandle, event, nullptr, 0, 0);
    }

    void deliverDrop(const QString &file)
    {
        const int handle = panelHandle; // the callback may discard the panel, and this with it
        if (Panel *panel = FindPanel(handle))
            panel->droppedFile = file;
        deliver(EVENT_FILES_DROPPED);
        if (Panel *panel = FindPanel(handle))
            panel->droppedFile.clear();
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
        callback(panelHandle, control, EVENT_COMMIT, nullptr, 0, 0);
    };
    if (auto *numeric = qobject_cast<NumericControl *>(widget))
        QObject::connect(numeric, &NumericControl::committed, numeric, commit);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        // clicked, not toggled: only the user's own clicks and key presses commit.
        QObject::connect(button, &QAbstractButton::clicked, button, commit);
    widget->installEventFilter(new ControlFocusEvents(panelHandle, control, callback, widget));
}

void ConnectMenuItem(Panel &panel, int menuItem, QAction *action, MenuCallbackPtr callback)
{
    const int panelHandle = panel.handle;
    QObject::connect(action, &QAction::triggered, action, [panelHandle, menuItem, callback] {
        callback(panelHandle, menuItem, nullptr, panelHandle);
    });
}

int GetCtrlVal(int panelHandle, int control, double *value)
{
    int status = 0;
    QWidget *widget = FindControl(panelHandle, control, &status);
    if (!widget)
        return status;
    auto *numeric = qobject_cast<QDoubleSpinBox *>(widget);
    if (!numeric)
        return RT_ERR_TYPE_MISMATCH;
    *value = numeric->value();
    return 0;
}

int GetCtrlVal(int panelHandle, int control, int *value)
{
    int status = 0;
    QWidget *widget = FindControl(panelHandle, control, &status);
    if (!widget)
        return status;
    if (auto *checkBox = qobject_cast<QCheckBox *>(widget)) {
        *value = checkBox->isChecked() ? 1 : 0;
        return 0;
    }
    if (auto *spinBox = qobject_cast<QSpinBox *>(widget)) {
        *value = spinBox->value();
        return 0;
    }
    return RT_ERR_TYPE_MISMATCH;
}

int GetDroppedFile(int panelHandle, char pathName[FILE_PATH_SIZE])
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (!pathName)
        return RT_ERR_INVALID_ARGUMENT;
    pathName[0] = '\0';
    if (panel->droppedFile.isEmpty())
        return RT_ERR_NOTHING_DROPPED;
    return CopyPathForProgram(panel->window.get(), panel->droppedFile, pathName);
}
