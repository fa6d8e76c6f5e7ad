// The keys a dialog answers while it holds the keyboard: the overlay manager finds here what Escape and Enter
// do in the dialog on top.
#pragma once

#include <QWidget>

#include <functional>

class DialogKeys {
public:
    enum class Key {
        cancel, // Escape: the dialog's cancel
        close,  // Escape where it has no cancel: what its close button does
        accept, // Enter or Return: its default answer
    };

    // Makes run the dialog's answer to key while owner (a button of the dialog) is shown and enabled.
    static void set(QWidget *owner, Key key, std::function<void()> run);
    // The answer to key in view: of the first owner there that is shown and enabled, else none.
    static std::function<void()> find(const QWidget *view, Key key);
};
