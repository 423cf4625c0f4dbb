// The panel loader: a panel definition (Qt Designer XML) found, read and checked, its window made from
// the checked tree, and its callbacks bound by name. Binding calls each room to wire what it owns; no room calls back here.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <vector>

#include "core/application_state.h"
#include "core/panel_properties.h"
#include "core/panel_table.h"
#include "graph/graph_control.h"
#include "graph/toolbar.h"
#include "panel_file/loader.h"
#include "panel_file/tree.h"
#include "window/control_events.h"
#include "window/dock.h"
#include "window/numeric_control.h"
#include "window/settings.h"
#include "window/undo.h"

namespace runtime {

namespace {

// A bare name is looked up beside the executable, then in the installed data directory; never in
// the current directory, so a stray file there cannot replace the program's panel.
QString locatePanelFile(const QString &fileName, QStringList *lookedIn)
{
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    const QString applicationDir = QCoreApplication::applicationDirPath();
    const QStringList directories = {
        applicationDir,
        applicationDir + QStringLiteral("/../share/" APPLICATION_DESKTOP_NAME),
        QStringLiteral(PANEL_INSTALL_DIR),
    };
    for (const QString &directory : directories) {
        lookedIn->append(QDir::cleanPath(directory));
        QString candidate = QDir(directory).filePath(fileName);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

// A callback's name that is not one of the program's callbacks of that kind.
QString unknownCallback(const QString &name, const QObject *object, const char *kind)
{
    return QCoreApplication::translate("PanelFile", "callback \"%1\" of \"%2\" is not one of the program's %3 callbacks")
        .arg(name, object->objectName(), QLatin1String(kind));
}

// The program's callback of that name, or null.
const CallbackName *findCallbackName(const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    for (const CallbackName *entry = callbackNames; entry->name; entry++)
        if (wanted == entry->name)
            return entry;
    return nullptr;
}

int bindPanel(Panel &panel, QString *why)
{
    QWidget *window = panel.window.get();
    const QString panelCallback = window->property(property::callback).toString();
    if (!panelCallback.isEmpty()) {
        const CallbackName *entry = findCallbackName(panelCallback);
        if (!entry || !entry->panel) {
            *why = unknownCallback(panelCallback, window, "panel");
            return RT_ERR_UNKNOWN_CALLBACK;
        }
        panel.callback = entry->panel;
    }

    std::map<int, CtrlCallbackPtr> callbacks;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QVariant number = widget->property(property::controlNumber);
        if (!number.isValid())
            continue;
        bool ok = false;
        const int control = number.toInt(&ok);
        if (!ok || control <= 0) {
            *why = QCoreApplication::translate("PanelFile", "the control number of \"%1\" is not a whole number above 0")
                       .arg(widget->objectName());
            return RT_ERR_BAD_PANEL_FILE;
        }
        if (panel.controls.count(control)) {
            *why = QCoreApplication::translate("PanelFile", "control number %1 is given to both \"%2\" and \"%3\"")
                       .arg(control)
                       .arg(panel.controls[control]->objectName(), widget->objectName());
            return RT_ERR_DUPLICATE_CONTROL;
        }
        panel.controls[control] = widget;
        const QString name = widget->property(property::callback).toString();
        if (name.isEmpty())
            continue;
        const CallbackName *entry = findCallbackName(name);
        if (!entry || !entry->control) {
            *why = unknownCallback(name, widget, "control");
            return RT_ERR_UNKNOWN_CALLBACK;
        }
        callbacks[control] = entry->control;
    }

    std::vector<std::pair<QAction *, MenuCallbackPtr>> menuItems;
    for (QAction *action : window->findChildren<QAction *>()) {
        const QString name = action->property(property::callback).toString();
        if (name.isEmpty())
            continue;
        const CallbackName *entry = findCallbackName(name);
        if (!entry || !entry->menu) {
            *why = unknownCallback(name, action, "menu");
            return RT_ERR_UNKNOWN_CALLBACK;
        }
        menuItems.emplace_back(action, entry->menu);
    }

    // Wire only a definition that bound completely.
    ConnectPanelEvents(panel);
    for (const auto &[control, widget] : panel.controls) {
        ConnectControlEvents(panel, control, widget, callbacks.count(control) ? callbacks[control] : nullptr);
        if (auto *graph = qobject_cast<GraphControl *>(widget.data()); graph && callbacks.count(control))
            ConnectGraphEvents(panel, control, graph, callbacks[control]);
    }
    int menuItem = 1;
    for (const auto &[action, callback] : menuItems)
        ConnectMenuItem(panel, menuItem++, action, callback);
    AttachGraphReadouts(panel);
    AttachUndo(panel);
    AttachRecentFiles(panel);
    AttachGraphToolBar(panel);
    return 0;
}

int loadPanel(int parent, const char *fileName, int panelNumber, QString *why)
{
    if (!RunTimeReady()) {
        *why = QCoreApplication::translate("PanelFile", "a panel cannot be loaded before the run-time is initialised");
        return RT_ERR_NOT_INITIALISED;
    }
    Panel *dockedIn = parent != 0 ? FindPanel(parent) : nullptr;
    auto *parentWindow = dockedIn ? qobject_cast<QMainWindow *>(dockedIn->window.get()) : nullptr;
    if ((parent != 0 && !parentWindow) || !fileName) {
        *why = QCoreApplication::translate("PanelFile",
                                           "a panel is loaded from a named file, on its own or into a main window");
        return RT_ERR_INVALID_ARGUMENT;
    }
    QStringList lookedIn;
    const QString path = locatePanelFile(QString::fromUtf8(fileName), &lookedIn);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        *why = QCoreApplication::translate("PanelFile", "panel file \"%1\" not found").arg(QString::fromUtf8(fileName));
        if (!lookedIn.isEmpty())
            *why += QCoreApplication::translate("PanelFile", " (looked in: %1)").arg(lookedIn.join(QStringLiteral(", ")));
        return RT_ERR_FILE_NOT_FOUND;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QCoreApplication::translate("PanelFile", "cannot open panel file \"%1\": %2")
                   .arg(path, file.errorString());
        return RT_ERR_FILE_NOT_FOUND;
    }
    // The window is made from the checked tree alone, never from the file's bytes.
    PanelNode ui;
    if (int status = ReadPanelFile(file, &ui, why); status < 0)
        return status;

    // Built with no plug-ins in reach: the menu bar reads an icon of Qt's own. A panel has only the
    // run-time's controls and Qt's own images.
    std::unique_ptr<QWidget> window;
    {
        const PluginsOutOfReach builtInOnly;
        if (int status = BuildPanel(ui, path, &window, why); status < 0)
            return status;
    }
    if (window->property(property::panelNumber).toInt() != panelNumber) {
        *why = QCoreApplication::translate("PanelFile", "panel file \"%1\" holds no panel number %2")
                   .arg(path)
                   .arg(panelNumber);
        return RT_ERR_NO_SUCH_PANEL;
    }

    // Bound under the handle it will have: the rooms keep it for their callbacks.
    auto panel = std::make_unique<Panel>();
    panel->handle = NextPanelHandle();
    panel->window = std::move(window);
    if (int status = bindPanel(*panel, why); status < 0) {
        *why = QCoreApplication::translate("PanelFile", "%1: %2").arg(path, *why);
        return status;
    }
    if (parentWindow)
        DockPanel(*panel, parentWindow);
    return AddPanel(std::move(panel));
}

} // namespace

int LoadPanelFile(int parent, const char *fileName, int panelNumber)
{
    QString why;
    const int status = loadPanel(parent, fileName, panelNumber, &why);
    if (status < 0)
        ReportFailure(why);
    return status;
}

} // namespace runtime
