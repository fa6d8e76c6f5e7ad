/*
 * Lays out a fixed table of shortcuts as one titled grid per group, with a line between groups.
 * groups() supplies the table, entryView() turns one entry into a name and its key caps, and the
 * constructor places these views and keeps them in entries_ under the group's position. Names and
 * titles in the table are translation keys, looked up once while the dialog is built.
 */
#include "views/dialog/shortcut_key_dialog.h"

#include "design/design_translation.h"
#include "views/dialog/titled_dialog_frame.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kPadding = 30;
constexpr int kCapHeight = 24;

// One key in a small rounded cap.
class KeyCap : public QWidget {
public:
    explicit KeyCap(const QString &key) : key_(key) { setFixedHeight(kCapHeight); }
    QString key() const { return key_; }
    // Seven pixels of room on either side of the text, but never narrower than high: a text 8 wide
    // gives a 24 by 24 cap, one 20 wide gives 34 by 24.
    QSize sizeHint() const override { return {std::max(kCapHeight, fontMetrics().horizontalAdvance(key_) + 14), kCapHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0xDD, 0xDF, 0xE3));
        painter.setBrush(QColor(0xF5, 0xF6, 0xF7));
        // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it from being
        // cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(rect(), Qt::AlignCenter, key_);
    }

private:
    QString key_;
};

QWidget *entryView(const ShortcutKeyEntry &entry)
{
    auto *view = new QWidget;
    // The untranslated key serves as the object name, so it stays the same in every language.
    view->setObjectName(QString::fromLatin1(entry.nameKey));
    view->setFixedWidth(ShortcutKeyDialog::kEntryWidth);
    auto *row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The stretch gives the name all spare width, which pushes the caps to the right edge of the
    // fixed-width entry and lines them up down a column.
    row->addWidget(new QLabel(DesignTranslation::tr(QString::fromLatin1(entry.nameKey))), 1);
    for (qsizetype i = 0; i < entry.keys.size(); ++i) {
        if (i > 0)
            row->addWidget(new QLabel(QStringLiteral("+")));
        row->addWidget(new KeyCap(entry.keys.at(i)));
    }
    return view;
}

} // namespace

const QList<ShortcutKeyGroup> &ShortcutKeyDialog::groups()
{
    const QString ctrl = QStringLiteral("Ctrl");
    // Built on the first call and shared from then on. The order of entries is the order on
    // screen, filled row by row in threes, so every third entry shares a column: in the last group
    // the plain arrows stand in the first column, the Ctrl arrows in the second and the text
    // styles and rotation in the third. Adding or removing an entry in the middle shifts all that
    // follow it.
    static const QList<ShortcutKeyGroup> table = {
        {"shortcut_file",
         {{"shortcut_new", {ctrl, "N"}},
          {"shortcut_print", {ctrl, "P"}},
          {"shortcut_close", {ctrl, "F4"}},
          {"shortcut_open", {ctrl, "O"}},
          {"shortcut_zoom_in", {ctrl, "+"}},
          {"shortcut_zoom_out", {ctrl, "-"}},
          {"shortcut_save", {ctrl, "S"}},
          {"shortcut_zoom_fit", {ctrl, "Alt", "0"}}}},
        {"shortcut_edit",
         {{"shortcut_copy", {ctrl, "C"}},
          {"shortcut_select_all", {ctrl, "A"}},
          {"shortcut_redo", {ctrl, "Y"}},
          {"shortcut_paste", {ctrl, "V"}},
          {"shortcut_delete", {"Delete/Backspace"}},
          {"shortcut_undo", {ctrl, "Z"}},
          {"shortcut_cut", {ctrl, "X"}}}},
        {"shortcut_arrangement_text",
         {{"shortcut_move_up", {QStringLiteral("\u2191")}},
          {"shortcut_fine_tune_up", {ctrl, QStringLiteral("\u2191")}},
          {"shortcut_bold", {ctrl, "B"}},
          {"shortcut_move_down", {QStringLiteral("\u2193")}},
          {"shortcut_fine_tune_down", {ctrl, QStringLiteral("\u2193")}},
          {"shortcut_italic", {ctrl, "I"}},
          {"shortcut_move_left", {QStringLiteral("\u2190")}},
          {"shortcut_fine_tune_left", {ctrl, QStringLiteral("\u2190")}},
          {"shortcut_underline", {ctrl, "U"}},
          {"shortcut_move_right", {QStringLiteral("\u2192")}},
          {"shortcut_fine_tune_right", {ctrl, QStringLiteral("\u2192")}},
          {"shortcut_rotate_clockwise_90", {ctrl, "T"}}}},
    };
    return table;
}

ShortcutKeyDialog::ShortcutKeyDialog(QWidget *parent) : QWidget(parent)
{
    const auto frame = makeTitledDialogFrame(this, {kWidth, kHeight}, DesignTranslation::tr(QStringLiteral("shortcut_key")),
                                             QMargins(kPadding, 20, kPadding, 20));
    titleBar_ = frame.titleBar;
    QVBoxLayout *body = frame.body;
    body->setSpacing(16);
    for (qsizetype g = 0; g < groups().size(); ++g) {
        const ShortcutKeyGroup &group = groups().at(g);
        // The line goes before each group but the first, so none is left hanging at the end.
        if (g > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #E5E6EB;"));
            body->addWidget(line);
        }
        body->addWidget(boldLabel(DesignTranslation::tr(QString::fromLatin1(group.titleKey))));
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(kEntrySpacing);
        grid->setVerticalSpacing(kRowSpacing);
        QList<QWidget *> views;
        for (qsizetype i = 0; i < group.entries.size(); ++i) {
            QWidget *view = entryView(group.entries.at(i));
            // Index 7 goes to row 2, column 1, both counted from 0.
            grid->addWidget(view, int(i / kPerRow), int(i % kPerRow), Qt::AlignLeft);
            views.append(view);
        }
        // Column 3 holds no entry and only takes up spare width, so the entries stay at the left.
        // They need 3 * 270 + 2 * 40 = 890 pixels of the 900 left between the paddings; a wider
        // entry or spacing has to respect that.
        grid->setColumnStretch(kPerRow, 1);
        body->addLayout(grid);
        // Appended for every group, as entryViews() finds a group by its position here.
        entries_.append(views);
    }
    // Takes the height left over, so the grids are not pulled apart in the fixed-size dialog.
    body->addStretch(1);
}
