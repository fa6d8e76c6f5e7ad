// Gallery pictures of the image panel (black-and-white with its threshold) and the material panel.
#include "gallery_panels.h"

#include "vevuzevido/views/edit_views/image_view.h"

namespace gallery_image_panels {

// Both panels work on one 60 x 40 controller, so the two nodes are given different keys, "i" and
// "m".
void imagePanelPictures(gallery_dev::Gallery &g)
{
    MivoraControllerArgs args;
    args.locale = QLocale(gallery_dev::galleryLocale());
    args.size = QSizeF(60, 40);
    MivoraController controller(args);

    LabelNodeArgs imageArgs;
    imageArgs.key = QStringLiteral("i");
    imageArgs.ratioBox = true;
    ImageNodeArgs picture;
    // The name is deliberately long, to show how the panel copes with a path that may not fit its
    // width.
    picture.binaryPath = QStringLiteral("/home/user/Pictures/labels/green-tea-logo-with-a-long-file-name.png");
    gallery_panels::savePanel<ImageView>(g, QStringLiteral("panel_image"), controller,
                                         std::make_shared<MvImageNode>(picture, QSizeF(40, 40), imageArgs));

    LabelNodeArgs materialArgs;
    materialArgs.key = QStringLiteral("m");
    // The node is built from default image and material arguments, so the panel shows the state
    // before anything specific has been set.
    gallery_panels::savePanel<MaterialView>(
        g, QStringLiteral("panel_material"), controller,
        std::make_shared<MvMaterialNode>(ImageNodeArgs{}, MaterialNodeArgs{}, QSizeF(20, 20), materialArgs), 300);
}

} // namespace gallery_image_panels

TAGWELL_GALLERY_PICTURES(gallery_image_panels::imagePanelPictures);
