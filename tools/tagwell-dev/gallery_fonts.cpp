// Gallery pictures of the font family and size drop-downs and the material picker.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "design/design_translation.h"
#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/fluent_drop_down_button.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"
#include "vevuzevido/views/widgets/label_material_dropdown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QVBoxLayout>

namespace gallery_fonts {

// A host whose fonts preview in their own family, with downloads that stay under way.
class SampleFontHost : public MivoraHost {
public:
    // Hands out whatever the public member holds, so fontPictures() fills the list before it gives
    // the host to the controller.
    LabelTextFontGroupList builderFontGroupList() override { return list; }
    // Returns a builder and not a widget: the label is made later, under the parent that the menu
    // supplies. The lambda holds its own reference to the font, so the entry stays alive until
    // then. Where a family is not installed, Qt draws with a substitute.
    MvViewBuilder builderFontMenuFlyoutImage(MivoraController &, const LabelTextFontItemPtr &font, bool) override
    {
        return [font](QWidget *parent) {
            auto *label = new QLabel(font->name, parent);
            QFont face(font->fontFamily);
            face.setPixelSize(14);
            label->setFont(face);
            return label;
        };
    }
    // Reports the start and nothing after it, so a clicked font stays in the downloading state for
    // as long as the picture needs. No file is fetched.
    void downloadFont(const LabelTextFontItemPtr &, std::function<void(LabelDownLoadState)> progress) override
    {
        progress(LabelDownLoadState::start);
    }

    LabelTextFontGroupList list;
};

// Derives the file name from the family, for example "DejaVu Sans.ttf". The last argument marks
// fonts that count as installed on the system; the others are the ones that can show a download.
LabelTextFontItemPtr sampleFont(const QString &family, const QString &name, bool system)
{
    return std::make_shared<LabelTextFontListItem>(family, name, family + QStringLiteral(".ttf"), std::nullopt,
                                                   std::nullopt, system);
}

// Draws one of four dark shapes on a transparent 40 x 40 square. The remainder makes any
// non-negative index valid: the picker's 14 items use 0 to 13, and item 13 gives 13 % 4 = 1, a
// rounded square.
QPixmap shape(int index)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFF333333));
    switch (index % 4) {
    case 0:
        p.drawEllipse(QRectF(6, 6, 28, 28));
        break;
    case 1:
        p.drawRoundedRect(QRectF(6, 6, 28, 28), 6, 6);
        break;
    case 2: {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten points, 36 degrees apart, alternate between radius 16 and radius 7, which makes
            // five tips. Taking away a quarter turn puts the first tip at the top: i = 0 gives
            // (20, 5), and i = 5 gives the notch at (20, 28).
            const qreal r = i % 2 ? 7 : 16, a = M_PI / 5 * i - M_PI / 2;
            const QPointF point(20 + r * std::cos(a), 21 + r * std::sin(a));
            // The first point has to be a moveTo, or the outline would begin with a line from the
            // origin. The loop adds no closing line, because filling closes the path by itself.
            i ? star.lineTo(point) : star.moveTo(point);
        }
        p.drawPath(star.simplified());
        break;
    }
    default:
        p.drawPolygon(QPolygonF({QPointF(20, 5), QPointF(35, 34), QPointF(5, 34)}));
    }
    return pixmap;
}

// The font pictures share one controller and one set of options. The open lists are placed as
// plain child widgets under their boxes, because a real popup would be a separate window and would
// not be part of the sheet's picture.
void fontPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    auto host = std::make_shared<SampleFontHost>();
    // Kept in a variable because the very same entry goes into the list and later to clickFont().
    // It is not a system font, so a click has something to download.
    const LabelTextFontItemPtr hand = sampleFont(QStringLiteral("Nimbus Roman"), QStringLiteral("Nimbus Roman"), false);
    host->list = std::make_shared<QList<LabelTextFontGroup>>(QList<LabelTextFontGroup>{
        {"zh_CN", std::nullopt,
         {sampleFont(QStringLiteral("Noto Sans CJK SC"), QStringLiteral("思源黑体 Noto Sans SC"), true),
          sampleFont(QStringLiteral("Noto Serif CJK SC"), QStringLiteral("思源宋体 Noto Serif SC"), false)}},
        {"en_US", std::nullopt,
         {sampleFont(QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), true), hand,
          sampleFont(QStringLiteral("Nimbus Mono PS"), QStringLiteral("Nimbus Mono"), false)}},
    });
    // The options below store its address, so it must outlive each widget that is built from them.
    MivoraController controller;
    controller.config = std::make_shared<MivoraConfig>(host);

    LabelFontFamilyDropdownOptions options;
    options.controller = &controller;
    options.contentPadding = QMargins(6, 0, 6, 0);
    options.margin = {};
    options.fontFamily = LvFontFamily(QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"));
    // The values are minimum and maximum width, then minimum and maximum height: any width, and at
    // most 250 high.
    options.menuConstraints = BoxConstraints{0, BoxConstraints::unbounded, 0, 250};
    g.save("editor_font_family_dropdown", new LabelFontFamilyDropdown(options), {220, 32});

    // The list as it shows when open, with one font downloading.
    {
        constexpr int width = 240;
        auto *sheet = new QWidget;
        auto *dropdown = new LabelFontFamilyDropdown(options, sheet);
        dropdown->setGeometry(0, 0, width, 32);
        // Has to come before entries() is read below, so that the rows are built with this font
        // already downloading.
        dropdown->clickFont(hand);
        FluentMenuFlyoutOptions menu;
        menu.padding = QMargins(8, 8, 12, 8);
        // Equal minimum and maximum widths fix the list at 240, the width of the box above it.
        menu.constraints = BoxConstraints{width, width, 0, 330};
        menu.theme = CustomDropdownButton::menuTheme();
        auto *list = new FluentMenuFlyout(FluentDropDownButton::transformItems(dropdown->entries()), menu, sheet);
        // The box ends at 32, so starting at 40 leaves a gap of 8. The height follows the rows,
        // and the picture's height is worked out from the same hint.
        list->setGeometry(0, 40, width, list->sizeHint().height());
        g.save("editor_font_family_open", sheet, {width, 40 + list->sizeHint().height()});
    }

    LabelFontSizeDropdownOptions size;
    size.value = 12.0;
    g.save("editor_font_size_dropdown", new LabelFontSizeDropdown(size), {90, 32});
    // Side by side, as the text panel places them.
    {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        // A copy, so the margin set for this picture does not change the shared options.
        LabelFontFamilyDropdownOptions beside = options;
        beside.margin = QMargins(0, 0, 8, 0);
        // The stretch of 1 lets the family box take the width that the size box, set to 90, leaves
        // over.
        layout->addWidget(new LabelFontFamilyDropdown(beside), 1);
        LabelFontSizeDropdownOptions sized = size;
        sized.width = 90;
        layout->addWidget(new LabelFontSizeDropdown(sized));
        g.save("editor_font_family_and_size", row, {320, 32});
    }
    {
        constexpr int width = 90;
        auto *sheet = new QWidget;
        auto *box = new LabelFontSizeDropdown(size, sheet);
        box->setGeometry(0, 0, width, 32);
        FluentMenuFlyoutOptions menu;
        menu.padding = QMargins(8, 8, 12, 8);
        menu.constraints = BoxConstraints{width, width, 0, 350};
        menu.selectedAlways = true;
        menu.theme = CustomDropdownButton::menuTheme();
        // The rows come from the box itself, so list and box are built from the same value of 12.
        auto *list = new FluentMenuFlyout(box->presetRows(), menu, sheet);
        // Takes the full 350 that the constraints allow, whatever the number of rows, which with
        // the 40 above makes the picture 390 high.
        list->setGeometry(0, 40, width, 350);
        g.save("editor_font_size_open", sheet, {width, 390});
    }
    DesignTranslation::install(nullptr);

    // The material picker on its second tab.
    {
        LabelMaterialDropdownOptions picker;
        picker.controller = &controller;
        // The future is already finished when it is returned, so the tabs need no server. Each
        // title is captured by value, because its builder runs after the loop variable is gone.
        picker.groupsLoader = [](MivoraController &) {
            QList<LabelMaterialGroup> groups;
            for (const char *name : {"Recent", "Shapes", "Warnings", "Food", "Animals", "Arrows"}) {
                const QString title = QString::fromLatin1(name);
                groups.append({[title](QWidget *parent) { return new QLabel(title, parent); }});
            }
            return QtFuture::makeReadyFuture(groups);
        };
        // Ignores its arguments, so whichever tab is asked for gets the same 14 shapes.
        picker.childrenLoader = [](MivoraController &, const LabelMaterialGroup &, int) {
            QList<LabelMaterialGroupChild> items;
            for (int i = 0; i < 14; ++i) {
                LabelMaterialGroupChild item;
                item.preview = [i](QWidget *parent) {
                    auto *label = new QLabel(parent);
                    label->setPixmap(shape(i));
                    label->setAlignment(Qt::AlignCenter);
                    return label;
                };
                items.append(item);
            }
            return QtFuture::makeReadyFuture(items);
        };
        // Counted from zero, so this opens "Shapes".
        picker.initialIndex = 1;
        // In a sheet with room for the shadow, as the flyout holds it.
        auto *sheet = new QWidget;
        auto *view = new LabelMaterialDropdown(picker, sheet);
        view->move(8, 8);
        // Lets show() run the usual show and layout steps without a window appearing on the
        // screen.
        sheet->setAttribute(Qt::WA_DontShowOnScreen);
        sheet->show();
        // Gives the loaders' results a chance to reach the view, and further events posted on the
        // way a chance to run, before the picture is taken.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        // The view sits at (8, 8), so 16 more in each direction leaves a border of 8 on all four
        // sides. Its size is read only after the events have run, when the content may have
        // changed it.
        g.save("editor_material_picker", sheet, view->size() + QSize(16, 16));
    }
}

} // namespace gallery_fonts

TAGWELL_GALLERY_PICTURES(gallery_fonts::fontPictures);
