// The modal dialog in which the user crops and turns one image before the application uses it.
#pragma once

#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>

class ImageCropper;
class ImageEditMenuBar;
class ImageEditUtil;
class OverlayManager;
class QVBoxLayout;

class ImageEditPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{660, 550};

    // A crop that fails is said as a toast on overlay.
    ImageEditPage(OverlayManager &overlay, const ImageEditBean &bean, QWidget *parent = nullptr);

    // Makes the page the dialog registry's "ImageEdit" dialog.
    static void installPage(OverlayManager &overlay);
    // Opens it through the registry; completes with the answer, or none when the user closes it or clicks
    // beside it.
    static QFuture<std::optional<ImageEditInfo>> show(const ImageEditBean &bean);
    // Lays out an image editor dialog: white, of `size`, the title bar with its close over the tool row;
    // returns the column the editor goes in, under them.
    static QVBoxLayout *buildFrame(QWidget *dialog, QSize size, const QString &title, std::function<void()> onClose,
                                   QWidget *toolRow);

    ImageCropper *cropper() const { return cropper_; }
    ImageEditMenuBar *menuBar() const { return menuBar_; }
    ImageEditUtil *util() const { return util_; }

private:
    ImageEditUtil *util_;
    ImageCropper *cropper_;
    ImageEditMenuBar *menuBar_;
};
