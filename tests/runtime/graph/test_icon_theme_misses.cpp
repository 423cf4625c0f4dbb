// The desktop's icon theme: the toolbar shows the theme's icons where it has them and its own where it
// has not, and a name the theme lacks is not looked up again until the theme changes. What is kept
// for that stays in a folder of the user's own.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "needed_tool.h"

namespace {

const QRgb themeGreen = qRgb(0, 200, 0);

class IconTheme : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(themes.isValid() && cache.isValid());
        savedName = QIcon::themeName();
        savedPaths = QIcon::themeSearchPaths();
        savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        QDir(themes.path()).mkpath(QStringLiteral("Test/24x24/actions"));
        writeFile(index(),
                  "[Icon Theme]\nName=Test\nDirectories=24x24/actions\n\n"
                  "[24x24/actions]\nSize=24\nContext=Actions\nType=Fixed\n");
        addThemeIcon("go-home");
        QIcon::setThemeName(QStringLiteral("Test"));
    }
    void TearDown() override
    {
        if (panel > 0)
            DiscardPanel(panel);
        QIcon::setThemeName(savedName);
        QIcon::setThemeSearchPaths(savedPaths);
        qputenv("XDG_CACHE_HOME", savedCache);
    }

    QString index() const { return themes.filePath(QStringLiteral("Test/index.theme")); }
    QString kept() const { return cache.filePath(QStringLiteral("ondavel/icon-theme-misses")); }
    void addThemeIcon(const char *name)
    {
        QImage green(24, 24, QImage::Format_ARGB32);
        green.fill(themeGreen);
        ASSERT_TRUE(green.save(themes.filePath(QStringLiteral("Test/24x24/actions/%1.png").arg(QLatin1String(name)))));
    }
    // A start of the program with the theme as it is now.
    void start()
    {
        if (panel > 0)
            DiscardPanel(panel);
        QIcon::setThemeSearchPaths({themes.path()}); // Qt looks at the theme afresh
        panel = LoadPanel(0, PANEL_FILE, PANEL);
        ASSERT_GE(panel, 1);
    }
    // Whether the toolbar's button for that action shows the theme's icon.
    bool themed(const char *action)
    {
        auto *found = panelWindow(panel)->findChild<QAction *>(QLatin1String(action));
        EXPECT_NE(found, nullptr) << action;
        return found && found->icon().pixmap(24, 24).toImage().pixel(12, 12) == themeGreen;
    }

    QTemporaryDir themes, cache;
    int panel = 0;
    QString savedName;
    QStringList savedPaths;
    QByteArray savedCache;
};

TEST_F(IconTheme, AMissIsRememberedUntilTheThemeChanges)
{
    start();
    EXPECT_TRUE(themed("homeAction"));
    EXPECT_FALSE(themed("zoomAction"));

    // The file is the user's alone, in a folder that is too.
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(kept()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(cache.filePath(QStringLiteral("ondavel"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // An icon put into the theme's folder by hand, the theme's index and cache as they were: the next
    // start takes the miss as it was.
    addThemeIcon("zoom-select");
    start();
    EXPECT_FALSE(themed("zoomAction"));
    EXPECT_TRUE(themed("homeAction"));

    // Installed as packages install icons, the theme changes: the next start finds it.
    QFile file(index());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    start();
    EXPECT_TRUE(themed("zoomAction"));
}

// The themes desktops install: Breeze's icons are SVG alone, Adwaita's PNG. Every toolbar icon the
// theme (or hicolor, which it inherits) has is the theme's, drawn, and none is written down as missing.
TEST_F(IconTheme, InstalledThemesGiveEveryToolbarIconTheyHave)
{
    const QString icons = QStringLiteral("/usr/share/icons");
    const struct {
        const char *theme, *package;
    } installed[] = {{"breeze", "breeze-icon-theme"}, {"Adwaita", "adwaita-icon-theme"}};
    const struct {
        const char *action, *icon;
    } buttons[] = {{"homeAction", "go-home"},       {"backAction", "go-previous"}, {"forwardAction", "go-next"},
                   {"panAction", "transform-move"}, {"zoomAction", "zoom-select"}, {"exportAction", "document-export"}};
    const auto has = [&icons](const QString &theme, const QString &icon) {
        for (const QString &in : {theme, QStringLiteral("hicolor")})
            if (QDirIterator(icons + QLatin1Char('/') + in,
                             {icon + QStringLiteral(".svg"), icon + QStringLiteral(".png")}, QDir::Files,
                             QDirIterator::Subdirectories)
                    .hasNext())
                return true;
        return false;
    };
    for (const auto &theme : installed) {
        NEED(QFile::exists(icons + QLatin1Char('/') + QLatin1String(theme.theme) + QStringLiteral("/index.theme")),
             "the icon theme " << theme.theme << " is not installed (Debian package " << theme.package
                               << ", which scripts/test installs)");
        QFile::remove(kept());
        if (panel > 0)
            DiscardPanel(panel);
        QIcon::setThemeSearchPaths({icons});
        QIcon::setThemeName(QLatin1String(theme.theme));
        panel = LoadPanel(0, PANEL_FILE, PANEL);
        ASSERT_GE(panel, 1);
        QFile missesFile(kept());
        const QStringList misses = missesFile.open(QIODevice::ReadOnly)
                                       ? QString::fromUtf8(missesFile.readAll()).split(QLatin1Char('\n')).mid(2)
                                       : QStringList();
        int themed = 0;
        for (const auto &button : buttons) {
            const QString icon = QLatin1String(button.icon);
            const bool inTheme = has(QLatin1String(theme.theme), icon);
            auto *action = panelWindow(panel)->findChild<QAction *>(QLatin1String(button.action));
            ASSERT_NE(action, nullptr) << button.action;
            EXPECT_EQ(action->icon().name() == icon, inTheme) << theme.theme << ": " << button.icon;
            if (inTheme) {
                themed++;
                EXPECT_FALSE(action->icon().pixmap(24, 24).isNull()) << theme.theme << ": " << button.icon;
                EXPECT_FALSE(misses.contains(icon)) << theme.theme << ": " << button.icon << " kept as missing";
            }
        }
        if (QLatin1String(theme.theme) == QLatin1String("breeze"))
            EXPECT_EQ(themed, 6) << "Breeze has all six";
    }
}

// What is kept where another user could reach it is neither read nor written; and a kept file that is
// not a regular file holds nothing up.
TEST_F(IconTheme, NothingIsKeptWhereAnotherUserCouldReachIt)
{
    const QString folder = cache.filePath(QStringLiteral("ondavel"));
    const struct {
        const char *what;
        std::function<void()> make;
        QString written;
    } cases[] = {
        {"a folder anyone may write to",
         [&] {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0777);
         },
         folder + QStringLiteral("/icon-theme-misses")},
        {"a link to another folder",
         [&] {
             QDir().mkpath(cache.filePath(QStringLiteral("elsewhere")));
             QFile::link(cache.filePath(QStringLiteral("elsewhere")), folder);
         },
         cache.filePath(QStringLiteral("elsewhere/icon-theme-misses"))},
        {"a pipe where the file is",
         [&] {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0700);
             ::mkfifo(QFile::encodeName(kept()).constData(), 0600);
         },
         QString()},
    };
    for (const auto &with : cases) {
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        with.make();
        start();
        EXPECT_TRUE(themed("homeAction")) << with.what;
        EXPECT_FALSE(themed("zoomAction")) << with.what;
        if (!with.written.isEmpty())
            EXPECT_FALSE(QFile::exists(with.written)) << with.what;
    }
}

// A link or a pipe at the kept file's name is replaced by a file of its own, as a name: the file a link
// points to keeps its bytes, and nothing waits on the pipe.
TEST_F(IconTheme, ALinkOrAPipeAtTheKeptNameIsReplacedNeverWrittenThrough)
{
    const QString folder = cache.filePath(QStringLiteral("ondavel"));
    const QString other = cache.filePath(QStringLiteral("other.txt"));
    const struct {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"a link to another file of the user's", [&] { QFile::link(other, kept()); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(kept()).constData(), 0600), 0); }},
        {"a link to a pipe",
         [&] {
             QFile::remove(other);
             ASSERT_EQ(::mkfifo(QFile::encodeName(other).constData(), 0600), 0);
             QFile::link(other, kept());
         }},
    };
    for (const auto &with : cases) {
        QDir(folder).removeRecursively();
        QFile::remove(other);
        writeFile(other, "the user's own\n");
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        with.make();
        struct stat before;
        ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &before), 0);
        start();
        EXPECT_FALSE(themed("zoomAction")) << with.what;
        struct stat status;
        ASSERT_EQ(::lstat(QFile::encodeName(kept()).constData(), &status), 0) << with.what;
        EXPECT_TRUE(S_ISREG(status.st_mode)) << with.what << ": the name is a file of its own now";
        EXPECT_EQ(status.st_mode & 0777, 0600u) << with.what;
        EXPECT_NE(readFile(kept()).find("zoom-select"), std::string::npos) << with.what;
        struct stat after;
        ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << with.what << ": what the link named is as it was";
        if (S_ISREG(after.st_mode))
            EXPECT_EQ(readFile(other), "the user's own\n") << with.what;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 1)
            << with.what << ": no temporary file left";
    }
}

} // namespace
