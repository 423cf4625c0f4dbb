// The texts of a panel's window.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QVariant>

#include "ground_window_texts.h"

namespace runtime {

void ShowStatusMessage(QWidget *window, const QString &text)
{
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window))
        mainWindow->statusBar()->showMessage(text);
}

QString StatusMessage(QWidget *window)
{
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    return mainWindow ? mainWindow->statusBar()->currentMessage() : QString();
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
