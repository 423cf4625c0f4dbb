// Panels: loading a panel definition (Qt Designer XML), binding its callbacks by name, showing and
// discarding it.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QUiLoader>

#include <vector>

#include "runtime_qt.h"

namespace runtime {

namespace {

// Lives until the process ends, as the application object does (runtime_qt.h says why).
std::map<int, std::unique_ptr<Panel>> &panels = *new std::map<int, std::unique_ptr<Panel>>;
int nextPanelHandle = 1;

// Creates the run-time's own controls where the definition names the standard classes they extend.
class PanelLoader : public QUiLoader
{
public:
    PanelLoader()
    {
        // No Qt Designer plug-ins later either (LoadPanel keeps the base constructor from loading
        // them): a panel uses only the run-time's controls.
        clearPluginPaths();
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        QWidget *widget = nullptr;
        if (className == QLatin1String("QDoubleSpinBox"))
            widget = new NumericControl(parent);
        else if (className == QLatin1String("GraphControl"))
            widget = new GraphControl(parent);
        else
            return QUiLoader::createWidget(className, parent, name);
        widget->setObjectName(name);
        return widget;
    }
};

// A bare name is looked up beside the executable, then in the installed data directory; never in
// the current directory, so a stray file there cannot replace the program's panel.
QString locatePanelFile(const QString &fileName, QStringList *lookedIn)
{
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    const QString applicationDir = QCoreApplication::applicationDirPath();
    const QStringList directories = {
        applicationDir,
        applicationDir + QStringLiteral("/../share/ondavel"),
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

// The loader's warnings while it reads a panel: kept, so that a panel it cannot load is told in one
// line, and passed on once it has loaded one.
QStringList &loaderWarnings()
{
    static QStringList warnings;
    return warnings;
}

void keepLoaderWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loaderWarnings().append(message);
}

// A callback's name that is not one of the program's callbacks of that kind.
QString unknownCallback(const QString &name, const QObject *object, const char *kind)
{
    return QStringLiteral("callback \"%1\" of \"%2\" is not one of the program's %3 callbacks")
        .arg(name, object->objectName(), QLatin1String(kind));
}

int bindPanel(Panel &panel, QString *why)
{
    QWidget *window = panel.window.get();
    const QString panelCallback = window->property("callback").toString();
    if (!panelCallback.isEmpty()) {
        const CallbackName *entry = FindCallbackName(panelCallback);
        if (!entry || !entry->panel) {
            *why = unknownCallback(panelCallback, window, "panel");
            return RT_ERR_UNKNOWN_CALLBACK;
        }
        panel.callback = entry->panel;
    }

    std::map<int, CtrlCallbackPtr> callbacks;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QVariant number = widget->property("controlNumber");
        if (!number.isValid())
            continue;
        bool ok = false;
        const int control = number.toInt(&ok);
        if (!ok || control <= 0) {
            *why = QStringLiteral("the control number of \"%1\" is not a whole number above 0").arg(widget->objectName());
            return RT_ERR_BAD_PANEL_FILE;
        }
        if (panel.controls.count(control)) {
            *why = QStringLiteral("control number %1 is given to both \"%2\" and \"%3\"")
                       .arg(control).arg(panel.controls[control]->objectName(), widget->objectName());
            return RT_ERR_DUPLICATE_CONTROL;
        }
        panel.controls[control] = widget;
        const QString name = widget->property("callback").toString();
        if (name.isEmpty())
            continue;
        const CallbackName *entry = FindCallbackName(name);
        if (!entry || !entry->control) {
            *why = unknownCallback(name, widget, "control");
            return RT_ERR_UNKNOWN_CALLBACK;
        }
        callbacks[control] = entry->control;
    }

    std::vector<std::pair<QAction *, MenuCallbackPtr>> menuItems;
    for (QAction *action : window->findChildren<QAction *>()) {
        const QString name = action->property("callback").toString();
        if (name.isEmpty())
            continue;
        const CallbackName *entry = FindCallbackName(name);
        if (!entry || !entry->menu) {
            *why = unknownCallback(name, action, "menu");
            return RT_ERR_UNKNOWN_CALLBACK;
        }
        menuItems.emplace_back(action, entry->menu);
    }

    // Wire only a definition that bound completely.
    ConnectPanelEvents(panel);
    for (const auto &[control, widget] : panel.controls)
        ConnectControlEvents(panel, control, widget, callbacks.count(control) ? callbacks[control] : nullptr);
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
        *why = QStringLiteral("a panel cannot be loaded before the run-time is initialised");
        return RT_ERR_NOT_INITIALISED;
    }
    if (parent != 0 || !fileName) {
        *why = QStringLiteral("a panel is loaded as a top-level panel from a named file");
        return RT_ERR_INVALID_ARGUMENT;
    }
    QStringList lookedIn;
    const QString path = locatePanelFile(QString::fromUtf8(fileName), &lookedIn);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        *why = QStringLiteral("panel file \"%1\" not found").arg(QString::fromUtf8(fileName));
        if (!lookedIn.isEmpty())
            *why += QStringLiteral(" (looked in: %1)").arg(lookedIn.join(QStringLiteral(", ")));
        return RT_ERR_FILE_NOT_FOUND;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot open panel file \"%1\": %2").arg(path, file.errorString());
        return RT_ERR_FILE_NOT_FOUND;
    }
    // The loader sees only the bytes that were checked.
    QByteArray definition;
    if (int status = ReadPanelFile(file, &definition, why); status < 0)
        return status;
    QBuffer checked(&definition);
    checked.open(QIODevice::ReadOnly);

    // Built with no plug-ins in reach: QUiLoader's constructor loads every Qt Designer plug-in, and
    // one of them brings in all of Qt Quick; and the menu bar reads an icon of Qt's own. A panel has
    // only the run-time's controls and Qt's own images.
    std::unique_ptr<QWidget> window;
    QString loaderError;
    {
        const PluginsOutOfReach builtInOnly;
        // With the first panel, every window gets the application's icon in the sizes a window
        // manager shows; the desktop takes larger ones from the installed icon theme. Each size is
        // decoded and sent to the display before the first frame.
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(ApplicationIcon(64));
        PanelLoader loader;
        loaderWarnings().clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLoaderWarning);
        window.reset(loader.load(&checked));
        qInstallMessageHandler(previous);
        loaderError = loader.errorString();
    }
    if (!window) {
        const QString reason = !loaderError.isEmpty() ? loaderError
                               : !loaderWarnings().isEmpty() ? loaderWarnings().first()
                                                             : QStringLiteral("it holds no panel");
        *why = QStringLiteral("cannot load panel file \"%1\": %2").arg(path, reason);
        return RT_ERR_BAD_PANEL_FILE;
    }
    for (const QString &warning : std::as_const(loaderWarnings()))
        qWarning("%s", qPrintable(warning));
    if (window->property("panelNumber").toInt() != panelNumber) {
        *why = QStringLiteral("panel file \"%1\" holds no panel number %2").arg(path).arg(panelNumber);
        return RT_ERR_NO_SUCH_PANEL;
    }

    auto panel = std::make_unique<Panel>();
    panel->handle = nextPanelHandle;
    panel->window = std::move(window);
    if (int status = bindPanel(*panel, why); status < 0) {
        *why = QStringLiteral("%1: %2").arg(path, *why);
        return status;
    }
    nextPanelHandle++;
    const int handle = panel->handle;
    panels[handle] = std::move(panel);
    return handle;
}

} // namespace

const CallbackName *FindCallbackName(const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    for (const CallbackName *entry = callbackNames; entry->name; entry++)
        if (wanted == entry->name)
            return entry;
    return nullptr;
}

Panel *FindPanel(int panelHandle)
{
    auto found = panels.find(panelHandle);
    return found == panels.end() ? nullptr : found->second.get();
}

QWidget *FindControl(int panelHandle, int control)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return nullptr;
    auto found = panel->controls.find(control);
    return found == panel->controls.end() ? nullptr : found->second.data();
}

QWidget *FindControl(int panelHandle, int control, int *status)
{
    if (!FindPanel(panelHandle)) {
        *status = RT_ERR_INVALID_PANEL;
        return nullptr;
    }
    QWidget *widget = FindControl(panelHandle, control);
    if (!widget)
        *status = RT_ERR_INVALID_CONTROL;
    return widget;
}

void DiscardAllPanels()
{
    // Out of the table first, as in DiscardPanel.
    std::map<int, std::unique_ptr<Panel>> discarded;
    discarded.swap(panels);
}

} // namespace runtime

using namespace runtime;

int LoadPanel(int parent, const char *fileName, int panelNumber)
{
    QString why;
    const int status = loadPanel(parent, fileName, panelNumber, &why);
    if (status < 0)
        ReportFailure(why);
    return status;
}

Panel *runtime::FirstShownPanel()
{
    for (const auto &[handle, panel] : panels)
        if (panel->callback && panel->window->isVisible())
            return panel.get();
    return nullptr;
}

int DisplayPanel(int panelHandle)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (!panel->shown)
        PlacePanelWindow(*panel);
    panel->shown = true;
    panel->window->show();
    panel->window->raise();
    panel->window->activateWindow();
    return 0;
}

int DiscardPanel(int panelHandle)
{
    auto found = panels.find(panelHandle);
    if (found == panels.end())
        return RT_ERR_INVALID_PANEL;
    // Out of the table before it is destroyed (runtime_qt.h says why).
    std::unique_ptr<Panel> discarded = std::move(found->second);
    panels.erase(found);
    if (discarded->shown)
        RememberPanelWindow(*discarded);
    // From a callback: one of the window's widgets is still handling the event (runtime_qt.h).
    if (CallbackRunning::any()) {
        discarded->window->hide();
        discarded->window.release()->deleteLater();
    }
    return 0;
}

int SetPanelStatusText(int panelHandle, const char *text)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (!qobject_cast<QMainWindow *>(panel->window.get()))
        return RT_ERR_INVALID_ARGUMENT;
    ShowStatusMessage(panel->window.get(), QString::fromUtf8(text ? text : ""));
    return 0;
}

void runtime::ShowStatusMessage(QWidget *window, const QString &text)
{
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window))
        mainWindow->statusBar()->showMessage(text);
}

QString runtime::StatusMessage(QWidget *window)
{
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    return mainWindow ? mainWindow->statusBar()->currentMessage() : QString();
}

void runtime::ShowFileInTitle(QWidget *window, const QString &path)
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
        window->setWindowTitle(QStringLiteral("%1[*] \u2014 %2")
                                   .arg(QFileInfo(path).fileName(), QCoreApplication::applicationName()));
}

int SetPanelFileName(int panelHandle, const char *path)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (!path || !*path)
        return RT_ERR_INVALID_ARGUMENT;
    const QString file = QFileInfo(QFile::decodeName(path)).absoluteFilePath();
    ShowFileInTitle(panel->window.get(), file);
    PanelFileNamed(*panel);
    AddRecentFile(file);
    return 0;
}
