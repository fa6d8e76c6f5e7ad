#include "views/main/main_home_page.h"

namespace {

class BlankHomePage : public MainHomePage {
public:
    void refresh() override {}
};

MainHomePage::Builder &builder()
{
    static MainHomePage::Builder installed;
    return installed;
}

} // namespace

void MainHomePage::setBuilder(Builder builder)
{
    ::builder() = std::move(builder);
}

MainHomePage *MainHomePage::create()
{
    return ::builder() ? ::builder()() : new BlankHomePage;
}
