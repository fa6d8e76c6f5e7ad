// The banner of the fill function's default template above the selection list: a tap chooses it, its
// button stops it being the default.
#pragma once

#include "app/bean/template_bean.h"

#include <QWidget>

class BNButton;
class BNClick;
class TemplateContentUtil;
class TemplateCoverView;

class DefVariableTemplateWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 96;
    static constexpr int kThumbnail = 76;

    // The util is the caller's and must outlive the banner.
    DefVariableTemplateWidget(TemplateContentUtil *pageUtil, const TemplateBean &templateBean, QWidget *parent = nullptr);

    const TemplateBean &templateBean() const { return template_; }
    BNClick *tapArea() const { return tap_; }
    BNButton *defaultButton() const { return default_; }
    TemplateCoverView *thumbnail() const { return cover_; }

private:
    TemplateBean template_;
    BNClick *tap_;
    BNButton *default_;
    TemplateCoverView *cover_;
};
