// A titled row around any control: the title with its hint above the control's 32-high box.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class EditLabelTitle;

class EditOptions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlHeight = 32;
    // For a control that sets its own height (one that may take two lines).
    static constexpr int kFreeHeight = 0;

    explicit EditOptions(QWidget *parent = nullptr);

    // The control is taken over; a different control replaces the previous one.
    void configure(const QString &title, const QString &hint, QWidget *control, int controlHeight = kControlHeight,
                   QMargins outer = {}, QMargins titleSpacing = {0, 0, 0, 4});
    QWidget *control() const { return control_; }
    EditLabelTitle *titleView() const { return title_; }

private:
    EditLabelTitle *title_;
    QPointer<QWidget> control_;
};
