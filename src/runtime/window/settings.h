// What is remembered between runs, in the standard place for the user's settings
// (~/.config/Ondavel/Ondavel.conf): the folders the file dialogs last showed, the recent files, the
// window's size and place, whether the toolbar is shown. Nothing of the signal.
//
// The place follows the XDG rules: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config when
// HOME is a folder that exists. Without one, the settings are kept in memory for the run only, and
// standard error says so once. The file is read and written only while it is a regular file, or a
// link to one of the user's own: a pipe, a device or another user's file there is left alone, and
// the settings are in memory meanwhile. The recent files are changed under a lock, read afresh.
//
// Every read and write of a setting goes through ReadSetting and WriteSetting. What they can promise
// is what QSettings can tell:
// - A file QSettings cannot read (AccessError) or refuses (FormatError: a line with no '=', a section
//   header without its ']', a line beginning with '#', bytes of another kind of file) is ignored:
//   nothing is read from it and nothing written over it, until the file changes. The program runs on
//   its starting values. QSettings tells such an error only once per process, to the first look at a
//   key of the section that holds it, so the whole file is looked at, and a refusal remembered.
// - A file QSettings takes without complaint is the user's settings, whatever else it holds: what it
//   drops silently (a line beginning with ';', blanks about a key or a value) is not read, and the
//   next write rewrites the whole file from what QSettings read, so that it is gone from the file too.
//   Values of the wrong kind are read as nothing by the code that asks.
#pragma once

#include <QString>
#include <QVariant>

#include "core/panel_table.h"

namespace runtime {

// Chooses the place once, before Qt's own settings are first looked for.
void ChooseSettingsPlace();

// The setting's value, or `otherwise` when there is none or the file is ignored.
QVariant ReadSetting(const QString &key, const QVariant &otherwise = QVariant());
void WriteSetting(const QString &key, const QVariant &value);

// The window's size and place as the user left them, else its own size fitted to the screen's
// available area; and remembered when the panel is discarded.
void PlacePanelWindow(Panel &panel);
void RememberPanelWindow(Panel &panel);

// File > Open Recent: the menus the definition marks with the role recentFiles, kept filled from the
// settings; and a file put first in them (none: filled again as they are).
void AttachRecentFiles(Panel &panel);
void AddRecentFile(const QString &path);

} // namespace runtime
