// Panel files: read once and checked before the loader sees them. A panel file is trusted for its
// layout only: it may make only the classes the run-time binds and set only their properties listed
// here, and nothing in it may name a file, a URL or a function (no icons, pixmaps, style sheets, rich
// text, text sources, resource files, signal connections, DTDs or entities).
#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

#include "panel_properties.h"
#include "panel_runtime.h"
#include "top_panel_loader.h"

namespace runtime {

namespace {

// Far above what a panel of a few dozen controls needs; far below what makes the loader recurse out
// of its stack, Qt take seconds, or a window title overflow a request to the window system.
constexpr qint64 largestFile = 1024 * 1024;
constexpr int deepestNesting = 32;
constexpr int mostElements = 2000;
constexpr int longestText = 4096;

// The one list of what a panel may hold: each kind of object with its class and the properties it
// may set, Qt's own and the run-time's (panel_properties.h). Every widget may also set those in
// everyWidget.
struct AllowedObject {
    const char *element;   // "widget", "layout", "spacer" or "action"
    const char *className; // the widget's or layout's class; none for a spacer or an action
    std::vector<const char *> properties;
};

const std::vector<const char *> everyWidget = {
    "geometry", "sizePolicy", "minimumSize", "maximumSize", "enabled", "focusPolicy", "toolTip",
    "statusTip", "whatsThis", "accessibleName", "accessibleDescription",
    property::controlNumber, property::callback,
};

const std::vector<const char *> panelWidget = {"windowTitle", "acceptDrops", property::panelNumber,
                                               property::fileTypeNames};
const std::vector<const char *> boxLayout = {"spacing", "leftMargin", "topMargin", "rightMargin", "bottomMargin",
                                             "sizeConstraint"};

const std::vector<AllowedObject> allowedObjects = {
    {"widget", "QMainWindow", panelWidget},
    {"widget", "QWidget", panelWidget},
    {"widget", "QMenuBar", {}},
    {"widget", "QMenu", {"title", property::role}},
    {"widget", "QStatusBar", {"sizeGripEnabled"}},
    {"widget", "QLabel", {"text", "buddy", "alignment", "wordWrap", "margin", "indent"}},
    {"widget", "QPushButton", {"text", "shortcut", "default", "autoDefault", "flat"}},
    {"widget", "QCheckBox", {"text", "shortcut", "checked"}},
    {"widget", "QDoubleSpinBox",
     {"minimum", "maximum", "singleStep", "value", "decimals", "prefix", "suffix", "alignment", "accelerated",
      property::valueName, property::unit}},
    {"widget", "QSpinBox", {"minimum", "maximum", "singleStep", "value", "prefix", "suffix", "alignment", "accelerated"}},
    {"widget", "GraphControl", {property::xAxisTitle, property::yAxisTitle, property::pictureTitle}},
    {"layout", "QVBoxLayout", boxLayout},
    {"layout", "QHBoxLayout", boxLayout},
    {"layout", "QGridLayout",
     {"spacing", "horizontalSpacing", "verticalSpacing", "leftMargin", "topMargin", "rightMargin", "bottomMargin",
      "sizeConstraint"}},
    {"spacer", "", {"orientation", "sizeType", "sizeHint"}},
    {"action", "", {"text", "statusTip", "shortcut", "enabled", property::callback, property::role, property::toolBarIcon}},
};

// Texts a widget shows as rich text when they look like it, and rich text loads the images it names.
bool shownAsRichText(const QString &className, const QString &property)
{
    return property == QLatin1String("toolTip") || property == QLatin1String("whatsThis")
           || (className == QLatin1String("QLabel") && property == QLatin1String("text"));
}

// The elements of a panel file and what each may hold; the top is "ui". A property's value is one of
// the plain kinds: no icon, pixmap, URL, font, palette or colour. Resources and connections are
// written by Qt Designer and must stay empty.
struct AllowedChildren {
    const char *parent;
    std::vector<const char *> children;
};

const std::vector<AllowedChildren> allowedElements = {
    {"", {"ui"}},
    {"ui", {"class", "widget", "customwidgets", "tabstops", "resources", "connections", "layoutdefault", "author",
            "comment"}},
    {"widget", {"property", "widget", "layout", "action", "addaction", "zorder"}},
    {"layout", {"property", "item"}},
    {"item", {"widget", "layout", "spacer"}},
    {"spacer", {"property"}},
    {"action", {"property"}},
    {"property", {"string", "cstring", "number", "double", "bool", "enum", "set", "rect", "size", "sizepolicy"}},
    {"rect", {"x", "y", "width", "height"}},
    {"size", {"width", "height"}},
    {"sizepolicy", {"horstretch", "verstretch"}},
    {"customwidgets", {"customwidget"}},
    {"customwidget", {"class", "extends", "header", "container"}},
    {"tabstops", {"tabstop"}},
};

bool among(const std::vector<const char *> &names, QStringView name)
{
    return std::any_of(names.begin(), names.end(), [&](const char *allowed) { return name == QLatin1String(allowed); });
}

bool elementAllowed(const QString &parent, QStringView element)
{
    for (const AllowedChildren &entry : allowedElements)
        if (parent == QLatin1String(entry.parent))
            return among(entry.children, element);
    return false;
}

const AllowedObject *allowedObject(const QString &element, const QString &className)
{
    for (const AllowedObject &object : allowedObjects)
        if (element == QLatin1String(object.element) && className == QLatin1String(object.className))
            return &object;
    return nullptr;
}

// An element open while the file is read.
struct OpenElement {
    QString element;
    QString className; // of a widget or layout, and of the object a property belongs to
    QString property;  // the name of a property
};

} // namespace

int ReadPanelFile(QFile &file, QByteArray *text, QString *why)
{
    const QString name = file.fileName();
    *text = file.read(largestFile + 1); // enough to tell a file that is too large
    if (file.error() != QFileDevice::NoError) {
        *why = QCoreApplication::translate("PanelFile", "cannot read panel file \"%1\": %2").arg(name, file.errorString());
        return RT_ERR_FILE_NOT_FOUND;
    }
    if (text->size() > largestFile) {
        *why = QCoreApplication::translate("PanelFile", "%1 is larger than %2 MiB").arg(name).arg(largestFile / (1024 * 1024));
        return RT_ERR_BAD_PANEL_FILE;
    }

    QXmlStreamReader xml(*text);
    auto refuse = [&](const QString &what) {
        *why = QCoreApplication::translate("PanelFile", "%1 line %2: %3").arg(name).arg(xml.lineNumber()).arg(what);
        return RT_ERR_BAD_PANEL_FILE;
    };
    const QString tooLong = QCoreApplication::translate("PanelFile", "a text is longer than %1 characters").arg(longestText);
    std::vector<OpenElement> open;
    int elements = 0;
    qsizetype textLength = 0; // of the text in the element open now
    QString shownText;        // of a property that may be shown as rich text
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return refuse(QCoreApplication::translate("PanelFile", "a DTD is not allowed"));
        case QXmlStreamReader::EntityReference:
            return refuse(QCoreApplication::translate("PanelFile", "the entity \"&%1;\" is not allowed").arg(xml.name()));
        case QXmlStreamReader::StartElement: {
            if (++elements > mostElements)
                return refuse(QCoreApplication::translate("PanelFile", "more than %1 elements").arg(mostElements));
            if (open.size() >= deepestNesting)
                return refuse(QCoreApplication::translate("PanelFile", "elements nest deeper than %1").arg(deepestNesting));
            OpenElement entry{xml.name().toString(), QString(), QString()};
            if (!elementAllowed(open.empty() ? QString() : open.back().element, entry.element))
                return refuse(QCoreApplication::translate("PanelFile", "element \"%1\" is not allowed here").arg(entry.element));
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                if (attribute.value().size() > longestText)
                    return refuse(tooLong);
            const QString attributeName = xml.attributes().value(QLatin1String("name")).toString();
            if (entry.element == QLatin1String("widget") || entry.element == QLatin1String("layout")) {
                entry.className = xml.attributes().value(QLatin1String("class")).toString();
                if (!allowedObject(entry.element, entry.className))
                    return refuse(QCoreApplication::translate("PanelFile", "%1 class \"%2\" is not allowed").arg(entry.element, entry.className));
            } else if (entry.element == QLatin1String("property")) {
                const OpenElement &owner = open.back();
                const AllowedObject *object = allowedObject(owner.element, owner.className);
                const bool allowed = object && (among(object->properties, attributeName)
                                                || (owner.element == QLatin1String("widget") && among(everyWidget, attributeName)));
                if (!allowed)
                    return refuse(QCoreApplication::translate("PanelFile", "property \"%1\" is not allowed").arg(attributeName));
                entry.className = owner.className;
                entry.property = attributeName;
                shownText.clear();
            }
            open.push_back(entry);
            textLength = 0;
            break;
        }
        case QXmlStreamReader::EndElement: {
            const OpenElement &closing = open.back();
            if (closing.element == QLatin1String("property") && shownAsRichText(closing.className, closing.property)
                && Qt::mightBeRichText(shownText))
                return refuse(QCoreApplication::translate("PanelFile", "property \"%1\" holds rich text, which is not allowed").arg(closing.property));
            open.pop_back();
            textLength = 0;
            break;
        }
        case QXmlStreamReader::Characters:
            textLength += xml.text().size();
            if (textLength > longestText)
                return refuse(tooLong);
            if (!open.empty() && open.back().element == QLatin1String("string"))
                shownText += xml.text();
            break;
        default: // the XML declaration, comments, processing instructions
            break;
        }
    }
    if (xml.hasError())
        return refuse(xml.errorString());
    return 0;
}

} // namespace runtime
