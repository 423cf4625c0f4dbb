// The file dialog. The names of the kinds of files it offers are the panel's (its fileTypeNames
// property: "*.dat=Data files"), else those of the formats everyone knows.
#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>

#include <cstring>

#include "core/application_state.h"
#include "core/panel_properties.h"
#include "core/panel_table.h"
#include "core/window_texts.h"
#include "window/file_dialog.h"
#include "window/settings.h"

namespace runtime {

namespace {

const char importedFilesProperty[] = "importedFiles";

QStringList importedFiles(const QWidget *window)
{
    return window->property(importedFilesProperty).toStringList();
}

// "*.dat;*.png" -> "Data files (*.dat)" (as the panel names them), "PNG images (*.png)", and always a
// way to see every file.
QStringList nameFilters(const QString &fileTypeList, const QWidget *window)
{
    QMap<QString, QString> named; // "*.dat" -> "Data files"
    // The dialog's window, else the panel shown (a dialog may come up while no window is active).
    const Panel *shown = FirstShownPanel();
    const QWidget *panelWindow = window ? window : shown ? shown->window.get() : nullptr;
    const QString names = panelWindow ? panelWindow->property(property::fileTypeNames).toString() : QString();
    for (const QString &entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        named[entry.section(QLatin1Char('='), 0, 0).trimmed().toLower()] = entry.section(QLatin1Char('='), 1).trimmed();
    QStringList filters;
    for (const QString &entry : fileTypeList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = entry.section(QLatin1Char('='), 0, 0), own = entry.section(QLatin1Char('='), 1);
        const QString extension = pattern.section(QLatin1Char('.'), -1).toLower();
        QString kind = QCoreApplication::translate("FileDialog", "%1 files").arg(extension.toUpper());
        if (!own.isEmpty())
            kind = own.trimmed();
        else if (const QString name = named.value(pattern.trimmed().toLower()); !name.isEmpty())
            kind = name;
        filters << QStringLiteral("%1 (%2)").arg(kind, pattern.trimmed());
    }
    filters << QCoreApplication::translate("FileDialog", "All files (*)");
    return filters;
}

// The position in the last dialog's list of the kind of file chosen, -1 for all files.
int filterChosen = -1;

// "PNG images (*.png)" -> "png"; nothing for a filter of many patterns or of all files.
QString suffixOfFilter(const QString &filter)
{
    const QString patterns = filter.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0);
    if (!patterns.startsWith(QLatin1String("*.")) || patterns.contains(QLatin1Char(' ')))
        return QString();
    return patterns.mid(2);
}

// Where the dialogs for this kind of file last were: "*.dat" and "*.png;*.pdf;*.svg" each have their own.
QString folderKey(const QString &fileTypeList)
{
    // "*.dat *.csv" is filed with "*.dat": Open and Save start in the same folder.
    const QString first = fileTypeList.section(QLatin1Char(';'), 0, 0)
                              .section(QLatin1Char('='), 0, 0)
                              .trimmed()
                              .section(QLatin1Char(' '), 0, 0);
    return QStringLiteral("folders/")
           + (first.startsWith(QLatin1String("*.")) ? first.mid(2).toLower() : QStringLiteral("any"));
}

} // namespace

int CopyPathForProgram(QWidget *window, const QString &path, char pathName[FILE_PATH_SIZE])
{
    return CopyPathForProgram(window, QFile::encodeName(QDir::toNativeSeparators(path)), pathName);
}

int CopyPathForProgram(QWidget *window, const QByteArray &bytes, char pathName[FILE_PATH_SIZE])
{
    // A longer path cut to fit would name another file.
    if (bytes.size() >= FILE_PATH_SIZE) {
        ShowStatusMessage(window,
                          QCoreApplication::translate("FileDialog", "The path is too long (%1 bytes, at most %2): %3")
                              .arg(bytes.size())
                              .arg(FILE_PATH_SIZE - 1)
                              .arg(QFile::decodeName(bytes)));
        return RT_ERR_PATH_TOO_LONG;
    }
    std::memcpy(pathName, bytes.constData(), size_t(bytes.size()) + 1);
    return 0;
}

void MarkFileImported(QWidget *window, const QString &path, bool imported)
{
    QStringList files = importedFiles(window);
    files.removeAll(path);
    if (imported)
        files << path;
    window->setProperty(importedFilesProperty, files);
}

} // namespace runtime

using namespace runtime;

int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonCode, int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char pathName[FILE_PATH_SIZE])
{
    if (!RunTimeReady())
        return RT_ERR_NOT_INITIALISED;
    if (!pathName || buttonCode < FILE_BUTTON_SAVE || buttonCode > FILE_BUTTON_LOAD)
        return RT_ERR_INVALID_ARGUMENT;
    pathName[0] = '\0';
    // Directory and extension restrictions are not offered; the dialog can always be cancelled.
    (void)restrictDirectory;
    (void)restrictExtension;
    (void)allowCancel;

    QWidget *window = QApplication::activeWindow();
    QFileDialog dialog(window, QString::fromUtf8(title ? title : ""));
    const QString typeList = QString::fromUtf8(fileTypeList ? fileTypeList : "");
    dialog.setNameFilters(nameFilters(typeList, window));

    // The folder given, else the one this kind of dialog showed last, else the current directory.
    QString directory = QString::fromUtf8(defaultDirectory ? defaultDirectory : "");
    if (directory.isEmpty())
        directory = ReadSetting(folderKey(typeList)).toString();
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        directory = QDir::currentPath();

    const QString fileSpec = QString::fromUtf8(defaultFileSpec ? defaultFileSpec : "");
    const QString extension = fileSpec.startsWith(QLatin1String("*.")) ? fileSpec.mid(2) : QString();
    // A save offers the file the window names: itself when it is of this kind, else its name with this
    // kind's extension ("wave.dat" exported as "wave.png"). Of a table imported it offers a name
    // beside it ("sheet.dat" beside "sheet.csv"), never the table itself (gnuplot's "xy.dat").
    QString offered;
    const QString current = window ? window->windowFilePath() : QString();
    if (buttonCode == FILE_BUTTON_SAVE && !current.isEmpty() && !extension.isEmpty()) {
        const QFileInfo file(current);
        const bool imported = importedFiles(window).contains(current);
        if (!imported && file.suffix().compare(extension, Qt::CaseInsensitive) == 0) {
            directory = file.absolutePath();
            offered = file.fileName();
        } else {
            offered = file.completeBaseName() + QLatin1Char('.') + extension;
            if (imported) {
                directory = file.absolutePath();
                for (int n = 1; QFileInfo(file.dir(), offered) == file; n++)
                    offered = QStringLiteral("%1-%2.%3").arg(file.completeBaseName()).arg(n).arg(extension);
            }
        }
    } else if (extension.isEmpty() && !fileSpec.isEmpty()) {
        offered = fileSpec;
    }
    dialog.setDirectory(directory);
    if (!offered.isEmpty())
        dialog.selectFile(offered);

    if (buttonCode == FILE_BUTTON_SAVE) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("FileDialog", "Save"));
        // A name typed without an extension gets the usual one; choosing another kind of file changes it.
        if (!extension.isEmpty())
            dialog.setDefaultSuffix(extension);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
            if (const QString suffix = suffixOfFilter(filter); !suffix.isEmpty())
                dialog.setDefaultSuffix(suffix);
        });
    } else {
        // Any existing file opens as it is named, with an extension or without.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::Accept, buttonCode == FILE_BUTTON_LOAD
                                                     ? QCoreApplication::translate("FileDialog", "Load")
                                                     : QCoreApplication::translate("FileDialog", "OK"));
    }

    if (!allowMakeDirectory) {
        // No new-folder button, and no file operations from the list's context menu either.
        dialog.setOption(QFileDialog::ReadOnly);
        if (auto *newFolder = dialog.findChild<QWidget *>(QStringLiteral("newFolderButton")))
            newFolder->hide();
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FILE_NONE_SELECTED;
    filterChosen = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    if (filterChosen == dialog.nameFilters().size() - 1)
        filterChosen = -1; // all files, always last
    const QString path = dialog.selectedFiles().constFirst();
    WriteSetting(folderKey(typeList), QFileInfo(path).absolutePath());
    if (int status = CopyPathForProgram(window, path, pathName); status < 0)
        return status;
    return QFileInfo::exists(path) ? FILE_EXISTING_SELECTED : FILE_NEW_SELECTED;
}

int FileSelectFilterChosen(void)
{
    return filterChosen;
}
