// The widget classes a panel file may make, with the properties each may set, Qt's own and the
// run-time's (panel_properties.h), and the run-time's own controls where the file names the classes
// they extend.
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>

#include "core/panel_properties.h"
#include "graph/graph_control.h"
#include "panel_file/widget_classes.h"
#include "window/numeric_control.h"

namespace runtime {

namespace {

// Gives each widget class a function of the one signature that WidgetClass::make holds, since C++
// has no pointer to a constructor.
template <class Widget> QWidget *make(QWidget *parent)
{
    // With a parent, Qt deletes the widget along with it; with null, the caller has to take
    // ownership.
    return new Widget(parent);
}

// Copied into both the QMainWindow and QWidget rows when the table is first built, so the table
// must not be asked for before this file's globals are initialised.
const std::vector<const char *> panelWidget = {"windowTitle", "acceptDrops", property::panelNumber,
                                               property::fileTypeNames};

const std::vector<WidgetClass> &widgetClasses()
{
    // Built on the first call and constant afterwards, so pointers to its rows stay valid until
    // the program exits.
    static const std::vector<WidgetClass> classes = {
        {"QMainWindow", panelWidget, make<QMainWindow>},
        {"QWidget", panelWidget, make<QWidget>},
        {"QMenuBar", {}, make<QMenuBar>},
        {"QMenu", {"title", property::role}, make<QMenu>},
        {"QStatusBar", {"sizeGripEnabled"}, make<QStatusBar>},
        {"QLabel", {"text", "buddy", "alignment", "wordWrap", "margin", "indent"}, make<QLabel>},
        {"QPushButton", {"text", "shortcut", "default", "autoDefault", "flat"}, make<QPushButton>},
        {"QCheckBox", {"text", "shortcut", "checked"}, make<QCheckBox>},
        {"QDoubleSpinBox",
         {"minimum", "maximum", "singleStep", "value", "decimals", "prefix", "suffix", "alignment", "accelerated",
          property::valueName, property::unit},
         make<NumericControl>},
        {"QSpinBox",
         {"minimum", "maximum", "singleStep", "value", "prefix", "suffix", "alignment", "accelerated"},
         make<QSpinBox>},
        {"GraphControl",
         {property::xAxisTitle, property::yAxisTitle, property::pictureTitle, property::valueAxisStep},
         make<GraphControl>},
    };
    return classes;
}

} // namespace

// The match is exact, case included: "QDoubleSpinBox" gives the row that makes a NumericControl,
// while "NumericControl" or "qlabel" gives null. The row belongs to the table, so callers must not
// free it.
const WidgetClass *FindWidgetClass(QStringView className)
{
    const std::vector<WidgetClass> &classes = widgetClasses();
    const auto found = std::find_if(classes.begin(), classes.end(), [&](const WidgetClass &known) {
        return className == QLatin1String(known.className);
    });
    // The end iterator refers to no row, so it is tested before being dereferenced for the
    // address.
    return found == classes.end() ? nullptr : &*found;
}

} // namespace runtime
