// Keeps the editor scope in step with its controller: every notification rebuilds the scope's dependents.
#pragma once

#include "vevuzevido/views/mivora_inherited.h"

#include <functional>

class MivoraInheritedWidget : public QWidget {
    Q_OBJECT
public:
    // Builds the editor body once, inside the scope (so the body can look the scope up while building).
    using Builder = std::function<QWidget *(QWidget *scope)>;

    MivoraInheritedWidget(Builder builder, std::shared_ptr<MivoraConfig> config, MivoraController *controller,
                          QWidget *parent = nullptr);
    ~MivoraInheritedWidget() override;

    MivoraInherited *scope() const { return scope_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void controllerChanged();

    MivoraInherited *scope_;
    QMetaObject::Connection listening_;
    // A notification arrived while the view was hidden: rebuild when it shows again.
    bool stale_ = false;
};
