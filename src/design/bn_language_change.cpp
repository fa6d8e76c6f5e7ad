/*
 * Runs a view's text setter once and then leaves an event filter on the widget that runs it again
 * at each QEvent::LanguageChange; label() is a thin layer over watch().
 */
#include "design/bn_language_change.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace {

class LanguageWatcher : public QObject {
public:
    LanguageWatcher(QWidget *widget, std::function<void()> apply) : QObject(widget), apply_(std::move(apply))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::LanguageChange)
            apply_();
        return false;
    }

private:
    std::function<void()> apply_;
};

} // namespace

QLabel *BNLanguageChange::label(QLabel *label, std::function<QString()> text)
{
    watch(label, [label, text = std::move(text)] { label->setText(text()); });
    return label;
}

void BNLanguageChange::watch(QWidget *widget, std::function<void()> apply)
{
    apply();
    // The widget is the watcher's parent, so the watcher is deleted with it and needs no other
    // owner.
    new LanguageWatcher(widget, std::move(apply));
}
