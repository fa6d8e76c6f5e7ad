// The label setup dialog: the fields on the left, the live preview on the right, on a card of 872 × 560.
#pragma once

#include "app/bean/template_bean.h"

#include <QWidget>

#include <optional>

struct ScreenContext;
struct ScreenSettings;
class BNDialogTitleBar;
class Catalogues;
class QHBoxLayout;
class TemplateCustomLeftBar;
class TemplateCustomRightBar;
class TemplateCustomUtil;

class TemplateCustomPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 872;
    static constexpr int kHeight = 560;

    // Makes this the page of the registry's label setup dialog.
    static void installPage(const ScreenContext &context);

    explicit TemplateCustomPage(Catalogues &catalogues, const ScreenSettings &settings,
                                const std::optional<TemplateBean> &templateBean = {}, QWidget *parent = nullptr);

    TemplateCustomUtil *util() const { return util_; }
    TemplateCustomLeftBar *leftBar() const { return left_; }
    TemplateCustomRightBar *rightBar() const { return right_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    // Titled by what the dialog does: it changes the open label, or it makes a new one.
    QString title() const;
    void refresh();

    TemplateCustomUtil *util_;
    BNDialogTitleBar *title_ = nullptr;
    QHBoxLayout *body_ = nullptr;
    TemplateCustomLeftBar *left_ = nullptr;
    TemplateCustomRightBar *right_ = nullptr;
};
