// Controller of the automatic split dialog: the page, the content blocks found on it, the two spacings, the
// apply-to-all choice and the zoom and pan of the page view.
#pragma once

#include "print/home_pdf_bean.h"
#include "views/image/edit/image_edit_bean.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QTransform>

#include <functional>
#include <optional>

class QWidget;

class ImageEditPdfAiUtil : public QObject {
    Q_OBJECT
public:
    using Detect = std::function<std::optional<PdfImageUtilSquareArg>(const PdfImageAiSplitArg &)>;

    explicit ImageEditPdfAiUtil(QObject *parent = nullptr);

    // A spacing as the pickers and the tool row show it: whole percent.
    static QString spaceText(double value);

    void loadConfig(const ImageEditBean &bean);
    // Finds the blocks again off the UI thread behind the loading overlay; the future ends once the result
    // (or its absence) has been taken in.
    QFuture<void> dealImage();
    void onSpaceX(QWidget *anchor);
    void onSpaceY(QWidget *anchor);
    // What a picker's answer does: a new value detects again, the same one or none changes nothing. The
    // future ends once that detection has been taken in.
    QFuture<void> chooseSpaceX(std::optional<double> value);
    QFuture<void> chooseSpaceY(std::optional<double> value);
    void onUseAll();
    void resetZoom();
    void setTransform(const QTransform &transform);
    void onSend();
    void updateUI();

    // Runs in the worker; the automatic split unless a test holds it.
    Detect detect;
    // Closes the dialog with the answer, or none.
    std::function<void(std::optional<PdfImageAiSplitArg>)> onFinish;
    std::function<void()> rebuild;

    const QList<double> spaceValues{0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4};
    std::optional<QByteArray> data;
    QTransform transformController;
    std::optional<PdfImageUtilSquareArg> offsets;
    bool useAll = false;
    double spaceX = 0;
    double spaceY = 0;

private:
    QFuture<void> chooseSpace(double &space, std::optional<double> value);
    void pickSpace(QWidget *anchor, double current, QFuture<void> (ImageEditPdfAiUtil::*choose)(std::optional<double>));
};
