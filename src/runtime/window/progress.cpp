// The progress dialog of long work, shown only once the work has run for a while.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

#include <memory>
#include <optional>

#include "core/panel_table.h"
#include "window/progress.h"

namespace runtime {

namespace {

int delay = 500;
// The bar's steps: a thousandth of the work each.
constexpr int barSteps = 1000;

struct Work {
    int panelHandle;
    QElapsedTimer clock;
    // Once shown. Of no window, so that it is gone the moment the work ends, whatever becomes of the
    // panel meanwhile.
    std::unique_ptr<QProgressDialog> dialog;
};
std::optional<Work> work;

} // namespace

void SetProgressDelay(int milliseconds)
{
    delay = milliseconds;
}

} // namespace runtime

using namespace runtime;

int ShowProgress(int panelHandle, const char *what, long long done, long long total)
{
    Panel *panel = FindPanel(panelHandle);
    if (!panel)
        return 0;
    if (!work || work->panelHandle != panelHandle) {
        work.emplace();
        work->panelHandle = panelHandle;
        work->clock.start();
    }
    if (!work->dialog) {
        if (work->clock.elapsed() < delay)
            return 0;
        // Modal: while it is up, no window takes input that could start more work.
        work->dialog = std::make_unique<QProgressDialog>(QString::fromUtf8(what ? what : ""),
                                                         QCoreApplication::translate("Progress", "Cancel"), 0,
                                                         barSteps);
        work->dialog->setWindowTitle(panel->window->windowTitle().remove(QStringLiteral("[*]")));
        work->dialog->setWindowModality(Qt::ApplicationModal);
        work->dialog->setAutoReset(false);
        work->dialog->setAutoClose(false);
        work->dialog->setMinimumDuration(0);
        work->dialog->show();
    }
    if (total > 0)
        work->dialog->setValue(int(std::min<long long>(barSteps, done * barSteps / total)));
    else
        work->dialog->setRange(0, 0); // how far is not known: a busy bar
    QCoreApplication::processEvents();
    return work->dialog && work->dialog->wasCanceled() ? 1 : 0;
}

void EndProgress(int panelHandle)
{
    if (!work || work->panelHandle != panelHandle)
        return;
    const bool shown = work->dialog != nullptr;
    work.reset();
    // The keys go back to the window, as when any dialog of its closes.
    if (Panel *panel = FindPanel(panelHandle); panel && shown)
        panel->window->activateWindow();
}
