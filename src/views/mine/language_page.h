// The interface language dialog: the languages by their own names, the selected one ticked.
#pragma once

#include "views/mine/language_util.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

class LanguagePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kListMaxHeight = 246;
    static constexpr int kRowHeight = 56;

    LanguagePage(Catalogues &catalogues, EventBus &bus, const ScreenSettings &settings, QWidget *parent = nullptr);
    ~LanguagePage() override;

    LanguageUtil &util() { return util_; }
    // One row per language, in list order.
    QList<QWidget *> rows() const;

private:
    void rebuild();

    LanguageUtil util_;
    QVBoxLayout *list_;
    QPointer<QWidget> rows_;
};
