// A panel file as the check leaves it: the only form of it the builder ever sees, so that what is
// checked is exactly what is made.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QFile;
class QWidget;

namespace runtime {

// One element of a checked panel file: only elements and attributes the check allows, without
// namespaces, each with the line it starts on. A value element (string, number, ...) holds its text.
struct PanelNode {
    QString element;
    std::vector<std::pair<QString, QString>> attributes;
    QString text;
    int line = 0;
    std::vector<PanelNode> children;

    QString attribute(const char *name) const;
    bool hasAttribute(const char *name) const;
    const PanelNode *child(const char *element) const; // the first of that name, or null
};

// Reads a panel file once, at most a little more than the largest allowed, and checks it against the
// one list of what a panel may hold: 0 with its checked tree in `ui`, or a negative status with `why`
// naming the file, the line and what is wrong (panel_file/check.cpp).
int ReadPanelFile(QFile &file, PanelNode *ui, QString *why);

// The same check over text already in memory; `name` is what `why` calls it.
int CheckPanelText(const QByteArray &text, const QString &name, PanelNode *ui, QString *why);

// Whether a text a panel shows may be shown: plain text, or rich text made only of text formatting
// (panel_file/shown_text.cpp). `why` says what else it holds.
bool ShownTextAllowed(const QString &text, QString *why);

// Makes the panel's window from a checked tree: 0 with the window, or a negative status with `why`
// naming the line and what cannot be made (panel_file/builder.cpp). `name` is what `why` calls the file.
int BuildPanel(const PanelNode &ui, const QString &name, std::unique_ptr<QWidget> *window, QString *why);

} // namespace runtime
