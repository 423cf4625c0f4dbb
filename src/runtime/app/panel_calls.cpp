// The public panel calls: loading, showing and discarding panels, their status line and title, and
// reading their controls.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>

#include "core/application_state.h"
#include "core/panel_table.h"
#include "core/window_texts.h"
#include "panel_file/loader.h"
#include "window/dock.h"
#include "window/file_dialog.h"
#include "window/settings.h"
#include "window/undo.h"

using namespace runtime;

namespace {

// The first control in the panel's Tab order that takes typing: where a user types first is where the
// window opens with the focus, not on a graph or a button shown before it.
void focusFirstField(QWidget *window)
{
    QWidget *first = window->nextInFocusChain();
    for (QWidget *w = first; w && w != window; w = w->nextInFocusChain()) {
        if ((qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QLineEdit *>(w)) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && window->isAncestorOf(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (w->nextInFocusChain() == first)
            break;
    }
}

} // namespace

int LoadPanel(int parent, const char *fileName, int panelNumber)
{
    return LoadPanelFile(parent, fileName, panelNumber);
}

int DisplayPanel(int panelHandle)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (QDockWidget *dock = PanelDock(*panel)) {
        panel->shown = true;
        panel->window->show();
        dock->show();
        dock->raise();
        return 0;
    }
    if (!panel->shown) {
        PlacePanelWindow(*panel);
        focusFirstField(panel->window.get());
        // Every window gets the application's icon in the sizes a window manager shows; the desktop
        // takes larger ones from the installed icon theme.
        SetApplicationIconAfterFirstFrame(panel->window.get());
    }
    panel->shown = true;
    panel->window->show();
    panel->window->raise();
    panel->window->activateWindow();
    return 0;
}

int DiscardPanel(int panelHandle)
{
    // Out of the table before it is destroyed (core/panel_table.h says why).
    std::unique_ptr<Panel> discarded = TakePanel(panelHandle);
    if (!discarded)
        return RT_ERR_INVALID_PANEL;
    if (discarded->shown && !PanelDock(*discarded))
        RememberPanelWindow(*discarded);
    DestroyPanel(std::move(discarded));
    return 0;
}

int HidePanel(int panelHandle)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (QDockWidget *dock = PanelDock(*panel))
        dock->hide();
    else
        panel->window->hide();
    return 0;
}

int GetPanelAttribute(int panelHandle, int attribute, int *value)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (attribute != ATTR_VISIBLE || !value)
        return RT_ERR_INVALID_ARGUMENT;
    // Shown as asked, whether or not the screen shows it now (a main window minimised).
    QDockWidget *dock = PanelDock(*panel);
    *value = !panel->window->isHidden() && !(dock && dock->isHidden()) ? 1 : 0;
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

namespace {

int namePanelFile(int panelHandle, const char *path, bool imported)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return RT_ERR_INVALID_PANEL;
    if (!path || !*path)
        return RT_ERR_INVALID_ARGUMENT;
    const QString file = QFileInfo(QFile::decodeName(path)).absoluteFilePath();
    MarkFileImported(panel->window.get(), file, imported);
    ShowFileInTitle(panel->window.get(), file);
    PanelFileNamed(*panel);
    // A name that is not UTF-8 is shown with replacement characters, which would name another file.
    AddRecentFile(QFile::encodeName(QFile::decodeName(path)) == path ? file : QString());
    return 0;
}

} // namespace

int SetPanelFileName(int panelHandle, const char *path)
{
    return namePanelFile(panelHandle, path, false);
}

int SetPanelImportedFileName(int panelHandle, const char *path)
{
    return namePanelFile(panelHandle, path, true);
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

int SetCtrlVal(int panelHandle, int control, const char *text)
{
    int status = 0;
    QWidget *widget = FindControl(panelHandle, control, &status);
    if (!widget)
        return status;
    auto *label = qobject_cast<QLabel *>(widget);
    if (!label)
        return RT_ERR_TYPE_MISMATCH;
    const QString shown = QString::fromUtf8(text ? text : "");
    // The name the panel file gave, kept before the first text is added to it.
    static constexpr char givenName[] = "ondavelGivenAccessibleName";
    if (!label->property(givenName).isValid())
        label->setProperty(givenName, label->accessibleName());
    // The same text again (most of a panel's values on each refresh): nothing to lay out or repaint.
    if (label->textFormat() == Qt::PlainText && label->text() == shown && label->isHidden() == shown.isEmpty())
        return 0;
    const QString name = label->property(givenName).toString();
    label->setTextFormat(Qt::PlainText);
    const Panel *panel = FindPanel(panelHandle);
    if (panel && PanelDock(*panel))
        ShowInDockedLabel(label, shown);
    else
        label->setText(shown);
    label->setAccessibleName(name.isEmpty() ? shown : name + QStringLiteral(": ") + shown);
    label->setHidden(shown.isEmpty());
    return 0;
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
