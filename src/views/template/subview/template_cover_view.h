// The cover box of a template cell: a light grey rounded box with the cover picture fitted inside.
#pragma once

#include "views/template/subview/template_cell_args.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

class BNNetworkImage;

class TemplateCoverView : public QWidget {
    Q_OBJECT
public:
    enum class Kind { none, error, bytes, url };
    static constexpr QRgb kBoxColor = 0xFFF5F6F7;

    // A file error shows the error picture whatever the cover holds.
    TemplateCoverView(const TemplateCover &cover, bool isFileError, qreal radius, int margin, QWidget *parent = nullptr);

    Kind kind() const { return kind_; }
    // The decoded picture for bytes and the error picture; null otherwise.
    QImage image() const { return image_; }
    BNNetworkImage *networkImage() const { return network_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Kind kind_ = Kind::none;
    QByteArray bytes_;
    QImage image_;
    QPixmap scaled_; // the picture at the box's size, made on first paint
    qreal radius_;
    int margin_;
    BNNetworkImage *network_ = nullptr;
};
