/*
 * Builds a dropdown card with a search field on top, a scrolling list of documents in the middle
 * and two fixed entries, add and manager, laid over the bottom. A search goes through
 * buildDocumentArea, which shows a spinner and asks the server, and then showDocuments, which
 * builds the rows or an empty page. Both hand their widget to setArea, the one place that swaps
 * the middle part and adapts the card's height. A click on an entry closes the enclosing flyout
 * with a bean that tells what was chosen.
 */
#include "views/template/data_source/add/add_dropdown/add_data_source_dropdown.h"

#include "design/bn_retire.h"
#include "views/dialog/dialog_pages.h"
#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_style.h"

#include "app/net/net_client.h"
#include "design/bn_click.h"
#include "design/bn_spinner.h"
#include "design/bn_style.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "fluent_controls/flyout_overlay.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kRadius = 8;
constexpr int kRowPadding = 16;
constexpr int kIconSide = 20;
constexpr int kIconGap = 10;
constexpr int kTextSize = 14;
constexpr int kSearchIconSide = 16;
constexpr int kSpinnerSide = 25;
constexpr int kSpinnerRowHeight = 50;
constexpr int kEmptyHeight = 120;
constexpr int kEmptyPictureSide = 50;
constexpr QRgb kBorder = 0xFFE5E6EB;
constexpr QRgb kHover = 0xFFF2F3F5;
constexpr QRgb kFieldFill = 0xFFF5F6F7;

QWidget *divider(QWidget *parent = nullptr)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QColor::fromRgba(scene_style::kLine).name()));
    return line;
}

// One 40 px entry: a 20 px picture (left blank when the kind has none) and a one-line text cut with an ellipsis.
BNClick *entryRow(const QString &picture, const QString &text, std::function<void()> onTap)
{
    auto *content = new QWidget;
    content->setFixedHeight(AddDataSourceDropdown::kRowHeight);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(kRowPadding, 0, kRowPadding, 0);
    layout->setSpacing(kIconGap);
    auto *icon = new QLabel(content);
    icon->setFixedSize(kIconSide, kIconSide);
    if (!picture.isEmpty())
        icon->setPixmap(scene_style::picture(picture, kIconSide));
    layout->addWidget(icon);
    auto *label = new QLabel(content);
    QFont font = label->font();
    font.setPixelSize(kTextSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(scene_style::kTextDark).name()));
    // What is left for the text after both side paddings, the icon, the gap and the card's 1 px
    // border on each side: kWidth - 32 - 20 - 10 - 2, that is kWidth - 64. The text is cut once,
    // here, so this sum must change along with the row's layout.
    const int textWidth = AddDataSourceDropdown::kWidth - 2 * kRowPadding - kIconSide - kIconGap - 2;
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, textWidth));
    layout->addWidget(label, 1);
    BNClickOptions options;
    options.hoverColor = QColor::fromRgba(kHover);
    return new BNClick(content, std::move(onTap), options);
}

// The bar laid over the card's bottom edge; it paints the card's rounded corners so rows scrolling under
// it stay hidden.
class BottomBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The rectangle starts 8 px above the bar, so its upper rounded corners fall outside and
        // the top edge looks straight. The radius is 7 because the bar lies inside the card's 1 px
        // border, whose outer radius is 8.
        path.addRoundedRect(QRectF(rect()).adjusted(0, -kRadius, 0, 0), kRadius - 1, kRadius - 1);
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

AddDataSourceDropdown::AddDataSourceDropdown(QWidget *parent)
    : QFrame(parent), searchCtr_(new BNTextController(this))
{
    setObjectName(QStringLiteral("AddDataSourceDropdown"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#AddDataSourceDropdown { background: white; border: 1px solid %1; border-radius: %2px; }")
                      .arg(QColor::fromRgba(kBorder).name())
                      .arg(kRadius));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 30));
    setGraphicsEffect(shadow);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll_->verticalScrollBar()->setStyleSheet(BNScrollBars::styleSheet());
    auto *scrolled = new QWidget;
    scrollLayout_ = new QVBoxLayout(scrolled);
    scrollLayout_->setContentsMargins(0, 0, 0, 0);
    scrollLayout_->setSpacing(0);
    // An empty strip after the documents lets the last row scroll up from behind the bottom bar,
    // which covers the lower end of the scroll area. setArea inserts the current area above it at
    // index 0.
    auto *blank = new QWidget(scrolled);
    blank->setFixedHeight(kBottomBlank);
    scrollLayout_->addWidget(blank);
    scrollLayout_->addStretch(1);
    scroll_->setWidget(scrolled);

    header_ = new QWidget(this);
    header_->setFixedHeight(kHeaderHeight);
    auto *headerLayout = new QHBoxLayout(header_);
    headerLayout->setContentsMargins(kRowPadding, 10, kRowPadding, 10);
    auto *fieldBox = new QFrame(header_);
    fieldBox->setObjectName(QStringLiteral("searchBox"));
    fieldBox->setStyleSheet(QStringLiteral("#searchBox { background: %1; border-radius: 4px; } QLineEdit { background: transparent; }")
                                .arg(QColor::fromRgba(kFieldFill).name()));
    auto *fieldLayout = new QHBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(10, 0, 8, 0);
    BNTextField::Options fieldOptions;
    fieldOptions.controller = searchCtr_;
    fieldOptions.hint = scene_style::text(QStringLiteral("hint_rename"));
    fieldOptions.textStyle.size = kTextSize;
    // Enter in the field and a click on the icon both lead to search; the submitted text is
    // ignored because buildDocumentArea reads it from the controller.
    fieldOptions.onSubmitted = [this](const QString &) { search(); };
    field_ = new BNTextField(fieldOptions, fieldBox);
    fieldLayout->addWidget(field_, 1);
    auto *searchIcon = new QLabel;
    searchIcon->setFixedSize(kSearchIconSide, kSearchIconSide);
    searchIcon->setPixmap(scene_style::picture(QStringLiteral("icon_ds_search.png"), kSearchIconSide));
    searchButton_ = new BNClick(searchIcon, [this] {
        // The button takes the focus, so the field's editing ends as it would on Enter.
        searchButton_->setFocus();
        search();
    });
    searchButton_->setFocusPolicy(Qt::ClickFocus);
    fieldLayout->addWidget(searchButton_);
    headerLayout->addWidget(fieldBox);

    bottomBar_ = new BottomBar(this);
    auto *bottomLayout = new QVBoxLayout(bottomBar_);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addWidget(divider());
    // Add and manager close the dropdown without a document; only the history rows send one.
    addEntry_ = entryRow(QStringLiteral("icon_ds_add.png"), scene_style::text(QStringLiteral("last_data_import_data_source_add")),
                          [this] { dismissDropdown({DataSourceDropdownType::add, std::nullopt}); });
    managerEntry_ = entryRow(QStringLiteral("icon_ds_manager.png"),
                              scene_style::text(QStringLiteral("last_data_import_data_source_manager")),
                              [this] { dismissDropdown({DataSourceDropdownType::manager, std::nullopt}); });
    bottomLayout->addWidget(addEntry_);
    bottomLayout->addWidget(managerEntry_);
    // One pixel for the divider plus two entries: with 40 px rows the bar is 81 px high.
    bottomBar_->setFixedHeight(1 + 2 * kRowHeight);

    // Runs last, since it reads the search controller and fills the scroll layout, which must both
    // exist. The first list is thus requested with the empty search text.
    buildDocumentArea();
}

// Asks the server for documents, passing the search text as the name parameter. No answer, or one
// that is not a JSON array, gives nullopt, while an empty array gives an empty list.
QFuture<std::optional<QList<DocBean>>> AddDataSourceDropdown::netDocumentList(const QString &search)
{
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("name"), search);
    return netClient()
        .get<Json>(QStringLiteral("/api/v1/document/list"), {}, options)
        .then([](const std::optional<Json> &data) -> std::optional<QList<DocBean>> {
            if (!data || !data->is_array())
                return std::nullopt;
            QList<DocBean> documents;
            for (const Json &document : *data)
                documents.append(DocBean::fromJson(document));
            return documents;
        });
}

void AddDataSourceDropdown::install()
{
    // Registers a factory, so the dialog code can open this dropdown without including its header.
    // Each call makes a new card without a parent, and the caller has to place it.
    dialogPages().addDataSourceDropdown = [] { return new AddDataSourceDropdown; };
}

void AddDataSourceDropdown::search()
{
    buildDocumentArea();
}

void AddDataSourceDropdown::buildDocumentArea()
{
    const QString text = searchCtr_->text();
    if (lastSearch_ == text && documents_ && !documents_->isEmpty()) {
        showDocuments(documents_);
        return;
    }
    lastSearch_ = text;
    // Numbers the requests so that late answers can be told apart: if request 1 for "a" returns
    // after request 2 for "ab" was sent, 1 no longer equals request_ and the answer is dropped.
    const int request = ++request_;
    loading_ = true;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BNSpinner(kSpinnerSide, QColor::fromRgba(scene_style::kBlue), 2), 0, Qt::AlignCenter);
    setArea(row, kSpinnerRowHeight);
    // Passing this as context runs the continuation in the card's thread and drops it if the card
    // is destroyed before the answer arrives.
    netDocumentList(text).then(this, [this, request](const std::optional<QList<DocBean>> &documents) {
        // Only the answer to the latest search may fill the area.
        if (request != request_)
            return;
        documents_ = documents;
        showDocuments(documents);
    });
}

void AddDataSourceDropdown::showDocuments(const std::optional<QList<DocBean>> &documents)
{
    loading_ = false;
    // A failed request and a search without matches look the same to the user: both show the empty
    // page.
    if (!documents || documents->isEmpty()) {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        SceneEmptyPageArgs args;
        args.text = scene_style::text(QStringLiteral("empty_data"));
        args.imageWidth = args.imageHeight = kEmptyPictureSide;
        layout->addWidget(new SceneEmptyPage(args));
        setArea(box, kEmptyHeight);
        // Set only after setArea, which resets empty_ to null; rows_ further down is assigned
        // after it for the same reason.
        empty_ = box->findChild<SceneEmptyPage *>();
        return;
    }
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(divider());
    QList<BNClick *> rows;
    for (const DocBean &document : *documents) {
        // The lambda keeps its own copy of the document, so the click does not depend on the list
        // that was passed in.
        rows.append(entryRow(document.coverSmall, document.name,
                             [this, document] { dismissDropdown({DataSourceDropdownType::history, document}); }));
        layout->addWidget(rows.constLast());
    }
    // The divider's 1 px plus the rows: three documents at 40 px make 121.
    setArea(list, 1 + int(documents->size()) * kRowHeight);
    rows_ = rows;
}

// Replaces the middle area and fits the card to it. The pointers into the old area are cleared
// first, and the card is resized only if its height really changes.
void AddDataSourceDropdown::setArea(QWidget *area, int height)
{
    if (area_) {
        scrollLayout_->removeWidget(area_);
        BNRetire::later(area_);
    }
    rows_.clear();
    empty_ = nullptr;
    area_ = area;
    area->setFixedHeight(height);
    scrollLayout_->insertWidget(0, area);
    // The card's 1 px border runs round everything inside it.
    const int cardHeight = std::clamp(2 + kHeaderHeight + height + kBottomBlank, kMinHeight, kMaxHeight);
    if (cardHeight == this->height())
        return;
    // A flyout shown above its button grows upwards, so it keeps clear of the button.
    const FlyoutOverlay *overlay = FlyoutOverlay::of(this);
    // A card outside a flyout is treated as placed below and simply grows downwards.
    const FlyoutPlacementMode placed = overlay ? overlay->resolvedPlacement() : FlyoutPlacementMode::bottomLeft;
    const bool above = placed == FlyoutPlacementMode::topLeft || placed == FlyoutPlacementMode::topCenter
                       || placed == FlyoutPlacementMode::topRight;
    // Read before the resize, as the old bottom edge is what must stay in place.
    const int bottom = geometry().bottom();
    setFixedSize(kWidth, cardHeight);
    if (above && overlay && overlay->content() == this)
        move(x(), bottom - cardHeight + 1);
}

void AddDataSourceDropdown::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Everything is placed by hand inside the 1 px border. The scroll area reaches down to the
    // card's bottom, behind the bar, so the bar has to be raised above it.
    const int inner = width() - 2;
    header_->setGeometry(1, 1, inner, kHeaderHeight);
    scroll_->setGeometry(1, 1 + kHeaderHeight, inner, height() - 2 - kHeaderHeight);
    bottomBar_->setGeometry(1, height() - 1 - bottomBar_->height(), inner, bottomBar_->height());
    bottomBar_->raise();
}

void AddDataSourceDropdown::dismissDropdown(const AddDataSourceDropdownBean &bean)
{
    // The bean becomes the flyout's result. The isClosing test keeps a second click during closing
    // from sending another one, and outside a flyout the call does nothing.
    if (FlyoutOverlay *overlay = FlyoutOverlay::of(this); overlay && !overlay->isClosing())
        overlay->close(QVariant::fromValue(bean));
}
