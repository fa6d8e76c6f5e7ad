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

    Kind kind() const { return m_kind; }
    // The decoded picture for bytes and the error picture; null otherwise.
    QImage image() const { return m_image; }
    BNNetworkImage *networkImage() const { return m_network; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Kind m_kind = Kind::none;
    QByteArray m_bytes;
    QImage m_image;
    QPixmap m_scaled; // the picture at the box's size, made on first paint
    qreal m_radius;
    int m_margin;
    BNNetworkImage *m_network = nullptr;
};
