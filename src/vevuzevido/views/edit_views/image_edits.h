// What the image and material panels do: hand the picture work to the host (never while the editor's own
// do-nothing host is installed, never waited for) and write the settings that need
// no picture work.
#pragma once

#include "ostrel/image_node.h"
#include "vevuzevido/views/edit_views/edit_selection.h"
#include "label_document/nodes/mv_image_node.h"

class MivoraHost;

class ImageEdits {
public:
    using Images = EditSelection<MvImageNode>;
    using Pictures = EditSelection<ImageNode>;
    enum class Action { replace, cutout, addToMaterial, crop };

    // The installed host when it does the picture work, else none.
    static std::shared_ptr<MivoraHost> host(const MivoraController *controller);

    static void run(const Images &images, Action action);
    // A click on the choice already shown does nothing. With a host the picture is
    // processed for the new type; when that fails the previous type comes back.
    static void setEffectType(const Images &images, NodeImageEffectType type);
    static void setEffectValue(const Images &images, double value, bool isEnd);
    // true keeps the proportions; a click on the choice already shown records nothing.
    static void setRatio(const Images &images, bool keep);
    // Every selected picture, one undo step.
    static void setColor(const Pictures &pictures, const QColor &color);
};
