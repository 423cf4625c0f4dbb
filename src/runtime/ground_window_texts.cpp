// The texts of a panel's window.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QVariant>

#include "ground_window_texts.h"

namespace runtime {

namespace {

// The message lives in a label of the status bar, not in QStatusBar's temporary message: a status
// tip replaces the temporary message and leaves the line empty when it ends, while it only covers the
// label for as long as it is shown.
QLabel *messageLabel(QWidget *window, bool make)
{
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    if (!mainWindow)
        return nullptr;
    QStatusBar *bar = mainWindow->statusBar();
    auto *label = bar->findChild<QLabel *>(QStringLiteral("statusMessage"), Qt::FindDirectChildrenOnly);
    if (!label && make) {
        label = new QLabel(bar);
        label->setObjectName(QStringLiteral("statusMessage"));
        // A long report is cut at the window's edge rather than widening the window.
        label->setMinimumWidth(1);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setTextFormat(Qt::PlainText);
        bar->addWidget(label, 1);
    }
    return label;
}

} // namespace

void ShowStatusMessage(QWidget *window, const QString &text)
{
    if (QLabel *label = messageLabel(window, true)) {
        label->setText(text);
        label->setToolTip(text); // the whole of a report cut at the edge
    }
}

QString StatusMessage(QWidget *window)
{
    const QLabel *label = messageLabel(window, false);
    return label ? label->text() : QString();
}

void ShowFileInTitle(QWidget *window, const QString &path)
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

} // namespace runtime
