// The user's language: Qt's own catalogue and the program's, found for the languages the user
// prefers, and the texts looked up in them even before the application exists (--help, the reasons
// the run-time cannot start).
#pragma once

#include <QLocale>
#include <QString>

namespace runtime {

// Installs both catalogues into the application, once it exists.
void InstallTranslations();
// The text in the user's language, as the program's catalogue has it, else the text itself. The
// translation tools find the texts in calls of this name.
QString Translated(const char *context, const char *text);
// A number written by the locale, with the minus sign of typeset text (U+2212) in place of a hyphen,
// unless the locale has a sign of its own.
QString TypesetNumber(QString written, const QLocale &locale);

} // namespace runtime
