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

    const TemplateBean &templateBean() const { return m_template; }
    BNClick *tapArea() const { return m_tap; }
    BNButton *defaultButton() const { return m_default; }
    TemplateCoverView *thumbnail() const { return m_cover; }

private:
    TemplateBean m_template;
    BNClick *m_tap;
    BNButton *m_default;
    TemplateCoverView *m_cover;
};
