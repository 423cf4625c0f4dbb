// Any bytes as a panel file, through the run-time's check and builder: either one of them refuses it,
// naming a line, or the window is made of allowed things only: the classes a panel may make (and the
// parts Qt makes inside them), no style sheets, no links opened, no dynamic property but the
// run-time's, and no text shown as rich text that holds more than text formatting.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

#include <memory>

#include "core/panel_properties.h"
#include "fuzz_check.h"
#include "panel_file/tree.h"
#include "panel_runtime.h"

namespace {

// What a panel file may make, by the class the object is.
const char *const allowedClasses[] = {
    "QMainWindow",
    "QWidget",
    "QMenuBar",
    "QMenu",
    "QStatusBar",
    "QLabel",
    "QPushButton",
    "QCheckBox",
    "runtime::NumericControl",
    "QSpinBox",
    "runtime::GraphControl",
    "QAction",
    "QVBoxLayout",
    "QHBoxLayout",
    "QGridLayout",
};

bool allowedClass(const QObject *object)
{
    for (const char *name : allowedClasses)
        if (qstrcmp(object->metaObject()->className(), name) == 0)
            return true;
    return false;
}

// An object Qt makes inside an allowed one (a spin box's line edit, a menu bar's extension button, a
// main window's layout, the graph's own objects): its nearest ancestor that is allowed made it.
bool madeByQt(const QObject *object)
{
    const QObject *parent = object->parent();
    return parent && !allowedClass(object)
           && (parent->inherits("QAbstractSpinBox") || parent->inherits("QMenuBar") || parent->inherits("QMenu")
               || parent->inherits("QMainWindow") || parent->inherits("QStatusBar") || parent->inherits("QCustomPlot")
               || madeByQt(parent));
}

// Rich text that could reach outside, found apart from the check's own rules.
bool reachesOutside(const QString &text)
{
    static const QRegularExpression outside(QStringLiteral(
                                                "<\\s*(img|a|link|style|table|object|!)|url\\s*\\(|src\\s*=|href\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    return Qt::mightBeRichText(text) && outside.match(text).hasMatch();
}

const char *const textProperties[] = {"text",   "toolTip",     "whatsThis",      "statusTip",
                                      "title",  "windowTitle", "accessibleName", "accessibleDescription",
                                      "prefix", "suffix"};

const char *const runtimeProperties[] = {
    runtime::property::controlNumber, runtime::property::callback,    runtime::property::panelNumber,
    runtime::property::fileTypeNames, runtime::property::valueName,   runtime::property::unit,
    runtime::property::xAxisTitle,    runtime::property::yAxisTitle,  runtime::property::pictureTitle,
    runtime::property::role,          runtime::property::toolBarIcon,
};

void checkObject(const QObject *object)
{
    const QByteArray name = object->objectName().toUtf8();
    FUZZ_CHECK(allowedClass(object) || madeByQt(object), "\"%s\" is a %s", name.constData(),
               object->metaObject()->className());
    for (const char *property : textProperties) {
        const QString text = object->property(property).toString();
        FUZZ_CHECK(!reachesOutside(text), "%s of \"%s\" reaches outside: %s", property, name.constData(),
                   text.toUtf8().constData());
    }
    if (const auto *widget = qobject_cast<const QWidget *>(object))
        FUZZ_CHECK(widget->styleSheet().isEmpty(), "\"%s\" has a style sheet", name.constData());
    if (const auto *label = qobject_cast<const QLabel *>(object))
        FUZZ_CHECK(!label->openExternalLinks() && label->textFormat() == Qt::AutoText && label->pixmap().isNull(),
                   "label \"%s\" shows more than text", name.constData());
    if (allowedClass(object)) {
        for (const QByteArray &dynamic : object->dynamicPropertyNames()) {
            bool known = dynamic.startsWith("_q_");
            for (const char *property : runtimeProperties)
                known = known || dynamic == property;
            FUZZ_CHECK(known, "\"%s\" has the property %s", name.constData(), dynamic.constData());
        }
    }
}

} // namespace

// No program here: the builder binds nothing.
const CallbackName callbackNames[] = {{nullptr, nullptr, nullptr, nullptr}};

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed, as the program's is: destroyed by the exit, it would run Qt's clean-up of its
    // accessibility after the exit had destroyed the list of observers that clean-up empties.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const QString name = QStringLiteral("panel");
    // A reason may quote the file, control characters and all: ReportFailure makes it one line.
    static const QRegularExpression refusal(QStringLiteral("^panel line [1-9][0-9]*: .+$|^panel: it holds no panel$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    runtime::PanelNode ui;
    QString why;
    if (runtime::CheckPanelText(text, name, &ui, &why) < 0) {
        FUZZ_CHECK(refusal.match(why).hasMatch(), "the check's refusal names no line: %s", why.toUtf8().constData());
        return 0;
    }
    std::unique_ptr<QWidget> window;
    if (runtime::BuildPanel(ui, name, &window, &why) < 0) {
        FUZZ_CHECK(!window, "a window was left from a refused panel");
        FUZZ_CHECK(refusal.match(why).hasMatch(), "the builder's refusal names no line: %s", why.toUtf8().constData());
        return 0;
    }
    FUZZ_CHECK(window != nullptr, "a panel was neither refused nor made");
    checkObject(window.get());
    for (const QObject *object : window->findChildren<QObject *>())
        checkObject(object);
    return 0;
}
