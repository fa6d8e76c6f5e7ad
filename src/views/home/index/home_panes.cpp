#include "views/home/index/home_panes.h"

#include <map>

namespace {

constexpr int kRightBarWidth = 240;

struct Installed {
    std::map<AppFun, HomePanes::Builder> panes;
    std::function<QWidget *()> rightBar;
};

Installed &installed()
{
    static Installed builders;
    return builders;
}

} // namespace

void HomePanes::install(AppFun fun, Builder builder)
{
    installed().panes[fun] = std::move(builder);
}

QWidget *HomePanes::build(const HomePaneArgs &args, QWidget *shown)
{
    const auto it = installed().panes.find(args.fun);
    if (it != installed().panes.end() && it->second)
        return it->second(args, shown);
    return shown ? shown : new QWidget;
}

void HomePanes::installRightBar(std::function<QWidget *()> builder)
{
    installed().rightBar = std::move(builder);
}

QWidget *HomePanes::buildRightBar()
{
    if (installed().rightBar)
        return installed().rightBar();
    auto *blank = new QWidget;
    blank->setFixedWidth(kRightBarWidth);
    return blank;
}
