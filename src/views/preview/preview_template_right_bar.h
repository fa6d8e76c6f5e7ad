// The image column of every print preview: the label's information line, its image with zoom, and the
// page bar, on a light grey panel.
#pragma once

#include "views/preview/preview_page_bar.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

class PreviewImageBar;
class PreviewImageController;
class QLabel;
class PreviewTemplateTitleBar;

struct PreviewRightBarArgs {
    int columns = 1;
    std::optional<QByteArray> image;
    PreviewImageController *controller = nullptr;
    int mirror = 0;
    int direction = 0;
    // The label as it prints, in millimetres: width and height already swapped for a quarter turn.
    double width = 0;
    double height = 0;
    QString title;
    int type = 0; // 1: a round label
    // What of the label shown cannot print, a sentence a line; empty when all of it prints.
    QString mark;
    PreviewPageBarArgs pages;
};

class PreviewTemplateRightBar : public QWidget {
    Q_OBJECT
public:
    explicit PreviewTemplateRightBar(const PreviewRightBarArgs &args, QWidget *parent = nullptr);

    PreviewTemplateTitleBar *titleBar() const { return title_; }
    PreviewImageBar *imageBar() const { return image_; }
    PreviewPageBar *pageBar() const { return pages_; }
    // The mark over the image, or nullptr when the label prints whole.
    QLabel *mark() const { return mark_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PreviewTemplateTitleBar *title_;
    PreviewImageBar *image_;
    PreviewPageBar *pages_;
    QLabel *mark_ = nullptr;
};
