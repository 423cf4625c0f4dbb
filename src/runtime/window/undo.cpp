// Undo and Redo: each step takes the panel from one recorded state to the next, and back.
#include <QCoreApplication>
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QUndoStack>

#include <cstring>
#include <memory>

#include "core/panel_properties.h"
#include "core/window_texts.h"
#include "window/undo.h"

namespace runtime {

namespace {

// Steps kept: far more than a user goes back, a few megabytes at most.
constexpr int undoLimit = 1000;

// What a step restores. The title's modified mark is not part of it: it follows the undo stack's clean
// state, the one the title's file holds.
struct PanelState {
    std::vector<double> samples;
    QByteArray memory;             // the program's registered bytes
    std::map<int, double> numbers; // numeric controls
    std::map<int, bool> checks;    // check boxes
    QString filePath;
    QString status;

    // Samples compared bit for bit: the exact values, NaNs and signed zeros included.
    bool sameAs(const PanelState &other) const
    {
        return samples.size() == other.samples.size()
               && std::memcmp(samples.data(), other.samples.data(), samples.size() * sizeof(double)) == 0
               && memory == other.memory && numbers == other.numbers && checks == other.checks
               && filePath == other.filePath;
    }
};

using State = std::shared_ptr<PanelState>;

class PanelHistory;

class StateStep : public QUndoCommand
{
public:
    StateStep(PanelHistory *history, State before, State after, const QString &name)
        : QUndoCommand(name), history(history), before(std::move(before)), after(std::move(after))
    {
    }
    void undo() override;
    void redo() override;
    // The states of the file `from` belong to `to` once it was saved as `to`.
    void renameFile(const QString &from, const QString &to)
    {
        for (const State &state : {before, after})
            if (state->filePath == from)
                state->filePath = to;
    }

private:
    PanelHistory *history;
    State before, after;
    bool done = false; // pushed after the change was made: the first redo has nothing to do
};

// One panel's history, owned by its window.
class PanelHistory : public QObject
{
    Q_OBJECT
public:
    PanelHistory(Panel &panel) : QObject(panel.window.get()), panelHandle(panel.handle), window(panel.window.get())
    {
        stack.setUndoLimit(undoLimit);
        connect(&stack, &QUndoStack::cleanChanged, window, [this](bool clean) { window->setWindowModified(!clean); });
        for (const auto &[control, widget] : panel.controls)
            if (qobject_cast<QDoubleSpinBox *>(widget.data()) || qobject_cast<QCheckBox *>(widget.data()))
                controls[control] = widget;
    }

    State snapshot() const
    {
        auto state = std::make_shared<PanelState>();
        if (buffer)
            state->samples.assign(buffer, buffer + count);
        if (memory)
            state->memory = QByteArray(static_cast<const char *>(memory), memorySize);
        for (const auto &[control, widget] : controls) {
            if (auto *numeric = qobject_cast<QDoubleSpinBox *>(widget.data()))
                state->numbers[control] = numeric->value();
            else if (auto *check = qobject_cast<QCheckBox *>(widget.data()))
                state->checks[control] = check->isChecked();
        }
        state->filePath = window->windowFilePath();
        state->status = StatusMessage(window);
        return state;
    }

    void restore(const State &state)
    {
        if (buffer && state->samples.size() == size_t(count))
            std::memcpy(buffer, state->samples.data(), size_t(count) * sizeof(double));
        if (memory && state->memory.size() == memorySize)
            std::memcpy(memory, state->memory.constData(), size_t(memorySize));
        // Set as values, never as the user's actions: nothing is committed.
        const RunTimeSettingControls ownChange;
        for (const auto &[control, value] : state->numbers)
            if (auto *numeric = qobject_cast<QDoubleSpinBox *>(controls[control].data()))
                numeric->setValue(value);
        for (const auto &[control, checked] : state->checks)
            if (auto *check = qobject_cast<QCheckBox *>(controls[control].data()))
                check->setChecked(checked);
        ShowFileInTitle(window, state->filePath);
        ShowStatusMessage(window, state->status);
        current = state;
    }

    void start(double *samples, int samplesCount)
    {
        buffer = samples;
        count = samplesCount;
        stack.clear();
        current = snapshot();
        fileNamedMidStep = false;
    }

    void record(const QString &name)
    {
        State after = snapshot();
        if (after->sameAs(*current)) {
            current->status = after->status;
        } else {
            stack.push(new StateStep(this, current, after, name));
            current = after;
        }
        if (fileNamedMidStep)
            stack.setClean();
        fileNamedMidStep = false;
    }

    // The title names a file whose contents the buffer now holds. When nothing else has changed since
    // the last state (a save), that state is now the file's; otherwise the step that records the
    // change (a load) will be.
    void fileNamed()
    {
        if (!current) {
            window->setWindowModified(false);
            return;
        }
        State now = snapshot();
        now->filePath = current->filePath;
        if (now->sameAs(*current)) {
            // A save: the file saved is the one the user now works on, whatever they undo back to
            // (a state of a file loaded earlier keeps its own).
            const QString was = current->filePath, saved = window->windowFilePath();
            for (int i = 0; i < stack.count(); i++)
                static_cast<StateStep *>(const_cast<QUndoCommand *>(stack.command(i)))->renameFile(was, saved);
            current->filePath = saved;
            stack.setClean();
            window->setWindowModified(false);
        } else {
            fileNamedMidStep = true;
            window->setWindowModified(false);
        }
    }

    void undoOrRedo(bool undo)
    {
        if (undo ? !stack.canUndo() : !stack.canRedo())
            return;
        undo ? stack.undo() : stack.redo();
        Panel *panel = FindPanel(panelHandle);
        const CallbackRunning running;
        if (panel && panel->callback)
            panel->callback(panelHandle, EVENT_UNDO_REDO, nullptr, 0, 0);
    }

    QUndoStack stack;
    bool started() const { return current != nullptr; }
    void *memory = nullptr;
    int memorySize = 0;

private:
    int panelHandle;
    QWidget *window;
    std::map<int, QPointer<QWidget>> controls;
    double *buffer = nullptr;
    int count = 0;
    State current; // the state the panel is in, as last recorded or restored
    bool fileNamedMidStep = false;
};

void StateStep::undo()
{
    history->restore(before);
}

void StateStep::redo()
{
    if (done)
        history->restore(after);
    done = true;
}

PanelHistory *historyOf(int panelHandle)
{
    Panel *panel = FindPanel(panelHandle);
    return panel ? panel->window->findChild<PanelHistory *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The definition's key, and the platform's own keys for the same command.
void giveStandardKeys(QAction *action, QKeySequence::StandardKey standard)
{
    QList<QKeySequence> keys = action->shortcuts();
    for (const QKeySequence &key : QKeySequence::keyBindings(standard))
        if (!keys.contains(key))
            keys << key;
    action->setShortcuts(keys);
}

} // namespace

void AttachUndo(Panel &panel)
{
    QWidget *window = panel.window.get();
    ShowFileInTitle(window, QString());
    auto *history = new PanelHistory(panel);
    QUndoStack *stack = &history->stack;
    for (QAction *action : window->findChildren<QAction *>()) {
        const QString given = action->property(property::role).toString();
        const bool undo = given == QLatin1String(role::undo);
        if (!undo && given != QLatin1String(role::redo))
            continue;
        const QString label = action->text(); // "&Undo", then "&Undo Change Period"
        giveStandardKeys(action, undo ? QKeySequence::Undo : QKeySequence::Redo);
        action->setEnabled(false);
        QObject::connect(action, &QAction::triggered, history, [history, undo] { history->undoOrRedo(undo); });
        QObject::connect(stack, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, action,
                         &QAction::setEnabled);
        QObject::connect(stack, undo ? &QUndoStack::undoTextChanged : &QUndoStack::redoTextChanged, action,
                         [action, label](const QString &text) {
                             action->setText(
                                 text.isEmpty()
                                     ? label
                                     : QCoreApplication::translate("Undo", "%1 %2", "Undo and the step it takes back")
                                           .arg(label, text));
                         });
    }
}

void PanelFileNamed(Panel &panel)
{
    if (auto *history = panel.window->findChild<PanelHistory *>(QString(), Qt::FindDirectChildrenOnly))
        history->fileNamed();
}

} // namespace runtime

using namespace runtime;

int StartUndoHistory(int panel, double *buffer, int count)
{
    if (!FindPanel(panel))
        return RT_ERR_INVALID_PANEL;
    if (!buffer || count < 0)
        return RT_ERR_INVALID_ARGUMENT;
    PanelHistory *history = historyOf(panel);
    if (!history)
        return RT_ERR_INVALID_PANEL;
    history->start(buffer, count);
    return 0;
}

int RegisterUndoMemory(int panel, void *memory, int size)
{
    if (!FindPanel(panel))
        return RT_ERR_INVALID_PANEL;
    if (!memory || size < 0)
        return RT_ERR_INVALID_ARGUMENT;
    PanelHistory *history = historyOf(panel);
    if (!history)
        return RT_ERR_INVALID_PANEL;
    history->memory = memory;
    history->memorySize = size;
    return 0;
}

int RecordUndoStep(int panel, const char *name)
{
    if (!FindPanel(panel))
        return RT_ERR_INVALID_PANEL;
    PanelHistory *history = historyOf(panel);
    if (!history || !history->started())
        return RT_ERR_NO_UNDO_HISTORY;
    history->record(QString::fromUtf8(name ? name : ""));
    return 0;
}

#include "undo.moc"
