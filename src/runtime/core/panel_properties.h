// The names a panel file uses beyond Qt's own: the dynamic properties the run-time reads, and the roles
// that mark what the run-time works itself. The panel file checker's allow-list is built from these.
#pragma once

namespace runtime::property {

// Any widget: a control's number on its panel, and the name of its callback (an action's too).
inline constexpr char controlNumber[] = "controlNumber";
inline constexpr char callback[] = "callback";
// The top widget: the panel's number in its file, and the names of kinds of files its file dialogs
// offer ("*.dat=Data files;*.csv=Tables").
inline constexpr char panelNumber[] = "panelNumber";
inline constexpr char fileTypeNames[] = "fileTypeNames";
// A numeric control: how a refused value is told ("Period must be 1 to 100000 samples").
inline constexpr char valueName[] = "valueName";
inline constexpr char unit[] = "unit";
// A graph control: its axes' titles, the title its exported pictures carry, and the step its value
// axis's ends are rounded out to when it fits the data (none: to the margin's first digit).
inline constexpr char xAxisTitle[] = "xAxisTitle";
inline constexpr char yAxisTitle[] = "yAxisTitle";
inline constexpr char pictureTitle[] = "pictureTitle";
inline constexpr char valueAxisStep[] = "valueAxisStep";
// A menu or an action the run-time works itself, and an action the graph's toolbar shows with this
// icon.
inline constexpr char role[] = "role";
inline constexpr char toolBarIcon[] = "toolBarIcon";

// The icons a toolBarIcon may name: the program's own (resources/toolbar), or the icon theme's of the
// same name. A name from this list, never a path.
inline constexpr const char *toolBarIcons[] = {"document-export", "go-home",        "go-next",
                                               "go-previous",     "transform-move", "zoom-select"};

// Properties whose values are names the run-time binds or looks up, never texts a user reads: they
// are never translated.
inline constexpr const char *names[] = {callback, role, toolBarIcon};

} // namespace runtime::property

namespace runtime::role {

inline constexpr char recentFiles[] = "recentFiles"; // a menu kept filled with the recent files
inline constexpr char graphView[] = "graphView";     // a menu given the graph's navigation actions
inline constexpr char undo[] = "undo";
inline constexpr char redo[] = "redo";

} // namespace runtime::role
