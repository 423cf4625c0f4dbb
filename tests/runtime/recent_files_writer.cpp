// Another run of the program, as far as the recent files go: adds the files named after GO to them,
// one by one, as soon as the file GO is there, then ends. For the test of two runs at once.
//
//   recent_files_writer GO FILE...
#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include "middle_settings.h"

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    QCoreApplication::setOrganizationName(QStringLiteral("Ondavel"));
    QCoreApplication::setApplicationName(QStringLiteral("Ondavel"));
    QCoreApplication application(argc, argv);
    runtime::ChooseSettingsPlace();
    while (!QFile::exists(QFile::decodeName(argv[1])))
        usleep(1000); // until the other run is ready too
    for (int i = 2; i < argc; i++)
        runtime::AddRecentFile(QFile::decodeName(argv[i]));
    return 0;
}
