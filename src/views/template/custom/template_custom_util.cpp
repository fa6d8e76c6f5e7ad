/*
 * Holds everything the label setup dialog edits and turns it into a TemplateBean when the user
 * confirms. loadConfig() fills the text controllers and members from a record, and the pickers and
 * edit handlers then change them. An edit that no longer agrees with the chosen preset drops that
 * preset through resetCustom(), and changed() tells the page to redraw. Records are in millimetres
 * while the texts are in the display unit, so lengths are converted on the way in and again in
 * buildRecord().
 */
#include "views/template/custom/template_custom_util.h"

#include "app/utils/app_color.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/time_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "views/dialog/dialog_registry.h"

namespace {

constexpr double kMinLengthMm = 10;
constexpr double kMaxLengthMm = 999;
constexpr double kMaxInch = 39.33;
constexpr double kMaxGapMm = 10;
constexpr int kMinColumns = 1;
constexpr int kMaxColumns = 10;
// A single column has no gap to show; the record keeps its default.
constexpr double kSingleColumnGap = 2;

// Fixed at two places: 1.9685 gives "1.97" and 2 gives "2.00". presetMatches() relies on fields
// and presets being written the same way.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

qint64 hundredths(double value)
{
    return qRound64(value * 100);
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

TemplateCustomUtil::NumberField TemplateCustomUtil::lengthField()
{
    // The inch maximum is the millimetre one rounded down: 999 / 25.4 = 39.3307. At 39.33 the
    // converted length is 998.98 mm and stays under 999.
    if (UnitUtil::isInch())
        return {TemplateCustomInputState::Kind::decimal, UnitUtil::inch(kMinLengthMm), kMaxInch};
    return {TemplateCustomInputState::Kind::whole, kMinLengthMm, kMaxLengthMm};
}

TemplateCustomUtil::NumberField TemplateCustomUtil::gapField()
{
    const auto kind = UnitUtil::isInch() ? TemplateCustomInputState::Kind::decimal : TemplateCustomInputState::Kind::whole;
    return {kind, UnitUtil::local(0), UnitUtil::local(kMaxGapMm)};
}

TemplateCustomUtil::NumberField TemplateCustomUtil::columnField()
{
    return {TemplateCustomInputState::Kind::whole, kMinColumns, kMaxColumns};
}

TemplateCustomUtil::TemplateCustomUtil(Catalogues &catalogues, const ScreenSettings &settings, QObject *parent)
    : QObject(parent), isInch(UnitUtil::isInch()), shapes(catalogues.template_shapes.get()),
      titleController(new BNTextController(this)), widthController(new BNTextController(this)),
      heightController(new BNTextController(this)), diameterController(new BNTextController(this)),
      columnController(new BNTextController(this)), gapController(new BNTextController(this)),
      catalogues_(catalogues), newTemplateName_(settings.newTemplateName)
{
    translateMenus();
}

// The order matters: the index of the first two entries is also the label type, 0 for a rectangle
// and 1 for a circle. The last string of each entry is what presetsOf() compares with a shape's
// code, so it is not translated.
void TemplateCustomUtil::translateMenus()
{
    menus = {{QString(), LocaleTextUtil::text(key("generic_rectangle")), QStringLiteral("RECTANGLE")},
             {QString(), LocaleTextUtil::text(key("generic_circle")), QStringLiteral("CIRCLE")},
             {QString(), LocaleTextUtil::text(key("generic_customize")), QStringLiteral("3")}};
}

void TemplateCustomUtil::changed()
{
    if (updateUI)
        updateUI();
}

void TemplateCustomUtil::loadConfig(const std::optional<TemplateBean> &templateBean)
{
    // Set before configData(), which reads it to decide on the title.
    isEdit = templateBean.has_value();
    configData(templateBean ? *templateBean : CacheUtil::getTemplate());
    // A catalogue fetched now serves the next opening; this dialog keeps the list it started with.
    if (!catalogues_.loaded.shapes)
        catalogues_.loadShapes().then(this, [this] { changed(); });
}

void TemplateCustomUtil::configData(const TemplateBean &templateBean)
{
    titleController->setText(templateBean.title);
    backgroundImageData = templateBean.backgroundData;
    backgroundImage = templateBean.background;
    configSize(templateBean);
    // A new label starts from the cached template but takes the suggested name instead of that
    // template's title.
    if (!isEdit)
        titleController->setText(CacheUtil::getTemplateName());
    presets = presetsOf(type);
    // The record's shape is looked up among the presets of its type. If it is found, the menu
    // shows that type; if not, the menu shows the customize entry while shapeId keeps the record's
    // value.
    if (!templateBean.shape_id.isEmpty()) {
        shapeId = templateBean.shape_id;
        preset.reset();
        for (const TemplateBean &candidate : presets)
            if (candidate.id == shapeId) {
                preset = candidate;
                break;
            }
        menuIndex = preset ? int(type) : customizeMenu;
    } else {
        menuIndex = customizeMenu;
    }
    changed();
}

// Writes a record or preset into the size, gap, column, colour and image state. The title and the
// image bytes are left to the caller.
void TemplateCustomUtil::configSize(const TemplateBean &templateBean)
{
    type = templateBean.type;
    columnController->setText(QString::number(templateBean.column_count));
    if (isInch) {
        // 50 mm is 1.9685 in and shows as "1.97".
        widthController->setText(twoDecimals(UnitUtil::inch(templateBean.width)));
        heightController->setText(twoDecimals(UnitUtil::inch(templateBean.height)));
        gapController->setText(UnitUtil::decimal0(UnitUtil::inch(templateBean.column_gap)));
    } else {
        widthController->setText(QString::number(UnitUtil::round1(templateBean.width)));
        heightController->setText(QString::number(UnitUtil::round1(templateBean.height)));
        gapController->setText(UnitUtil::decimal0(templateBean.column_gap));
    }
    // Width and diameter start out equal, so a circle's stored width appears in its diameter
    // field.
    diameterController->setText(widthController->text());
    backgroundColor = templateBean.background_color.isEmpty() ? key(defaultColor) : templateBean.background_color;
    backgroundImage = templateBean.background;
}

QList<TemplateBean> TemplateCustomUtil::presetsOf(qint64 shapeType) const
{
    // The customize entry and any type outside the menu have no presets; the check also keeps the
    // index below in range.
    if (shapeType < 0 || shapeType >= customizeMenu)
        return {};
    const QString code = menus.at(int(shapeType)).value;
    for (const ShapeBean &shape : shapes)
        if (shape.code == code)
            return shape.specifications;
    return {};
}

void TemplateCustomUtil::onCustom(QWidget *anchor)
{
    QStringList titles;
    for (const MenuBean &menu : menus)
        titles << menu.title;
    BNPickerOptions options;
    options.selectedIndex = menuIndex;
    options.targetContext = anchor;
    BNDialogHelper::showSinglePickerIndex(titles, options).then(this, [this](std::optional<int> picked) {
        // Closing the picker without a choice changes nothing, and neither does an index outside
        // the menu.
        if (!picked || *picked < 0 || *picked >= menus.size())
            return;
        menuIndex = *picked;
        shapeId.clear();
        preset.reset();
        // The background is cleared before a preset is applied, because selectPreset() writes the
        // preset's own colour and image. The other way round would wipe them.
        resetBg();
        // Choosing the customize entry keeps the type and sizes already in the fields; only the
        // link to a preset and the background are dropped.
        if (menuIndex == customizeMenu) {
            presets.clear();
        } else {
            type = menuIndex;
            presets = presetsOf(type);
            if (!presets.isEmpty())
                selectPreset(presets.first());
        }
        changed();
    });
}

void TemplateCustomUtil::selectPreset(const TemplateBean &chosen)
{
    shapeId = chosen.id;
    preset = chosen;
    configSize(chosen);
}

void TemplateCustomUtil::onCustomSize(QWidget *anchor)
{
    if (presets.isEmpty())
        return;
    QStringList titles;
    std::optional<int> selected;
    for (const TemplateBean &candidate : presets) {
        // Only the first preset with the current id is marked, even if the id occurs twice.
        if (candidate.id == shapeId && !selected)
            selected = int(titles.size());
        titles << UnitUtil::localSizeString(candidate.width, candidate.height);
    }
    BNPickerOptions options;
    options.selectedIndex = selected;
    options.targetContext = anchor;
    // The picked index refers to the list that was shown. The copy keeps it valid if presets is
    // cleared or replaced while the picker is open.
    const QList<TemplateBean> shown = presets;
    BNDialogHelper::showSinglePickerIndex(titles, options).then(this, [this, shown](std::optional<int> picked) {
        if (!picked || *picked < 0 || *picked >= shown.size())
            return;
        resetBg();
        selectPreset(shown.at(*picked));
        changed();
    });
}

void TemplateCustomUtil::changeType(qint64 shapeType)
{
    // The type is set first, because presetMatches() compares the preset with it. Moving from
    // rectangle to circle therefore drops a rectangle preset.
    type = shapeType;
    resetCustom();
    changed();
}

void TemplateCustomUtil::onChange()
{
    resetCustom();
    changed();
}

// Tells whether the fields still describe the given preset. A circle is compared by diameter only,
// against the preset's width.
bool TemplateCustomUtil::presetMatches(const TemplateBean &candidate) const
{
    using State = TemplateCustomInputState;
    if (isInch) {
        // Inch sizes are compared as text, because rounding loses the exact length: 50 mm shows as
        // "1.97", which converts back to 50.04 mm and would not equal 50.
        const auto inchText = [](double mm) { return twoDecimals(UnitUtil::inch(mm)); };
        const bool size = type == 1 ? diameterController->text() == inchText(candidate.width)
                                    : widthController->text() == inchText(candidate.width) &&
                                          heightController->text() == inchText(candidate.height);
        // The gap field shows its shortest form ("0.1"), so it is compared by value, not by text.
        const bool gap =
            hundredths(UnitUtil::inch(candidate.column_gap)) == hundredths(State::decimalReading(gapController->text()));
        if (!size || !gap)
            return false;
    } else {
        const bool size = type == 1 ? candidate.width == double(State::wholeReading(diameterController->text()))
                                    : candidate.width == double(State::wholeReading(widthController->text())) &&
                                          candidate.height == double(State::wholeReading(heightController->text()));
        if (!size || candidate.column_gap != double(State::wholeReading(gapController->text())))
            return false;
    }
    // A preset without a background image or colour accepts whatever is set. Colour case is
    // ignored, so "#ffaa00" equals "#FFAA00".
    return candidate.type == type && candidate.column_count == State::wholeReading(columnController->text()) &&
           (candidate.background.isEmpty() || candidate.background == backgroundImage) &&
           (candidate.background_color.isEmpty() ||
            candidate.background_color.compare(backgroundColor, Qt::CaseInsensitive) == 0);
}

// An edit that leaves all values equal to the preset's keeps it. Otherwise the dialog falls back
// to the customize entry, and the cleared shapeId means the record will name no shape.
void TemplateCustomUtil::resetCustom()
{
    if (preset && presetMatches(*preset))
        return;
    menuIndex = customizeMenu;
    presets.clear();
    shapeId.clear();
    preset.reset();
}

void TemplateCustomUtil::resetBg()
{
    backgroundColor = key(clearedColor);
    backgroundImage.clear();
    backgroundImageData.reset();
}

void TemplateCustomUtil::onBgColor(QWidget *anchor)
{
    const QColor start = QColor::fromRgba(AppColor::tryColorHex(backgroundColor).value_or(0xFFFFFFFF));
    // The colour may be reported after the dialog has gone, so the callback holds a guarded
    // pointer and checks it first.
    showColorDialog(anchor, start, [self = QPointer<TemplateCustomUtil>(this)](QColor, const QString &text) {
        if (!self)
            return;
        self->backgroundColor = text;
        self->resetCustom();
        self->changed();
    });
}

void TemplateCustomUtil::onBgImageAdd()
{
    const std::optional<PickedFile> picked = PickUtil::pickImage();
    if (!picked)
        return;
    // Path and bytes describe the same picture and are replaced together, so the preview cannot
    // mix an old one with a new one.
    backgroundImage = picked->path;
    backgroundImageData = picked->bytes;
    resetCustom();
    changed();
}

void TemplateCustomUtil::onBgImageDelete()
{
    backgroundImage.clear();
    backgroundImageData.reset();
    resetCustom();
    changed();
}

std::optional<TemplateBean> TemplateCustomUtil::buildRecord()
{
    using State = TemplateCustomInputState;
    // Checked before the corrections, so a missing title leaves the number fields as they were
    // typed.
    if (titleController->text().isEmpty()) {
        AppOverlay::toastKey(key("hint_rename"));
        return std::nullopt;
    }
    // Confirming straight after typing must not let a 0 mm or out-of-range size through, so every number
    // field is corrected as if it had been left.
    const auto correct = [](BNTextController *controller, const NumberField &field) {
        controller->setText(State::checkedText(field.kind, controller->text(), field.min, field.max));
    };
    // All three lengths are corrected, also those the current type does not use.
    for (BNTextController *length : {widthController, heightController, diameterController})
        correct(length, lengthField());
    correct(columnController, columnField());
    correct(gapController, gapField());

    // Reads a corrected field back in millimetres, whichever unit it is shown in.
    const auto length = [this](BNTextController *controller) {
        const double value = State::decimalReading(controller->text());
        return isInch ? UnitUtil::mm(value) : value;
    };
    TemplateBean record;
    record.title = titleController->text();
    record.type = type;
    // A circle stores its diameter as both width and height.
    record.width = type == 1 ? length(diameterController) : length(widthController);
    record.height = type == 1 ? length(diameterController) : length(heightController);
    record.background = backgroundImage;
    record.backgroundData = backgroundImageData;
    record.column_count = State::wholeReading(columnController->text());
    record.column_gap = record.column_count == 1 ? kSingleColumnGap : length(gapController);
    record.shape_id = shapeId;
    record.background_color = backgroundColor.isEmpty() ? key(defaultColor) : backgroundColor;
    record.typeToShape();
    record.openTime = TimeUtil::now_timestamp();
    return record;
}

void TemplateCustomUtil::onSend()
{
    std::optional<TemplateBean> record = buildRecord();
    if (!record)
        return;
    // The settings store is local and answers at once, so no loading overlay stands over it.
    if (!isEdit && !saveData(*record)) {
        AppOverlay::toastKey(key("failure_save"));
        return;
    }
    dismissTemplateAddDialog(record);
}

bool TemplateCustomUtil::saveData(const TemplateBean &templateBean)
{
    // Starts as true, so a title the user chose does not count as a failure. newTemplateName_ is
    // set only when the title is still the suggested name.
    bool advanced = true;
    if (templateBean.title == CacheUtil::getTemplateName())
        advanced = newTemplateName_.set(true);
    // The result is kept in a variable instead of being chained with &&, so a failure here does
    // not skip the write below. Success needs all the steps that ran to succeed.
    const bool stored = CacheUtil::setTemplate(templateBean);
    return CacheUtil::writeCustomTemplate(templateBean) && stored && advanced;
}
