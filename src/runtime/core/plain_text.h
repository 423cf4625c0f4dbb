// Texts from outside the checked panel file (file and folder names, column names, reports) shown as
// they are. Qt shows a label's or a tooltip's text as rich text when it looks like it, and rich text
// loads the images and takes the sizes it names.
#pragma once

#include <QString>

class QApplication;
class QLabel;
class QObject;
class QWidget;

namespace runtime {

// A label that shows its text as written.
QLabel *PlainLabel(const QString &text, QWidget *parent = nullptr);
// The rich text that shows `text` as written, whatever it holds.
QString EscapedRichText(const QString &text);
// Marks a label, widget or action whose texts are the checked panel file's or the run-time's own
// escaped rich text (the About box's), which the guard leaves as they are.
void AllowRichText(QObject *object);
// The one route for every other text: each label is made plain before it is first shown, and each
// tooltip, a menu item's too, that looks rich is shown as written. So a dialog that forgets it still
// shows no rich text.
void GuardPlainTexts(QApplication *application);

} // namespace runtime
