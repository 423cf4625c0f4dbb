// Another run of the program, as far as the recent files go: adds the files named to them, one by
// one, once its standard input has ended, then ends. For the test of two runs at once: the test ends
// both runs' input together, once both are ready.
//
//   recent_files_writer FILE...
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "window/settings.h"

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    QCoreApplication::setOrganizationName(QStringLiteral("Ondavel"));
    QCoreApplication::setApplicationName(QStringLiteral("Ondavel"));
    QCoreApplication application(argc, argv);
    runtime::ChooseSettingsPlace();
    while (std::getchar() != EOF) // blocks until the other run is ready too
        ;
    for (int i = 1; i < argc; i++)
        runtime::AddRecentFile(QFile::decodeName(argv[i]));
    return 0;
}
