// The file dialog.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>

#include <cstring>

#include "runtime_qt.h"

namespace {

// "*.dat;*.txt" -> "Data files (*.dat *.txt)", and always a way to see every file.
QStringList nameFilters(const QString &fileTypeList)
{
    QStringList filters;
    // Empty parts are dropped, so "*.dat;;*.txt" gives two patterns, and an empty list leaves just
    // the filter for all files.
    const QStringList patterns = fileTypeList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!patterns.isEmpty())
        filters << QStringLiteral("Data files (%1)").arg(patterns.join(QLatin1Char(' ')));
    filters << QStringLiteral("All files (*)");
    return filters;
}

// Does nothing when window is null or no QMainWindow, as qobject_cast then gives null.
void showOnStatusLine(QWidget *window, const QString &text)
{
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window))
        mainWindow->statusBar()->showMessage(text);
}

} // namespace

// Runs the dialog modally and returns a negative answer, an error or the kind of file chosen;
// pathName holds a path only when a file was selected.
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonCode, int restrictDirectory, int restrictExtension,
                    int allowCancel, int allowMakeDirectory, char pathName[FILE_PATH_SIZE])
{
    if (!RunTimeReady())
        return RT_ERR_NOT_INITIALISED;
    if (!pathName || buttonCode < FILE_BUTTON_SAVE || buttonCode > FILE_BUTTON_LOAD)
        return RT_ERR_INVALID_ARGUMENT;
    // Cleared before the dialog opens, so a cancelled dialog or a path too long leaves an empty
    // string, not the caller's old bytes.
    pathName[0] = '\0';
    // Directory and extension restrictions are not offered; the dialog can always be cancelled.
    (void)restrictDirectory;
    (void)restrictExtension;
    (void)allowCancel;

    // Fetched before exec(), while the dialog is not yet the active window; it is the dialog's
    // parent and later takes the message about a long path.
    QWidget *window = QApplication::activeWindow();
    QFileDialog dialog(window, QString::fromUtf8(title ? title : ""));
    const QString directory = QString::fromUtf8(defaultDirectory ? defaultDirectory : "");
    dialog.setDirectory(directory.isEmpty() ? QDir::currentPath() : directory);
    dialog.setNameFilters(nameFilters(QString::fromUtf8(fileTypeList ? fileTypeList : "")));

    const QString fileSpec = QString::fromUtf8(defaultFileSpec ? defaultFileSpec : "");
    // A pattern such as "*.dat" names no file, so its "dat" becomes the default suffix; any other
    // text is preselected as a file name.
    if (fileSpec.startsWith(QLatin1String("*.")))
        dialog.setDefaultSuffix(fileSpec.mid(2)); // a name typed without an extension gets the usual one
    else if (!fileSpec.isEmpty())
        dialog.selectFile(fileSpec);

    // Saving accepts a name that does not exist yet, while the other buttons ask for an existing
    // file.
    if (buttonCode == FILE_BUTTON_SAVE) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::Accept,
                            buttonCode == FILE_BUTTON_LOAD ? QStringLiteral("Load") : QStringLiteral("OK"));
    }
    (void)allowMakeDirectory;

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FILE_NONE_SELECTED;
    const QString path = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    // The limit counts encoded bytes, not characters: in UTF-8 an "é" takes two.
    const QByteArray bytes = QFile::encodeName(path);
    // A longer path cut to fit would name another file.
    if (bytes.size() >= FILE_PATH_SIZE) {
        showOnStatusLine(window, QStringLiteral("The path is too long (%1 bytes, at most %2): %3")
                                     .arg(bytes.size())
                                     .arg(FILE_PATH_SIZE - 1)
                                     .arg(path));
        return RT_ERR_PATH_TOO_LONG;
    }
    // The extra byte is the terminating NUL QByteArray keeps after its data; the check above
    // leaves room for it.
    std::memcpy(pathName, bytes.constData(), size_t(bytes.size()) + 1);
    return QFileInfo::exists(path) ? FILE_EXISTING_SELECTED : FILE_NEW_SELECTED;
}
