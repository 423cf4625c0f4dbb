// Counts the paint events a widget has received; seen after the event loop returns, a paint is
// complete and its frame flushed to the window. The commit rows wait on it.
#pragma once

#include <QEvent>
#include <QObject>

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paints++;
        return false;
    }
};
