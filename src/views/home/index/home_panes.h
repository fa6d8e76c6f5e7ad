// The pages of the home panes, one builder per function, installed by the areas that own them; a pane
// without a builder stays empty.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/template_bean.h"

#include <QWidget>

#include <functional>
#include <optional>

struct HomePaneArgs {
    AppFun fun = AppFun::other;
    std::optional<TemplateBean> templateBean; // the PDF or fill pane's label
    std::optional<int> cloudIndex;            // the cloud pane's page
};

class HomePanes {
public:
    // Builds the pane's page, or brings the page it built before (`shown`) up to date and returns it.
    using Builder = std::function<QWidget *(const HomePaneArgs &args, QWidget *shown)>;

    static void install(AppFun fun, Builder builder);
    // The page of the pane from its builder, or a blank page.
    static QWidget *build(const HomePaneArgs &args, QWidget *shown);
    // The right bar beside the navigation pane; a blank bar while none is installed.
    static void installRightBar(std::function<QWidget *()> builder);
    static QWidget *buildRightBar();
};
