// The About box: what the application is called, its version and its icon.
#include <QCoreApplication>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include "core/application_state.h"
#include "core/plain_text.h"
#include "panel_runtime.h"

using namespace runtime;

// Shows a modal box built from the application's name and version and the caller's UTF-8
// description, returning 0 once it is closed.
int AboutPopup(const char *description)
{
    if (!RunTimeReady())
        return RT_ERR_NOT_INITIALISED;
    const QString name = QApplication::applicationName();
    // One arg call fills all three places in a single pass, so a "%2" inside the name stays as
    // typed; a null description leaves the last paragraph empty.
    const QString text = QCoreApplication::translate("AboutBox", "<h3>%1</h3><p>Version %2</p><p>%3</p>")
                             .arg(name.toHtmlEscaped(), QApplication::applicationVersion().toHtmlEscaped(),
                                  QString::fromUtf8(description ? description : "").toHtmlEscaped());
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("AboutBox", "About %1").arg(name), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::RichText);
    // The label is found by Qt's internal object name; if none matches, this step is skipped.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        AllowRichText(label); // escaped above
    box.setIconPixmap(
        ApplicationIcon(LargestApplicationIcon()).pixmap(QSize(aboutBoxIcon, aboutBoxIcon), box.devicePixelRatioF()));
    box.exec();
    return 0;
}
