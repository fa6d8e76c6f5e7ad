// tagwell-dev gallery: every control of the application kit in its main states, one PNG each.
#include "dev_command.h"

#include "design/bn_alert_dialog.h"
#include "design/bn_alert_message_widget.h"
#include "design/bn_button.h"
#include "design/bn_checkbox.h"
#include "design/bn_circle_border.h"
#include "design/bn_click.h"
#include "design/bn_dialog_card.h"
#include "design/bn_dialog_text_field.h"
#include "design/bn_divider_border.h"
#include "design/bn_empty_page.h"
#include "design/bn_icons.h"
#include "design/bn_link_text.h"
#include "design/bn_loading_widget.h"
#include "design/bn_network_image.h"
#include "design/bn_number_pagination.h"
#include "design/bn_segmented_control.h"
#include "design/bn_single_picker_dialog.h"
#include "design/bn_single_picker_widget.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "design/bn_toast_widget.h"
#include "design/design_translation.h"
#include "design/rotation_animation_tap.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace gallery_dev {

constexpr int kMargin = 16;
constexpr QRgb kBackdrop = 0xFFE9EBEF;

class Gallery {
public:
    Gallery(QDir dir, QTextStream &out) : m_dir(std::move(dir)), m_out(out) {}

    // Lays the widget out at its preferred size (or the given one) and saves it on a light backdrop.
    bool save(const QString &name, QWidget *widget, QSize size = {})
    {
        std::unique_ptr<QWidget> owner(widget);
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->show();
        if (size.isValid())
            widget->resize(size);
        else
            widget->adjustSize();
        QApplication::processEvents();
        QImage image(widget->size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32);
        image.fill(QColor::fromRgba(kBackdrop));
        QPainter painter(&image);
        widget->render(&painter, QPoint(kMargin, kMargin), QRegion(), QWidget::DrawChildren);
        painter.end();
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        if (!image.save(path)) {
            m_failed = true;
            return false;
        }
        m_out << path << '\n';
        ++m_count;
        return true;
    }
    bool failed() const { return m_failed; }
    int count() const { return m_count; }

private:
    QDir m_dir;
    QTextStream &m_out;
    bool m_failed = false;
    int m_count = 0;
};

void hover(QWidget *widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &enter);
}

BNButtonOptions sampleButton()
{
    BNButtonOptions o;
    o.onTap = [] {};
    o.text = QStringLiteral("Print");
    o.icon = BNIcons::refresh(16);
    o.spacing = 6;
    o.height = 32;
    o.padding = QMargins(16, 0, 16, 0);
    o.cornerRadius = 8;
    o.clipRadius = 8;
    o.fillColor = Qt::white;
    o.selectedFillColor = QColor::fromRgba(0xFFEBF0FA);
    o.textStyle = BNTextStyle{QColor::fromRgba(0xFF484A4D), 12, 400, std::nullopt};
    o.selectedTextStyle = BNTextStyle{QColor::fromRgba(0xFF3370FF), 12, 600, std::nullopt};
    o.border = BNBorderSide{1, QColor::fromRgba(0xFFE1E1E1)};
    o.hoverBorder = BNBorderSide{1, QColor::fromRgba(0xFF3370FF)};
    o.selectedBorder = BNBorderSide{1, QColor::fromRgba(0xFF3370FF)};
    return o;
}

QWidget *inCard(QWidget *view)
{
    return new BNDialogCard(view, 8, 8, 0);
}

void installSampleTexts()
{
    static const QHash<QString, QString> texts{
        {DesignTranslation::kSure, QStringLiteral("Sure")},
        {DesignTranslation::kCancel, QStringLiteral("Cancel")},
        {DesignTranslation::kTip, QStringLiteral("Tip")},
        {DesignTranslation::kChoose, QStringLiteral("Please choose")},
    };
    DesignTranslation::install([](const QString &key) -> std::optional<QString> {
        if (auto it = texts.find(key); it != texts.end())
            return *it;
        return std::nullopt;
    });
}

int runGallery(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    if (args.contains(QStringLiteral("--help")) || at < 0 || at + 1 >= args.size()) {
        (args.contains(QStringLiteral("--help")) ? out : err)
            << "usage: tagwell-dev gallery --out DIR\n"
               "Renders every control of the application kit in its main states to DIR/<control>_<state>.png.\n";
        return args.contains(QStringLiteral("--help")) ? 0 : 2;
    }
    QDir dir(args.at(at + 1));
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "gallery: cannot create " << dir.path() << '\n';
        return 1;
    }
    installSampleTexts();
    Gallery g(dir, out);

    // Buttons in their states.
    g.save("button_normal", new BNButton(sampleButton()));
    {
        auto *hovered = new BNButton(sampleButton());
        hover(hovered);
        g.save("button_hovered", hovered);
    }
    {
        BNButtonOptions o = sampleButton();
        o.selected = true;
        g.save("button_selected", new BNButton(o));
        o.selected = false;
        o.onTap = nullptr;
        g.save("button_disabled", new BNButton(o));
    }

    // Alerts and dialogs.
    g.save("alert_message",
           inCard(new BNAlertDialog(new BNAlertMessageWidget("Whether to delete this template? The file cannot be "
                                                             "restored after deletion."),
                                    "Cancel", {}, "Delete template", [] {
                                        BNAlertOptions o;
                                        o.positiveText = "Delete";
                                        o.warning = true;
                                        return o;
                                    }())));
    {
        BNAlertOptions o;
        o.hidePositive2 = false;
        o.positiveText = "Replace";
        o.positiveText2 = "Keep both";
        o.constraints = {BNAlertDialog::kWidth, QWIDGETSIZE_MAX, 0, BNAlertDialog::kMaxHeight};
        g.save("alert_three_buttons",
               inCard(new BNAlertDialog(new BNAlertMessageWidget("A file of the same name already exists."),
                                        "Cancel", {}, "Tip", o)));
    }
    {
        auto *controller = new BNTextController("Shipping label");
        auto *field = new BNDialogTextField({"Please input here", controller, -1, {}, {}});
        controller->setParent(field);
        BNAlertOptions o;
        o.dismissAfterClick = false;
        g.save("alert_input", inCard(new BNAlertDialog(field, "Cancel", {}, "Rename", o)));
    }
    g.save("dialog_text_field_empty", new BNDialogTextField({"Please input here", nullptr, -1, {}, {}}), {300, 40});
    g.save("picker_dialog", inCard(new BNSinglePickerDialog({"Male", "Female", "Secret"}, "Gender", "Please choose",
                                                            std::nullopt, "Sure", "Cancel")));
    g.save("picker_dialog_chosen", inCard(new BNSinglePickerDialog({"Male", "Female", "Secret"}, "Gender",
                                                                   "Please choose", 1, "Sure", "Cancel")));
    g.save("picker_list", new BNDialogCard(new BNSinglePickerWidget({"Sheet1", "Sheet2", "Orders 2026"}, 1, 220, {},
                                                                    {}),
                                           4, 2, 1));

    // Loading overlay and toast.
    g.save("loading_empty", new BNLoadingWidget(QString()));
    g.save("loading_message", new BNLoadingWidget("Waiting..."));
    g.save("toast", new BNToastWidget("Saved successfully"));

    // Text field.
    {
        BNTextField::Options o;
        o.hint = "Type a value";
        o.textStyle = BNTextStyle{QColor::fromRgba(0xFF484A4D), 13, 400, std::nullopt};
        g.save("text_field_hint", new BNTextField(o), {200, 28});
    }

    // Check boxes.
    g.save("checkbox_unchecked", BNCheckbox::general([](BNCheckbox::Value) {}, false));
    g.save("checkbox_checked", BNCheckbox::general([](BNCheckbox::Value) {}, true));
    g.save("checkbox_mixed", BNCheckbox::general([](BNCheckbox::Value) {}, std::nullopt, false, {}, true));
    g.save("checkbox_disabled", BNCheckbox::general({}, true, true));

    // Small views.
    g.save("segmented_control",
           new BNSegmentedControl({0, 90, 180, 270}, [](const QVariant &v) { return v.toString() + QChar(0xB0); }, 90,
                                  {}),
           {320, 32});
    for (int current : {0, 5, 9})
        g.save(QStringLiteral("page_bar_%1").arg(current), new BNNumberPagination(10, current, {}), {480, 40});
    g.save("empty_page", new BNEmptyPage(QString(), "No templates yet"), {300, 120});
    g.save("link_text", new BNLinkText("Write to support@tagwell.io or see https://help.example.com/labels",
                                       BNTextStyle{QColor::fromRgba(0xFF484A4D), 14, 400, std::nullopt}, {}),
           {300, 60});
    g.save("circle_border", new BNCircleBorder(4, 8, QColor::fromRgba(0xFF3370FF), Qt::white, new QWidget), {60, 60});
    {
        auto *cell = new QWidget;
        auto *click = new BNClick(new QLabel("Row"), {},
                                  BNClickOptions{0,
                                                 BNBoxDecoration{Qt::white, 0, std::nullopt,
                                                                 BNDividerBorder(1, QColor::fromRgba(0xFFE1E1E1),
                                                                                 {DividerBorderPosition::bottom,
                                                                                  DividerBorderPosition::right})},
                                                 std::nullopt});
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(click);
        g.save("divider_border", cell, {160, 40});
    }
    g.save("rotation_tap", new RotationAnimationTap(BNIcons::refresh(20), {20, 20}, {}));
    {
        BNNetworkImageOptions o;
        o.width = 80;
        o.height = 80;
        o.placeholder = new QLabel("no picture");
        g.save("network_image_empty", new BNNetworkImage(QString(), o));
    }

    DesignTranslation::install({});
    if (g.failed()) {
        err << "gallery: could not write every picture to " << dir.path() << '\n';
        return 1;
    }
    out << g.count() << " pictures in " << dir.path() << '\n';
    return 0;
}

} // namespace gallery_dev

TAGWELL_DEV_COMMAND("gallery", "render the application kit's controls to PNG files (--out DIR)",
                    gallery_dev::runGallery);
