// What is remembered between runs, and the one way to the settings file.
#include <QCoreApplication>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QGuiApplication>
#include <QLockFile>
#include <QMenu>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/application_state.h"
#include "core/panel_properties.h"
#include "window/control_events.h"
#include "window/settings.h"

namespace runtime {

namespace {

constexpr int recentFilesKept = 8;
const QString recentFilesKey = QStringLiteral("recentFiles");

// Every menu the run-time keeps filled with the recent files; gone with its window.
QList<QPointer<QMenu>> &recentMenus()
{
    static QList<QPointer<QMenu>> menus;
    return menus;
}

QString geometryKey(const Panel &panel)
{
    return QStringLiteral("panel%1/geometry").arg(panel.window->property(property::panelNumber).toInt());
}

QStringList recentFiles()
{
    QStringList files;
    for (const QString &file : ReadSetting(recentFilesKey).toStringList())
        if (QFileInfo(file).isAbsolute() && !files.contains(file) && files.size() < recentFilesKept)
            files << file;
    return files;
}

void fillRecentMenu(QMenu *menu, int panelHandle)
{
    menu->clear();
    const QStringList files = recentFiles();
    QHash<QString, int> named; // how many of the files have each name
    for (const QString &file : files)
        named[QFileInfo(file).fileName()]++;
    for (int i = 0; i < files.size(); i++) {
        const QString file = files[i];
        const QFileInfo info(file);
        // Two of the same name are told apart by their folders: "data.dat — /a".
        QString name = info.fileName();
        if (named.value(name) > 1)
            name += QStringLiteral(" \u2014 ") + QDir::toNativeSeparators(info.absolutePath());
        // Doubled, an '&' of the name is shown instead of marking a shortcut letter.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *item = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setStatusTip(file);
        item->setToolTip(file);
        // Loaded as Open does; a file no longer there says so through the load's own message.
        QObject::connect(item, &QAction::triggered, menu,
                         [panelHandle, file] { DeliverFileToPanel(panelHandle, file); });
    }
    if (files.isEmpty())
        menu->addAction(QCoreApplication::translate("RecentFiles", "No recent files"))->setEnabled(false);
    menu->addSeparator();
    QAction *clear = menu->addAction(QCoreApplication::translate("RecentFiles", "&Clear Menu"));
    clear->setStatusTip(QCoreApplication::translate("RecentFiles", "Forget the files listed here"));
    clear->setEnabled(!files.isEmpty());
    QObject::connect(clear, &QAction::triggered, menu, [] {
        WriteSetting(recentFilesKey, QStringList());
        AddRecentFile(QString());
    });
}

// Filled again once the event loop is back: the item chosen may be the one that changed the list, and
// it must not be deleted while it is being triggered.
void fillRecentMenus()
{
    recentMenus().removeAll(nullptr);
    for (const QPointer<QMenu> &menu : std::as_const(recentMenus()))
        QMetaObject::invokeMethod(
            menu, [menu] { fillRecentMenu(menu, menu->property("panelHandle").toInt()); }, Qt::QueuedConnection);
}

// The settings file as it was when QSettings refused it, while it stays so.
struct FileState {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileState &other) const { return size == other.size && modified == other.modified; }
};
std::optional<FileState> refusedFile;

FileState stateOf(const QString &file)
{
    const QFileInfo info(file);
    return info.exists() ? FileState{info.size(), info.lastModified()} : FileState{};
}

// Whether QSettings took its file whole. It reads the file once for every object of the process and
// parses each section only when a key is first looked up there, telling a format error only to the
// object that read or parsed it: every section is looked at here, and a refusal is remembered until
// the file changes.
bool takenWhole(QSettings &settings)
{
    const bool refusedNow = settings.status() != QSettings::NoError
                            || (settings.allKeys(), settings.status() != QSettings::NoError);
    const FileState now = stateOf(settings.fileName());
    if (refusedNow)
        refusedFile = now;
    else if (refusedFile && !(*refusedFile == now))
        refusedFile.reset();
    return !refusedFile;
}

// Where the user's settings are kept, by the XDG rules: $XDG_CONFIG_HOME when it is an absolute path
// (a relative one is to be ignored), else ~/.config when HOME names a folder that is there (it is
// never made). Empty, with *why set, when there is no such place.
QString settingsFolder(QString *why)
{
    const QString xdg = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    const QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        *why = QCoreApplication::translate("Settings", "HOME is not set");
    else if (!QDir::isAbsolutePath(QFile::decodeName(home)))
        *why = QCoreApplication::translate("Settings", "HOME is not an absolute path");
    else if (!QFileInfo(QFile::decodeName(home)).isDir())
        *why = QCoreApplication::translate("Settings", "HOME (%1) is not a folder that exists")
                   .arg(QFile::decodeName(home));
    else
        return QFile::decodeName(home) + QStringLiteral("/.config");
    return QString();
}

// The settings file's path, chosen once; empty when the settings live in memory only.
const QString &settingsPath()
{
    static const QString path = [] {
        QString why;
        const QString folder = settingsFolder(&why);
        // Qt's own settings (its file dialog's) follow the same rule; where there is no place, they
        // go to a folder no one can make.
        const QString qtFolder = folder.isEmpty() ? QStringLiteral("/dev/null") : folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtFolder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtFolder);
        if (folder.isEmpty()) {
            ReportFailure(QCoreApplication::translate("Settings", "settings are kept for this run only: %1").arg(why));
            return QString();
        }
        return QStringLiteral("%1/%2/%3.conf")
            .arg(folder, QCoreApplication::organizationName(), QCoreApplication::applicationName());
    }();
    return path;
}

// Whether the settings file may be read and written: absent, a regular file, or a link to a regular
// file of this user's own. Looked at through a handle opened without blocking, so that a pipe or a
// device put there is refused instead of waited on or replaced by a plain file.
bool usableFile(const QString &path)
{
#ifndef Q_OS_UNIX
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
#else
    const QByteArray name = QFile::encodeName(path);
    struct stat link;
    if (lstat(name.constData(), &link) != 0)
        return errno == ENOENT;
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular && (!S_ISLNK(link.st_mode) || st.st_uid == geteuid());
#endif
}

// Whether the name is free or a regular file's, itself and not through a link.
bool regularOrAbsent(const QString &path)
{
#ifndef Q_OS_UNIX
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && !info.isSymLink());
#else
    struct stat status;
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode);
#endif
}

// The settings while there is no usable file for them.
QVariantMap &memorySettings()
{
    static QVariantMap settings;
    return settings;
}

// The settings file, or null when it is not to be touched: then the settings are in memory only.
std::unique_ptr<QSettings> openSettings()
{
    const QString &path = settingsPath();
    if (path.isEmpty() || !usableFile(path))
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// While shared lists are read and changed: another run of the program may be changing them too.
class SettingsLock
{
public:
    // Not QSettings' own lock file (the name with ".lock"), which it takes while it writes.
    SettingsLock() : lock(settingsPath() + QStringLiteral(".lists-lock"))
    {
        // QLockFile opens a lock it finds to judge whether it is stale, and that open waits for ever on
        // a pipe or a device: anything but a regular file there, and the list goes on without it.
        if (!settingsPath().isEmpty() && QDir().mkpath(QFileInfo(settingsPath()).absolutePath())
            && regularOrAbsent(settingsPath() + QStringLiteral(".lists-lock")))
            lock.tryLock(lockWait);
    }

private:
    static constexpr int lockWait = 5000; // ms; a run that holds it longer has hung, and the list goes on
    QLockFile lock;
};

} // namespace

void ChooseSettingsPlace()
{
    settingsPath();
}

QVariant ReadSetting(const QString &key, const QVariant &otherwise)
{
    const std::unique_ptr<QSettings> settings = openSettings();
    if (!settings)
        return memorySettings().value(key, otherwise);
    if (!takenWhole(*settings))
        return otherwise;
    return settings->value(key, otherwise);
}

void WriteSetting(const QString &key, const QVariant &value)
{
    const std::unique_ptr<QSettings> settings = openSettings();
    if (!settings) {
        memorySettings().insert(key, value);
        return;
    }
    if (!takenWhole(*settings))
        return; // nothing changed, so nothing is written when it goes
    settings->setValue(key, value);
}

// Inside the available area of the screen the window lands on (the primary one when it lands on
// none), with room for a window manager's frame, and never smaller than its layout needs. A window
// never placed before is left where the window manager puts it, unless it had to be made smaller:
// then it is centred.
static void fitToScreen(QWidget *window, bool restored)
{
    QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame is not known before the window is first shown.
    const QSize frame(16, 48);
    const QSize fitted = window->size().boundedTo(available.size() - frame).expandedTo(window->minimumSizeHint());
    if (!restored && fitted == window->size())
        return;
    if (fitted != window->size())
        window->resize(fitted);
    QRect placed(window->pos(), fitted + frame);
    if (!restored)
        placed.moveCenter(available.center());
    placed.moveLeft(std::min(placed.left(), available.right() + 1 - placed.width()));
    placed.moveTop(std::min(placed.top(), available.bottom() + 1 - placed.height()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    if (placed.topLeft() != window->pos())
        window->move(placed.topLeft());
}

void PlacePanelWindow(Panel &panel)
{
    QWidget *window = panel.window.get();
    const QByteArray geometry = ReadSetting(geometryKey(panel)).toByteArray();
    // A remembered place comes back fitted to the screens there are now, whatever was saved.
    const bool restored = !geometry.isEmpty() && window->restoreGeometry(geometry);
    fitToScreen(window, restored);
}

void RememberPanelWindow(Panel &panel)
{
    WriteSetting(geometryKey(panel), panel.window->saveGeometry());
}

void AttachRecentFiles(Panel &panel)
{
    for (QMenu *menu : panel.window->findChildren<QMenu *>()) {
        if (menu->property(property::role).toString() != QLatin1String(role::recentFiles))
            continue;
        menu->setProperty("panelHandle", panel.handle);
        recentMenus() << menu;
        fillRecentMenu(menu, panel.handle);
        // Another run may have changed the list meanwhile.
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [menu] { fillRecentMenu(menu, menu->property("panelHandle").toInt()); });
    }
}

void AddRecentFile(const QString &path)
{
    if (!path.isEmpty()) {
        // Read afresh and written back under the lock: another run adding its own meanwhile keeps it.
        const SettingsLock lock;
        QStringList files = recentFiles();
        files.removeAll(path);
        files.prepend(path);
        WriteSetting(recentFilesKey, files.mid(0, recentFilesKept));
    }
    fillRecentMenus();
}

} // namespace runtime
