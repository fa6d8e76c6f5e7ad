/*
 * Connects the settings column to the PDF page's controller. argsOf() reads the controller's
 * present values and binds the callbacks, and apply() passes both to the column's general apply().
 * The text controllers and the setting go over as pointers into the controller, so fields and
 * sliders work on its own data; the names and flags are copies that stay as they were until the
 * next apply().
 */
#include "views/home/pdf/right_bar/pdf_right_bar.h"

#include "app/utils/locale_text_util.h"
#include "views/home/pdf/page/pdf_page_util.h"

#include <QPointer>

namespace {

// Calls the controller only while it is there: a tap's answer may arrive after the pane went.
template <class... Args>
std::function<void(Args...)> bound(const QPointer<PdfPageUtil> &owner, void (*call)(PdfPageUtil &, Args...))
{
    // Captures the QPointer by value, so the check works for as long as the callback is kept.
    return [owner, call](Args... args) {
        if (owner)
            call(*owner, args...);
    };
}

} // namespace

// The delegated constructor builds the rows from default arguments, which have no pages and so
// hide the settings; apply() then fills in the real values.
PdfRightBar::PdfRightBar(PdfPageUtil &util, QWidget *parent) : PdfRightBar(PdfRightBarArgs(), parent)
{
    apply(util);
}

void PdfRightBar::apply(PdfPageUtil &util)
{
    apply(argsOf(util, this));
}

PdfRightBarArgs PdfRightBar::argsOf(PdfPageUtil &util, QWidget *context)
{
    PdfRightBarArgs a;
    a.widthController = &util.widthController;
    a.heightController = &util.heightController;
    a.columnController = &util.columnController;
    a.columnGapController = &util.columnGapController;
    a.setting = &util.setting;
    a.hasPages = !util.images.isEmpty();
    a.fileName = util.file.name;
    // An index outside sizeMenus gives a default entry here.
    a.sizeName = LocaleTextUtil::text(util.sizeMenus.value(util.sizeIndex).title);
    a.isCommonSize = util.sizeIndex == 0;
    a.isInch = util.isInch;

    const QPointer<PdfPageUtil> owner(&util);
    // The plus turns the lambda into a plain function pointer, without which bound() could not
    // deduce its argument types.
    a.onAddFile = bound(owner, +[](PdfPageUtil &u) { u.onAddFile(); });
    a.onCustom = bound(owner, +[](PdfPageUtil &u, QWidget *box) { u.onCustom(box); });
    a.onCustomSize = bound(owner, +[](PdfPageUtil &u, QWidget *box) { u.onCustomSize(box); });
    a.onChangeSize = bound(owner, +[](PdfPageUtil &u) { u.onChangeSize(); });
    // A column count only changes what the column shows: the texts are read when printing starts.
    a.onColumnChange = bound(owner, +[](PdfPageUtil &u) { u.updateUI(); });
    a.onPrintIndex = bound(owner, +[](PdfPageUtil &u, int effect) { u.onPrintIndex(effect); });
    a.onPrintBlackValue = bound(owner, +[](PdfPageUtil &u, double value) { u.onPrintBlackValue(value); });
    a.onWaterDelete = bound(owner, +[](PdfPageUtil &u) { u.onWaterDelete(); });
    a.onWaterValue = bound(owner, +[](PdfPageUtil &u, double value) { u.onWaterValue(value); });
    a.onSend = bound(owner, +[](PdfPageUtil &u) { u.onSend(); });
    // Tracked apart from the controller, since the widget may go first; the anchor is then passed
    // on as null.
    const QPointer<QWidget> anchor(context);
    a.onWaterImageTap = [owner, anchor] {
        if (owner)
            owner->onWaterImageTap(anchor);
    };
    a.onWaterTextTap = [owner, anchor] {
        if (owner)
            owner->onWaterTextTap(anchor);
    };
    return a;
}
