/*
 * Builds the date/time rows from the selection's info node: the live switch, the current text, two
 * format drop-downs and six number boxes. The node's date type decides whether the boxes hold
 * offsets or the parts of a fixed date, and without a node the build ends after the drop-downs.
 * Edits go to TimeEdits with the selection captured at build time. A box that is left empty gets
 * the node's present value back instead of writing anything.
 */
#include "vevuzevido/views/edit_views/edit_time_seting.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/views/edit_views/edit_current_time.h"
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"
#include "vevuzevido/views/edit_views/edit_flow_row.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/time_edits.h"
#include "vevuzevido/views/widgets/label_button.h"


namespace edit_time_seting_detail {

constexpr int kDisplayGap = 4;

// "Current time" with the live check button at its end; the button is made again when its state or its
// language changes. Where both do not fit on one line (a long language beside the panel's scroll bar), the
// button goes under the caption rather than cutting the caption and its own second line.
class NowRow : public EditFlowRow {
public:
    NowRow() : EditFlowRow(kCaptionGap), title(new EditLabelTitle(QString(), QString(), this))
    {
        line()->addWidget(title);
        // The stretch stands between the title and the button that configure appends later, which
        // pushes the button to the end of the line.
        line()->addStretch(1);
    }
    void configure(bool live, std::function<void()> onPressed)
    {
        // Stored before the early return below, so that a button that is kept still runs the
        // newest callback.
        onPressed_ = std::move(onPressed);
        title->setTitle(osTr(QStringLiteral("time_now")));
        const QString caption = osTr(QStringLiteral("time_change"));
        // On the first call there is no button yet, so the initial live_ cannot cause a false
        // match. The title was set anew just above, so the line is arranged again even when the
        // button stays.
        if (button && live == live_ && button->options().text == caption) {
            arrange();
            return;
        }
        live_ = live;
        if (button) {
            // A press on this button can lead back here through a rebuild, so it must not be
            // destroyed while its own handler is running. Hiding it takes it off the line until
            // the deferred deletion happens.
            button->hide();
            button->deleteLater();
        }
        LabelButtonOptions check;
        const int side = EditTimeSeting::kCheckSize;
        check.icon = EditIcons::pixmap(QStringLiteral("ic_checkbox_default"), side);
        check.hoverIcon = EditIcons::pixmap(QStringLiteral("ic_checkbox_hover"), side);
        check.selectIcon = EditIcons::pixmap(QStringLiteral("ic_checkbox_selected"), side);
        check.selected = live;
        check.text = caption;
        check.textStyle = EditBaseFrame::contentStyle();
        check.spacing = 4;
        QPointer<NowRow> self(this);
        // Looks up onPressed_ at the moment of the press and does not copy it, which is what lets
        // a kept button follow later configure calls.
        check.onPressed = [self] {
            if (self && self->onPressed_)
                self->onPressed_();
        };
        button = new LabelButton(check);
        line()->addWidget(button, 0, Qt::AlignLeft);
        arrange();
    }
    EditLabelTitle *title;
    QPointer<LabelButton> button;

private:
    static constexpr int kCaptionGap = 6;

    std::function<void()> onPressed_;
    // The state the present button was made for; it has no meaning while there is no button.
    bool live_ = false;
};

// The key serves as translation key, row key and object name. The index is the position of the
// part, from 0 for the year to 5 for the second.
struct TimeBox {
    const char *key;
    int index;
};

} // namespace edit_time_seting_detail

// Uses the selection as it is at the call, while the box callbacks keep the one from their build.
void EditTimeSeting::setNodesTimeOffset(int value, int index)
{
    TimeEdits::setNodesTimeOffset(selection(), value, index);
}

void EditTimeSeting::buildChildren(EditRows &rows)
{
    using namespace edit_time_seting_detail;
    const TimeEdits::Selection selection = this->selection();
    const std::shared_ptr<MvGeneralDateTime> info = selection.infoNode();

    auto *now = rows.row<NowRow>(QStringLiteral("now"), topGap_);
    now->configure(info && info->getDateType() == DateType::changes,
                   [selection] { TimeEdits::toggleLive(selection); });
    // The display asks for its text later and must not keep the node alive for that; once the node
    // is gone the text is empty.
    const std::weak_ptr<MvGeneralDateTime> shown = info;
    auto *display = rows.row<EditCurrentTime>(QStringLiteral("display"), kDisplayGap);
    display->setObjectName(QStringLiteral("time_display"));
    display->configure(
            controller,
            [shown] {
                const auto node = shown.lock();
                return node ? node->timeText() : QString();
            },
            info ? info->getDateType() : DateType::regular);

    QPointer<MivoraController> owner(controller);
    // Handed to both format setters as their way to refuse a choice. The guarded pointer makes it
    // do nothing when the controller no longer exists.
    const auto refuse = [owner] {
        if (owner)
            owner->config->host()->timeFormatNoneTip();
    };
    QStringList dates;
    // The drop-down reports only a position in this list, so sorting or filtering the list here
    // alone would make setDateFormat pick another pattern.
    for (const QString &pattern : MivoraConfig::offeredDateFormats())
        dates.append(osTr(pattern));
    EditDropdownButtonArgs date;
    date.title = osTr(QStringLiteral("time_date_format"));
    date.value = osTr(TimeEdits::dateFormatText(info.get()));
    date.items = dates;
    // Equal minimum and maximum fix the menu width, 332 by default, while the height may grow to
    // 350. The time menu below has the same width but no height limit.
    date.menuConstraints = BoxConstraints{qreal(menuWidth_), qreal(menuWidth_), 0, qreal(kDateMenuHeight)};
    date.onChanged = [selection, refuse](int index) { TimeEdits::setDateFormat(selection, index, refuse); };
    rows.row<EditDropdownButton>(QStringLiteral("date_format"), kRowGap)->configure(date);

    QStringList times;
    for (const QString &pattern : MivoraConfig::timeFormats())
        times.append(osTr(pattern));
    EditDropdownButtonArgs time;
    time.title = osTr(QStringLiteral("time_time_format"));
    time.value = osTr(TimeEdits::timeFormatText(info.get()));
    time.items = times;
    time.menuConstraints = BoxConstraints{qreal(menuWidth_), qreal(menuWidth_), 0, BoxConstraints::unbounded};
    time.onChanged = [selection, refuse](int index) { TimeEdits::setTimeFormat(selection, index, refuse); };
    rows.row<EditDropdownButton>(QStringLiteral("time_format"), kRowGap)->configure(time);

    // The rows above accept a missing node; everything below reads from it directly.
    if (!info)
        return;
    const bool live = info->getDateType() == DateType::changes;
    // Two rows of three boxes; stepping changes only the box until Enter or leaving it.
    const TimeBox fixed[2][3] = {{{"time_year", 0}, {"time_month", 1}, {"time_day", 2}},
                                 {{"time_hour", 3}, {"time_minute", 4}, {"time_second", 5}}};
    const TimeBox offsets[2][3] = {{{"time_offset_year", 0}, {"time_offset_month", 1}, {"time_offset_day", 2}},
                                   {{"time_offset_hour", 3}, {"time_offset_minute", 4}, {"time_offset_second", 5}}};
    for (int line = 0; line < 2; ++line) {
        // The key holds mode and line, such as fixed_1 for hour, minute and second, so live and
        // fixed boxes never share a group.
        auto *group = rows.row<EditRowGroup>(QStringLiteral("%1_%2").arg(live ? "offset" : "fixed").arg(line), kRowGap);
        EditRows &boxes = group->rows();
        boxes.begin();
        for (int column = 0; column < 3; ++column) {
            const TimeBox box = live ? offsets[line][column] : fixed[line][column];
            EditNumberBoxArgs args;
            args.title = osTr(QString::fromLatin1(box.key));
            args.integer = true;
            args.precision = 0;
            args.smallChange = 1;
            args.largeChange = 10;
            const int index = box.index;
            if (live) {
                const TimeEdits::Range range = TimeEdits::offsetRange(index);
                args.minimum = range.minimum;
                args.maximum = range.maximum;
                args.value = info->getOffsetTime()[size_t(index)];
                // Enter writes the offset without closing an undo step; that is left to onCommit.
                // An empty box is ignored.
                args.onSubmitted = [selection, index](FluentNumberBox::Value v) {
                    if (v)
                        TimeEdits::setNodesTimeOffset(selection, int(*v), index);
                };
                // Writes the offset and then closes the step on the nodes that still exist. The
                // write must come first, or the step would be closed without it. An emptied box
                // writes nothing and closes no step.
                args.onCommit = [selection, index](FluentNumberBox::Value v) -> FluentNumberBox::Value {
                    if (!v) {
                        const auto node = selection.alive().infoNode();
                        return node ? std::optional<double>(node->getOffsetTime()[size_t(index)]) : std::nullopt;
                    }
                    TimeEdits::setNodesTimeOffset(selection, int(*v), index);
                    selection.alive().commitStep();
                    return std::nullopt;
                };
            } else {
                // The cast relies on the values of Part running from year to second in the order
                // of the table above.
                const auto part = TimeEdits::Part(index);
                const TimeEdits::Range range = TimeEdits::range(info.get(), part);
                args.minimum = range.minimum;
                // A part may have no upper limit, and the box then gets none either. The offset
                // ranges above always have both ends and depend on the index alone, while these
                // also take the node.
                args.maximum = range.maximum ? std::optional<double>(*range.maximum) : std::nullopt;
                args.value = TimeEdits::part(info.get(), part);
                // Enter applies the part in live mode and leaving the box applies it in
                // conditional mode, so this branch has no commitStep call of its own.
                args.onSubmitted = [selection, part](FluentNumberBox::Value v) {
                    if (v)
                        TimeEdits::setPart(selection, part, int(*v), EditApplyMode::live);
                };
                args.onCommit = [selection, part](FluentNumberBox::Value v) -> FluentNumberBox::Value {
                    if (!v) {
                        const auto node = selection.alive().infoNode();
                        return node ? std::optional<double>(TimeEdits::part(node.get(), part)) : std::nullopt;
                    }
                    TimeEdits::setPart(selection, part, int(*v), EditApplyMode::conditional);
                    return std::nullopt;
                };
            }
            // Only the second and third box get a gap, which leaves two gaps of 10 in a line of
            // three.
            auto *row = boxes.row<EditNumberBox>(QString::fromLatin1(box.key), column == 0 ? 0 : kColumnGap, 1);
            row->setObjectName(QString::fromLatin1(box.key));
            row->configure(args);
        }
        boxes.end();
    }
}
