// The frame every print preview dialog shares: 770 x 560 with the title "print_preview" and its close
// button, the option column on the left and the image column on the right. The frame rebuilds both
// columns when its controller asks, keeping the option column's number cells, and reads the printer again
// whenever its controller's printer changes.
#pragma once

#include "views/preview/preview_template_left_bar.h"
#include "views/preview/preview_template_right_bar.h"

#include <QWidget>

#include <functional>

class BNDialogTitleBar;
class CurrentPrinter;
class PreviewPagedUtil;
class PreviewUtil;
class TemplateBean;
class QHBoxLayout;

class PreviewPage : public QWidget {
    Q_OBJECT
public:
    // The util belongs to the subclass and is not made yet: nothing here touches it before start.
    PreviewPage(PreviewUtil &util, std::function<void()> onClose, QWidget *parent = nullptr);

    PreviewTemplateLeftBar *leftBar() const { return left_; }
    PreviewTemplateRightBar *rightBar() const { return right_; }
    void rebuild();

protected:
    void changeEvent(QEvent *event) override;
    // Connects the util's rebuilds and the printer's state to this screen and builds it once.
    void start();
    virtual PreviewLeftBarArgs leftArgs() = 0;
    virtual PreviewRightBarArgs rightArgs() = 0;
    // The options all previews give the same way.
    PreviewLeftBarArgs commonLeftArgs();
    PreviewRightBarArgs commonRightArgs();
    // And those of the previews that page: the range, collation and page moves.
    PreviewLeftBarArgs pagedLeftArgs(PreviewPagedUtil &util);
    PreviewRightBarArgs pagedRightArgs(PreviewPagedUtil &util);
    // The two-colour switch of the label previews.
    void addRedBlack(PreviewLeftBarArgs &args);
    // A label's columns, title and shape, with the image shown.
    static void addTemplate(PreviewRightBarArgs &args, const TemplateBean &templateBean,
                            const std::optional<QByteArray> &image);

private:
    static QString title();

    PreviewUtil &util_;
    BNDialogTitleBar *title_;
    QHBoxLayout *columns_;
    PreviewTemplateLeftBar *left_ = nullptr;
    PreviewTemplateRightBar *right_ = nullptr;
};

// A preview that owns its controller. The frame is handed the controller before the controller is made, which
// is safe as the frame touches it only from start().
template <class Util>
class PreviewPageOf : public PreviewPage {
public:
    Util &util() { return util_; }

protected:
    PreviewPageOf(CurrentPrinter &printer, std::function<void()> onClose, QWidget *parent)
        : PreviewPage(util_, std::move(onClose), parent), util_(printer)
    {
    }

    Util util_;
};
