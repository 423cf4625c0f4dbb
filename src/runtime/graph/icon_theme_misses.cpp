// Icon names the icon theme lacks, kept per theme in the user's cache folder.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "graph/icon_theme_misses.h"

namespace runtime {

namespace {

constexpr qint64 largestKeptFile = 64 * 1024;
const QString firstLine = QStringLiteral("Ondavel icon theme misses 1");

#ifdef Q_OS_UNIX
// The folder is the user's own and no one else's: made 0700, and refused if it is a link or not theirs.
QString cacheFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QString();
    const QString folder = base + QStringLiteral("/ondavel");
    const QByteArray native = QFile::encodeName(folder);
    QDir().mkpath(base);
    ::mkdir(native.constData(), 0700);
    struct stat status;
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()
        || (status.st_mode & 077) != 0)
        return QString();
    return folder;
}

QString keptFile()
{
    const QString folder = cacheFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/icon-theme-misses");
}

// A regular file of the user's, read without following a link or waiting on a pipe.
QByteArray readKept(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat status;
    QByteArray bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid()
        && status.st_size <= largestKeptFile) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
    }
    ::close(fd);
    return bytes;
}
// Written whole into a new file of the folder and renamed over the old name: never through a link
// or into a pipe or device put there, which the rename replaces as a name and leaves alone otherwise.
void writeKept(const QString &path, const QByteArray &text)
{
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // O_CREAT | O_EXCL, mode 0600
    if (fd < 0)
        return;
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    if (::close(fd) != 0 || written != text.size()
        || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        ::unlink(temporary.constData());
}
#else
// Icon themes are the free desktops'; elsewhere nothing is kept.
QString cacheFolder()
{
    return QString();
}

QByteArray readKept(const QString &)
{
    return QByteArray();
}

void writeKept(const QString &, const QByteArray &) {}
#endif

// The themes Qt searches for `theme`: it, what its index says it inherits (the first found index of
// each), and hicolor last.
QStringList themeChain(const QString &theme)
{
    QStringList chain = {theme};
    for (int i = 0; i < chain.size() && chain.size() < 8; i++) {
        for (const QString &path : QIcon::themeSearchPaths()) {
            QFile index(path + QLatin1Char('/') + chain[i] + QStringLiteral("/index.theme"));
            if (!index.open(QIODevice::ReadOnly))
                continue;
            // Inherits= stands in the [Icon Theme] group at the top.
            for (int line = 0; line < 64 && !index.atEnd(); line++) {
                const QByteArray text = index.readLine(4096).trimmed();
                if (!text.startsWith("Inherits="))
                    continue;
                for (const QByteArray &parent : text.mid(9).split(','))
                    if (const QString name = QString::fromUtf8(parent.trimmed());
                        !name.isEmpty() && !chain.contains(name))
                        chain << name;
                break;
            }
            break;
        }
    }
    if (!chain.contains(QLatin1String("hicolor")))
        chain << QStringLiteral("hicolor");
    return chain;
}

QString stamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("-");
    return QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('/') + QString::number(info.size());
}

// What the theme looked up is made of: each of its themes' folder, index and icon cache in every place
// Qt searches, and the folders of icons outside any theme. An installed or removed icon changes a
// theme's icon cache (or its index, or its folder).
QString themesKey(const QString &theme)
{
    QStringList parts = {theme, QIcon::fallbackThemeName()};
    const QStringList chain = themeChain(theme);
    for (const QString &path : QIcon::themeSearchPaths()) {
        parts << path;
        for (const QString &name : chain) {
            const QString folder = path + QLatin1Char('/') + name;
            parts << name << stamp(folder) << stamp(folder + QStringLiteral("/index.theme"))
                  << stamp(folder + QStringLiteral("/icon-theme.cache"));
        }
    }
    for (const QString &path : QIcon::fallbackSearchPaths())
        parts << path << stamp(path);
    return parts.join(QLatin1Char('|'));
}

bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,128}$"));
    return plain.match(name).hasMatch();
}

} // namespace

IconThemeMisses::IconThemeMisses()
{
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme.contains(QLatin1Char('/')))
        return;
    key = themesKey(theme);
    const QString path = keptFile();
    if (path.isEmpty()) {
        key.clear();
        return;
    }
    const QList<QByteArray> lines = readKept(path).split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != firstLine || QString::fromUtf8(lines[1]) != key)
        return;
    for (qsizetype i = 2; i < lines.size(); i++)
        if (const QString name = QString::fromUtf8(lines[i]); plainName(name))
            missing.insert(name);
}

IconThemeMisses::~IconThemeMisses()
{
    if (!changed || key.isEmpty())
        return;
    const QString path = keptFile();
    if (path.isEmpty())
        return;
    QByteArray text = firstLine.toUtf8() + '\n' + key.toUtf8() + '\n';
    for (const QString &name : std::as_const(missing))
        text += name.toUtf8() + '\n';
    if (text.size() <= largestKeptFile)
        writeKept(path, text);
}

QIcon IconThemeMisses::themeIcon(const QString &name)
{
    if (missing.contains(name))
        return QIcon();
    QIcon icon = QIcon::fromTheme(name);
    // As QIcon::fromTheme with a fallback decides the theme has none.
    const bool none = icon.isNull() || icon.availableSizes().isEmpty();
    if (none && plainName(name)) {
        missing.insert(name);
        changed = true;
    }
    return none ? QIcon() : icon;
}

} // namespace runtime
