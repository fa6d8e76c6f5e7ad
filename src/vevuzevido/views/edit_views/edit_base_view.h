// The frame of every property panel and panel section: an optional heading bar over a left-aligned
// column of rows inside the panel's padding, scrolling when it is a whole panel.
#pragma once

#include "design/bn_style.h"
#include "vevuzevido/views/edit_views/edit_rows.h"
#include "vevuzevido/views/edit_views/edit_selection.h"
#include "vevuzevido/views/widgets/label_component.h"

#include <QMargins>

#include <optional>

class QLabel;
class QScrollArea;

// A full-width heading bar with a divider line at its bottom, for panels and sections.
class EditHeadingBar : public QWidget {
public:
    explicit EditHeadingBar(QWidget *parent = nullptr);
    void setTitle(const QString &title);
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *text_;
};

// The non-template part: the widgets of the frame and the shared text styles.
class EditBaseFrame {
public:
    static constexpr int kPanelWidth = 380;
    static constexpr int kHeadingHeight = 40;
    static constexpr int kHeadingInset = 24;
    static inline const QMargins kDefaultPadding{24, 18, 24, 18};
    static constexpr QRgb kHeadingBackground = 0xFFF7F7F9;
    static constexpr QRgb kDarkText = 0xFF333333;
    static constexpr QRgb kLightText = 0xFF999999;

    // Row titles, values, units and hints.
    static BNTextStyle labelStyle();
    static BNTextStyle contentStyle();
    static BNTextStyle unitStyle();
    // Makes the frame inside host once; a scrolling frame is a whole panel.
    void ensure(QWidget *host, bool scrolls);
    void setTitle(const std::optional<QString> &title);
    void setPadding(const QMargins &padding);
    EditRows &rows() { return *rows_; }
    EditHeadingBar *heading() const { return heading_; }
    QScrollArea *scrollArea() const { return scroll_; }

private:
    QScrollArea *scroll_ = nullptr;
    EditHeadingBar *heading_ = nullptr;
    QWidget *body_ = nullptr;
    std::unique_ptr<EditRows> rows_;
};

template <class A = MvBaseAdapter, class N = LabelCanvasNode>
class EditBaseView : public LabelComponent<A, N> {
public:
    explicit EditBaseView(QWidget *parent = nullptr) : LabelComponent<A, N>(parent) {}

    // The panel's heading; none adds no heading bar.
    virtual std::optional<QString> title() const { return std::nullopt; }
    virtual QMargins padding() const { return EditBaseFrame::kDefaultPadding; }
    // Whether the view is a whole panel (it scrolls) rather than a section inside one.
    virtual bool isPanel() const { return true; }

    // The nodes as the handlers take them.
    EditSelection<N> selection() const { return EditSelection<N>::of(this->controller, this->adapter); }
    EditBaseFrame &frame() { return frame_; }

protected:
    // Names the rows of this build, top to bottom.
    virtual void buildChildren(EditRows &rows) = 0;

    void bBuild(const MivoraTheme &, MivoraController &) override
    {
        frame_.ensure(this, isPanel());
        frame_.setTitle(title());
        frame_.setPadding(padding());
        EditRows &rows = frame_.rows();
        rows.begin();
        buildChildren(rows);
        rows.end();
    }

private:
    EditBaseFrame frame_;
};
