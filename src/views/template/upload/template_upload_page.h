// The publishing dialog: the label's name, classifications and feature tags on the left, its preview on
// the right, and the confirmation that publishes it into the public gallery.
#pragma once

#include "app/bean/template_bean.h"

#include <QWidget>

class BNButton;
class BNTextField;
class QVBoxLayout;
class OverlayManager;
struct ScreenContext;
class Catalogues;
class EventBus;
class TemplateUploadLogic;
class TemplateUploadTagsWidget;

class TemplateUploadPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 560;
    static constexpr int kTitleMaxLength = 20;

    TemplateUploadPage(Catalogues &catalogues, EventBus &bus, OverlayManager &overlay, const TemplateBean &templateBean,
                       QWidget *parent = nullptr);
    ~TemplateUploadPage() override;

    // Lets the dialog registry open this dialog under "TemplateUpload".
    static void installPage(const ScreenContext &context);

    TemplateUploadLogic &logic() const { return *logic_; }
    BNTextField *titleField() const { return title_; }
    // The first- and second-level options; the second is null while hidden.
    QWidget *category1Option() const { return category1_; }
    QWidget *category2Option() const { return category2_; }
    // Null unless the label has variables.
    TemplateUploadTagsWidget *tagsWidget() const { return tags_; }
    QWidget *consumableLine() const { return consumable_; }
    BNButton *cancelButton() const { return cancel_; }
    BNButton *confirmButton() const { return confirm_; }

private:
    void rebuild();

    TemplateUploadLogic *logic_;
    BNTextField *title_;
    QVBoxLayout *choices_;
    QWidget *choicesHost_;
    QWidget *consumable_ = nullptr;
    QWidget *category1_ = nullptr;
    QWidget *category2_ = nullptr;
    TemplateUploadTagsWidget *tags_ = nullptr;
    BNButton *cancel_;
    BNButton *confirm_;
};
