// Carries the editor theme to views shown outside the editor scope (the editor kit's dialogs).
#pragma once

#include <QPointer>
#include <QWidget>

class MivoraTheme;

class MivoraThemeData : public QWidget {
    Q_OBJECT
public:
    // Holds child (ownership passes) over its whole area.
    MivoraThemeData(const MivoraTheme &theme, QWidget *child, QWidget *parent = nullptr);

    const MivoraTheme &theme() const { return *theme_; }
    QWidget *child() const { return child_; }

    // The nearest carrier at or above the context, or none. Only a look-up: the caller is never told of a
    // new carrier, so replacing one never rebuilds the views below it.
    static MivoraThemeData *maybeOf(const QWidget *context);
    static const MivoraTheme *maybeThemeOf(const QWidget *context);

    // The theme an editor kit control uses: the one passed explicitly, else the editor scope's, else the
    // nearest carrier's, else the editor's constant theme.
    static const MivoraTheme &resolve(QWidget *context, const MivoraTheme *explicitTheme = nullptr);

private:
    const MivoraTheme *theme_;
    QPointer<QWidget> child_;
};
