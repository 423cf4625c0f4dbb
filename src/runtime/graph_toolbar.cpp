// The navigation toolbar of a panel's graph, as plotting windows have it: Home, Back and Forward
// through the views the user chose, Pan and Zoom to Rectangle as modes, and the panel's own actions
// that ask for a place on it (Export). The View menu lists the same actions and hides the toolbar.
// These actions and their shortcuts are made here and nowhere else.
#include <QAction>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QToolBar>

#include "runtime_qt.h"

namespace runtime {

namespace {

const QString toolBarShownKey = QStringLiteral("view/toolbar");

// Whether the desktop chose an icon theme. Without one Qt falls back on hicolor, the base theme that
// holds applications' own icons and no action icons; looking an icon up there reads its whole index
// and asks for a file in each of its hundreds of folders, for nothing.
bool desktopIconTheme()
{
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

// The icon theme's icon of that name, else the program's own, drawn at one and two times the size.
QIcon toolBarIcon(const QString &name)
{
    QIcon own;
    for (const QString &file : {name, name + QStringLiteral("@2x")}) {
        QImageReader reader(QStringLiteral(":/toolbar/%1.png").arg(file), "png");
        reader.setAutoDetectImageFormat(false); // named, so never guessed by asking every plug-in
        const QImage image = reader.read();
        if (!image.isNull())
            own.addPixmap(QPixmap::fromImage(image));
    }
    return desktopIconTheme() ? QIcon::fromTheme(name, own) : own;
}

// The tooltip names the action and its shortcut: "Back (Alt+Left)".
void tellShortcut(QAction *action)
{
    QString tip = action->text().remove(QLatin1Char('&')).remove(QChar(0x2026)); // "…"
    if (!action->shortcut().isEmpty())
        tip += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(tip);
}

QAction *makeAction(QMainWindow *window, const char *name, const QString &text, const char *icon,
                    const QString &statusTip, const QList<QKeySequence> &shortcuts)
{
    auto *action = new QAction(toolBarIcon(QLatin1String(icon)), text, window);
    action->setObjectName(QLatin1String(name));
    action->setStatusTip(statusTip);
    action->setShortcuts(shortcuts);
    tellShortcut(action);
    // On the window itself, so that its shortcuts work whatever has the focus, toolbar shown or not.
    window->addAction(action);
    return action;
}

GraphControl *firstGraph(const Panel &panel)
{
    for (const auto &[control, widget] : panel.controls)
        if (auto *graph = qobject_cast<GraphControl *>(widget.data()))
            return graph;
    return nullptr;
}

} // namespace

void AttachGraphToolBar(Panel &panel)
{
    auto *window = qobject_cast<QMainWindow *>(panel.window.get());
    GraphControl *graph = firstGraph(panel);
    if (!window || !graph)
        return;
    const PluginsOutOfReach builtInOnly; // the icons are PNG, which Qt reads itself

    QAction *home = makeAction(window, "homeAction", QStringLiteral("&Home"), "go-home",
                               QStringLiteral("Show all the data"),
                               {QKeySequence(Qt::ALT | Qt::Key_Home), QKeySequence(Qt::Key_Home)});
    QAction *back = makeAction(window, "backAction", QStringLiteral("&Back"), "go-previous",
                               QStringLiteral("Go back to the previous view"),
                               {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)});
    QAction *forward = makeAction(window, "forwardAction", QStringLiteral("&Forward"), "go-next",
                                  QStringLiteral("Go forward to the next view"),
                                  {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)});
    QAction *pan = makeAction(window, "panAction", QStringLiteral("&Pan"), "transform-move",
                              QStringLiteral("Drag to move the view (Esc: leave the mode)"), {QKeySequence(Qt::Key_P)});
    QAction *zoom = makeAction(window, "zoomAction", QStringLiteral("&Zoom to Rectangle"), "zoom-select",
                               QStringLiteral("Drag a rectangle to zoom to it (Esc: leave the mode)"),
                               {QKeySequence(Qt::Key_Z)});
    pan->setCheckable(true);
    zoom->setCheckable(true);
    // Esc leaves a mode; while there is none, Esc stays with whatever has the focus.
    auto *leaveMode = new QAction(window);
    leaveMode->setObjectName(QStringLiteral("leaveModeAction"));
    leaveMode->setShortcut(QKeySequence(Qt::Key_Escape));
    window->addAction(leaveMode);

    using Mode = GraphControl::DragMode;
    QObject::connect(home, &QAction::triggered, graph, &GraphControl::showAllData);
    QObject::connect(back, &QAction::triggered, graph, &GraphControl::goBack);
    QObject::connect(forward, &QAction::triggered, graph, &GraphControl::goForward);
    QObject::connect(pan, &QAction::triggered, graph, [graph](bool on) { graph->setDragMode(on ? Mode::Pan : Mode::Default); });
    QObject::connect(zoom, &QAction::triggered, graph,
                     [graph](bool on) { graph->setDragMode(on ? Mode::ZoomToRectangle : Mode::Default); });
    QObject::connect(leaveMode, &QAction::triggered, graph, [graph] { graph->setDragMode(Mode::Default); });
    // The graph holds the history and the mode; the actions show them.
    const auto showState = [=] {
        back->setEnabled(graph->canGoBack());
        forward->setEnabled(graph->canGoForward());
        pan->setChecked(graph->dragMode() == Mode::Pan);
        zoom->setChecked(graph->dragMode() == Mode::ZoomToRectangle);
        leaveMode->setEnabled(graph->dragMode() != Mode::Default);
    };
    QObject::connect(graph, &GraphControl::navigationChanged, window, showState);
    showState();

    auto *toolBar = new QToolBar(QStringLiteral("Navigation"), window);
    toolBar->setObjectName(QStringLiteral("graphToolBar"));
    toolBar->setMovable(false);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu); // View > Toolbar shows and hides it
    toolBar->addActions({home, back, forward});
    toolBar->addSeparator();
    toolBar->addActions({pan, zoom});
    // The panel's own actions that name an icon for the toolbar, after the graph's.
    QList<QAction *> panelActions;
    for (QAction *action : window->findChildren<QAction *>()) {
        const QString icon = action->property("toolBarIcon").toString();
        if (icon.isEmpty())
            continue;
        action->setIcon(toolBarIcon(icon));
        tellShortcut(action);
        panelActions << action;
    }
    if (!panelActions.isEmpty()) {
        toolBar->addSeparator();
        toolBar->addActions(panelActions);
    }
    window->addToolBar(Qt::TopToolBarArea, toolBar);

    // Shown or hidden as the user last left it.
    auto *toolBarShown = new QAction(QStringLiteral("&Toolbar"), window);
    toolBarShown->setObjectName(QStringLiteral("toolBarAction"));
    toolBarShown->setStatusTip(QStringLiteral("Show or hide the navigation toolbar"));
    toolBarShown->setCheckable(true);
    toolBarShown->setChecked(QSettings().value(toolBarShownKey, true).toBool());
    toolBar->setHidden(!toolBarShown->isChecked());
    QObject::connect(toolBarShown, &QAction::toggled, toolBar, [toolBar](bool shown) {
        toolBar->setVisible(shown);
        QSettings().setValue(toolBarShownKey, shown);
    });

    if (auto *menu = window->findChild<QMenu *>(QStringLiteral("viewMenu"))) {
        menu->addAction(toolBarShown);
        menu->addSeparator();
        menu->addActions({home, back, forward});
        menu->addSeparator();
        menu->addActions({pan, zoom});
    }
}

} // namespace runtime
