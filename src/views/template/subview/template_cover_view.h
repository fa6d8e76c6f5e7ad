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

    // A file error shows the error picture whatever the cover holds. Bytes are decoded on a worker at the
    // box's size; `identity` names the picture they hold (it changes whenever they do), so that a cover
    // decoded once is shown again without decoding; empty when nothing names it.
    TemplateCoverView(const TemplateCover &cover, bool isFileError, qreal radius, int margin, QWidget *parent = nullptr,
                      const QString &identity = {});

    Kind kind() const { return kind_; }
    // For bytes the picture decoded at the box's size (null until it arrived), the error picture, or null.
    QImage image() const { return image_; }
    BNNetworkImage *networkImage() const { return network_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize boxPixels() const;
    // Asks for the bytes' picture at the box's size, unless it is shown or asked for already.
    void requestCover();

    Kind kind_ = Kind::none;
    QByteArray bytes_;
    QString identity_;
    QImage image_;
    QSize imageBox_; // the box, in device pixels, that image_ or the decode under way fits
    QString ticket_; // the decode this view waits for
    QPixmap scaled_; // the picture at the box's size, made on first paint
    qreal radius_;
    int margin_;
    BNNetworkImage *network_ = nullptr;
};
