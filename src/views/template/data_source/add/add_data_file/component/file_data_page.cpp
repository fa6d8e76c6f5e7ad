/*
 * Lays out a page where a typed, browsed or dropped path ends up in one text controller, which the
 * confirm button reads. The Kind given at construction supplies what differs between pages: hint
 * texts, accepted extensions, the picker and the import method of the logic object. Drops arrive
 * through an event filter on the field's frame and are handled only while the logic's stack index
 * points at this page. A browsed or typed path is not checked against the extension list here; a
 * dropped one is.
 */
#include "views/template/data_source/add/add_data_file/component/file_data_page.h"

#include "app/utils/app_overlay.h"
#include "app/utils/file_util.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "design/overlay_manager.h"
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"
#include "views/template/data_source/add/add_data_file/component/data_page_parts.h"
#include "app/utils/locale_util.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

constexpr int kLabelWidth = 82;
constexpr int kBrowseWidth = 88;

} // namespace

FileDataPage::FileDataPage(AddDataFileLogic *logic, Kind kind, QWidget *parent)
    : QWidget(parent), logic_(logic), kind_(kind), pathCtr_(new BNTextController(this))
{
    using namespace data_page;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(16);
    column->addWidget(heading(translated("last_data_import_data_source")));

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *name = label(LocaleUtil::marks().caption(translated("last_data_import_file_name")));
    name->setMinimumWidth(kLabelWidth);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(name, 0, Qt::AlignTop);

    BNTextField::Options fieldOptions;
    fieldOptions.controller = pathCtr_;
    fieldOptions.hint = translated("last_data_import_file_none_hint");
    fieldOptions.textStyle = BNTextStyle{QColor::fromRgba(kText), 12, 400, std::nullopt};
    field_ = new BNTextField(fieldOptions);
    // The frame takes the drop; the line edit would otherwise paste a dropped path as text.
    if (QLineEdit *line = field_->lineEdit())
        line->setAcceptDrops(false);
    frame_ = framedField(field_);
    frame_->setAcceptDrops(true);
    // The frame receives the drag events, not the page, so the page watches them through its
    // eventFilter. frame_ is already set here, which the comparison in the filter relies on.
    frame_->installEventFilter(this);
    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(6);
    fieldColumn->addWidget(frame_);
    fieldColumn->addWidget(label(translated(kind_.formatHintKey) + QLatin1Char(' '), kGrey));
    row->addLayout(fieldColumn, 1);

    BNButtonOptions browse;
    browse.text = translated("last_data_import_browse");
    browse.textStyle = BNTextStyle{QColor::fromRgba(kAccent), 12, 400, std::nullopt};
    browse.border = BNBorderSide{1, QColor::fromRgba(kAccent)};
    browse.cornerRadius = 4;
    browse.height = kFieldHeight;
    browse.width = kBrowseWidth;
    browse.onTap = [this] { onBrowse(); };
    browse_ = new BNButton(browse);
    row->addWidget(browse_, 0, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);

    BNDialogActionBar::Options actions;
    actions.negativeText = translated("generic_cancel");
    actions.positiveText = translated("generic_sure");
    actions.dismissAfterClick = false;
    // Cancel closes the surrounding dialog through the overlay, while confirm goes to onSure,
    // which on an empty field shows a toast and starts no import.
    actions.onNegative = [this](QWidget *) { logic_->overlay().dismissContaining(this); };
    actions.onPositive = [this](QWidget *) { onSure(); };
    actions_ = new BNDialogActionBar(actions);
    column->addWidget(actions_);
}

void FileDataPage::onBrowse()
{
    // When the picker returns nothing, the path already in the field stays.
    if (const std::optional<PickedFile> picked = kind_.pick())
        pathCtr_->setText(picked->path);
}

QFuture<void> FileDataPage::onSure()
{
    const QString path = pathCtr_->text();
    if (path.isEmpty()) {
        AppOverlay::toastKey(QString::fromLatin1(kind_.pickHintKey));
        return QtFuture::makeReadyFuture();
    }
    // Calls the import method the Kind names on the logic object. The page goes along as a
    // QPointer, which turns null if the page is destroyed while the import is still running.
    return (logic_->*kind_.import)(this, path);
}

bool FileDataPage::shown() const
{
    // The logic's state holds the index of the current page, so this follows the dialog's page
    // switch rather than the widget's own visibility.
    return logic_->state().stackIndex == kind_.pageIndex;
}

void FileDataPage::setDragging(bool dragging)
{
    dragging_ = dragging;
    data_page::highlight(frame_, dragging);
}

bool FileDataPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != frame_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
        if (!shown())
            return false;
        // Qt delivers the later move and drop events only to a widget that accepted the enter
        // event, so without this the Drop case would not be reached.
        static_cast<QDragEnterEvent *>(event)->acceptProposedAction();
        setDragging(true);
        return true;
    case QEvent::DragLeave:
        if (shown())
            setDragging(false);
        // Returning false lets the frame handle the leave event itself as well.
        return false;
    case QEvent::Drop: {
        if (!shown())
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        drop->acceptProposedAction();
        setDragging(false);
        // Missing mime data becomes an empty list, which dropped answers with the pick hint.
        dropped(drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>());
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void FileDataPage::dropped(const QList<QUrl> &urls)
{
    // toLocalFile gives an empty string for a URL that is not a local file, so a dragged web link
    // fails the check below. Two files dropped together fail it too, and in both cases the field
    // keeps its old text and the pick hint appears.
    const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    // Extensions are compared exactly here: "Xlsx" is not taken, unlike the upload's own check.
    if (urls.size() == 1 && !path.isEmpty() && kind_.extensions().contains(FileUtil::fileExtensionName(path))) {
        pathCtr_->setText(path);
        return;
    }
    AppOverlay::toastKey(QString::fromLatin1(kind_.pickHintKey));
}
