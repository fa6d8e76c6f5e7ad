#include "vevuzevido/views/edit_views/edit_serial_seting.h"

#include "ostrel/label_localizations_delegate.h"
#include "label_document/label_config.h"
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"
#include "vevuzevido/views/edit_views/serial_edits.h"

#include <QVBoxLayout>

namespace edit_serial_seting_detail {

// Drops every typed i and o, either case: those alphabets have no I and no O.
class NoIOFilter : public TextInputFilter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &, const TextEditingValue &newValue) const override
    {
        TextEditingValue kept;
        for (qsizetype i = 0; i < newValue.text.size(); ++i) {
            const QChar c = newValue.text[i];
            const bool dropped = c == QLatin1Char('i') || c == QLatin1Char('o') || c == QLatin1Char('I') ||
                                 c == QLatin1Char('O');
            if (!dropped)
                kept.text.append(c);
            if (i < newValue.selectionStart && !dropped)
                ++kept.selectionStart;
            if (i < newValue.selectionEnd && !dropped)
                ++kept.selectionEnd;
        }
        return kept;
    }
};

// A caption over a field, the pair kept as one row.
class CaptionedField : public QWidget {
public:
    CaptionedField() : caption(new EditLabelTitle(QString(), QString(), this)), field(new EditTextFiled(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(caption);
        layout->addWidget(field);
    }
    EditLabelTitle *caption;
    EditTextFiled *field;
};

} // namespace edit_serial_seting_detail

std::optional<LvSerialNumberTypeWrapper> EditSerialSeting::wrapper() const
{
    if (const auto info = infoNode())
        return info->getSerialTypeWrapper();
    return std::nullopt;
}

void EditSerialSeting::buildChildren(EditRows &rows)
{
    using namespace edit_serial_seting_detail;
    const SerialEdits::Selection selection = this->selection();
    const std::shared_ptr<MvGeneralSerial> info = selection.infoNode();

    QStringList kinds;
    for (const LvSerialNumberTypeWrapper &kind : LabelConfig::serialTypeWrappers())
        kinds.append(osTr(kind.nameKey));
    EditDropdownButtonArgs kind;
    kind.title = osTr(QStringLiteral("serial_radix"));
    kind.value = info ? osTr(info->getSerialTypeWrapper().nameKey) : QString();
    kind.items = kinds;
    kind.onChanged = [selection](int index) { SerialEdits::chooseKind(selection, index); };
    rows.row<EditDropdownButton>(QStringLiteral("kind"), topGap_)->configure(kind);

    // Start value and increment side by side.
    auto *pair = rows.row<EditRowGroup>(QStringLiteral("start"), kRowGap);
    EditRows &parts = pair->rows();
    parts.begin();
    auto *start = parts.row<CaptionedField>(QStringLiteral("serial"), 0, 1);
    start->caption->setTitle(osTr(QStringLiteral("serial_initial")));
    EditTextFiledArgs serial;
    serial.text = info ? info->getSerial() : QString();
    serial.maxLines = 1;
    serial.maxLength = int(SerialEdits::maxStr(info.get()).size());
    const auto kindNow = info ? info->getSerialTypeWrapper().type : LvSerialNumberType::radix_10;
    if (kindNow == LvSerialNumberType::letter_exclude_I_O || kindNow == LvSerialNumberType::number_letter_exclude_I_O)
        serial.inputFilters = {std::make_shared<NoIOFilter>()};
    serial.onChange = [selection](const QString &text) { SerialEdits::editSerial(selection, text); };
    serial.onCommit = [selection](const QString &text) { SerialEdits::commitSerial(selection, text); };
    start->field->setObjectName(QStringLiteral("serial"));
    start->field->configure(serial);

    EditNumberBoxArgs interval;
    interval.title = osTr(QStringLiteral("serial_interval"));
    interval.integer = true;
    interval.minimum = 0;
    interval.maximum = SerialEdits::kMaxInterval;
    interval.smallChange = 1;
    interval.largeChange = 10;
    interval.precision = 0;
    interval.value = info ? info->getInterval() : 0;
    interval.onChange = [selection](FluentNumberBox::Value v) {
        SerialEdits::setInterval(selection, v, EditApplyMode::live);
    };
    interval.onCommit = [selection](FluentNumberBox::Value v) -> FluentNumberBox::Value {
        if (!v) {
            const auto node = selection.alive().infoNode();
            return node ? std::optional<double>(node->getInterval()) : std::nullopt;
        }
        SerialEdits::setInterval(selection, v, EditApplyMode::conditional);
        return std::nullopt;
    };
    auto *intervalBox = parts.row<EditNumberBox>(QStringLiteral("interval"), kColumnGap, 1);
    intervalBox->setObjectName(QStringLiteral("serial_interval"));
    intervalBox->configure(interval);
    parts.end();

    // Prefix and suffix: any text, the empty one included.
    const struct {
        const char *key;
        std::optional<QString> value;
        void (*write)(const SerialEdits::Selection &, const QString &, EditApplyMode);
    } affixes[] = {{"serial_prefix", info ? info->getPrefix() : std::nullopt, &SerialEdits::setPrefix},
                   {"serial_suffix", info ? info->getSuffix() : std::nullopt, &SerialEdits::setSuffix}};
    for (const auto &affix : affixes) {
        auto *row = rows.row<CaptionedField>(QString::fromLatin1(affix.key), kRowGap);
        row->caption->setTitle(osTr(QString::fromLatin1(affix.key)));
        EditTextFiledArgs field;
        field.text = affix.value.value_or(QString());
        field.maxLines = 1;
        const auto write = affix.write;
        field.onChange = [selection, write](const QString &text) { write(selection, text, EditApplyMode::live); };
        field.onCommit = [selection, write](const QString &text) {
            write(selection, text, EditApplyMode::conditional);
        };
        row->field->setObjectName(QString::fromLatin1(affix.key));
        row->field->configure(field);
    }
}
