// The label box of the fill pane with a template: the template's name and size, the label as it will
// print (turned, flipped and zoomed), and the buttons to change or edit the template and to zoom.
#pragma once

#include "app/bean/app_fun.h"

#include <QPointer>
#include <QWidget>

class FillLogic;
class LabelVariableCanvas;
class QLabel;

class FillHeaderWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillHeaderWidget(FillLogic *logic, QWidget *parent = nullptr);
    // The line as shown: tag name and title, then the size in the display unit and the columns.
    static QString headerText(const FillLogic &logic);
    QLabel *label() const { return label_; }

private:
    QLabel *label_;
};

class FillBodyWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillBodyWidget(FillLogic *logic, QWidget *parent = nullptr);
    // Maps the label canvas into the box: fitted for the turn, then turned, flipped and zoomed about the centre.
    QTransform labelTransform() const;
    LabelVariableCanvas *canvas() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCanvas();

    QPointer<FillLogic> logic_;
    LabelVariableCanvas *canvas_ = nullptr;
};

class FillFooterWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillFooterWidget(FillLogic *logic, QWidget *parent = nullptr);
};

class FillCanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillCanvasWidget(FillLogic *logic, QWidget *parent = nullptr);
    FillBodyWidget *body() const { return body_; }
    FillHeaderWidget *header() const { return header_; }

private:
    FillHeaderWidget *header_;
    FillBodyWidget *body_;
};
