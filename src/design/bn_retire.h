// Taking a replaced widget away: the screen rebuilds from a tap or an event that the old widget may still be
// handling, so it is hidden at once and deleted once control is back in the event loop.
#pragma once

class QWidget;

class BNRetire {
public:
    // Hides the widget and deletes it later; a null widget is nothing to retire.
    static void later(QWidget *widget);
};
