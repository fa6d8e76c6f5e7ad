// The font chooser of the text panels: the host's fonts grouped by language, fetching a missing font
// when it is clicked instead of choosing it.
#pragma once

#include "fluent_controls/box_constraints.h"
#include "fluent_controls/fluent_menu_flyout_item.h"
#include "label_document/entity/label_text_font_group.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CustomDropdownButton;
class MivoraController;
class MivoraHost;
class QVariantAnimation;

struct LabelFontFamilyDropdownOptions {
    // Its configuration gives the host, its font folder tells which fonts are present.
    MivoraController *controller = nullptr;
    std::optional<qreal> width = {}; // none or unbounded: as wide as the row gives
    qreal height = 32;
    QMargins contentPadding = {};    // around the button's text
    QMargins margin{8, 0, 0, 0};
    std::optional<BoxConstraints> menuConstraints = {};
    std::optional<LvFontFamily> fontFamily = {}; // the current font
    bool disabled = false;
    // A present font was chosen.
    std::function<void(const LabelTextFontItemPtr &font)> onChanged = {};
};

class LabelFontFamilyDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kTextColor = 0xFF333333;
    static constexpr QRgb kDisabledTextColor = 0xFFAAAAAA;
    static constexpr qreal kTextSize = 12;
    static constexpr QRgb kGroupTitleColor = 0xFFA8A8A8;
    static constexpr int kGroupTitleSize = 12;
    static constexpr int kEntryHeight = 32;
    static constexpr int kMarkSize = 16;
    static constexpr QRgb kAccent = 0xFF3370FF;
    static constexpr QRgb kOutline = 0xFFEEEEEE;

    explicit LabelFontFamilyDropdown(LabelFontFamilyDropdownOptions options, QWidget *parent = nullptr);

    // The owner's new options; the groups are asked for again.
    void setOptions(LabelFontFamilyDropdownOptions options);
    const LabelFontFamilyDropdownOptions &options() const { return options_; }

    CustomDropdownButton *dropdown() const { return dropdown_; }
    // The groups last received from the host and the menu rows built from them.
    const LabelTextFontGroupList &groups() const { return groups_; }
    const FluentMenuRows &entries() const { return entries_; }
    const QList<LabelTextFontItemPtr> &downloading() const { return downloading_; }

    bool isDownloading(const LabelTextFontListItem &font) const;
    bool isCurrent(const LabelTextFontListItem &font) const;
    // On disk: a system font, or its file is in the controller's font folder (recorded in the font).
    bool isPresent(LabelTextFontListItem &font) const;
    // A click on a font entry: a present font is chosen and the menu closes, a missing one is fetched,
    // one being fetched is left alone.
    void clickFont(const LabelTextFontItemPtr &font);

    // The title row's text: the translation of the localised name, else of "language_" + the group key.
    static QString groupTitle(const LabelTextFontGroup &group);
    // The host, or none while the editor's do-nothing default is installed.
    MivoraHost *host() const;

signals:
    // A font's download state changed; none means every font, so an open menu redraws all its entries.
    void fontStateChanged(const LabelTextFontListItem *font);

private:
    void refreshGroups();
    void buildEntries();
    void onProgress(const LabelTextFontItemPtr &font, LabelDownLoadState state);
    QString titleText() const;

    LabelFontFamilyDropdownOptions options_;
    LabelTextFontGroupList groups_;
    FluentMenuRows entries_;
    QList<LabelTextFontItemPtr> downloading_;
    CustomDropdownButton *dropdown_ = nullptr;
};

namespace label_font_family_detail {

// One part of a font entry, rebuilt on its own whenever that font's download state changes: the main
// part is the host's preview of the font, the trailing part a spinner while it downloads or a check mark
// on the current font.
class FontEntryPart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { preview, mark };
    enum class Mark { none, downloading, current };

    FontEntryPart(Kind kind, LabelFontFamilyDropdown *owner, LabelTextFontItemPtr font, QWidget *parent = nullptr);

    Mark mark() const { return mark_; }
    QWidget *preview() const { return preview_; }
    int builds() const { return builds_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    Kind kind_;
    QPointer<LabelFontFamilyDropdown> owner_;
    LabelTextFontItemPtr font_;
    Mark mark_ = Mark::none;
    QWidget *preview_ = nullptr;
    QVariantAnimation *spin_ = nullptr;
    QPixmap check_;
    int builds_ = 0;
};

} // namespace label_font_family_detail
