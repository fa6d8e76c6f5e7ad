/*
 * Offers the host's fonts in a drop-down menu and keeps the entries in step with downloads.
 * refreshGroups() asks the host for the groups and, if they changed, buildEntries() turns them
 * into menu rows whose views are created by callbacks. clickFont() either reports a font that is
 * present or asks the host to fetch it; onProgress() then updates downloading_ and emits
 * fontStateChanged. The FontEntryPart widgets listen to that signal and rebuild themselves by
 * asking the drop-down about their font, so downloading_ must be updated before the signal is
 * sent.
 */
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"

#include "design/design_translation.h"
#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/elided_label.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_image_asset.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace label_font_family_detail {

constexpr int kSpinMs = 1000;
constexpr qreal kSpinStroke = 2;

// The font must not be null, as rebuild() dereferences it; buildEntries() skips null fonts. The
// owner may be null or disappear later, which leaves a part without preview or mark.
FontEntryPart::FontEntryPart(Kind kind, LabelFontFamilyDropdown *owner, LabelTextFontItemPtr font,
                             QWidget *parent)
    : QWidget(parent), kind_(kind), owner_(owner), font_(std::move(font))
{
    if (kind_ == Kind::preview) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(LabelFontFamilyDropdown::kEntryHeight);
    } else {
        check_ = QPixmap::fromImage(MvImageAsset::load(QStringLiteral("ic_list_selected.png"),
                                                       LabelFontFamilyDropdown::kMarkSize,
                                                       LabelFontFamilyDropdown::kMarkSize));
    }
    if (owner_) {
        connect(owner_, &LabelFontFamilyDropdown::fontStateChanged, this, [this](const LabelTextFontListItem *font) {
            if (!font || font->id() == font_->id())
                rebuild();
        });
    }
    rebuild();
}

void FontEntryPart::rebuild()
{
    ++builds_;
    if (kind_ == Kind::preview) {
        // Deleting the old preview also takes it out of the layout, so the new one does not end up
        // beside it.
        delete preview_;
        preview_ = nullptr;
        MivoraHost *host = owner_ ? owner_->host() : nullptr;
        if (host) {
            const MvViewBuilder builder = host->builderFontMenuFlyoutImage(*owner_->options().controller, font_,
                                                                           owner_->isCurrent(*font_));
            preview_ = builder ? builder(this) : nullptr;
        }
        if (preview_)
            layout()->addWidget(preview_);
        // sizeHint() depends on the preview, so the surrounding layout has to ask again.
        updateGeometry();
        return;
    }

    // Downloading is tested first, so a current font that is being fetched shows the spinner
    // rather than the check mark.
    mark_ = Mark::none;
    if (owner_ && owner_->isDownloading(*font_))
        mark_ = Mark::downloading;
    else if (owner_ && owner_->isCurrent(*font_))
        mark_ = Mark::current;
    const int side = LabelFontFamilyDropdown::kMarkSize;
    // Without a mark the part is 0 wide and takes no room from the name.
    setFixedSize(mark_ == Mark::none ? 0 : side, side);
    // The spinner is created once on entering the download state, so repeated signals do not
    // restart its turn. It loops without end and is therefore deleted on leaving that state.
    if (mark_ == Mark::downloading && !spin_) {
        spin_ = new QVariantAnimation(this);
        spin_->setStartValue(0.0);
        spin_->setEndValue(360.0);
        spin_->setDuration(kSpinMs);
        spin_->setLoopCount(-1);
        connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        spin_->start();
    } else if (mark_ != Mark::downloading && spin_) {
        delete spin_;
        spin_ = nullptr;
    }
    update();
}

QSize FontEntryPart::sizeHint() const
{
    if (kind_ == Kind::mark)
        return size();
    return preview_ ? preview_->sizeHint() : QSize(0, 0);
}

void FontEntryPart::paintEvent(QPaintEvent *)
{
    if (kind_ != Kind::mark || mark_ == Mark::none)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (mark_ == Mark::current) {
        painter.drawPixmap(rect(), check_);
        return;
    }
    // A three-quarter ring turning round.
    const qreal inset = kSpinStroke / 2;
    // Half the stroke is taken off each side to keep the pen inside: a 16 wide part gets a ring
    // from 1 to 15.
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(QColor::fromRgba(LabelFontFamilyDropdown::kAccent), kSpinStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const int turn = spin_ ? qRound(spin_->currentValue().toDouble()) : 0;
    // drawArc counts in sixteenths of a degree, anticlockwise when positive, so the negative start
    // makes the ring turn clockwise.
    painter.drawArc(ring, -turn * 16, 270 * 16);
}

} // namespace label_font_family_detail

LabelFontFamilyDropdown::LabelFontFamilyDropdown(LabelFontFamilyDropdownOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options))
{
    CustomDropdownButton::Options button;
    button.height = options_.height;
    // An infinite width is treated like none and leaves the button's width unset.
    if (options_.width && std::isfinite(*options_.width))
        button.width = options_.width;
    button.title = titleText();
    button.style = BNTextStyle{QColor::fromRgba(kTextColor), kTextSize, 400, std::nullopt};
    button.disabledStyle = BNTextStyle{QColor::fromRgba(kDisabledTextColor), kTextSize, 400, std::nullopt};
    button.buttonInsets = options_.contentPadding;
    button.shape = [](const ButtonStates &states) {
        return std::optional<ButtonShape>(ButtonShape{4, 1, QColor::fromRgba(states.pressed ? kAccent : kOutline)});
    };
    // The menu starts empty; refreshGroups() at the end of the constructor fills it and needs
    // dropdown_ to exist by then.
    button.menuItems = FluentMenuRows();
    button.menuPadding = QMargins(8, 8, 12, 8);
    button.menuConstraints = options_.menuConstraints;
    button.disabled = options_.disabled;
    dropdown_ = new CustomDropdownButton(std::move(button), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(options_.margin);
    layout->addWidget(dropdown_);
    refreshGroups();
}

void LabelFontFamilyDropdown::setOptions(LabelFontFamilyDropdownOptions options)
{
    // Size, padding, margin and menu limits stay as built; the panels never change them.
    options_ = std::move(options);
    // titleText() and refreshGroups() read options_, so the new options must be stored first.
    dropdown_->titleLabel()->setText(titleText());
    dropdown_->setDisabled(options_.disabled);
    refreshGroups();
}

// Falls back from the font's display name to its family name; with no current font it is the
// translated default text.
QString LabelFontFamilyDropdown::titleText() const
{
    if (!options_.fontFamily)
        return osTr(QStringLiteral("default_font"));
    return options_.fontFamily->name.isEmpty() ? options_.fontFamily->fontFamily : options_.fontFamily->name;
}

MivoraHost *LabelFontFamilyDropdown::host() const
{
    if (!options_.controller || !options_.controller->config)
        return nullptr;
    return options_.controller->config->activeHost().get();
}

void LabelFontFamilyDropdown::refreshGroups()
{
    MivoraHost *host = this->host();
    // Without a host the rows built earlier stay as they are.
    if (!host)
        return;
    LabelTextFontGroupList groups = host->builderFontGroupList();
    // An equal list keeps the existing rows, so setOptions() does not replace the menu's items
    // needlessly.
    if (groups == groups_)
        return;
    groups_ = std::move(groups);
    buildEntries();
}

QString LabelFontFamilyDropdown::groupTitle(const LabelTextFontGroup &group)
{
    if (group.localizedName)
        return DesignTranslation::tr(*group.localizedName);
    return DesignTranslation::tr(QStringLiteral("language_") + group.group);
}

void LabelFontFamilyDropdown::buildEntries()
{
    using Part = label_font_family_detail::FontEntryPart;
    FluentMenuRows rows;
    // The callbacks are stored in the menu entries and may run after the drop-down is gone; the
    // guarded pointer is then null.
    const QPointer<LabelFontFamilyDropdown> self(this);
    for (const LabelTextFontGroup &group : groups_ ? *groups_ : QList<LabelTextFontGroup>()) {
        auto title = FluentMenuFlyoutItem::create(groupTitle(group));
        title->textColor = QColor::fromRgba(kGroupTitleColor);
        title->textPixelSize = kGroupTitleSize;
        rows.append(title);
        for (const LabelTextFontItemPtr &font : group.fonts) {
            if (!font)
                continue;
            auto entry = FluentMenuFlyoutItem::create(font->name, [self, font] {
                if (self)
                    self->clickFont(font);
            });
            // The preview part keeps the row 32 high; the row itself spans the menu.
            entry->padding = QMargins(8, 0, 8, 0);
            // The menu must stay open while a missing font is fetched, so clickFont() closes it
            // itself once a present font is chosen.
            entry->clickDismiss = false;
            entry->textView = [self, font]() -> QWidget * {
                return new Part(Part::Kind::preview, self, font);
            };
            entry->trailingView = [self, font]() -> QWidget * {
                return new Part(Part::Kind::mark, self, font);
            };
            rows.append(entry);
        }
    }
    entries_ = rows;
    dropdown_->button()->setItems(entries_);
}

bool LabelFontFamilyDropdown::isDownloading(const LabelTextFontListItem &font) const
{
    if (font.isSystem)
        return false;
    // Compared by id, not by pointer, because a refreshed group list may hold another object for
    // the same font.
    return std::any_of(downloading_.cbegin(), downloading_.cend(),
                       [&font](const LabelTextFontItemPtr &busy) { return busy->id() == font.id(); });
}

bool LabelFontFamilyDropdown::isCurrent(const LabelTextFontListItem &font) const
{
    return options_.fontFamily && options_.fontFamily->fontFamily == font.fontFamily;
}

// Takes the font non-const because the check on disk can record its result in it. A check that
// gives no answer counts as missing, so a click leads to a download.
bool LabelFontFamilyDropdown::isPresent(LabelTextFontListItem &font) const
{
    if (font.isSystem)
        return true;
    const std::optional<QString> folder =
        options_.controller ? std::optional<QString>(options_.controller->fontDirectory) : std::nullopt;
    return font.existsSyncPath(folder).value_or(false);
}

void LabelFontFamilyDropdown::clickFont(const LabelTextFontItemPtr &font)
{
    if (!font || isDownloading(*font))
        return;
    if (isPresent(*font)) {
        // Copied before use because the handler may call setOptions(), which would replace the
        // stored function while it is running.
        const auto onChanged = options_.onChanged;
        dropdown_->button()->controller()->close();
        if (onChanged)
            onChanged(font);
        return;
    }
    MivoraHost *host = this->host();
    if (!host)
        return;
    const QPointer<LabelFontFamilyDropdown> self(this);
    host->downloadFont(font, [self, font](LabelDownLoadState state) {
        // A download outliving the drop-down reports into nothing.
        if (self)
            self->onProgress(font, state);
    });
}

// A start adds the font once, even if reported twice. Any other state ends the download, and a
// font that did not arrive can be clicked again.
void LabelFontFamilyDropdown::onProgress(const LabelTextFontItemPtr &font, LabelDownLoadState state)
{
    if (state == LabelDownLoadState::start) {
        if (!isDownloading(*font))
            downloading_.append(font);
        emit fontStateChanged(font.get());
        return;
    }
    downloading_.removeIf([&font](const LabelTextFontItemPtr &busy) { return busy->id() == font->id(); });
    emit fontStateChanged(font.get());
    if (state == LabelDownLoadState::done) {
        // Done sends two signals: the first updates the parts of this font, and the second, after
        // the groups are refreshed, has the parts of all fonts rebuild.
        refreshGroups();
        // The open menu shows the downloaded state at once; it stays open for the user to choose.
        emit fontStateChanged(nullptr);
    }
}
