// The widget classes a panel file may make: one table, which the check reads for the properties each
// may set and the builder for how to make it. A new class is one row here.
#pragma once

#include <QStringView>

#include <vector>

class QWidget;

namespace runtime {

struct WidgetClass {
    const char *className;                // as the panel file names it
    std::vector<const char *> properties; // beyond those every widget may set (check.cpp)
    QWidget *(*make)(QWidget *parent);
};

// The row for className, or null: a class without one is refused.
const WidgetClass *FindWidgetClass(QStringView className);

} // namespace runtime
