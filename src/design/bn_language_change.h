// Keeps texts in the language in force: a view hands over how it sets its texts, and they are set again
// whenever a language change reaches the view.
#pragma once

#include <functional>

class QLabel;
class QString;
class QWidget;

class BNLanguageChange {
public:
    // Runs `apply` at once and again each time QEvent::LanguageChange reaches `widget`, for as long as the
    // widget lives.
    static void watch(QWidget *widget, std::function<void()> apply);
    // A label whose whole text is `text()`, in the language in force.
    static QLabel *label(QLabel *label, std::function<QString()> text);
};
