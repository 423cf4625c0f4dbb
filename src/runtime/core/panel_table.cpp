// The table of loaded panels.
#include "core/panel_table.h"

namespace runtime {

namespace {

// Lives until the process ends (core/panel_table.h says why).
std::map<int, std::unique_ptr<Panel>> &panels = *new std::map<int, std::unique_ptr<Panel>>;
int nextPanelHandle = 1;

} // namespace

int NextPanelHandle()
{
    return nextPanelHandle;
}

int AddPanel(std::unique_ptr<Panel> panel)
{
    const int handle = nextPanelHandle++;
    panel->handle = handle;
    panels[handle] = std::move(panel);
    return handle;
}

std::unique_ptr<Panel> TakePanel(int panelHandle)
{
    auto found = panels.find(panelHandle);
    if (found == panels.end())
        return nullptr;
    std::unique_ptr<Panel> taken = std::move(found->second);
    panels.erase(found);
    return taken;
}

void DestroyPanel(std::unique_ptr<Panel> panel)
{
    // From a callback: one of the window's widgets is still handling the event.
    if (panel && CallbackRunning::any()) {
        panel->window->hide();
        panel->window.release()->deleteLater();
    }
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

Panel *FirstShownPanel()
{
    for (const auto &[handle, panel] : panels)
        if (panel->callback && panel->window->isVisible())
            return panel.get();
    return nullptr;
}

void DiscardAllPanels()
{
    // Out of the table first, as every discarded panel is.
    std::map<int, std::unique_ptr<Panel>> discarded;
    discarded.swap(panels);
}

} // namespace runtime
