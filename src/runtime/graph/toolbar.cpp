// The navigation toolbar of a panel's graph, as plotting windows have it: Home, Back and Forward
// through the views the user chose, Pan and Zoom to Rectangle as modes, and the panel's own actions
// that ask for a place on it (Export). The View menu lists the same actions and hides the toolbar.
// The run-time's own actions, their shortcuts and their status tips are the table below.
#include <QCoreApplication>
#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <optional>

#include "core/application_state.h"
#include "core/panel_properties.h"
#include "graph/graph_control.h"
#include "graph/icon_theme_misses.h"
#include "graph/lazy_icons.h"
#include "graph/toolbar.h"
#include "window/settings.h"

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

// The icon theme's icon of that name, else the program's own, decoded when first drawn.
QIcon toolBarIcon(const QString &name, IconThemeMisses *theme)
{
    const QIcon own = PngIcon(QStringLiteral(":/toolbar/%1.png").arg(name));
    if (!theme)
        return own;
    const QIcon themed = theme->themeIcon(name);
    return themed.isNull() ? own : themed;
}

// The tooltip names the action and its shortcut: "Back (Alt+Left)".
void tellShortcut(QAction *action)
{
    QString tip = action->text().remove(QLatin1Char('&')).remove(QChar(0x2026)); // "…"
    if (!action->shortcut().isEmpty())
        tip += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(tip);
}

// Where an action of the table is shown, besides the window's shortcuts.
enum Place { Nowhere = 0, OnToolBar = 1, InViewMenu = 2, Everywhere = OnToolBar | InViewMenu };

struct ActionEntry {
    const char *name;
    const char *text;
    const char *icon; // none for an action with no button
    const char *statusTip;
    QKeyCombination keys[2]; // the first is the one menus show; Qt::Key_unknown: none
    bool checkable;
    int place;
    bool separatorBefore; // on the toolbar and in the menu
};

enum Action { Home, Back, Forward, Pan, Zoom, Difference, LogDifference, LeaveMode, ToolBarShown, ActionCount };

constexpr QKeyCombination none = QKeyCombination(Qt::Key_unknown);

// clang-format off
const ActionEntry actionTable[ActionCount] = {
    {"homeAction", QT_TRANSLATE_NOOP("GraphToolbar", "&Home"), "go-home",
     QT_TRANSLATE_NOOP("GraphToolbar", "Show all the data"),
     {Qt::ALT | Qt::Key_Home, QKeyCombination(Qt::Key_Home)}, false, Everywhere, true},
    {"backAction", QT_TRANSLATE_NOOP("GraphToolbar", "&Back"), "go-previous",
     QT_TRANSLATE_NOOP("GraphToolbar", "Go back to the previous view"),
     {Qt::ALT | Qt::Key_Left, QKeyCombination(Qt::Key_Back)}, false, Everywhere, false},
    {"forwardAction", QT_TRANSLATE_NOOP("GraphToolbar", "&Forward"), "go-next",
     QT_TRANSLATE_NOOP("GraphToolbar", "Go forward to the next view"),
     {Qt::ALT | Qt::Key_Right, QKeyCombination(Qt::Key_Forward)}, false, Everywhere, false},
    {"panAction", QT_TRANSLATE_NOOP("GraphToolbar", "&Pan"), "transform-move",
     QT_TRANSLATE_NOOP("GraphToolbar", "Drag to move the view (Esc: leave the mode)"),
     {QKeyCombination(Qt::Key_P), none}, true, Everywhere, true},
    {"zoomAction", QT_TRANSLATE_NOOP("GraphToolbar", "&Zoom to Rectangle"), "zoom-select",
     QT_TRANSLATE_NOOP("GraphToolbar", "Drag a rectangle to zoom to it (Esc: leave the mode)"),
     {QKeyCombination(Qt::Key_Z), none}, true, Everywhere, false},
    {"differenceAction", QT_TRANSLATE_NOOP("GraphToolbar", "&Difference"), nullptr,
     QT_TRANSLATE_NOOP("GraphToolbar", "Draw the signal minus the reference against an axis of its own"),
     {none, none}, true, InViewMenu, true},
    {"logDifferenceAction", QT_TRANSLATE_NOOP("GraphToolbar", "Difference on a &Logarithmic Axis"), nullptr,
     QT_TRANSLATE_NOOP("GraphToolbar", "Draw the size of the difference on a logarithmic axis, where tiny and "
                                       "large differences both show"),
     {none, none}, true, InViewMenu, false},
    // Esc leaves a mode; while there is none, Esc stays with whatever has the focus.
    {"leaveModeAction", "", nullptr, "", {QKeyCombination(Qt::Key_Escape), none}, false, Nowhere, false},
    {"toolBarAction", QT_TRANSLATE_NOOP("GraphToolbar", "&Toolbar"), nullptr,
     QT_TRANSLATE_NOOP("GraphToolbar", "Show or hide the navigation toolbar"),
     {none, none}, true, Nowhere, false},
};
// clang-format on

QAction *makeAction(QMainWindow *window, const ActionEntry &entry, IconThemeMisses *theme)
{
    auto *action = new QAction(QCoreApplication::translate("GraphToolbar", entry.text), window);
    if (entry.icon)
        action->setIcon(toolBarIcon(QLatin1String(entry.icon), theme));
    action->setObjectName(QLatin1String(entry.name));
    if (*entry.statusTip)
        action->setStatusTip(QCoreApplication::translate("GraphToolbar", entry.statusTip));
    QList<QKeySequence> shortcuts;
    for (QKeyCombination key : entry.keys)
        if (key != none)
            shortcuts << QKeySequence(key);
    action->setShortcuts(shortcuts);
    action->setCheckable(entry.checkable);
    if (entry.icon)
        tellShortcut(action);
    // On the window itself, so that its shortcuts work whatever has the focus, toolbar shown or not.
    if (!shortcuts.isEmpty())
        window->addAction(action);
    return action;
}

// The table's actions that have that place, in its order, with separators where it asks for them.
void addActions(QWidget *to, QAction *const actions[], int place, const std::function<void()> &separate)
{
    bool first = true;
    for (int i = 0; i < ActionCount; i++) {
        if (!(actionTable[i].place & place))
            continue;
        if (actionTable[i].separatorBefore && !first)
            separate();
        to->addAction(actions[i]);
        first = false;
    }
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
    // The toolbar and its buttons need no plug-in: made with them in reach, the toolbar's first icon
    // has Qt read every image and icon-engine plug-in's metadata.
    const PluginsOutOfReach builtInOnly;

    std::optional<IconThemeMisses> theme;
    if (desktopIconTheme())
        theme.emplace();
    IconThemeMisses *themed = theme ? &*theme : nullptr;
    QAction *actions[ActionCount];
    for (int i = 0; i < ActionCount; i++)
        actions[i] = makeAction(window, actionTable[i], themed);
    QAction *home = actions[Home], *back = actions[Back], *forward = actions[Forward], *pan = actions[Pan],
            *zoom = actions[Zoom], *leaveMode = actions[LeaveMode], *toolBarShown = actions[ToolBarShown];

    using Mode = GraphControl::DragMode;
    QObject::connect(home, &QAction::triggered, graph, &GraphControl::showAllData);
    QObject::connect(back, &QAction::triggered, graph, &GraphControl::goBack);
    QObject::connect(forward, &QAction::triggered, graph, &GraphControl::goForward);
    QObject::connect(pan, &QAction::triggered, graph,
                     [graph](bool on) { graph->setDragMode(on ? Mode::Pan : Mode::Default); });
    QObject::connect(zoom, &QAction::triggered, graph,
                     [graph](bool on) { graph->setDragMode(on ? Mode::ZoomToRectangle : Mode::Default); });
    QObject::connect(leaveMode, &QAction::triggered, graph, [graph] { graph->setDragMode(Mode::Default); });
    // One difference at a time, or none.
    using Shown = GraphControl::Difference;
    QAction *difference = actions[Difference], *logDifference = actions[LogDifference];
    auto *differences = new QActionGroup(window);
    differences->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    differences->addAction(difference);
    differences->addAction(logDifference);
    QObject::connect(differences, &QActionGroup::triggered, graph, [=] {
        graph->showDifference(difference->isChecked()      ? Shown::Linear
                              : logDifference->isChecked() ? Shown::Logarithmic
                                                           : Shown::Hidden);
    });
    // The graph holds the history and the mode; the actions show them.
    const auto showState = [=] {
        back->setEnabled(graph->canGoBack());
        forward->setEnabled(graph->canGoForward());
        pan->setChecked(graph->dragMode() == Mode::Pan);
        zoom->setChecked(graph->dragMode() == Mode::ZoomToRectangle);
        leaveMode->setEnabled(graph->dragMode() != Mode::Default);
        // Kept while there is no reference, and shown again with the next one.
        differences->setEnabled(graph->canShowDifference());
        difference->setChecked(graph->differenceAsked() == Shown::Linear);
        logDifference->setChecked(graph->differenceAsked() == Shown::Logarithmic);
    };
    QObject::connect(graph, &GraphControl::navigationChanged, window, showState);
    QObject::connect(graph, &GraphControl::differenceChanged, window, showState);
    showState();

    auto *toolBar = new QToolBar(QCoreApplication::translate("GraphToolbar", "Navigation"), window);
    toolBar->setObjectName(QStringLiteral("graphToolBar"));
    toolBar->setMovable(false);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu); // View > Toolbar shows and hides it
    addActions(toolBar, actions, OnToolBar, [toolBar] { toolBar->addSeparator(); });
    // Qt's button for the buttons a narrow window has no room for has no name of its own; assistive
    // tools list it, shown or not.
    if (auto *more = toolBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QCoreApplication::translate("GraphToolbar", "More toolbar buttons"));
    // The panel's own actions that name an icon for the toolbar, after the graph's.
    QList<QAction *> panelActions;
    for (QAction *action : window->findChildren<QAction *>()) {
        const QString icon = action->property(property::toolBarIcon).toString();
        if (icon.isEmpty())
            continue;
        action->setIcon(toolBarIcon(icon, themed));
        tellShortcut(action);
        panelActions << action;
    }
    if (!panelActions.isEmpty()) {
        toolBar->addSeparator();
        toolBar->addActions(panelActions);
    }
    window->addToolBar(Qt::TopToolBarArea, toolBar);

    // Shown or hidden as the user last left it.
    toolBarShown->setChecked(ReadSetting(toolBarShownKey, true).toBool());
    toolBar->setHidden(!toolBarShown->isChecked());
    QObject::connect(toolBarShown, &QAction::toggled, toolBar, [toolBar](bool shown) {
        toolBar->setVisible(shown);
        WriteSetting(toolBarShownKey, shown);
    });

    for (QMenu *menu : window->findChildren<QMenu *>()) {
        if (menu->property(property::role).toString() != QLatin1String(role::graphView))
            continue;
        menu->addAction(toolBarShown);
        menu->addSeparator();
        addActions(menu, actions, InViewMenu, [menu] { menu->addSeparator(); });
    }
}

} // namespace runtime
