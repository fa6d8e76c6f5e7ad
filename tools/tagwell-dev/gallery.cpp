// tagwell-dev gallery: every control of the application kit in its main states, one PNG each.
#include "dev_command.h"
#include "gallery.h"

#include <QFile>

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/settings.h"
#include "app/utils/setting_write.h"
#include "app/generated/app_translation.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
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
#include "design/bn_switch.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "design/bn_toast_widget.h"
#include "design/custom_radio_button.h"
#include "design/custom_text_hint.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "design/rotation_animation_tap.h"
#include "design/table_view/material_table_view.h"
#include "ostrel/label_localizations_delegate.h"
#include "fake_peripheral/scripted_printer.h"
#include "vevuzevido/localizations/editor_string_tables.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "vevuzevido/views/widgets/fluent_tooltip_bubble.h"
#include "vevuzevido/views/widgets/label_alert_dialog.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_color_picker.h"
#include "vevuzevido/views/widgets/label_dialog_base_widget.h"
#include "vevuzevido/views/widgets/label_divider.h"
#include "vevuzevido/views/widgets/label_expandable.h"
#include "vevuzevido/views/widgets/label_slider.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace gallery_dev {

// Delivers the enter event straight to the widget, so neither a real cursor nor a visible window
// is needed. No leave event follows, so the hover look lasts until the picture is taken.
void hover(QWidget *widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &enter);
}

// Returned by value, so a caller can change its copy for one state (selected, or no onTap) without
// touching the other button pictures.
BNButtonOptions sampleButton()
{
    BNButtonOptions o;
    // Does nothing, but must not be null: runGallery clears onTap to get the disabled picture.
    o.onTap = [] {};
    o.text = QStringLiteral("Print");
    o.icon = BNIcons::refresh(16);
    o.spacing = 6;
    o.height = 32;
    // The border frames the content box: padding inside it keeps the caption off the frame, which then
    // runs round the whole button.
    o.contentPadding = QMargins(16, 0, 16, 0);
    o.cornerRadius = 8;
    o.clipRadius = 8;
    o.fillColor = Qt::white;
    o.selectedFillColor = QColor::fromRgba(0xFFEBF0FA);
    o.textStyle = BNTextStyle{QColor::fromRgba(0xFF484A4D), 12, 400, std::nullopt};
    o.selectedTextStyle = BNTextStyle{QColor::fromRgba(0xFF3370FF), 12, 600, std::nullopt};
    o.border = BNBorderSide{1, QColor::fromRgba(0xFFE1E1E1)};
    o.hoverBorder = BNBorderSide{1, QColor::fromRgba(0xFF3370FF)};
    o.selectedBorder = BNBorderSide{1, QColor::fromRgba(0xFF3370FF)};
    // On the kit's grey disabled fill the caption and icon turn white, the frame grey.
    o.disabledTextStyle = BNTextStyle{Qt::white, 12, 400, std::nullopt};
    o.disabledIcon = BNIcons::refresh(16, Qt::white);
    // Reads the fill already held in the options, so a disabledFillColor assigned after this line
    // would no longer match the frame.
    o.disabledBorder = BNBorderSide{1, o.disabledFillColor};
    return o;
}

// What the screens show in place of a picture that has not come: a grey tile with a picture sign.
QWidget *imagePlaceholder(int side)
{
    QPixmap tile(side, side);
    // A new pixmap has undefined content. Clearing it first keeps the corners outside the rounded
    // tile transparent.
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFF5F5F6));
    p.drawRoundedRect(QRectF(0, 0, side, side), 4, 4);
    const QColor sign = QColor::fromRgba(0xFFBBBBBB);
    // The frame scales with the tile, while the strokes, corner radii and small offsets below stay
    // in pixels. For side 80 it starts at (24, 25.6), measures 32 by 28.8 and is centred on (40,
    // 40).
    const QRectF frame(side * 0.3, side * 0.32, side * 0.4, side * 0.36);
    p.setPen(QPen(sign, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 3, 3);
    // The hill line runs between the frame's lower corners, 3 pixels in. For side 80 it goes (27,
    // 51.4), (38, 42), (44, 47), (53, 41.44).
    p.drawPolyline(QPolygonF({QPointF(frame.left() + 3, frame.bottom() - 3), frame.center() + QPointF(-2, 2),
                              frame.center() + QPointF(4, 7), QPointF(frame.right() - 3, frame.top() + frame.height() * 0.55)}));
    p.setPen(Qt::NoPen);
    p.setBrush(sign);
    // The sun sits a tenth of the side in from the top right of the frame: for side 80, at (48,
    // 33.6) with radius 2.8.
    p.drawEllipse(QPointF(frame.right() - side * 0.1, frame.top() + side * 0.1), side * 0.035, side * 0.035);
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    auto *label = new QLabel;
    label->setPixmap(tile);
    return label;
}

// Draws a simple label picture in memory and returns it as PNG bytes: a grey frame, the text in
// the upper half and a row of bars below. The bars are only decoration and do not encode the text.
QByteArray labelCover(const QString &text, QColor ink, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 2));
    // The two-pixel pen is centred on the outline, so the rectangle is pulled in to keep the whole
    // stroke inside the image.
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    painter.setPen(ink);
    QFont font;
    // Integer division: a height of 120 gives 20-pixel letters. A height under 6 would give 0,
    // which QFont does not accept as a pixel size.
    font.setPixelSize(size.height() / 6);
    font.setBold(true);
    painter.setFont(font);
    // The bottom edge is raised by half the height to leave the lower part to the bars. At height
    // 120 the text has the rows from 8 up to 60, and the bars start at 72.
    painter.drawText(image.rect().adjusted(8, 8, -8, -size.height() / 2), Qt::AlignCenter, text);
    // Multiplying before dividing spreads the rounding over the row instead of adding it up. At
    // width 240 the usable 208 pixels put bar 0 at x 16, bar 1 at 23 and bar 27 at 216. Bar widths
    // repeat 1, 2, 3.
    for (int bar = 0; bar < 28; ++bar)
        painter.fillRect(QRect(16 + bar * (size.width() - 32) / 28, size.height() * 3 / 5, (bar % 3) + 1, size.height() / 4),
                         Qt::black);
    // The painter must let go of the image before it is encoded.
    painter.end();
    QByteArray bytes;
    // The buffer writes into the byte array above, so that array has to outlive it, and the buffer
    // must be open for writing before the image is saved.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The backdrop seen through the dimming mask that modal dialogs stand on.
QRgb maskedBackdrop()
{
    // Flattens the translucent mask onto the opaque backdrop, so that a dialog can be drawn on one
    // plain colour with no overlay behind it.
    const QColor mask = QColor::fromRgba(OverlayManager::kMaskColor);
    const QColor under = QColor::fromRgba(Gallery::kBackdrop);
    const auto over = [&](int channel, int maskChannel) {
        // Ordinary source-over blending for one channel, rounded to the nearest integer. A mask
        // channel of 0 at alpha 0.4 over a backdrop channel of 240, for instance, gives 0 + 240 *
        // 0.6 = 144.
        return int(std::round(maskChannel * mask.alphaF() + channel * (1 - mask.alphaF())));
    };
    return qRgb(over(under.red(), mask.red()), over(under.green(), mask.green()), over(under.blue(), mask.blue()));
}

// Gives the dialog pictures one common card. The picker_list picture builds its own because it
// passes other card values.
QWidget *inCard(QWidget *view)
{
    return new BNDialogCard(view, 8, 8, 0);
}

// Gives the design kit its few English captions through a lookup function. runGallery installs it
// before the first control is made and removes it after the last picture.
void installSampleTexts()
{
    // Static because the lookup below outlives this call. It also lets the lambda use the table
    // without capturing it.
    static const QHash<QString, QString> texts{
        {DesignTranslation::kSure, QStringLiteral("Confirm")},
        {DesignTranslation::kCancel, QStringLiteral("Cancel")},
        {DesignTranslation::kTip, QStringLiteral("Tip")},
        {DesignTranslation::kChoose, QStringLiteral("Please choose")},
    };
    DesignTranslation::install([](const QString &key) -> std::optional<QString> {
        if (auto it = texts.find(key); it != texts.end())
            return *it;
        // Reports a key that has no sample text, which differs from a key whose text is empty.
        return std::nullopt;
    });
}

void useScratchFolders()
{
    // The folder is deleted when this object is destroyed. As a static it lasts until the program
    // exits, whereas a plain local would remove the folder on return, while CacheHelper still
    // points into it.
    static QTemporaryDir scratch;
    // A cache that has already been set up keeps its folder, so calling this again does no harm.
    if (!CacheHelper::isInitialized())
        CacheHelper::initUnder(scratch.path());
}

// Children are passed in ready-made, so a tree is built from the leaves up, with inner calls
// supplying the list for outer ones.
ClassificationBean sampleClassification(const QString &id, const QString &name, const QList<ClassificationBean> &children)
{
    ClassificationBean bean;
    bean.id = id;
    bean.name = name;
    bean.children = children;
    return bean;
}

// Sample rows chosen for their awkward cases: a repeated heading, an empty cell, a long note and a
// row shorter than the header.
DataSourceBean sampleSheet()
{
    DataSourceBean sheet;
    sheet.sheets = {QStringLiteral("Sheet1")};
    // Eight headings, with "Name" at positions 0 and 3, so a column cannot be told by its heading
    // alone. The Honey row fills only the first three.
    sheet.head = {"Name", "Code", "Price", "Name", "Note", "Shelf", "Supplier", "Batch"};
    sheet.data = {
        {"Green tea", "6901234567892", "12.50", "Tea 250 g", "Keep dry and away from direct sunlight", "A3", "Hill Farm",
         "2026-11"},
        {"Black tea", "6901234567908", "9.80", "Tea 100 g", "", "A4", "Hill Farm", "2026-12"},
        {"Honey", "6901234567915", "23.00"}, // a short row: its missing cells stay empty
        {"Oat biscuits", "6901234567922", "4.20", "Biscuits", "Contains gluten", "C1", "Mill & Sons", "2027-01"},
    };
    return sheet;
}

// Presses the switch and lets the thumb stretch fully.
void pressSwitch(BNSwitchContent *control)
{
    // Only the press is sent. Without a release the switch stays in its pressed state for the
    // picture.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    // Jumps to the end of the animation instead of waiting for timers, so the picture does not
    // depend on how fast the machine runs.
    control->reactionAnimation()->setCurrentTime(BNSwitchContent::kReactionMs);
}

// The Tab reason marks the focus as coming from the keyboard rather than from a click. The event
// is only delivered to the widget: the application's real focus does not move, so hasFocus() does
// not turn true through this.
void focusByKeyboard(QWidget *widget)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &focus);
}

// Moves the mark's animation to its end and returns the same button, so the call can stand inside
// g.save. Any hover or press has to be sent before it, as that is the state being completed.
QWidget *finished(FluentRadioButton *button)
{
    button->markAnimation()->setCurrentTime(FluentRadioButton::kChangeMs);
    return button;
}

// The editor kit: its button in each state and its dialogs.
void editorKitPictures(Gallery &g)
{
    // Comes before any editor widget is built, because captions such as the osTr delete text below
    // are looked up at construction.
    EditorLocalizationsString::registerEditorLanguages(QLocale(galleryLocale()));
    // Builds a fresh button on each call from shared defaults, so every state picture differs only
    // in what its adjust function changes.
    const auto button = [](auto adjust) {
        LabelButtonOptions o;
        o.onPressed = [] {};
        o.icon = BNIcons::refresh(20);
        o.text = QStringLiteral("Refresh");
        o.direction = Qt::Vertical;
        o.spacing = 4;
        o.padding = QMargins(8, 6, 8, 6);
        o.radius = 4;
        o.color = Qt::white;
        o.selectedColor = QColor::fromRgba(0xFFEEF3FF);
        o.textStyle = BNTextStyle{QColor::fromRgba(0xFF484A4D), 12, 400, std::nullopt};
        o.selectedTextStyle = BNTextStyle{QColor::fromRgba(0xFF3370FF), 12, 600, std::nullopt};
        o.disabledTextStyle = BNTextStyle{QColor::fromRgba(0xFFBBBBBB), 12, 400, std::nullopt};
        o.disabledIcon = BNIcons::refresh(20, QColor::fromRgba(0xFFBBBBBB));
        // Runs after all the defaults are set, so it can override them or, as the row button does,
        // reuse them.
        adjust(o);
        return new LabelButton(o);
    };
    g.save("editor_button", button([](LabelButtonOptions &) {}));
    {
        LabelButton *hovered = button([](LabelButtonOptions &) {});
        hover(hovered);
        g.save("editor_button_hovered", hovered);
    }
    {
        LabelButton *pressed = button([](LabelButtonOptions &) {});
        // Brings the button to its natural size first, so that it handles the press at a proper
        // size rather than the one an unshown widget starts with.
        pressed->adjustSize();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(pressed, &press);
        g.save("editor_button_pressed", pressed);
    }
    g.save("editor_button_selected", button([](LabelButtonOptions &o) { o.selected = true; }));
    g.save("editor_button_disabled", button([](LabelButtonOptions &o) { o.disabled = true; }));
    g.save("editor_button_row", button([](LabelButtonOptions &o) {
        o.direction = Qt::Horizontal;
        o.spacing = 6;
        o.border = BNBorderSide{1, QColor::fromRgba(0xFFE4E7ED)};
        // As with the kit's button, padding inside the border keeps one frame round the whole button.
        o.contentPadding = o.padding;
        // Cleared only after its value has moved to contentPadding. In the other order both would
        // end up zero and the caption would touch the border.
        o.padding = QMargins();
    }));
    g.save("editor_alert",
           LabelAlertDialog::frame(nullptr, QStringLiteral("Rename the variable \"Price\" in every text?")), {},
           maskedBackdrop());
    {
        // Each alert variant starts from fresh options in its own block, so no setting leaks from
        // one picture into the next.
        LabelAlertOptions o;
        o.showCancelBtn = false;
        o.title = QStringLiteral("Two-colour printing");
        g.save("editor_alert_confirm_only",
               LabelAlertDialog::frame(nullptr, QStringLiteral("Only red and black print on this label."), o), {},
               maskedBackdrop());
    }
    {
        LabelAlertOptions o;
        // The caption comes from the editor strings registered at the top of this function, so it
        // follows the chosen language, unlike the English sample texts around it.
        o.confirmText = osTr(QStringLiteral("tbar_delete"));
        o.confirmBgColor = QColor::fromRgba(LabelAlertDialog::kDeleteColor);
        g.save("editor_alert_delete",
               LabelAlertDialog::frame(nullptr, QStringLiteral("Delete the variable \"Price\"?"), o), {},
               maskedBackdrop());
    }
    {
        LabelDialogOptions o;
        o.title = QStringLiteral("Variables");
        o.content = new QLabel(QStringLiteral("  (content)"));
        o.width = 360;
        o.height = 220;
        o.bottomPadding = QMargins(20, 0, 20, 16);
        g.save("editor_dialog_frame", new LabelDialogBaseWidget(o), {}, maskedBackdrop());
    }
    {
        auto *stage = new QWidget;
        // The bubble needs a parent to be placed in. The anchor x of 110 below is the middle of
        // this 220-pixel stage, which leaves equal room on both sides.
        stage->setFixedSize(220, 70);
        auto *bubble = new FluentTooltipBubble(QStringLiteral("Invoice.label"), FluentTooltip::kPadding,
                                               FluentTooltip::kTextStyle, stage);
        bubble->place(QPoint(110, 4), FluentTooltip::kVerticalOffset, true, FluentTooltip::kScreenMargin);
        g.save("editor_tooltip", stage);
    }
    {
        LabelSliderOptions o;
        o.value = 35;
        o.onChanged = [](double) {};
        g.save("editor_slider", new LabelSlider(o), {260, 40});
        // Reuses the options of the first slider, so the two pictures differ only in the integer
        // flag and the value.
        o.integer = true;
        o.value = 80;
        g.save("editor_slider_integer", new LabelSlider(o), {260, 40});
    }
    g.save("editor_color_picker", new LabelColorPicker({QColor::fromRgba(0xFF3370FF), {}}));
    // The colour is written alpha first: 0x80 is 128 of 255, about half opaque, where the picture
    // before it uses a fully opaque 0xFF.
    g.save("editor_color_picker_translucent", new LabelColorPicker({QColor::fromRgba(0x80FF5252), {}}));
    {
        // Builds its own content label each time, since a widget can have only one parent and the
        // open and folded sections need one each.
        const auto section = [](bool open) {
            auto *content = new QLabel(QStringLiteral("Width  40.0 mm\nHeight 30.0 mm"));
            content->setFixedHeight(48);
            LabelExpandableOptions o;
            o.title = QStringLiteral("Size");
            o.child = content;
            o.initiallyExpanded = open;
            o.headerPadding = QMargins(12, 0, 12, 0);
            o.contentPadding = QMargins(12, 8, 12, 8);
            return new LabelExpandable(o);
        };
        g.save("editor_expandable_open", section(true), {260, 110});
        g.save("editor_expandable_folded", section(false), {260, 40});
    }
    {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const char *caption : {"Undo", "Redo", "Delete"}) {
            LabelButtonOptions o;
            o.text = QString::fromLatin1(caption);
            o.padding = QMargins(6, 4, 6, 4);
            layout->addWidget(new LabelButton(o));
            // Puts a divider after each button but the last: three buttons, two dividers. Wrapping
            // in QLatin1String compares the characters, where comparing the bare pointers would
            // not be reliable.
            if (QLatin1String(caption) != QLatin1String("Delete"))
                layout->addWidget(new LabelDivider({1, 16, Qt::Vertical, QColor::fromRgba(0xFFD8D8D8), {6, 0, 6, 0}}));
        }
        g.save("editor_divider", row);
    }
    // Runs after the last editor picture, so the label strings do not carry over into the picture
    // sets that runGallery draws next.
    LabelLocalizationsDelegate::clear();
}

// Shown by runGallery on wrong arguments and also handed to the command registration below. An
// option added to the parsing loop needs its line here too.
constexpr const char *kUsage =
    "usage: tagwell-dev gallery --out DIR [--locale CODE] [--only PREFIX,…] [--check-fit [--known-cuts FILE]]\n"
    "Renders every control of the application kit in its main states to DIR/<control>_<state>.png, the\n"
    "screens in the language CODE (en_US unless given). --only draws the pictures whose names start with\n"
    "one of the prefixes. --check-fit finds every label, button, tab and menu item whose text is wider\n"
    "than its room and not elided with a tooltip, names it with its picture, and fails when it finds one.\n"
    "--known-cuts names the cuts not mended yet, one \"picture: text\" a line (# starts a comment): those are told, not failed;\n"
    "a listed cut that no longer cuts fails, so that its line is taken out.\n";

// Returns a reference to one shared string, so runGallery can assign the --locale value through
// it. Until then it holds en_US, which is how the default comes about.
QString &chosenLocale()
{
    static QString code = QStringLiteral("en_US");
    return code;
}

// Hands out a copy, so code that reads the language cannot change it.
QString galleryLocale()
{
    return chosenLocale();
}

// Gathers the interface's own texts in the chosen language, as opposed to sample data. The result
// depends on the moment of the call: it uses the locale, the loaded text data and the label
// strings present then.
QSet<QString> fixedTexts()
{
    QSet<QString> texts;
    // Taking first() of an empty list is not allowed, hence the check.
    if (!AppTranslation::translations().isEmpty()) {
        // The first language only supplies the keys. Each text is then looked up for the chosen
        // locale, so the set holds the words that the screens show.
        for (auto it = AppTranslation::translations().first().texts.cbegin();
             it != AppTranslation::translations().first().texts.cend(); ++it)
            texts.insert(AppTranslation::text(it.key(), chosenLocale()));
    }
    for (const QString &key : LocaleTextUtil::keys())
        texts.insert(LocaleTextUtil::text(key));
    // Holds only what the delegate has at this moment; editorKitPictures clears it when it is
    // done.
    for (const QString &text : LabelLocalizationsDelegate::currentString())
        texts.insert(text);
    // Short texts of the sample data that a screen has room for and must not cut: the connected printer's
    // name and the signed-in account's id line.
    texts.insert(QString::fromLatin1(fakeble::ScriptedPrinter::name));
    // Composed the same way as a labelled line, caption and number together, because the set is
    // matched against whole texts and not their parts.
    texts.insert(LocaleUtil::marks().labelled(AppTranslation::text(QStringLiteral("mine_TWID"), chosenLocale()),
                                              QStringLiteral("80012345")));
    return texts;
}

// Parses the options, sets up language and scratch data, draws every picture, then reports.
// Returns 0 on success and 1 when a folder, file or picture fails or the fit check finds
// something; wrong arguments go through devUsageError.
int runGallery(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString outDir;
    // Empty parts are skipped when --only is split, so "button,,switch" gives two prefixes. The
    // list stays empty when the option is not given.
    QStringList only;
    bool checkFit = false;
    QString knownFile;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Guards the args[++i] reads below. An option that needs a value but comes last, such as a
        // lone --out, matches no branch and ends in the usage error.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--out") && hasValue)
            outDir = args[++i];
        else if (arg == QLatin1String("--locale") && hasValue)
            chosenLocale() = args[++i];
        else if (arg == QLatin1String("--only") && hasValue)
            only = args[++i].split(u',', Qt::SkipEmptyParts);
        else if (arg == QLatin1String("--check-fit"))
            checkFit = true;
        else if (arg == QLatin1String("--known-cuts") && hasValue)
            knownFile = args[++i];
        else
            return devUsageError(err, kUsage);
    }
    // Checked after the loop, so the options may come in any order and the default locale passes
    // through the same test as a given one.
    if (outDir.isEmpty() || !LocaleUtil::supportedLocales().contains(chosenLocale()))
        return devUsageError(err, kUsage);
    QDir dir(outDir);
    // Creates the folder itself along with any missing parents, and also succeeds when it already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "gallery: cannot create " << dir.path() << '\n';
        return 1;
    }
    BNElidingStyle::install();
    // Has to come before the language is written on the next line, so that the cache already has
    // its folder by then.
    useScratchFolders();
    SettingWrite::logged(AppSettings::language.set(chosenLocale()), "the language");
    // This call and loadData take no arguments, so the language must already be stored when they
    // run. Swapping the order would prepare the texts for the previous language.
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
    installSampleTexts();
    Gallery g(dir, out);
    g.onlyPictures(only);
    if (checkFit)
        g.checkTextFit(err);
    // The list is read even without --check-fit, so an unreadable file always stops the run, but
    // its stale lines are reported only with the check.
    if (!knownFile.isEmpty()) {
        QFile file(knownFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            err << "gallery: cannot read " << knownFile << '\n';
            return 1;
        }
        QSet<QString> known;
        // The # test sees the line before trimming, so a comment has to start in the first column.
        // Spaces around an entry are dropped.
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(u'#'))
                known.insert(line.trimmed());
        g.knownCuts(std::move(known));
    }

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
        // A missing onTap is what disables the button. The selected flag is reset first so that
        // the picture shows the disabled look alone.
        o.onTap = nullptr;
        g.save("button_disabled", new BNButton(o));
    }

    // Alerts and dialogs.
    g.save("alert_message",
           inCard(new BNAlertDialog(new BNAlertMessageWidget("Whether to delete this template? The file cannot be "
                                                             "restored after deletion."),
                                    "Cancel", {}, "Delete template", [] {
                                        // A lambda called on the spot, so that the options can be
                                        // filled in within the argument list.
                                        BNAlertOptions o;
                                        o.positiveText = "Delete";
                                        o.warning = true;
                                        return o;
                                    }())),
           {}, maskedBackdrop());
    {
        BNAlertOptions o;
        // Brings in the second positive button, which makes three together with Cancel and
        // Replace.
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
        // The controller is created first because the field needs it, and is then owned by the
        // field, so both are deleted together.
        controller->setParent(field);
        BNAlertOptions o;
        o.dismissAfterClick = false;
        g.save("alert_input", inCard(new BNAlertDialog(field, "Cancel", {}, "Rename", o)));
    }
    g.save("dialog_text_field_empty", new BNDialogTextField({"Please input here", nullptr, -1, {}, {}}), {300, 40});
    g.save("picker_dialog", inCard(new BNSinglePickerDialog({"Male", "Female", "Secret"}, "Gender", "Please choose",
                                                            std::nullopt, "Confirm", "Cancel")));
    g.save("picker_dialog_chosen", inCard(new BNSinglePickerDialog({"Male", "Female", "Secret"}, "Gender",
                                                                   "Please choose", 1, "Confirm", "Cancel")));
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
        // Borderless by design: it stands in the frames of the screens that place it, as here.
        auto *frame = new QWidget;
        frame->setObjectName("frame");
        frame->setAttribute(Qt::WA_StyledBackground);
        frame->setStyleSheet("#frame { background: white; border: 1px solid #E1E1E1; border-radius: 5px; }");
        auto *inside = new QHBoxLayout(frame);
        inside->setContentsMargins(10, 1, 10, 1);
        inside->addWidget(new BNTextField(o));
        g.save("text_field_hint", frame, {200, 32});
    }

    // Check boxes.
    g.save("checkbox_unchecked", BNCheckbox::general([](BNCheckbox::Value) {}, false));
    g.save("checkbox_checked", BNCheckbox::general([](BNCheckbox::Value) {}, true));
    // The mixed box is the value std::nullopt, next to the false and true of the two pictures
    // above.
    g.save("checkbox_mixed", BNCheckbox::general([](BNCheckbox::Value) {}, std::nullopt, false, {}, true));
    g.save("checkbox_disabled", BNCheckbox::general({}, true, true));

    // Small views.
    g.save("segmented_control",
           new BNSegmentedControl({0, 90, 180, 270}, [](const QVariant &v) { return v.toString() + QChar(0xB0); }, 90,
                                  {}),
           {320, 32});
    // The first, a middle and the last of ten pages, counted from 0. The number also goes into the
    // picture name, as in page_bar_5.
    for (int current : {0, 5, 9})
        g.save(QStringLiteral("page_bar_%1").arg(current), new BNNumberPagination(10, current, {}), {480, 40});
    g.save("empty_page", new BNEmptyPage(QString(), "No templates yet"), {300, 120});
    g.save("link_text", new BNLinkText("Write to support@tagwell.io or see https://help.example.com/labels",
                                       BNTextStyle{QColor::fromRgba(0xFF484A4D), 14, 400, std::nullopt}, {}),
           {300, 60});
    g.save("circle_border", new BNCircleBorder(4, 8, QColor::fromRgba(0xFF3370FF), Qt::white, new QWidget), {60, 60});
    {
        // A plain holder without margins, so the row fills the whole 160 by 40 picture and its
        // bottom and right lines lie on the edge.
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
        // The same side as the image box, so the tile fills it exactly.
        o.placeholder = imagePlaceholder(80);
        g.save("network_image_empty", new BNNetworkImage(QString(), o));
    }

    // Data table: ticks with a mixed header box, a frozen tick column scrolled sideways, disabled boxes, and the
    // cloud page's look without the tick column.
    {
        // One controller serves several views in turn, so its ticks and search text carry over
        // from picture to picture. The views keep its address, so it must outlive their use.
        MaterialTableController controller;
        controller.updateDataBean(sampleSheet());
        // Makes one row's tick differ from the others, which gives the header its mixed box.
        controller.selectRowChanged(false, 1);
        g.save("table_view", new MaterialTableView(&controller), {560, 180});
        auto *scrolled = new MaterialTableView(&controller);
        // Must be set before show(), so that the layout runs as for a visible widget while no
        // window appears.
        scrolled->setAttribute(Qt::WA_DontShowOnScreen);
        // The same size as the saved picture, so the scroll range worked out here still fits when
        // it is drawn.
        scrolled->resize(420, 180);
        scrolled->show(); // lays the columns out, so that there is room to scroll
        // A scroll bar clamps its value to its range. Before the layout that range would be empty
        // and 240 would fall back to 0.
        scrolled->horizontalBar()->setValue(240);
        g.save("table_view_scrolled", scrolled, {420, 180});
        g.save("table_view_check_disabled", new MaterialTableView(&controller, {}, false, true), {560, 180});
        controller.setSearchText("tea");
        g.save("table_view_filtered", new MaterialTableView(&controller), {560, 140});
        // Removes the filter from the shared controller. Otherwise the cloud table below would
        // also show only the matching rows.
        controller.setSearchText("");
        const MaterialTableStyle cloud{{1, 1, 1, 1}, Qt::white, 4, 32, 14};
        g.save("table_view_cloud", new MaterialTableView(&controller, cloud, true), {560, 180});
        // Never receives a sheet, which is what makes this the empty table.
        MaterialTableController empty;
        g.save("table_view_empty", new MaterialTableView(&empty), {200, 60});
    }

    // Switches.
    g.save("switch_off", new BNSwitch(false));
    g.save("switch_on", new BNSwitch(true));
    {
        auto *pressed = new BNSwitch(false);
        pressSwitch(pressed);
        g.save("switch_pressed", pressed);
        auto *focused = new BNSwitch(true);
        focusByKeyboard(focused);
        g.save("switch_focused", focused);
        auto *mirrored = new BNSwitch(true);
        // Set before the picture is taken. Only this widget is mirrored, not the application.
        mirrored->setLayoutDirection(Qt::RightToLeft);
        g.save("switch_on_right_to_left", mirrored);
    }

    // Radio buttons and the title hint.
    g.save("radio_checked", new LabelRadioButton(true, [](bool) {}, "Portrait"));
    g.save("radio_unchecked", new LabelRadioButton(false, [](bool) {}, "Landscape"));
    {
        auto *hovered = new LabelRadioButton(true, [](bool) {}, "Portrait");
        // The hover comes first and finished() then completes the change it starts. The pressed
        // button below follows the same order.
        hover(hovered);
        g.save("radio_checked_hovered", finished(hovered));
        auto *pressed = new LabelRadioButton(false, [](bool) {}, "Landscape");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pressed, &press);
        g.save("radio_unchecked_pressed", finished(pressed));
        auto *disabled = new LabelRadioButton(true, [](bool) {}, "Portrait");
        disabled->setEnabled(false);
        g.save("radio_checked_disabled", finished(disabled));
    }
    g.save("text_hint", new CustomTextHint("Line width", " (mm)"));
    g.save("text_hint_caption_only", new CustomTextHint("Rotation"));

    editorKitPictures(g);
    // Picture sets defined elsewhere draw into the same Gallery, so the --only filter, the fit
    // check and the final count cover them too.
    for (const GalleryPictures set : galleryPictureSets())
        set(g);

    // Replaces the sample lookup with an empty function once no more controls are to be drawn.
    DesignTranslation::install({});
    // A picture that cannot be written does not stop the run. The failure is reported once, after
    // everything has been tried.
    if (g.failed()) {
        err << "gallery: could not write every picture to " << dir.path() << '\n';
        return 1;
    }
    out << g.count() << " pictures in " << dir.path() << '\n';
    if (checkFit) {
        out << "text fit in " << chosenLocale() << ": " << g.fitScreens() << " screens, " << g.fitTexts()
            << " texts, " << g.fitProblems() << " cut";
        if (g.fitKnown() > 0)
            out << " (and " << g.fitKnown() << " known cuts not mended yet)";
        out << '\n';
        // Entries in the known list that matched no cut in this run. Each is named so that its
        // line can be removed from the file.
        const QStringList stale = g.staleKnownCuts();
        for (const QString &line : stale)
            err << "known cut no longer cut (take its line out): " << line << '\n';
        // Known cuts alone do not fail the run. With 0 new cuts, 3 known and none stale the result
        // is 0; with 0 new and 1 stale it is 1.
        if (g.fitProblems() > 0 || !stale.isEmpty())
            return 1;
    }
    return 0;
}

} // namespace gallery_dev

// Ties the command name and its summary to the usage text and to runGallery, which has no other
// caller here.
TAGWELL_DEV_COMMAND("gallery", "render the application kit's controls to PNG files (--out DIR)", gallery_dev::kUsage,
                    gallery_dev::runGallery);
