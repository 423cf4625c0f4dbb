// A panel docked in another's window.
#include <QMainWindow>

#include "window/dock.h"

namespace runtime {

namespace {

// The panel table owns the docked window, not the dock: the main window's children are deleted after
// this destructor, so the window is out of their number by then.
class PanelDockWidget : public QDockWidget
{
public:
    using QDockWidget::QDockWidget;
    ~PanelDockWidget() override
    {
        if (QWidget *held = widget()) {
            held->hide();
            held->setParent(nullptr);
        }
    }
};

} // namespace

void DockPanel(Panel &panel, QMainWindow *into)
{
    QWidget *window = panel.window.get();
    auto *dock = new PanelDockWidget(window->windowTitle(), into);
    dock->setObjectName(window->objectName() + QStringLiteral("Dock"));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                      | QDockWidget::DockWidgetFloatable);
    dock->setWidget(window);
    dock->hide();
    into->addDockWidget(Qt::RightDockWidgetArea, dock);
    QObject::connect(window, &QObject::destroyed, dock, &QObject::deleteLater);
}

QDockWidget *PanelDock(const Panel &panel)
{
    return dynamic_cast<PanelDockWidget *>(panel.window->parentWidget());
}

} // namespace runtime
