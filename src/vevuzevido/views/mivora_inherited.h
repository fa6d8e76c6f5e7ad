// The editor scope: the configuration and controller every part of the editor finds above itself.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class MivoraConfig;
class MivoraController;
class MivoraTheme;

// A view that follows the scope: it is told each time the scope rebuilds.
class MivoraScopeDependent {
public:
    virtual ~MivoraScopeDependent() = default;
    virtual void scopeChanged() = 0;
};

class MivoraInherited : public QWidget {
    Q_OBJECT
public:
    MivoraInherited(std::shared_ptr<MivoraConfig> config, MivoraController *controller, QWidget *parent = nullptr);

    const std::shared_ptr<MivoraConfig> &config() const { return config_; }
    MivoraController *controller() const { return controller_; }
    // The body the scope holds; the scope lays it out over its whole area and owns it.
    QWidget *child() const { return child_; }
    void setChild(QWidget *child);

    // The nearest scope at or above the context, or none; with rebuild the context is also told of every
    // later rebuild of that scope (a MivoraScopeDependent through scopeChanged, any other view by a repaint).
    static MivoraInherited *maybeOf(QWidget *context, bool rebuild = false);
    // As maybeOf, but the editor's parts always live inside a scope: a missing one is a programming error.
    static MivoraInherited &of(QWidget *context, bool rebuild = false);
    // The constant theme; a scope must exist above the context.
    static const MivoraTheme &themeOf(QWidget *context);
    static const MivoraTheme *maybeThemeOf(QWidget *context);

    // Tells every registered dependent that is still alive; counts the rebuilds.
    void notifyDependents();
    int rebuildCount() const { return rebuildCount_; }

signals:
    void rebuilt();

private:
    std::shared_ptr<MivoraConfig> config_;
    QPointer<MivoraController> controller_;
    QPointer<QWidget> child_;
    QList<QPointer<QWidget>> dependents_;
    int rebuildCount_ = 0;
};
