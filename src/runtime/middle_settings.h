// What is remembered between runs, in the standard place for the user's settings
// (~/.config/Ondavel/Ondavel.conf): the folders the file dialogs last showed, the recent files, the
// window's size and place, whether the toolbar is shown. Nothing of the signal.
//
// Every read and write of a setting goes through ReadSetting and WriteSetting. What they can promise
// is what QSettings can tell:
// - A file QSettings cannot read (AccessError) or refuses (FormatError: a section header without its
//   ']', a line it cannot parse as a key and a value) is ignored: nothing is read from it and nothing
//   written over it, for as long as it stays that way. The program runs on its starting values.
// - A file QSettings takes without complaint is the user's settings, whatever else it holds: keys it
//   reads in a way of its own (a value with a quote left open, say) are read so, values of the wrong
//   kind are read as nothing by the code that asks, and the next write rewrites the whole file from
//   what QSettings read, so that anything it dropped is gone from the file too.
#pragma once

#include <QString>
#include <QVariant>

#include "ground_panel_table.h"

namespace runtime {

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
