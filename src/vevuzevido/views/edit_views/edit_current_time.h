// The read-only display of the top-most node's date/time text; while that node runs live it follows
// the editor's one-second clock.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ostrel/lv_enums.h"

#include <functional>

class EditTextFiled;
class MivoraController;

class EditCurrentTime : public QWidget {
    Q_OBJECT
public:
    explicit EditCurrentTime(QWidget *parent = nullptr);
    ~EditCurrentTime() override;

    // Subscribes to the controller's clock once; the text is asked for at every refresh.
    void configure(MivoraController *controller, std::function<QString()> text, DateType dateType);
    EditTextFiled *field() const { return field_; }
    // Refreshes caused by clock ticks.
    int tickRefreshes() const { return tickRefreshes_; }
    bool subscribed() const { return bool(subscription_); }

private:
    void refresh();

    EditTextFiled *field_;
    QPointer<MivoraController> controller_;
    QMetaObject::Connection subscription_;
    std::function<QString()> text_;
    DateType dateType_ = DateType::regular;
    bool refreshQueued_ = false;
    int tickRefreshes_ = 0;
};
