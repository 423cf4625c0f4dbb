// The first frame's time, for the bench.
#include <QApplication>
#include <QIcon>
#include <QObject>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QTimer>

#if __has_include(<link.h>)
#include <link.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/first_frame.h"

namespace runtime {

bool FirstFrameProbeWanted()
{
    return qEnvironmentVariableIntValue("ONDAVEL_BENCH_FIRST_FRAME") == 1;
}

void ReportFirstFrameThenExit(QObject *context)
{
    // Runs once this paint has been flushed to the window.
    QTimer::singleShot(0, context, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
        // After the time: what it takes is not the start's.
        std::printf("%s\n", ThemesInEffect().toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(0);
    });
}

QString ThemesInEffect()
{
    // Which platform theme Qt took is its own private business; a plug-in it took shows among the
    // loaded libraries (a GTK 3 theme installed system-wide, taken for a desktop, is one).
    QStringList plugins;
#if __has_include(<link.h>)
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *found) {
            if (const char *at = info->dlpi_name ? std::strstr(info->dlpi_name, "/platformthemes/") : nullptr)
                static_cast<QStringList *>(found)->append(QString::fromLocal8Bit(at + std::strlen("/platformthemes/")));
            return 0;
        },
        &plugins);
#endif
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    const QStyle *style = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    QString styleName = style ? style->name() : QStringLiteral("none");
    // A proxy style (the run-time's) has no name of its own: the style it draws with has.
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style); proxy && styleName.isEmpty())
        styleName = proxy->baseStyle()->name() + QStringLiteral(" under a proxy");
    if (styleName.isEmpty())
        styleName = QString::fromLatin1(style->metaObject()->className());
    const QString icons = QIcon::themeName();
    return QStringLiteral("platform theme %1 (plug-in: %2), style %3, icon theme %4")
        .arg(asked.isEmpty() ? QStringLiteral("unset") : asked + QStringLiteral(" asked"),
             plugins.isEmpty() ? QStringLiteral("none") : plugins.join(QStringLiteral(", ")), styleName,
             icons.isEmpty() ? QStringLiteral("none") : icons);
}

} // namespace runtime
