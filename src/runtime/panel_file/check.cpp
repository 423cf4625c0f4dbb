// Panel files: read once and checked into the tree the builder makes the window from. A panel file is
// trusted for its layout only: it may make only the classes the run-time binds and set only their
// properties listed here, and nothing in it may name a file, a URL or a function (no icons, pixmaps,
// style sheets, rich text beyond text formatting, text sources, resource files, signal connections,
// DTDs, entities or namespaces). Everything the tree keeps has passed these rules; whatever they do
// not know is refused, never skipped.
#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

#include "core/panel_properties.h"
#include "panel_file/tree.h"
#include "panel_file/widget_classes.h"
#include "panel_runtime.h"

namespace runtime {

namespace {

// Far above what a panel of a few dozen controls needs; far below what makes the builder recurse out
// of its stack, Qt take seconds, or a window title overflow a request to the window system.
constexpr qint64 largestFile = 1024 * 1024;
constexpr int deepestNesting = 32;
constexpr int mostElements = 2000;
constexpr int longestText = 4096;

// The one list of what a panel may hold: the widget classes with the properties each may set
// (widget_classes.cpp), and here each other kind of object with its class and properties, Qt's own
// and the run-time's (panel_properties.h). Every widget may also set those in everyWidget.
struct AllowedObject {
    const char *element;   // "layout", "spacer" or "action"
    const char *className; // the layout's class; none for a spacer or an action
    std::vector<const char *> properties;
};

// clang-format off
const std::vector<const char *> everyWidget = {
    "geometry", "sizePolicy", "minimumSize", "maximumSize", "enabled", "focusPolicy", "toolTip",
    "statusTip", "whatsThis", "accessibleName", "accessibleDescription", "font",
    property::controlNumber, property::callback,
};

const std::vector<const char *> boxLayout = {"spacing", "leftMargin", "topMargin", "rightMargin", "bottomMargin",
                                             "sizeConstraint"};

const std::vector<AllowedObject> allowedObjects = {
    {"layout", "QVBoxLayout", boxLayout},
    {"layout", "QHBoxLayout", boxLayout},
    {"layout", "QGridLayout",
     {"spacing", "horizontalSpacing", "verticalSpacing", "leftMargin", "topMargin", "rightMargin", "bottomMargin",
      "sizeConstraint"}},
    {"spacer", "", {"orientation", "sizeType", "sizeHint"}},
    {"action", "", {"text", "statusTip", "toolTip", "shortcut", "enabled", property::callback, property::role,
                    property::toolBarIcon}},
};

// The elements of a panel file, what each may hold, and the attributes each may carry; the top is
// "ui". A property's value is one of the plain kinds or a font: no icon, pixmap, URL, palette or
// colour. Resources and connections are written by Qt Designer and must stay empty.
struct AllowedElement {
    const char *element;
    std::vector<const char *> children;
    std::vector<const char *> attributes;
};

const std::vector<AllowedElement> allowedElements = {
    {"", {"ui"}, {}},
    {"ui",
     {"class", "widget", "customwidgets", "tabstops", "resources", "connections", "layoutdefault", "author", "comment"},
     {"version"}},
    {"widget", {"property", "widget", "layout", "action", "addaction", "zorder"}, {"class", "name", "native"}},
    {"layout", {"property", "item"},
     {"class", "name", "stretch", "rowstretch", "columnstretch", "rowminimumheight", "columnminimumwidth"}},
    {"item", {"widget", "layout", "spacer"}, {"row", "column", "rowspan", "colspan", "alignment"}},
    {"spacer", {"property"}, {"name"}},
    {"action", {"property"}, {"name"}},
    {"addaction", {}, {"name"}},
    {"property", {"string", "cstring", "number", "double", "bool", "enum", "set", "rect", "size", "sizepolicy", "font"},
     {"name", "stdset"}},
    {"string", {}, {"notr", "comment", "extracomment"}},
    {"rect", {"x", "y", "width", "height"}, {}},
    {"size", {"width", "height"}, {}},
    {"sizepolicy", {"horstretch", "verstretch"}, {"hsizetype", "vsizetype"}},
    {"font", {"family", "pointsize", "bold", "italic", "underline", "strikeout", "kerning", "antialiasing"}, {}},
    {"customwidgets", {"customwidget"}, {}},
    {"customwidget", {"class", "extends", "header", "container"}, {}},
    {"tabstops", {"tabstop"}, {}},
    {"layoutdefault", {}, {"spacing", "margin"}},
    {"resources", {}, {}},
    {"connections", {}, {}},
};

// Elements whose text is a value; any other holds only the white space between its children.
const std::vector<const char *> valueElements = {
    "string", "cstring", "number", "double", "bool", "enum", "set", "x", "y", "width", "height", "horstretch",
    "verstretch", "family", "pointsize", "italic", "bold", "underline", "strikeout", "kerning", "antialiasing",
    "class", "extends", "header", "container", "tabstop", "author", "comment", "zorder",
};
// clang-format on

bool among(const std::vector<const char *> &names, QStringView name)
{
    return std::any_of(names.begin(), names.end(), [&](const char *allowed) { return name == QLatin1String(allowed); });
}

const AllowedElement *allowedElement(QStringView element)
{
    for (const AllowedElement &entry : allowedElements)
        if (element == QLatin1String(entry.element))
            return &entry;
    return nullptr;
}

// The properties an object of that element and class may set beyond everyWidget's, or null when the
// class is not allowed.
const std::vector<const char *> *allowedProperties(const QString &element, const QString &className)
{
    if (element == QLatin1String("widget")) {
        const WidgetClass *widget = FindWidgetClass(className);
        return widget ? &widget->properties : nullptr;
    }
    for (const AllowedObject &object : allowedObjects)
        if (element == QLatin1String(object.element) && className == QLatin1String(object.className))
            return &object.properties;
    return nullptr;
}

bool aToolBarIcon(const QString &name)
{
    return std::any_of(std::begin(property::toolBarIcons), std::end(property::toolBarIcons),
                       [&](const char *icon) { return name == QLatin1String(icon); });
}

// An element open while the file is read: its node, and the class of the object it is or belongs to.
struct OpenElement {
    PanelNode node;
    QString className;
};

// What a property's one value must satisfy beyond its kind, checked as the property closes; `line` is
// set to the line of the value at fault.
QString propertyFault(const PanelNode &property, int *line)
{
    const std::vector<PanelNode> &values = property.children;
    const QString name = property.attribute("name");
    *line = values.size() > 1 ? values[1].line : values.empty() ? property.line : values.front().line;
    if (values.size() != 1)
        return values.empty()
                   ? QCoreApplication::translate("PanelFile", "property \"%1\" holds no value").arg(name)
                   : QCoreApplication::translate("PanelFile", "property \"%1\" holds more than one value").arg(name);
    const PanelNode &value = values.front();
    const bool text = value.element == QLatin1String("string") || value.element == QLatin1String("cstring");
    QString what;
    if (text && !ShownTextAllowed(value.text, &what))
        return QCoreApplication::translate("PanelFile", "property \"%1\" holds rich text with %2, which is not allowed")
            .arg(name, what);
    if (name == QLatin1String(property::toolBarIcon) && !aToolBarIcon(value.text))
        return QCoreApplication::translate("PanelFile", "\"%1\" is not one of the toolbar's icons").arg(value.text);
    return QString();
}

} // namespace

int CheckPanelText(const QByteArray &text, const QString &name, PanelNode *ui, QString *why)
{
    QXmlStreamReader xml(text);
    auto refuse = [&](const QString &what, qint64 line = 0) {
        *why = QCoreApplication::translate("PanelFile", "%1 line %2: %3")
                   .arg(name)
                   .arg(line ? line : xml.lineNumber())
                   .arg(what);
        return RT_ERR_BAD_PANEL_FILE;
    };
    const QString tooLong = QCoreApplication::translate("PanelFile", "a text is longer than %1 characters")
                                .arg(longestText);
    std::vector<OpenElement> open;
    open.push_back({PanelNode{}, QString()}); // the document, whose one child is "ui"
    int elements = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return refuse(QCoreApplication::translate("PanelFile", "a DTD is not allowed"));
        case QXmlStreamReader::EntityReference:
            return refuse(
                QCoreApplication::translate("PanelFile", "the entity \"&%1;\" is not allowed").arg(xml.name()));
        case QXmlStreamReader::StartElement: {
            if (++elements > mostElements)
                return refuse(QCoreApplication::translate("PanelFile", "more than %1 elements").arg(mostElements));
            if (int(open.size()) > deepestNesting)
                return refuse(
                    QCoreApplication::translate("PanelFile", "elements nest deeper than %1").arg(deepestNesting));
            // Names are read as written: a prefix or a namespace would let one reader see a name the
            // other does not.
            if (!xml.namespaceDeclarations().isEmpty() || !xml.namespaceUri().isEmpty()
                || xml.qualifiedName() != xml.name())
                return refuse(QCoreApplication::translate("PanelFile", "namespaces are not allowed"));
            const OpenElement &parent = open.back();
            const AllowedElement *parentRules = allowedElement(parent.node.element);
            const QString element = xml.name().toString();
            if (!parentRules || !among(parentRules->children, element))
                return refuse(
                    QCoreApplication::translate("PanelFile", "element \"%1\" is not allowed here").arg(element));
            const AllowedElement *rules = allowedElement(element);
            OpenElement entry{PanelNode{element, {}, {}, int(xml.lineNumber()), {}}, QString()};
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (!attribute.namespaceUri().isEmpty() || attribute.qualifiedName() != attribute.name())
                    return refuse(QCoreApplication::translate("PanelFile", "namespaces are not allowed"));
                if (!rules || !among(rules->attributes, attribute.name()))
                    return refuse(QCoreApplication::translate("PanelFile", "attribute \"%1\" of \"%2\" is not allowed")
                                      .arg(attribute.name(), element));
                if (attribute.value().size() > longestText)
                    return refuse(tooLong);
                entry.node.attributes.emplace_back(attribute.name().toString(), attribute.value().toString());
            }
            if (element == QLatin1String("string")) {
                const QString notr = entry.node.attribute("notr");
                if (!notr.isEmpty() && notr != QLatin1String("true") && notr != QLatin1String("false"))
                    return refuse(
                        QCoreApplication::translate("PanelFile", "notr is \"true\" or \"false\", not \"%1\"").arg(notr));
            }
            const QString attributeName = entry.node.attribute("name");
            if (element == QLatin1String("widget") || element == QLatin1String("layout")) {
                entry.className = entry.node.attribute("class");
                if (!allowedProperties(element, entry.className))
                    return refuse(QCoreApplication::translate("PanelFile", "%1 class \"%2\" is not allowed")
                                      .arg(element, entry.className));
            } else if (element == QLatin1String("property")) {
                const auto *properties = allowedProperties(parent.node.element, parent.className);
                const bool allowed = properties
                                     && (among(*properties, attributeName)
                                         || (parent.node.element == QLatin1String("widget")
                                             && among(everyWidget, attributeName)));
                if (!allowed)
                    return refuse(
                        QCoreApplication::translate("PanelFile", "property \"%1\" is not allowed").arg(attributeName));
                entry.className = parent.className;
            }
            open.push_back(std::move(entry));
            break;
        }
        case QXmlStreamReader::EndElement: {
            OpenElement closing = std::move(open.back());
            open.pop_back();
            if (closing.node.element == QLatin1String("property")) {
                int line = 0;
                if (const QString fault = propertyFault(closing.node, &line); !fault.isEmpty())
                    return refuse(fault, line);
            }
            open.back().node.children.push_back(std::move(closing.node));
            break;
        }
        case QXmlStreamReader::Characters: {
            PanelNode &node = open.back().node;
            if (!among(valueElements, node.element)) {
                if (!xml.isWhitespace())
                    return refuse(
                        QCoreApplication::translate("PanelFile", "text is not allowed in \"%1\"").arg(node.element));
                break;
            }
            if (node.text.size() + xml.text().size() > longestText)
                return refuse(tooLong);
            node.text += xml.text();
            break;
        }
        default: // the XML declaration, comments, processing instructions
            break;
        }
    }
    if (xml.hasError())
        return refuse(xml.errorString());
    if (open.front().node.children.empty())
        return refuse(QCoreApplication::translate("PanelFile", "it holds no panel"));
    *ui = std::move(open.front().node.children.front());
    return 0;
}

int ReadPanelFile(QFile &file, PanelNode *ui, QString *why)
{
    const QString name = file.fileName();
    const QByteArray text = file.read(largestFile + 1); // enough to tell a file that is too large
    if (file.error() != QFileDevice::NoError) {
        *why = QCoreApplication::translate("PanelFile", "cannot read panel file \"%1\": %2")
                   .arg(name, file.errorString());
        return RT_ERR_FILE_NOT_FOUND;
    }
    if (text.size() > largestFile) {
        *why = QCoreApplication::translate("PanelFile", "%1 is larger than %2 MiB")
                   .arg(name)
                   .arg(largestFile / (1024 * 1024));
        return RT_ERR_BAD_PANEL_FILE;
    }
    return CheckPanelText(text, name, ui, why);
}

QString PanelNode::attribute(const char *name) const
{
    for (const auto &[key, value] : attributes)
        if (key == QLatin1String(name))
            return value;
    return QString();
}

bool PanelNode::hasAttribute(const char *name) const
{
    return std::any_of(attributes.begin(), attributes.end(),
                       [&](const auto &attribute) { return attribute.first == QLatin1String(name); });
}

const PanelNode *PanelNode::child(const char *element) const
{
    for (const PanelNode &node : children)
        if (node.element == QLatin1String(element))
            return &node;
    return nullptr;
}

} // namespace runtime
