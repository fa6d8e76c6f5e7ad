/*
 * Holds a working copy of the connected printer's settings, narrows the catalogue's pick lists to
 * what that printer offers, and sends and saves the result. The constructor builds the option
 * lists first, then the current choices from them, then the length texts. Picks change only those
 * choices and call updateUI; they reach neither the printer nor the store before onSend. onSend
 * blocks a second run and leaves the work to sendSettings, which writes printer commands before it
 * saves. Several isShow tests also decide which values sendSettings fills in. learnLabelGap runs
 * apart from this, on the stored paper type.
 */
#include "views/device/set/device_set_util.h"

#include "app/utils/app_overlay.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/catalogues.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "async/failure_text.h"
#include "async/future_await.h"
#include "async/when_finished.h"
#include "design/bn_dialog_helper.h"
#include "nubo/esc_args.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"
#include "views/dialog/dialog_registry.h"

#include <QDebug>
#include <QPointer>
#include <QPromise>

#include <cmath>
#include <memory>

namespace {

// The speeds and densities a printer can be set to; a catalogue bound outside them is cut to them.
constexpr int kMaxSpeed = 12;
constexpr int kMaxDensity = 15;

// The bounds count positions from 1; they are not compared with the entries. With first 2, last 20
// and limit 12 they become 2 and 12, and mid(1, 11) returns the second to twelfth entries, or
// fewer if the list is shorter. A bound of 0 is raised to 1, and reversed bounds give an empty
// list.
template <class T>
QList<T> between(const QList<T> &list, int first, int last, int limit)
{
    first = std::clamp(first, 1, limit);
    last = std::clamp(last, 1, limit);
    return first > last ? QList<T>() : list.mid(first - 1, last - first + 1);
}

// Without a match the first option is taken, so a stored value that is not on offer still yields a
// usable choice. An empty list yields a default-constructed T.
template <class T, class Same>
T chosen(const QList<T> &options, Same same)
{
    for (const T &option : options)
        if (same(option))
            return option;
    return options.isEmpty() ? T() : options.first();
}

template <class T, class Same>
std::optional<int> indexOf(const QList<T> &options, Same same)
{
    for (qsizetype at = 0; at < options.size(); ++at)
        if (same(options[at]))
            return int(at);
    return std::nullopt;
}

// The picker over options at box; the pick replaces the choice.
template <class T, class Label, class Same>
void pick(DeviceSetUtil *util, QWidget *box, const QList<T> &options, Label label, Same same, T &choice)
{
    BNPickerOptions picker;
    picker.targetContext = box;
    picker.selectedIndex = indexOf(options, same);
    // The continuation keeps choice by reference, so choice must be a member of util: with util as
    // the context, it does not run once util is destroyed. An empty result leaves the choice
    // alone.
    BNDialogHelper::showSinglePickerDialog<T>(label, options, picker)
        .then(util, [util, &choice](const std::optional<T> &picked) {
            if (!picked)
                return;
            choice = *picked;
            util->updateUI();
        });
}

// Code 2 means transparent black label paper here but folded black label paper in typeOf, so the
// two mappings cannot be merged.
nubo::TypeM8 typeM8(int paperType)
{
    switch (paperType) {
    case 1:
        return nubo::TypeM8::continuousReelPaper;
    case 2:
        return nubo::TypeM8::transparentBlackLabelPaper;
    default:
        return nubo::TypeM8::noDryAdhesivePaper;
    }
}

nubo::Type typeOf(int paperType, nubo::Type otherwise)
{
    switch (paperType) {
    case 0:
        return nubo::Type::noDryAdhesivePaper;
    case 1:
        return nubo::Type::continuousReelPaper;
    case 2:
        return nubo::Type::foldedBlackLabelPaper;
    default:
        return otherwise;
    }
}

// The paper-type command of the printer's family.
QByteArray paperTypeCommand(const DeviceConfigBean &config, int paperType, bool calibrating)
{
    nubo::GenericESC set = PrinterManager::rawESC();
    if (config.is_m8_model) {
        // Confirm sends any unknown code as continuous paper, calibration as non-dry adhesive paper.
        set.push(nubo::EPaperTypeM8(calibrating || (paperType >= 0 && paperType <= 2) ? typeM8(paperType)
                                                                                       : nubo::TypeM8::continuousReelPaper));
    } else {
        set.push(nubo::EPaperType(typeOf(paperType, calibrating ? nubo::Type::noDryAdhesivePaper
                                                                : nubo::Type::continuousReelPaper)));
    }
    return set.command().bytes();
}

} // namespace

DeviceSetUtil::DeviceSetUtil(CurrentPrinter &printer, const Catalogues &catalogues,
                             std::shared_ptr<nubo::BleClock> clock, QObject *parent)
    : QObject(parent), inchUnit(UnitUtil::isInch()), attribute(printer.device().attribute), printer_(printer),
      catalogues_(catalogues), clock_(std::move(clock))
{
    // A printer that AttributeTool does not include by name gets the full speed, density and
    // print-after lists, without regard to its attribute limits.
    const bool supported = AttributeTool::include(printer.device().name);
    const PrintPickLists &lists = catalogues.pickLists.get();

    speedOptions = supported ? between(lists.speed, attribute.speed_min, attribute.speed_max, kMaxSpeed) : lists.speed;
    PrintSpeedBean byPrinter;
    byPrinter.value = 0;
    byPrinter.inchValue = QStringLiteral("1 inch/s");
    byPrinter.mmValue = QStringLiteral("25.4 mm/s");
    // sendSettings turns value 0 into enableDefSpeed. The entry goes in after the cut, because
    // between counts catalogue positions, and at the front, because both the default and the
    // no-match case below take the first option.
    speedOptions.prepend(byPrinter);
    densityOptions =
        supported ? between(lists.density, attribute.density_min, attribute.density_max, kMaxDensity) : lists.density;
    densityOptions.prepend(0);
    printAfterOptions = supported ? matchPrintAfterList() : lists.printAfter;
    printMethodOptions = lists.printMethod;
    printVirtualizeOptions = lists.printVirtualize;
    escDensityOptions = lists.escDensity;
    escLocationOptions = lists.escLocation;
    paperOptions = matchPaperList();
    lineDotOptions = lists.lineDot;

    speed = attribute.enable_def_speed
                ? speedOptions.first()
                : chosen(speedOptions, [&](const PrintSpeedBean &s) { return s.value == attribute.print_speed_value; });
    // A stored density that is not among the options becomes 0, the default entry, just as an
    // unmatched speed does.
    densityValue = !attribute.enable_def_density && densityOptions.contains(attribute.print_density_value)
                       ? attribute.print_density_value
                       : 0;
    printAfter = chosen(printAfterOptions, [&](const PrintAfterBean &a) { return a.printAfter == attribute.print_after; });
    printMethod = chosen(printMethodOptions, [&](const PrintMethodBean &m) { return m.printMethod == attribute.print_method; });
    printVirtualize = chosen(printVirtualizeOptions,
                             [&](const PrintVirtualizeBean &v) { return v.printVirtualize == attribute.isVirtualize; });
    escDensity = chosen(escDensityOptions, [&](const PrintDensityBean &d) { return d.density == attribute.esc_density_value; });
    escLocation = chosen(escLocationOptions,
                         [&](const PrintLocationBean &l) { return l.location == attribute.esc_location_value; });
    paper = chosen(paperOptions, [&](const PrintPaperBean &p) { return p.paperType == attribute.paperType; });
    lineDotValue = lineDotOptions.contains(attribute.print_after_dot) ? attribute.print_after_dot : 0;

    // lengthValue later compares each field with a fresh lengthText of the same attribute to see
    // whether it was edited, so inchUnit must not change after these texts are set.
    contentMarginText.setText(lengthText(attribute.print_content_margin));
    marginText.setText(lengthText(attribute.print_margin));
    offsetText.setText(lengthText(attribute.print_offset));
    offsetXText.setText(lengthText(attribute.print_offset_x));
    offsetYText.setText(lengthText(attribute.print_offset_y));
}

void DeviceSetUtil::updateUI()
{
    if (refreshCallback)
        refreshCallback();
}

QString DeviceSetUtil::lengthText(double mm) const
{
    if (inchUnit)
        return QString::number(UnitUtil::inch(mm), 'f', 2);
    // Truncation goes towards zero: 3.7 shows as 3 and -3.7 as -3. The integer cast also turns the
    // negative zero that -0.5 leaves into a plain 0.
    return QString::number(qint64(std::trunc(mm)));
}

double DeviceSetUtil::lengthValue(const BNTextController &text, double stored) const
{
    // The shown text is rounded or cut, so an untouched field must not be parsed: a stored 3.7
    // shows as 3 and would be saved as 3.
    if (text.text() == lengthText(stored))
        return stored;
    bool ok = false;
    const double value = text.text().toDouble(&ok);
    // Empty or unreadable text counts as 0, not as the stored value.
    if (!ok)
        return 0;
    return inchUnit ? UnitUtil::mm(value) : value;
}

QString DeviceSetUtil::densityText(int value)
{
    return value == 0 ? LocaleTextUtil::text(QStringLiteral("generic_default")) : QString::number(value);
}

// sendSettings also uses this test for density, virtualize and the paper offset, so a change here
// reaches beyond the speed.
bool DeviceSetUtil::isShowSpeed() const
{
    return attribute.command == QLatin1String("TSPL");
}

bool DeviceSetUtil::isShowPrintAfter() const
{
    return attribute.command == QLatin1String("TSPL") || !attribute.print_after_list.isEmpty();
}

bool DeviceSetUtil::isShowPrintMethod() const
{
    return attribute.command == QLatin1String("TSPL") && attribute.print_method_list.contains(QStringLiteral("TRANSFER"));
}

bool DeviceSetUtil::isShowESCDensity() const
{
    return attribute.command == QLatin1String("ESC") && attribute.enable_density_set;
}

bool DeviceSetUtil::isShowESCLocation() const
{
    return attribute.command == QLatin1String("ESC") && attribute.enable_location_set;
}

// Anything but ESC passes, including an empty or unknown command.
bool DeviceSetUtil::isShowHorizontal() const
{
    return attribute.command != QLatin1String("ESC");
}

bool DeviceSetUtil::isShowLineDot() const
{
    return attribute.command == QLatin1String("ESC") && attribute.is_quillet_print;
}

bool DeviceSetUtil::isShowPaperMargin() const
{
    return attribute.command == QLatin1String("TSPL") && attribute.paperType != 1;
}

// Looks at the picked paper, so the answer changes as soon as continuous paper (1) is picked,
// before any confirm.
bool DeviceSetUtil::isShowCalibration() const
{
    return attribute.enable_calibration && paper.paperType != 1;
}

QList<PrintPaperBean> DeviceSetUtil::matchPaperList() const
{
    const QList<PrintPaperBean> &all = catalogues_.pickLists.get().paper;
    auto keyed = [&](const QString &key) {
        return chosen(all, [&](const PrintPaperBean &p) { return p.paperTypeString == key; });
    };
    // This flag overrides paper_type_list and leaves a single type. If the catalogue lacks the
    // key, chosen returns its first paper instead.
    if (attribute.is_quillet_print)
        return {keyed(attribute.command == QLatin1String("ESC") ? QStringLiteral("CONTINUE") : QStringLiteral("GAP"))};
    if (attribute.paper_type_list.isEmpty())
        return all;
    QList<PrintPaperBean> list;
    for (const PrintPaperBean &p : all)
        if (attribute.paper_type_list.contains(p.paperTypeString))
            list << p;
    return list;
}

QList<PrintAfterBean> DeviceSetUtil::matchPrintAfterList() const
{
    const QList<PrintAfterBean> &all = catalogues_.pickLists.get().printAfter;
    if (attribute.print_after_list.isEmpty() || all.isEmpty())
        return all;
    // The first catalogue entry stays whatever the printer lists, and the rest keep catalogue
    // order. With A, B, C in the catalogue and C, A from the printer the result is A, C; the
    // comparison with the first entry prevents a second A.
    QList<PrintAfterBean> list = {all.first()};
    for (const PrintAfterBean &a : all)
        if (attribute.print_after_list.contains(a.printAfterString) && a.printAfter != all.first().printAfter)
            list << a;
    return list;
}

// This picker and those below differ in their list, their label and the value that identifies an
// option. Comparing that one value is enough to mark the current choice, so the beans need no
// equality operator.
void DeviceSetUtil::onSpeed(QWidget *box)
{
    pick<PrintSpeedBean>(this, box, speedOptions, [this](const PrintSpeedBean &s) { return speedText(s); },
                         [this](const PrintSpeedBean &s) { return s.value == speed.value; }, speed);
}

void DeviceSetUtil::onDensity(QWidget *box)
{
    pick<int>(this, box, densityOptions, &DeviceSetUtil::densityText, [this](int d) { return d == densityValue; },
              densityValue);
}

void DeviceSetUtil::onPrintAfter(QWidget *box)
{
    pick<PrintAfterBean>(this, box, printAfterOptions, [](const PrintAfterBean &a) { return a.printAfterDes; },
                         [this](const PrintAfterBean &a) { return a.printAfter == printAfter.printAfter; }, printAfter);
}

void DeviceSetUtil::onPrintMethod(QWidget *box)
{
    pick<PrintMethodBean>(this, box, printMethodOptions, [](const PrintMethodBean &m) { return m.printMethodDes; },
                          [this](const PrintMethodBean &m) { return m.printMethod == printMethod.printMethod; },
                          printMethod);
}

void DeviceSetUtil::onPrintVirtualize(QWidget *box)
{
    pick<PrintVirtualizeBean>(
        this, box, printVirtualizeOptions, [](const PrintVirtualizeBean &v) { return v.printMethodDes; },
        [this](const PrintVirtualizeBean &v) { return v.printVirtualize == printVirtualize.printVirtualize; },
        printVirtualize);
}

void DeviceSetUtil::onESCDensity(QWidget *box)
{
    pick<PrintDensityBean>(this, box, escDensityOptions, [](const PrintDensityBean &d) { return d.densityDes; },
                           [this](const PrintDensityBean &d) { return d.density == escDensity.density; }, escDensity);
}

void DeviceSetUtil::onESCLocation(QWidget *box)
{
    pick<PrintLocationBean>(this, box, escLocationOptions, [](const PrintLocationBean &l) { return l.locationDes; },
                            [this](const PrintLocationBean &l) { return l.location == escLocation.location; },
                            escLocation);
}

void DeviceSetUtil::onPaper(QWidget *box)
{
    pick<PrintPaperBean>(this, box, paperOptions, [](const PrintPaperBean &p) { return p.paperTypeDes; },
                         [this](const PrintPaperBean &p) { return p.paperType == paper.paperType; }, paper);
}

void DeviceSetUtil::onLineDot(QWidget *box)
{
    pick<int>(this, box, lineDotOptions, [](int n) { return QString::number(n); },
              [this](int n) { return n == lineDotValue; }, lineDotValue);
}

QFuture<bool> DeviceSetUtil::onSend()
{
    // A second confirm during a running one gets false at once and sends nothing.
    if (sending_)
        return QtFuture::makeReadyFuture(false);
    sending_ = true;
    // One handler for every ending: a cancelled or oddly failed send must not leave sending_ set.
    auto promise = std::make_shared<QPromise<bool>>();
    // QPromise cannot be copied, so it is shared with the handler, which finishes it after this
    // function has returned.
    promise->start();
    whenFinished(sendSettings(), this, [this, promise](QFuture<bool> done) {
        // Cleared before valueOf, which can throw, and before finish, so that whoever waits on the
        // future can confirm again straight away.
        sending_ = false;
        bool sent = false;
        try {
            // A send that ended without a value counts as not sent. Exceptions are logged and give
            // the same false, so they do not travel on to the caller.
            sent = valueOf(done).value_or(false);
        } catch (...) {
            qWarning("the printer settings could not be sent: %s", qUtf8Printable(failureText()));
        }
        promise->addResult(sent);
        promise->finish();
    });
    return promise->future();
}

// A coroutine that writes the density command, then the paper type, and saves last. A failed write
// ends it with nothing stored, though a density command already sent is not taken back.
QFuture<bool> DeviceSetUtil::sendSettings()
{
    // The dialog may close while a command goes out; then nothing more is sent or stored.
    const QPointer<DeviceSetUtil> self(this);
    AttributeArg arg;
    if (isShowSpeed()) {
        // Value 0 sets only the flag; a value of 4 clears the flag and sets arg.speed to 4.
        // Density follows the same rule.
        arg.enableDefSpeed = speed.value == 0;
        if (speed.value != 0)
            arg.speed = speed.value;
        arg.enableDefDensity = densityValue == 0;
        if (densityValue != 0)
            arg.density = densityValue;
    }
    if (isShowPrintAfter())
        arg.printAfter = printAfter.printAfter;
    if (isShowPrintMethod())
        arg.printMethod = printMethod.printMethod;
    if (isShowSpeed())
        arg.isVirtualize = printVirtualize.printVirtualize;
    if (isShowESCDensity()) {
        nubo::GenericESC set = PrinterManager::rawESC();
        set.thickness(escDensity.density);
        const bool wrote = co_await PrinterManager::instance().safeWrite(set.command().bytes());
        // self must be tested before a member is read again, since this object may have been
        // destroyed during the wait.
        if (!wrote || !self)
            co_return false;
        arg.escDensity = escDensity.density;
    }
    if (isShowESCLocation())
        arg.escLocation = escLocation.location;
    arg.contentMargin = lengthValue(contentMarginText, attribute.print_content_margin);
    // This switch covers only the command; the paper type is stored below in either case.
    if (attribute.enable_paper_set) {
        const bool wrote =
            co_await PrinterManager::instance().safeWrite(paperTypeCommand(attribute, paper.paperType, false));
        if (!wrote || !self)
            co_return false;
    }
    if (isShowSpeed())
        arg.paperOffset = lengthValue(offsetText, attribute.print_offset);
    if (isShowPaperMargin())
        arg.paperMargin = lengthValue(marginText, attribute.print_margin);
    if (isShowHorizontal()) {
        arg.offsetX = lengthValue(offsetXText, attribute.print_offset_x);
        arg.offsetY = lengthValue(offsetYText, attribute.print_offset_y);
    }
    if (isShowLineDot())
        arg.lineDot = lineDotValue;
    arg.paperType = paper.paperType;
    // When the save fails the dialog stays open with its choices, but commands already written
    // remain in effect on their way to the printer.
    if (!AttributeTool::changeAttribute(arg)) {
        AppOverlay::toastKey(QStringLiteral("failure_save"));
        co_return false;
    }
    // Closing comes after the last use of a member, as this object may not outlive the dialog.
    dismissPrinterSetDialog();
    co_return true;
}

void DeviceSetUtil::learnLabelGap()
{
    if (!Bluetooth::connected) {
        AppOverlay::toastKey(QStringLiteral("print_disconnect"));
        return;
    }
    PrinterManager &manager = PrinterManager::instance();
    // Read afresh from the current printer, so a paper picked but not confirmed does not affect
    // the calibration.
    const int stored = printer_.device().attribute.paperType;
    nubo::GenericESC &set = manager.esc();
    // esc() hands out a reference to the manager's own builder; without clearing, commands left in
    // it would go out too.
    set.clear();
    set.raw(nubo::Raw::binary(paperTypeCommand(attribute, stored, true), false));
    // The learning starts a pause after the paper type went out; the settings page may be gone by then.
    const auto learn = [clock = clock_, &manager] {
        clock->after(calibrationPauseMs, &manager, [] { PrinterManager::instance().learnLabelGap(); });
    };
    // A report that is not ok is only logged and the learning still follows, while an exception
    // skips it and ends in onFailed. Both handlers use the manager as context and capture nothing
    // of this object, so closing the page does not stop them.
    set.write()
        .then(&manager,
              [learn](const nubo::WroteReporter &wrote) {
                  if (!wrote.ok)
                      qWarning().noquote() << "the paper type did not reach the printer before calibrating:" << wrote.error;
                  learn();
              })
        .onFailed(&manager, [] {
            qWarning("the paper type could not be sent, so the printer is not calibrated: %s", qUtf8Printable(failureText()));
        });
}
