// What the publishing dialog holds while it is open: the label's copy, the chosen classifications, the
// label stock, the feature tags offered and chosen, and the preview's zoom.
#pragma once

#include "app/bean/classification_bean.h"
#include "app/bean/consumable_bean.h"
#include "app/bean/feature_bean.h"
#include "app/bean/template_bean.h"

#include <QList>
#include <QStringList>

class BNTextController;
class PreviewImageController;

struct TemplateUploadState {
    BNTextController *titleController = nullptr;
    // The chosen feature tags as read-only text.
    BNTextController *featureController = nullptr;
    TemplateBean templateBean;
    ClassificationBean category1;
    ClassificationBean category2;
    // The second-level choices: the children of `category1`.
    QList<ClassificationBean> category2List;
    ConsumableBean consumable;
    QList<FeatureBean> features;
    // Names of the chosen feature tags, in the order chosen.
    QStringList tagList;
    PreviewImageController *imageController = nullptr;
};
