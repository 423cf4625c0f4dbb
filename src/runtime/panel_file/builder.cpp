// The panel's window made from its checked tree, as Qt Designer and uic read a form: each widget,
// layout, spacer and action in the order written, the run-time's own controls where the file names the
// classes they extend, and the texts translated as uic translates them (the form's class is the
// context, a string's comment its disambiguation, notr="true" never). A value that does not fit what
// it is given to is refused with its line; nothing is skipped.
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>

#include "core/panel_properties.h"
#include "core/plain_text.h"
#include "panel_file/tree.h"
#include "panel_file/widget_classes.h"
#include "panel_runtime.h"

namespace runtime {

namespace {

// Sizes and places as Qt bounds a widget's; rows and columns of a grid far beyond a panel's.
constexpr int largestSize = QWIDGETSIZE_MAX;
// Highest row or column number. Spans and the lists of stretches count from one, so they go up to
// 256.
constexpr int largestGridIndex = 255;
constexpr int largestPointSize = 100;
constexpr int longestFamily = 100;

// Such a property holds a name that code looks for, not words for the user, so valueOf passes its
// text on untranslated even when the file does not mark it notr.
bool isName(const QString &property)
{
    return std::any_of(std::begin(property::names), std::end(property::names),
                       [&](const char *name) { return property == QLatin1String(name); });
}

// "Qt::AlignRight|Qt::AlignVCenter" as the keys Qt's meta-object knows: "AlignRight|AlignVCenter".
QString unscopedKeys(const QString &keys)
{
    // "QSizePolicy::Expanding" has its last "::" at 11, so the key starts at 13: "Expanding". A
    // key without a scope gives -1 + 0, and mid() from a negative start with no length returns the
    // whole string.
    QStringList parts = keys.split(QLatin1Char('|'));
    for (QString &part : parts) {
        part = part.trimmed();
        part = part.mid(part.lastIndexOf(QLatin1String("::")) + (part.contains(QLatin1String("::")) ? 2 : 0));
    }
    return parts.join(QLatin1Char('|'));
}

// Makes one window from one tree. Every step reports failure by its result, false or a null
// pointer, after refuse or build has written the reason; callers pass the failure up without
// adding to it. The builder keeps pointers to nodes of the tree until finish, so the tree must
// outlive the build and stay unchanged during it.
class Builder
{
public:
    Builder(const QString &fileName, QString *why) : fileName(fileName), why(why) {}

    // Returns 0 and hands over the window, or RT_ERR_BAD_PANEL_FILE with the reason in `why`; on
    // failure *window is left as it was.
    int build(const PanelNode &ui, std::unique_ptr<QWidget> *window);

private:
    // The result is false in every case, so that a bool step can end with `return refuse(...)`.
    // `why` is written without a test for null, so the caller must give a string.
    bool refuse(const PanelNode &at, const QString &what)
    {
        *why = QCoreApplication::translate("PanelFile", "%1 line %2: %3").arg(fileName).arg(at.line).arg(what);
        return false;
    }

    // With a parent the widget belongs to that parent, and the pointer returned is only for
    // placing it; without one it belongs to the caller.
    QWidget *buildWidget(const PanelNode &node, QWidget *parent);
    bool placeChild(QWidget *widget, const PanelNode &childNode);
    // `owner` is the widget that the layout's widgets become children of, through every level of
    // nested layouts. `parentLayout` and `item` are null for a widget's own layout and both set
    // for a layout inside another, where `item` holds its grid place.
    bool buildLayout(const PanelNode &node, QWidget *owner, QLayout *parentLayout, const PanelNode *item);
    bool buildItem(const PanelNode &item, QLayout *layout, QWidget *owner);
    bool buildAction(const PanelNode &node, QWidget *parent);
    bool applyProperty(QObject *object, const PanelNode &property);
    bool applyLayoutProperty(QLayout *layout, const PanelNode &property);
    bool finish();

    QString shownText(const PanelNode &value, bool translated) const;
    bool number(const PanelNode &at, const QString &text, int lowest, int highest, int *value);
    bool flag(const PanelNode &at, const QString &text, bool *value);
    bool enumValue(const PanelNode &at, const QMetaEnum &meta, const QString &keys, int *value);
    bool valueOf(const PanelNode &value, const QString &property, const QMetaProperty &target, QVariant *result);
    bool rectOf(const PanelNode &value, QRect *rect);
    bool fontOf(const PanelNode &value, QFont *font);
    bool gridPlace(const PanelNode &item, int place[4]);
    bool stretches(const PanelNode &layoutNode, const char *attribute, const std::function<void(int, int)> &set);

    const QString fileName;
    QString *const why;
    QString context; // of the texts' translations: the form's class
    // -1 means the file sets no default, and the layout then keeps the spacing and margins Qt
    // gives it. A value from the file is at least 0, so the two cannot be confused.
    int defaultSpacing = -1, defaultMargin = -1;
    // The first widget made, set before its children are built. Names are looked up from here, and
    // its geometry is treated apart from the other widgets'.
    QWidget *top = nullptr;
    // Resolved once every object exists, since a file may name one before it is made.
    std::vector<std::pair<QWidget *, const PanelNode *>> addedActions, raised;
    // The node is the whole buddy property; finish reads the name from the value inside it.
    std::vector<std::pair<QLabel *, const PanelNode *>> buddies;
    const PanelNode *tabStops = nullptr;
};

int Builder::build(const PanelNode &ui, std::unique_ptr<QWidget> *window)
{
    const PanelNode *topNode = nullptr;
    // The whole form is looked through before any widget is made: the class and the default
    // spacing may stand after the widget in the file, yet the translations and the layouts need
    // them while the widget is built.
    for (const PanelNode &node : ui.children) {
        if (node.element == QLatin1String("widget")) {
            if (topNode) {
                refuse(node, QCoreApplication::translate("PanelFile", "a panel file holds one top widget"));
                return RT_ERR_BAD_PANEL_FILE;
            }
            topNode = &node;
        } else if (node.element == QLatin1String("class")) {
            context = node.text.trimmed();
        } else if (node.element == QLatin1String("layoutdefault")) {
            // number() writes its result only when the text is accepted, so a default that is
            // absent stays at -1.
            if ((node.hasAttribute("spacing")
                 && !number(node, node.attribute("spacing"), 0, largestSize, &defaultSpacing))
                || (node.hasAttribute("margin")
                    && !number(node, node.attribute("margin"), 0, largestSize, &defaultMargin)))
                return RT_ERR_BAD_PANEL_FILE;
        } else if (node.element == QLatin1String("tabstops")) {
            tabStops = &node;
        }
    }
    if (!topNode) {
        *why = QCoreApplication::translate("PanelFile", "%1: it holds no panel").arg(fileName);
        return RT_ERR_BAD_PANEL_FILE;
    }
    const QString topClass = topNode->attribute("class");
    // Only these two exact names pass; another class from the widget table is refused as the top
    // even though it could stand inside a panel.
    if (topClass != QLatin1String("QMainWindow") && topClass != QLatin1String("QWidget")) {
        refuse(*topNode, QCoreApplication::translate("PanelFile", "the panel is a QMainWindow or a QWidget, not a %1")
                             .arg(topClass));
        return RT_ERR_BAD_PANEL_FILE;
    }
    // Without a class element the top widget's object name serves as the translation context.
    if (context.isEmpty())
        context = topNode->attribute("name");
    // Holds the window until all has succeeded. If finish refuses a name, the window goes with
    // this pointer, and with it every child, layout and action already made.
    std::unique_ptr<QWidget> made(buildWidget(*topNode, nullptr));
    if (!made)
        return RT_ERR_BAD_PANEL_FILE;
    if (!finish())
        return RT_ERR_BAD_PANEL_FILE;
    *window = std::move(made);
    return 0;
}

QWidget *Builder::buildWidget(const PanelNode &node, QWidget *parent)
{
    // Depth first: a widget gets its name, then its properties and children in file order, each
    // child widget complete before the next sibling starts. On a refusal a half-made child stays
    // with its parent and is deleted when the top widget is.
    const QString className = node.attribute("class");
    const WidgetClass *entry = FindWidgetClass(className);
    if (!entry) { // the check lets none through; a builder never guesses
        refuse(node, QCoreApplication::translate("PanelFile", "widget class \"%1\" is not allowed").arg(className));
        return nullptr;
    }
    // Owned by its parent from here on; the top widget by the caller.
    std::unique_ptr<QWidget> owned(parent ? nullptr : entry->make(nullptr));
    // `owned` is empty for a child and holds the top widget, so that an early return deletes the
    // latter. The release at the end gives it to the caller.
    QWidget *widget = parent ? entry->make(parent) : owned.get();
    widget->setObjectName(node.attribute("name"));
    AllowRichText(widget); // its texts are checked
    if (!top)
        top = widget;
    // The order counts for properties too: a spin box, for one, clamps a value to the range it has
    // at that moment, so a maximum written before the value gives another result than one written
    // after it. Actions to add and widgets to raise are only noted here, for finish.
    for (const PanelNode &child : node.children) {
        bool ok = true;
        if (child.element == QLatin1String("property"))
            ok = applyProperty(widget, child);
        else if (child.element == QLatin1String("widget"))
            ok = placeChild(widget, child);
        else if (child.element == QLatin1String("layout"))
            ok = buildLayout(child, widget, nullptr, nullptr);
        else if (child.element == QLatin1String("action"))
            ok = buildAction(child, widget);
        else if (child.element == QLatin1String("addaction"))
            addedActions.emplace_back(widget, &child);
        else if (child.element == QLatin1String("zorder"))
            raised.emplace_back(widget, &child);
        if (!ok)
            return nullptr;
    }
    return parent ? widget : owned.release();
}

// A child widget where its class goes: a main window's menu bar, status bar and one central widget;
// menus in menu bars and menus; any other widget inside any other widget.
bool Builder::placeChild(QWidget *widget, const PanelNode &childNode)
{
    const QString childClass = childNode.attribute("class");
    auto *window = qobject_cast<QMainWindow *>(widget);
    // A menu goes only into a menu bar or a menu, and those two take only menus. So a QMenu in a
    // QMenuBar passes, while a QMenu in a QWidget, a QPushButton in a QMenu, or a QStatusBar
    // anywhere but in a main window is refused. A QMainWindow is refused inside any widget.
    const bool menuHolder = qobject_cast<QMenuBar *>(widget) || qobject_cast<QMenu *>(widget);
    const bool barClass = childClass == QLatin1String("QMenuBar") || childClass == QLatin1String("QStatusBar");
    const bool allowed = childClass == QLatin1String("QMenu") ? menuHolder
                         : barClass                           ? window != nullptr
                                    : !menuHolder && childClass != QLatin1String("QMainWindow");
    if (!allowed)
        return refuse(childNode, QCoreApplication::translate("PanelFile", "a %1 cannot be inside a %2")
                                     .arg(childClass, QString::fromLatin1(widget->metaObject()->className())));
    // Asked before the child is built, because setCentralWidget would quietly discard the widget
    // that is there already.
    if (window && !barClass && window->centralWidget())
        return refuse(childNode, QCoreApplication::translate("PanelFile", "a main window holds one central widget"));
    QWidget *child = buildWidget(childNode, widget);
    if (!child)
        return false;
    // In a main window a child that is neither bar can only be the central widget, since the rule
    // above has refused menus. In any other parent the child needs no placing: being made with
    // that parent is enough, and a menu appears where an addaction names it.
    if (auto *menuBar = qobject_cast<QMenuBar *>(child); menuBar && window)
        window->setMenuBar(menuBar);
    else if (auto *statusBar = qobject_cast<QStatusBar *>(child); statusBar && window)
        window->setStatusBar(statusBar);
    else if (window)
        window->setCentralWidget(child);
    return true;
}

bool Builder::buildLayout(const PanelNode &node, QWidget *owner, QLayout *parentLayout, const PanelNode *item)
{
    // QWidget::setLayout takes no second layout, and would leave the new one without an owner.
    // Main windows, menu bars, menus and status bars arrange their contents themselves.
    if (!parentLayout
        && (owner->layout() || qobject_cast<QMainWindow *>(owner) || qobject_cast<QMenuBar *>(owner)
            || qobject_cast<QMenu *>(owner) || qobject_cast<QStatusBar *>(owner)))
        return refuse(node, QCoreApplication::translate("PanelFile", "a %1 cannot hold this layout")
                                .arg(QString::fromLatin1(owner->metaObject()->className())));
    // The place is read before the layout is made, so that a refused row or column leaves no
    // layout without an owner. `item` is not null here: buildItem passes it together with the
    // parent layout.
    auto *grid = qobject_cast<QGridLayout *>(parentLayout);
    int place[4] = {0, 0, 1, 1};
    if (grid && !gridPlace(*item, place))
        return false;
    const QString className = node.attribute("class");
    QLayout *layout = nullptr;
    if (className == QLatin1String("QVBoxLayout"))
        layout = new QVBoxLayout;
    else if (className == QLatin1String("QHBoxLayout"))
        layout = new QHBoxLayout;
    else if (className == QLatin1String("QGridLayout"))
        layout = new QGridLayout;
    else
        return refuse(node,
                      QCoreApplication::translate("PanelFile", "layout class \"%1\" is not allowed").arg(className));
    // Owned at once: by the widget, or by the layout it is an item of.
    if (grid)
        grid->addLayout(layout, place[0], place[1], place[2], place[3]);
    else if (parentLayout)
        static_cast<QBoxLayout *>(parentLayout)->addLayout(layout);
    else
        owner->setLayout(layout);
    // Only a widget's own outermost layout takes the default margin; in nested layouts it would
    // add up at each level. Both defaults are set before the properties are read, so that a margin
    // or spacing of the layout's own wins.
    if (!parentLayout && defaultMargin >= 0)
        layout->setContentsMargins(defaultMargin, defaultMargin, defaultMargin, defaultMargin);
    layout->setObjectName(node.attribute("name"));
    if (defaultSpacing >= 0)
        layout->setSpacing(defaultSpacing);
    for (const PanelNode &child : node.children) {
        const bool ok = child.element == QLatin1String("property") ? applyLayoutProperty(layout, child)
                                                                   : buildItem(child, layout, owner);
        if (!ok)
            return false;
    }
    // Stretches come after the items because QBoxLayout::setStretch acts only on an item that is
    // already there; set earlier, they would be lost.
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        return stretches(node, "stretch", [box](int i, int v) { box->setStretch(i, v); });
    auto *gridLayout = static_cast<QGridLayout *>(layout);
    return stretches(node, "rowstretch", [grid = gridLayout](int i, int v) { grid->setRowStretch(i, v); })
           && stretches(node, "columnstretch", [grid = gridLayout](int i, int v) { grid->setColumnStretch(i, v); })
           && stretches(node, "rowminimumheight", [grid = gridLayout](int i, int v) { grid->setRowMinimumHeight(i, v); })
           && stretches(node, "columnminimumwidth",
                        [grid = gridLayout](int i, int v) { grid->setColumnMinimumWidth(i, v); });
}

// "0,1,0": one value for each item or row.
bool Builder::stretches(const PanelNode &layoutNode, const char *attribute, const std::function<void(int, int)> &set)
{
    // The attribute is optional, and without it the layout keeps its own values.
    if (!layoutNode.hasAttribute(attribute))
        return true;
    // "0,1,0" calls `set` with (0, 0), (1, 1) and (2, 0). An empty part is not a number, so "1,"
    // and an empty attribute are refused. The limit on the count matters for a grid, which grows
    // to hold whatever row or column is set.
    const QStringList values = layoutNode.attribute(attribute).split(QLatin1Char(','));
    if (values.size() > largestGridIndex + 1)
        return refuse(layoutNode, QCoreApplication::translate("PanelFile", "\"%1\" holds more than %2 values")
                                      .arg(QLatin1String(attribute))
                                      .arg(largestGridIndex + 1));
    for (int i = 0; i < values.size(); i++) {
        int value = 0;
        if (!number(layoutNode, values[i], 0, largestSize, &value))
            return false;
        set(i, value);
    }
    return true;
}

bool Builder::gridPlace(const PanelNode &item, int place[4])
{
    // Row and column may be 0 to 255, the spans 1 to 256. An absent attribute leaves the caller's
    // start value, first cell and span 1. A span of -1, which Qt reads as reaching to the edge, is
    // refused.
    const char *attributes[4] = {"row", "column", "rowspan", "colspan"};
    for (int i = 0; i < 4; i++)
        if (item.hasAttribute(attributes[i])
            && !number(item, item.attribute(attributes[i]), i < 2 ? 0 : 1, largestGridIndex + (i < 2 ? 0 : 1),
                       &place[i]))
            return false;
    return true;
}

bool Builder::buildItem(const PanelNode &item, QLayout *layout, QWidget *owner)
{
    // 0 is no alignment: the widget fills its cell. "Qt::AlignRight|Qt::AlignVCenter" gives 0x02 |
    // 0x80 = 0x82.
    int alignment = 0;
    if (item.hasAttribute("alignment")
        && !enumValue(item, QMetaEnum::fromType<Qt::Alignment>(), item.attribute("alignment"), &alignment))
        return false;
    // Only a grid reads the place; a box layout puts its items in the order of the file.
    auto *grid = qobject_cast<QGridLayout *>(layout);
    int place[4] = {0, 0, 1, 1};
    if (grid && !gridPlace(item, place))
        return false;
    for (const PanelNode &child : item.children) {
        if (child.element == QLatin1String("layout")) {
            if (!buildLayout(child, owner, layout, &item))
                return false;
        } else if (child.element == QLatin1String("widget")) {
            // Widgets in a layout are built without placeChild, so the classes that need a place
            // of their own are refused here.
            const QString childClass = child.attribute("class");
            if (childClass == QLatin1String("QMainWindow") || childClass == QLatin1String("QMenu")
                || childClass == QLatin1String("QMenuBar") || childClass == QLatin1String("QStatusBar"))
                return refuse(child,
                              QCoreApplication::translate("PanelFile", "a %1 cannot be in a layout").arg(childClass));
            // The parent is the widget that holds the layout, as a layout cannot be a widget's
            // parent; addWidget below only arranges it.
            QWidget *widget = buildWidget(child, owner);
            if (!widget)
                return false;
            if (grid)
                grid->addWidget(widget, place[0], place[1], place[2], place[3], Qt::Alignment(alignment));
            else
                static_cast<QBoxLayout *>(layout)->addWidget(widget, 0, Qt::Alignment(alignment));
        } else { // a spacer
            // What a spacer is when the file leaves a property out: horizontal, expanding, with no
            // size of its own. The item is made after all its properties are read, so their order
            // does not matter.
            Qt::Orientation orientation = Qt::Horizontal;
            int sizeType = QSizePolicy::Expanding;
            QSize hint(0, 0);
            for (const PanelNode &property : child.children) {
                const QString name = property.attribute("name");
                const PanelNode &value = property.children.front();
                int number = 0;
                QRect rect;
                if (name == QLatin1String("orientation") && value.element == QLatin1String("enum")) {
                    if (!enumValue(value, QMetaEnum::fromType<Qt::Orientation>(), value.text, &number))
                        return false;
                    orientation = Qt::Orientation(number);
                } else if (name == QLatin1String("sizeType") && value.element == QLatin1String("enum")) {
                    if (!enumValue(value, QMetaEnum::fromType<QSizePolicy::Policy>(), value.text, &sizeType))
                        return false;
                } else if (name == QLatin1String("sizeHint") && value.element == QLatin1String("size")) {
                    // A size is read as a rectangle whose x and y stay 0.
                    if (!rectOf(value, &rect))
                        return false;
                    hint = rect.size();
                } else {
                    return refuse(property, QCoreApplication::translate("PanelFile",
                                                                        "property \"%1\" of a spacer cannot hold a %2")
                                                .arg(name, value.element));
                }
            }
            // The size type applies along the spacer's orientation, and Minimum across it. A
            // horizontal Expanding spacer of 40 by 20 takes what width is free and asks for a
            // height of at least 20.
            const auto policy = QSizePolicy::Policy(sizeType);
            auto *spacer = orientation == Qt::Horizontal
                               ? new QSpacerItem(hint.width(), hint.height(), policy, QSizePolicy::Minimum)
                               : new QSpacerItem(hint.width(), hint.height(), QSizePolicy::Minimum, policy);
            if (grid)
                grid->addItem(spacer, place[0], place[1], place[2], place[3], Qt::Alignment(alignment));
            else
                layout->addItem(spacer);
        }
    }
    return true;
}

bool Builder::buildAction(const PanelNode &node, QWidget *parent)
{
    // The action belongs to the widget it is written in but shows nowhere yet: finish adds it to
    // the menus and widgets whose addaction names it, found by the object name set here.
    auto *action = new QAction(parent);
    action->setObjectName(node.attribute("name"));
    AllowRichText(action);
    for (const PanelNode &property : node.children)
        if (!applyProperty(action, property))
            return false;
    return true;
}

bool Builder::applyLayoutProperty(QLayout *layout, const PanelNode &property)
{
    const QString name = property.attribute("name");
    const PanelNode &value = property.children.front();
    // The file writes the four margins as properties, but QLayout has none of these names. Left to
    // applyProperty, they would be stored on the layout as mere data and move nothing.
    static const char *margins[] = {"leftMargin", "topMargin", "rightMargin", "bottomMargin"};
    for (int side = 0; side < 4; side++) {
        if (name != QLatin1String(margins[side]))
            continue;
        int margin = 0;
        if (value.element != QLatin1String("number"))
            return refuse(property, QCoreApplication::translate("PanelFile", "property \"%1\" cannot hold a %2")
                                        .arg(name, value.element));
        if (!number(value, value.text, 0, largestSize, &margin))
            return false;
        // One side is replaced and the other three are put back as they are: margins of 9, 9, 9, 9
        // with a topMargin of 0 become 9, 0, 9, 9.
        QMargins current = layout->contentsMargins();
        const int sides[4] = {side == 0 ? margin : current.left(), side == 1 ? margin : current.top(),
                              side == 2 ? margin : current.right(), side == 3 ? margin : current.bottom()};
        layout->setContentsMargins(sides[0], sides[1], sides[2], sides[3]);
        return true;
    }
    return applyProperty(layout, property);
}

bool Builder::applyProperty(QObject *object, const PanelNode &property)
{
    const QString name = property.attribute("name");
    const PanelNode &value = property.children.front(); // the check leaves exactly one
    const QByteArray key = name.toLatin1();
    const QMetaObject *meta = object->metaObject();
    // A property the class does not declare gives -1 and an invalid `target`, which valueOf takes
    // as "no type to fit".
    const int index = meta->indexOfProperty(key.constData());
    const QMetaProperty target = index >= 0 ? meta->property(index) : QMetaProperty();
    auto *widget = qobject_cast<QWidget *>(object);

    // The buddy may be a widget further down the file, so only the request is kept; finish looks
    // the name up.
    if (name == QLatin1String("buddy") && qobject_cast<QLabel *>(object)) {
        buddies.emplace_back(static_cast<QLabel *>(object), &property);
        return true;
    }
    if (name == QLatin1String("geometry") && widget) {
        QRect rect;
        if (value.element != QLatin1String("rect"))
            return refuse(property, QCoreApplication::translate("PanelFile", "property \"geometry\" cannot hold a %1")
                                        .arg(value.element));
        if (!rectOf(value, &rect))
            return false;
        if (widget == top)
            widget->resize(rect.size()); // where a window goes is the window system's
        else
            widget->setGeometry(rect);
        return true;
    }
    QVariant converted;
    if (!valueOf(value, name, target, &converted))
        return false;
    if (index < 0) { // a property of the run-time's, kept on the object
        // The result is not tested, since QObject::setProperty returns false whenever it stores a
        // property the class does not declare. NumericControl reads its value's name and unit from
        // such properties.
        object->setProperty(key.constData(), converted);
        return true;
    }
    // Fails when the property cannot be written or Qt cannot convert the value to its type.
    if (!target.write(object, converted))
        return refuse(property, QCoreApplication::translate("PanelFile", "property \"%1\" cannot hold the %2 \"%3\"")
                                    .arg(name, value.element, value.text));
    return true;
}

// A string's text, translated as uic would unless it is marked notr or names something; a translation
// is shown only when it passes the same rules as the text it stands for.
QString Builder::shownText(const PanelNode &value, bool translated) const
{
    if (!translated || value.text.isEmpty() || value.attribute("notr") == QLatin1String("true"))
        return value.text;
    // The byte arrays are kept in variables because translate() gets bare pointers into them. The
    // comment is passed as null when empty, meaning no disambiguation.
    const QByteArray contextBytes = context.toUtf8(), text = value.text.toUtf8();
    const QByteArray comment = value.attribute("comment").toUtf8();
    const QString translation = QCoreApplication::translate(contextBytes.constData(), text.constData(),
                                                            comment.isEmpty() ? nullptr : comment.constData());
    // Why a translation was turned down is of no use to the user, who sees the source text
    // instead. Without a translation translate() returns the source text itself.
    QString ignored;
    return ShownTextAllowed(translation, &ignored) ? translation : value.text;
}

bool Builder::valueOf(const PanelNode &value, const QString &property, const QMetaProperty &target, QVariant *result)
{
    const QString &kind = value.element;
    // For a property the class does not declare, the type is unknown. Strings, numbers and
    // booleans are then taken as they are. Enums, rectangles, sizes, size policies and fonts are
    // refused, because they need a declared type to be checked against.
    const QMetaType type = target.isValid() ? target.metaType() : QMetaType();
    const int id = type.id();
    auto wrong = [&] {
        return refuse(value,
                      QCoreApplication::translate("PanelFile", "property \"%1\" cannot hold a %2").arg(property, kind));
    };
    if (kind == QLatin1String("string") || kind == QLatin1String("cstring")) {
        // A cstring is kept as written; a string is translated unless its property holds a name.
        const QString text = kind == QLatin1String("string") ? shownText(value, !isName(property)) : value.text;
        // A shortcut is read in the portable form, "Ctrl+S", whatever the platform calls its keys.
        if (id == QMetaType::QKeySequence)
            *result = QKeySequence::fromString(text, QKeySequence::PortableText);
        else if (!target.isValid() || id == QMetaType::QString || id == QMetaType::QByteArray)
            *result = text;
        else
            return wrong();
        return true;
    }
    if (kind == QLatin1String("number")) {
        int number = 0;
        // A whole number also fits a double property: 5 for the maximum of a QDoubleSpinBox
        // becomes 5.0 when it is written. The reverse is refused below, rather than rounding a
        // fraction away.
        if (target.isValid() && id != QMetaType::Int && id != QMetaType::Double)
            return wrong();
        if (!this->number(value, value.text, INT_MIN, INT_MAX, &number))
            return false;
        *result = number;
        return true;
    }
    if (kind == QLatin1String("double")) {
        bool ok = false;
        const double number = value.text.trimmed().toDouble(&ok);
        if (target.isValid() && id != QMetaType::Double)
            return wrong();
        if (!ok)
            return refuse(value, QCoreApplication::translate("PanelFile", "\"%1\" is not a number").arg(value.text));
        *result = number;
        return true;
    }
    if (kind == QLatin1String("bool")) {
        bool flag = false;
        if (target.isValid() && id != QMetaType::Bool)
            return wrong();
        if (!this->flag(value, value.text, &flag))
            return false;
        *result = flag;
        return true;
    }
    if (kind == QLatin1String("enum") || kind == QLatin1String("set")) {
        int number = 0;
        // The keys have a meaning only through the property's own enum, so a property that is not
        // declared cannot take one.
        if (!target.isValid() || !target.isEnumType())
            return wrong();
        // The value is then wrapped in the enum's own type, which copies as many bytes as that
        // type has from `number`. That is done only when the sizes agree; otherwise a plain int is
        // passed and Qt converts it.
        if (!enumValue(value, target.enumerator(), value.text, &number))
            return false;
        *result = type.isValid() && type.sizeOf() == sizeof number ? QVariant(type, &number) : QVariant(number);
        return true;
    }
    if (kind == QLatin1String("rect") || kind == QLatin1String("size")) {
        QRect rect;
        if (id != (kind == QLatin1String("rect") ? QMetaType::QRect : QMetaType::QSize))
            return wrong();
        if (!rectOf(value, &rect))
            return false;
        *result = kind == QLatin1String("rect") ? QVariant(rect) : QVariant(rect.size());
        return true;
    }
    if (kind == QLatin1String("sizepolicy")) {
        // stretch[0] is the horizontal stretch, stretch[1] the vertical. The comparison in the
        // loop serves as the index: true, for verstretch, is 1. The limit of 255 is the largest
        // stretch a QSizePolicy holds.
        int horizontal = 0, vertical = 0, stretch[2] = {0, 0};
        const QMetaEnum policy = QMetaEnum::fromType<QSizePolicy::Policy>();
        if (id != QMetaType::QSizePolicy)
            return wrong();
        if (!enumValue(value, policy, value.attribute("hsizetype"), &horizontal)
            || !enumValue(value, policy, value.attribute("vsizetype"), &vertical))
            return false;
        for (const PanelNode &part : value.children)
            if (!number(part, part.text, 0, 255, &stretch[part.element == QLatin1String("verstretch")]))
                return false;
        QSizePolicy sizePolicy{QSizePolicy::Policy(horizontal), QSizePolicy::Policy(vertical)};
        sizePolicy.setHorizontalStretch(stretch[0]);
        sizePolicy.setVerticalStretch(stretch[1]);
        *result = sizePolicy;
        return true;
    }
    // A font.
    QFont font;
    // Whatever kind is left is read as a font, and only for a property that is one.
    if (id != QMetaType::QFont)
        return wrong();
    if (!fontOf(value, &font))
        return false;
    *result = font;
    return true;
}

bool Builder::number(const PanelNode &at, const QString &text, int lowest, int highest, int *value)
{
    bool ok = false;
    // Read as 64 bits so that a number too large for an int is seen and refused, not wrapped:
    // "3000000000" parses but exceeds 2147483647. "1.5", "12px" and empty text do not parse. Both
    // limits are allowed values, and *value is untouched on a refusal.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number < lowest || number > highest)
        return refuse(at, QCoreApplication::translate("PanelFile", "\"%1\" is not a whole number from %2 to %3")
                              .arg(text)
                              .arg(lowest)
                              .arg(highest));
    *value = int(number);
    return true;
}

bool Builder::flag(const PanelNode &at, const QString &text, bool *value)
{
    const QString word = text.trimmed();
    // Only these two words, in lower case: "True" and "1" are refused.
    if (word != QLatin1String("true") && word != QLatin1String("false"))
        return refuse(at, QCoreApplication::translate("PanelFile", "\"%1\" is neither true nor false").arg(text));
    *value = word == QLatin1String("true");
    return true;
}

bool Builder::enumValue(const PanelNode &at, const QMetaEnum &meta, const QString &keys, int *value)
{
    // A flag type takes several keys joined by '|'; a plain enum takes one, so "A|B" is refused
    // there. Qt gives -1 for an unknown key, and that is stored in *value too, so callers must
    // look at the result before using it.
    bool ok = false;
    const QByteArray unscoped = unscopedKeys(keys).toLatin1();
    *value = meta.isFlag() ? meta.keysToValue(unscoped.constData(), &ok) : meta.keyToValue(unscoped.constData(), &ok);
    if (!ok)
        return refuse(at, QCoreApplication::translate("PanelFile", "\"%1\" is not a value of %2")
                              .arg(keys, QLatin1String(meta.name())));
    return true;
}

bool Builder::rectOf(const PanelNode &value, QRect *rect)
{
    // A part the file leaves out is 0. The position may be negative, as for a widget partly
    // outside its parent; width and height may not.
    int parts[4] = {0, 0, 0, 0}; // x, y, width, height
    const char *names[4] = {"x", "y", "width", "height"};
    for (const PanelNode &part : value.children)
        for (int i = 0; i < 4; i++)
            if (part.element == QLatin1String(names[i])
                && !number(part, part.text, i < 2 ? -largestSize : 0, largestSize, &parts[i]))
                return false;
    *rect = QRect(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// Only what the file sets, as uic does, so the rest follows the widget's parent.
bool Builder::fontOf(const PanelNode &value, QFont *font)
{
    // QFont remembers which attributes were set, and a widget takes the others from its parent.
    // Setting a default here "to be complete" would cut that inheritance.
    for (const PanelNode &part : value.children) {
        const QString &name = part.element;
        if (name == QLatin1String("family")) {
            if (part.text.size() > longestFamily)
                return refuse(part,
                              QCoreApplication::translate("PanelFile", "a font family is longer than %1 characters")
                                  .arg(longestFamily));
            font->setFamilies({part.text});
            continue;
        }
        if (name == QLatin1String("pointsize")) {
            int size = 0;
            if (!number(part, part.text, 1, largestPointSize, &size))
                return false;
            font->setPointSize(size);
            continue;
        }
        // Family and point size are done above; each remaining part is a true or false.
        bool on = false;
        if (!flag(part, part.text, &on))
            return false;
        // The last branch takes any name not listed before it as the switch for antialiasing.
        if (name == QLatin1String("bold"))
            font->setBold(on);
        else if (name == QLatin1String("italic"))
            font->setItalic(on);
        else if (name == QLatin1String("underline"))
            font->setUnderline(on);
        else if (name == QLatin1String("strikeout"))
            font->setStrikeOut(on);
        else if (name == QLatin1String("kerning"))
            font->setKerning(on);
        else
            font->setStyleStrategy(on ? QFont::PreferAntialias : QFont::NoAntialias);
    }
    return true;
}

// What a file may name before it is made: menus' and widgets' actions, buddies, raised widgets and the
// order of the focus.
bool Builder::finish()
{
    // In file order, which becomes the order of the entries in each menu. "separator" is a
    // reserved name: each use makes a new separator owned by its widget, and an action of that
    // name could not be added.
    for (const auto &[widget, node] : addedActions) {
        const QString name = node->attribute("name");
        if (name == QLatin1String("separator")) {
            auto *separator = new QAction(widget);
            separator->setSeparator(true);
            widget->addAction(separator);
        } else if (QAction *action = top->findChild<QAction *>(name)) {
            // Actions are searched first, so an action wins over a menu of the same name. The test
            // `menu != widget` keeps a menu from becoming an entry of itself.
            widget->addAction(action);
        } else if (QMenu *menu = top->findChild<QMenu *>(name); menu && menu != widget) {
            widget->addAction(menu->menuAction());
        } else {
            return refuse(*node,
                          QCoreApplication::translate("PanelFile", "there is no action or menu \"%1\"").arg(name));
        }
    }
    // findChild searches below `top` but not `top` itself, so the top widget's own name is
    // compared apart.
    auto namedWidget = [this](const QString &name) -> QWidget * {
        QWidget *widget = top->findChild<QWidget *>(name);
        return widget ? widget : top->objectName() == name ? top : nullptr;
    };
    for (const auto &[label, node] : buddies) {
        const QString name = node->children.front().text;
        QWidget *buddy = namedWidget(name);
        if (!buddy)
            return refuse(*node, QCoreApplication::translate("PanelFile", "there is no widget \"%1\" to be the buddy")
                                     .arg(name));
        label->setBuddy(buddy);
    }
    // Each raise() puts a widget above its siblings, so the last one named ends uppermost. Only
    // direct children are searched, because stacking is among the children of one parent.
    for (const auto &[parent, node] : raised)
        if (QWidget *widget = parent->findChild<QWidget *>(node->text.trimmed(), Qt::FindDirectChildrenOnly))
            widget->raise();
    if (tabStops) {
        // Stops a, b, c become the pairs (a, b) and (b, c), set in that order, since each call
        // builds on the chain the one before left. A single stop changes nothing.
        QWidget *previous = nullptr;
        for (const PanelNode &stop : tabStops->children) {
            QWidget *widget = namedWidget(stop.text.trimmed());
            if (!widget)
                return refuse(stop,
                              QCoreApplication::translate("PanelFile", "there is no widget \"%1\" in the tab order")
                                  .arg(stop.text));
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
    return true;
}

} // namespace

int BuildPanel(const PanelNode &ui, const QString &name, std::unique_ptr<QWidget> *window, QString *why)
{
    // `name` is only what refusals call the file. The builder, and with it every pointer into
    // `ui`, ends with this statement, so the tree may be dropped once the call returns.
    return Builder(name, why).build(ui, window);
}

} // namespace runtime
