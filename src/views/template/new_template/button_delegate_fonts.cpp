/*
 * Supplies the editor's font drop-down and its preset label sizes from the shared catalogues. The
 * two loads copy catalogue data into the delegate once it is available, and the list builders
 * answer from those copies, adding the system and downloaded fonts straight from the catalogues.
 * Each font row is drawn as a picture from the network or, failing that, as the font's name. A
 * finished download refreshes the local fonts in the catalogues, and the changed families then
 * make the next request for the font list build a new one.
 */
#include "views/template/new_template/button_delegate.h"

#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/catalogues.h"
#include "app/utils/locale_util.h"
#include "design/bn_network_image.h"
#include "design/bn_text_fit.h"
#include "design/font_image_cache_manager.h"
#include "views/template/new_template/new_template_state.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <type_traits>

namespace {

constexpr int fontEntryHeight = 24;
constexpr int fontNameSize = 14;

// Whether a family draws letters: Qt knows no writing system of a font whose characters are pictures
// (dingbats, symbols), which would draw its own name as a row of pictures.
bool drawsLetters(const QString &family)
{
    // The empty family is ruled out first, so a caller may pass QString() to say that no special
    // font is wanted.
    return !family.isEmpty() && !QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}

// A font's name in that very font, or in the interface's font where that one cannot write it (a font of
// pictures, or no family). It asks for the room of the whole name, so the menu widens up to its limit; cut
// with an ellipsis where the entry is narrower, the whole name is the entry's tooltip.
class FontNameView : public QWidget {
public:
    FontNameView(const QString &text, const QString &family, QWidget *parent) : QWidget(parent), text_(text)
    {
        QFont shown = font();
        if (drawsLetters(family))
            shown.setFamily(family);
        // The size is set in pixels after the family, so that names in different fonts share one
        // nominal size and fit the fixed entry height.
        shown.setPixelSize(fontNameSize);
        setFont(shown);
        setMinimumHeight(fontEntryHeight);
    }

    QSize sizeHint() const override { return {needed(), fontEntryHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
        // A menu entry lets the pointer through its parts to the row, so the row holds the tooltip.
        QWidget *pointed = this;
        // The walk goes on to the topmost widget, so the outermost transparent ancestor decides.
        // For a view inside a transparent box inside a row, the box moves the target to the row;
        // if nothing is transparent, the view itself keeps the tooltip. The loop condition
        // guarantees that parentWidget() is not null here.
        for (QWidget *up = this; up->parentWidget(); up = up->parentWidget())
            if (up->testAttribute(Qt::WA_TransparentForMouseEvents))
                pointed = up->parentWidget();
        BNTextFit::note(pointed, text_, needed(), width());
    }

private:
    // Measured with the widget's own font, so the result is right only after the constructor's
    // setFont.
    int needed() const { return fontMetrics().horizontalAdvance(text_); }

private:
    QString text_;
};

// Each entry owns a copy of its bean, so a list already handed out stays intact when the catalogue
// replaces its fonts.
QList<LabelTextFontItemPtr> fontItems(const QList<FontBean> &fonts)
{
    QList<LabelTextFontItemPtr> items;
    items.reserve(fonts.size());
    for (const FontBean &font : fonts)
        items.append(std::make_shared<FontBean>(font));
    return items;
}

// What decides the drop-down's list; the same key hands out the same list object.
QStringList fontListKey(const QString &locale, const QList<FontGroupBean> &groups, const Catalogues &catalogues)
{
    // The "#" headings keep the group borders in the key: A and B in the first of two groups give
    // "#1, A, B, #2", while B moved to the second gives "#1, A, #2, B". Anything else that should
    // make the drop-down refresh has to be added to this key, or the old list is returned.
    QStringList key{locale};
    const auto addFonts = [&key](const QString &group, const auto &fonts) {
        key << QStringLiteral("#") + group;
        for (const auto &font : fonts) {
            // The catalogues hold FontBean values, while the other branch handles pointers; a null
            // pointer still adds an empty string, so the entry counts in the comparison.
            if constexpr (std::is_same_v<std::decay_t<decltype(font)>, FontBean>)
                key << font.fontFamily;
            else
                key << (font ? font->fontFamily : QString());
        }
    };
    for (const FontGroupBean &group : groups)
        addFonts(group.group + QLatin1Char('/') + group.localizedName.value_or(QString()), group.fonts);
    addFonts(QStringLiteral("system"), catalogues.systemFonts.get());
    addFonts(QStringLiteral("downloaded"), catalogues.downloadedFonts.get());
    return key;
}

} // namespace

QFuture<void> ButtonDelegate::loadFontGroups()
{
    Catalogues &catalogues = state.services.catalogues;
    QFuture<void> catalogue = catalogues.loaded.font_groups ? QtFuture::makeReadyFuture() : catalogues.loadFontGroups();
    // The continuation runs on the application object and can outlive the tab. It may use
    // catalogues at any time, but this only after the weak pointer shows that fontsLifetime_, and
    // so the delegate, still exists.
    return catalogue.then(QCoreApplication::instance(), [this, &catalogues, alive = std::weak_ptr<int>(fontsLifetime_)] {
        // System fonts belong to the shared catalogues, so they are loaded even if this tab has
        // closed, and only while the list is still empty.
        if (catalogues.systemFonts.get().isEmpty())
            catalogues.loadSystemFonts();
        if (!alive.expired())
            fontGroups = catalogues.font_groups.get();
    });
}

QFuture<void> ButtonDelegate::loadSpecification()
{
    Catalogues &catalogues = state.services.catalogues;
    QFuture<void> catalogue = catalogues.loaded.shapes ? QtFuture::makeReadyFuture() : catalogues.loadShapes();
    return catalogue.then(QCoreApplication::instance(), [this, &catalogues, alive = std::weak_ptr<int>(fontsLifetime_)] {
        if (alive.expired())
            return;
        for (const ShapeBean &shape : catalogues.template_shapes.get()) {
            QList<LabelTemplateShapeEntity> *target = shape.code == QLatin1String("RECTANGLE") ? &rectangleShapes
                                                      : shape.code == QLatin1String("CIRCLE")  ? &circleShapes
                                                                                               : nullptr;
            if (!target)
                continue;
            // Clearing makes a repeated load replace the sizes instead of doubling them. It also
            // means that of two shapes with the same code only the later one's specifications
            // remain.
            target->clear();
            for (const TemplateBean &specification : shape.specifications)
                target->append({specification.width, specification.height, specification.id,
                                specification.background,
                                LabelTemplateShapeEntity::colorFromText(specification.background_color)});
        }
    });
}

QList<LabelTemplateShapeEntity> ButtonDelegate::builderTemplateSizeList(bool circular)
{
    return circular ? circleShapes : rectangleShapes;
}

LabelTextFontGroupList ButtonDelegate::builderFontGroupList()
{
    const QString locale = LocaleUtil::getLocaleCode();
    const Catalogues &catalogues = state.services.catalogues;
    QStringList key = fontListKey(locale, fontGroups, catalogues);
    if (fontGroupList_ && key == fontGroupListKey_)
        return fontGroupList_;

    // A stable partition: the comparator the order once came from was no strict weak order.
    QList<LabelTextFontGroup> groups(fontGroups.cbegin(), fontGroups.cend());
    // Only the groups of the current locale move to the front, and the rest keep their order: with
    // locale "de", the groups en, de, ja become de, en, ja. With the additions below the final
    // order is downloaded, de, en, ja, system.
    std::stable_partition(groups.begin(), groups.end(),
                          [&locale](const LabelTextFontGroup &group) { return group.group == locale; });
    groups.append(LabelTextFontGroup{QStringLiteral("system_font_locale"), QStringLiteral("template_system_fonts"),
                   fontItems(catalogues.systemFonts.get())});
    // The group of downloaded fonts appears only when it has entries, whereas the system group is
    // always present.
    if (!catalogues.downloadedFonts.get().isEmpty())
        groups.prepend(LabelTextFontGroup{QStringLiteral("downloaded_font_locale"), AppTranslation::text(QStringLiteral("generic_mine"), locale),
                        fontItems(catalogues.downloadedFonts.get())});
    fontGroupList_ = std::make_shared<const QList<LabelTextFontGroup>>(std::move(groups));
    fontGroupListKey_ = std::move(key);
    return fontGroupList_;
}

MvViewBuilder ButtonDelegate::builderFontMenuFlyoutImage(MivoraController &controller, const LabelTextFontItemPtr &font,
                                                         bool isCurrent)
{
    if (!font)
        return {};
    if (font->isSystem) {
        return [font](QWidget *parent) -> QWidget * { return new FontNameView(font->name, font->fontFamily, parent); };
    }
    // The folder, the download state and the picture's address are settled now and captured by
    // value, so the returned builder needs neither the controller nor the delegate when it runs
    // later.
    const QString folder = controller.fontDirectory;
    const bool downloaded = font->existsSyncPath(folder).value_or(false);
    // Being current outranks being downloaded: a current font shows chosenImageUrl whether or not
    // its file is here.
    const QString url = isCurrent ? font->chosenImageUrl : downloaded ? font->downloadedImageUrl : font->imageUrl;
    return [font, folder, downloaded, url](QWidget *parent) -> QWidget * {
        // Captures by reference, so it may be called only during this builder call and must not be
        // stored.
        const auto fallback = [&](QWidget *owner) -> QWidget * {
            // Not downloaded, the font cannot draw: its name still tells the row from the others.
            if (!downloaded)
                return new FontNameView(font->name, QString(), owner);
            if (!font->isLoad())
                font->loadFontPath(folder);
            return new FontNameView(font->name, LvFontFamily::qtFamily(font->fontFamily), owner);
        };
        if (url.isEmpty())
            return fallback(parent);
        BNNetworkImageOptions options;
        options.height = fontEntryHeight;
        options.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        options.cacheManager = &FontImageCacheManager::instance();
        // The fallback is built at once, not when the picture fails, so a downloaded font is
        // loaded here even if its picture then arrives.
        options.errorView = fallback(nullptr);
        return new BNNetworkImage(url, options, parent);
    };
}

void ButtonDelegate::downloadFont(const LabelTextFontItemPtr &font, std::function<void(LabelDownLoadState)> progress)
{
    // Returns without any report, so a caller must not wait for a state when the font is null or
    // has no download address.
    if (!font || font->downloadUrl.value_or(QString()).isEmpty())
        return;
    Catalogues &catalogues = state.services.catalogues;
    const auto report = [progress](LabelDownLoadState downloadState) {
        if (progress)
            progress(downloadState);
    };
    report(LabelDownLoadState::start);
    const QString address = *font->downloadUrl;
    const QString target = CacheHelper::getFontFilePath(font->fileName.value_or(address));
    // A name that is no plain file would write outside the fonts folder or onto the folder itself.
    if (QFileInfo(target).fileName().isEmpty() || QFileInfo(target).isDir()) {
        AppOverlay::toastKey(QStringLiteral("failure_download"));
        report(LabelDownLoadState::fail);
        return;
    }
    // Nothing here refers to the delegate, so the download completes even if the tab closes. The
    // progress callback can therefore run after that and must guard whatever it captured.
    netClient().downloadSimple(address, target).then(QCoreApplication::instance(),
                                                     [report, &catalogues](const std::optional<QByteArray> &body) {
        if (!body) {
            AppOverlay::toastKey(QStringLiteral("failure_download"));
            report(LabelDownLoadState::fail);
            return;
        }
        // The local fonts are reloaded before done is reported, so that a listener asking for the
        // font list on done comes after the catalogue was told to refresh.
        catalogues.loadLocalFonts();
        report(LabelDownLoadState::done);
    });
}
