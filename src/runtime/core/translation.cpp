// The program's catalogue (ondavel_LANGUAGE.qm) beside the executable as the build leaves it, in the
// data directory beside it as installed, or in the data directory of the prefix configured; Qt's own
// (qtbase_LANGUAGE.qm) where Qt keeps its translations.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <map>
#include <string>

#include "core/translation.h"
#include "front/catalogue.h"
#include "panel_runtime.h"

namespace runtime {

namespace {

// The directory of the running executable, without an application to ask: Linux's /proc, else none.
QString executableDirectory()
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QString();
}

QTranslator &programCatalogue()
{
    static QTranslator *catalogue = [] {
        auto *translator = new QTranslator; // lives as long as the process, as the application does
        const QString here = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                          : executableDirectory();
        const QStringList directories = {
            here + QStringLiteral("/translations"),
            here + QStringLiteral("/../share/" APPLICATION_DESKTOP_NAME "/translations"),
            QStringLiteral(PANEL_INSTALL_DIR "/translations"),
        };
        for (const QString &directory : directories)
            if (!here.isEmpty()
                && translator->load(QLocale::system(), QStringLiteral(APPLICATION_DESKTOP_NAME), QStringLiteral("_"),
                                    directory))
                break;
        return translator;
    }();
    return *catalogue;
}

} // namespace

void InstallTranslations()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    if (!programCatalogue().isEmpty())
        QCoreApplication::installTranslator(&programCatalogue());
}

QString Translated(const char *context, const char *text)
{
    const QString translation = programCatalogue().translate(context, text);
    return translation.isEmpty() ? QString::fromUtf8(text) : translation;
}

QString TypesetNumber(QString written, const QLocale &locale)
{
    if (locale.negativeSign() == QLatin1String("-"))
        written.replace(QLatin1Char('-'), QChar(0x2212));
    return written;
}

} // namespace runtime

const char *TranslatedText(const char *context, const char *text)
{
    if (!text)
        return "";
    // Kept for the whole run, as the program holds on to what it is given: a map's entries stay put.
    static std::map<std::pair<std::string, std::string>, std::string> given;
    auto key = std::make_pair(std::string(context ? context : ""), std::string(text));
    auto found = given.find(key);
    if (found == given.end()) {
        std::string translation = runtime::Translated(context, text).toStdString();
        if (!runtime::SameConversions(translation.c_str(), text))
            translation = text;
        found = given.emplace(std::move(key), std::move(translation)).first;
    }
    return found->second.c_str();
}
