#include "views/home/feedback/record/feedback_more_dialog.h"

#include "design/design_translation.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/feedback/record/feedback_record_util.h"
#include "views/menus/dialog_info_cell.h"
#include "views/menus/menu_support.h"

#include <QApplication>
#include <QVBoxLayout>

FeedbackMoreDialog::FeedbackMoreDialog(const ChatBean &thread, EventBus &bus, QWidget *parent)
    : QWidget(parent), thread_(thread), bus_(bus)
{
    QVBoxLayout *column = menu_support::menuColumn(this, kWidth, 0);
    delete_ = menu_support::menuRow(DesignTranslation::tr(QStringLiteral("generic_delete")), kWidth, kPadding,
                                    [this] { onDelete(); }, QColor::fromRgba(DialogInfoCell::kDeleteColor));
    column->addWidget(delete_);
}

void FeedbackMoreDialog::installPage(EventBus &bus)
{
    dialogPages().feedbackMore = [&bus](const QVariant &thread) -> QWidget * {
        return new FeedbackMoreDialog(thread.value<ChatBean>(), bus);
    };
}

QFuture<bool> FeedbackMoreDialog::onDelete()
{
    // The menu is gone before the question: what follows must not depend on this widget.
    const ChatBean thread = thread_;
    return menu_support::closeFirst(&dismissFeedbackMoreDialog)
        .then(qApp, [thread, &bus = bus_] { return FeedbackRecordUtil::remove(thread, bus); })
        .unwrap();
}
