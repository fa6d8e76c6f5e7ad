#include "vevuzevido/views/variable/label_variable_settings.h"

#include "design/bn_palette.h"
#include "design/overlay_manager.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_utils.h"
#include "vevuzevido/views/variable/variable_list_item.h"
#include "vevuzevido/views/widgets/label_alert_dialog.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_dialog_base_widget.h"
#include "ostrel/locale_marks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace label_variable_settings_detail {

constexpr QRgb kTipColor = 0xFF666666;
constexpr QRgb kListBorder = 0xFFE4E7ED;

QLabel *tipLabel(const QString &text)
{
    auto *tip = new QLabel(text);
    tip->setWordWrap(true);
    tip->setFont(MivoraTheme::textStyle(QColor::fromRgba(kTipColor), 12).font());
    BNPalette::setTextColor(tip, QColor::fromRgba(kTipColor));
    return tip;
}

} // namespace label_variable_settings_detail

bool LabelVariableSettings::checkHasVariable(const LvVariableLinks &links, const QString &name)
{
    return std::any_of(links.begin(), links.end(), [&](const LvVariableLinkPtr &link) { return link->variable == name; });
}

QString LabelVariableSettings::getNewVariable(const LvVariableLinks &links, const QString &name)
{
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1(%2)").arg(name).arg(n);
        if (!checkHasVariable(links, candidate))
            return candidate;
    }
}

QFuture<std::optional<LvVariableLinks>> LabelVariableSettings::show(QWidget *, MivoraController &controller)
{
    // Only the dialog's own buttons close it.
    return OverlayManager::instance()
        .showDialog(new LabelVariableSettings(controller), false)
        .then([](const QVariant &value) {
            return value.metaType() == QMetaType::fromType<LvVariableLinks>()
                       ? std::optional<LvVariableLinks>(value.value<LvVariableLinks>())
                       : std::nullopt;
        });
}

LabelVariableSettings::LabelVariableSettings(MivoraController &controller, QWidget *parent)
    : QWidget(parent), controller_(&controller)
{
    using namespace label_variable_settings_detail;
    // The label's links stay as they are until the answer is applied; the copies keep their identity.
    for (const LvVariableLinkPtr &link : controller.variableLinks)
        dataSource_.append(std::make_shared<LvVariableLink>(*link));
    if (dataSource_.isEmpty())
        dataSource_.append(std::make_shared<LvVariableLink>(QString()));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    column->addWidget(tipLabel(osTr(QStringLiteral("var_settings_tip"))));

    LabelButtonOptions add;
    add.icon = VariableListItem::picture(QStringLiteral("ic_var_add.png"));
    add.text = osTr(QStringLiteral("var_add"));
    add.textStyle = BNTextStyle{MivoraTheme::instance().primaryColor, 12, 400, std::nullopt};
    add.spacing = 4;
    add.padding = QMargins(0, 4, 4, 4);
    add.onPressed = [this] { onAddLink(); };
    add_ = new LabelButton(add, body);
    column->addWidget(add_, 0, Qt::AlignLeft);

    list_ = new QScrollArea(body);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setStyleSheet(QStringLiteral("QScrollArea { border: 1px solid #%1; border-radius: 4px; }")
                             .arg(kListBorder & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    auto *content = new QWidget;
    BNPalette::fill(content, Qt::white);
    listColumn_ = new QVBoxLayout(content);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    listColumn_->addStretch(1);
    list_->setWidget(content);
    column->addWidget(list_, 1);

    LabelDialogOptions options;
    options.title = osTr(QStringLiteral("var_settings"));
    options.content = body;
    options.width = kWidth;
    options.height = kHeight;
    options.bottomPadding = QMargins(24, 0, 24, 20);
    options.onConfirm = [this] { onConfirm(); };
    options.onCancel = [this] { finish(std::nullopt); };
    options.onClose = options.onCancel;
    frame_ = new LabelDialogBaseWidget(std::move(options), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
    rebuild();
}

LabelVariableSettings::~LabelVariableSettings()
{
    // Fields that lose the focus as they go are no edits.
    closed_ = true;
    qDeleteAll(rows_);
}

void LabelVariableSettings::rebuild()
{
    QHash<quint64, VariableListItem *> made;
    for (VariableListItem *row : std::as_const(rows_)) {
        made.insert(row->entry()->uniqueKey(), row);
        listColumn_->removeWidget(row);
    }
    QList<VariableListItem *> next;
    const int count = int(dataSource_.size());
    for (int i = 0; i < count; ++i) {
        const LvVariableLinkPtr &entry = dataSource_[i];
        VariableListItem *row = made.take(entry->uniqueKey());
        if (row) {
            row->setEntry(i, count, entry);
        } else {
            VariableListItemActions actions;
            actions.reorder = [this](int from, int to) { onReorder(from, to); };
            actions.remove = [this](int index) { onRemoveLink(index); };
            actions.nameEdited = [this](const LvVariableLinkPtr &edited, const QString &text) {
                variableNameEditComplete(edited, text);
            };
            actions.dragMoved = [this](int index, QPoint globalPos) { onDragMoved(index, globalPos); };
            row = new VariableListItem(i, count, entry, std::move(actions), list_->widget());
        }
        listColumn_->insertWidget(i, row);
        next.append(row);
    }
    // A removed row may be running the action that removed it.
    for (VariableListItem *gone : std::as_const(made)) {
        gone->hide();
        gone->deleteLater();
    }
    rows_ = next;
}

void LabelVariableSettings::onAddLink()
{
    dataSource_.append(std::make_shared<LvVariableLink>(QString()));
    rebuild();
    // Once the new row is laid out, the list glides to its end.
    QTimer::singleShot(0, this, [this] {
        listColumn_->activate();
        QScrollBar *bar = list_->verticalScrollBar();
        auto *glide = new QPropertyAnimation(bar, "value", this);
        glide->setDuration(kScrollMs);
        glide->setEasingCurve(QEasingCurve::Linear);
        glide->setEndValue(bar->maximum());
        glide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void LabelVariableSettings::onReorder(int from, int to)
{
    const int count = int(dataSource_.size());
    if (from == to || from < 0 || from >= count || to < 0 || to >= count)
        return;
    dataSource_.move(from, to);
    rebuild();
}

void LabelVariableSettings::onDragMoved(int index, QPoint globalPos)
{
    const int y = list_->widget()->mapFromGlobal(globalPos).y();
    const int target = std::clamp(y / VariableListItem::kHeight, 0, int(dataSource_.size()) - 1);
    if (target == index)
        return;
    onReorder(index, target);
    list_->ensureWidgetVisible(rows_[target], 0, 0);
}

void LabelVariableSettings::onRemoveLink(int index)
{
    if (index < 0 || index >= dataSource_.size())
        return;
    const LvVariableLinkPtr entry = dataSource_[index];
    if (entry->ids.isEmpty()) {
        removeEntry(entry);
        return;
    }
    asking_ = true;
    LabelAlertDialog::confirmDelete(this, osTr(QStringLiteral("var_remove_tip")))
        .then(this, [this, entry](LabelAlertDialog::Result answer) {
            asking_ = false;
            if (answer == LabelAlertDialogButton::remove)
                removeEntry(entry);
        });
}

void LabelVariableSettings::removeEntry(const LvVariableLinkPtr &entry)
{
    dataSource_.removeOne(entry);
    rebuild();
}

void LabelVariableSettings::variableNameEditComplete(const LvVariableLinkPtr &entry, const QString &text)
{
    // A removed entry's field or a closing dialog's field has nothing left to rename.
    if (closed_ || !isVisible() || !dataSource_.contains(entry))
        return;
    if (text == entry->variable)
        return;
    if (!checkHasVariable(dataSource_, text)) {
        entry->variable = text;
        rebuild();
        return;
    }
    const QString proposal = getNewVariable(dataSource_, text);
    asking_ = true;
    LabelAlertDialog::general(this, osTr(QStringLiteral("var_name_has_tip")) + QStringLiteral(" \"%1\"").arg(proposal))
        .then(this, [this, entry, proposal](LabelAlertDialog::Result answer) {
            asking_ = false;
            if (answer == LabelAlertDialogButton::confirm)
                entry->variable = proposal;
            // A declined proposal brings the old name back into the field.
            rebuild();
        });
}

void LabelVariableSettings::onConfirm()
{
    if (asking_)
        return;
    // A name still being typed counts: leaving its field ends the edit, which may ask about the name first.
    for (VariableListItem *row : std::as_const(rows_)) {
        if (row->nameField()->hasFocus()) {
            row->nameField()->clearFocus();
            break;
        }
    }
    if (asking_)
        return;
    for (int i = 0; i < dataSource_.size(); ++i) {
        if (dataSource_[i]->variable.isEmpty()) {
            if (controller_)
                MvUtils::showToast(this, LocaleMarks::editor().labelled(QStringLiteral("LVAR%1").arg(i + 1), osTr(QStringLiteral("var_enter_hint"))),
                                   *controller_);
            return;
        }
    }
    finish(dataSource_);
}

void LabelVariableSettings::finish(const std::optional<LvVariableLinks> &answer)
{
    closed_ = true;
    OverlayManager::instance().dismissContaining(this, answer ? QVariant::fromValue(*answer) : QVariant());
}
