#include "views/template/scene/content/template_content_nav_bar.h"

#include "views/template/scene/content/template_content_util.h"

TemplateContentNavBar::TemplateContentNavBar(const QString &title, TemplateContentSearchUtil *searchUtil, QWidget *parent)
    : TemplateOpenNavBar(
          title, searchUtil->isGrid, &searchUtil->textFocusNode, &searchUtil->textController,
          [searchUtil] { searchUtil->onRefresh(); }, [searchUtil](bool grid) { searchUtil->onSwitch(grid); },
          [searchUtil](const QString &text) { searchUtil->onSearch(text); }, parent),
      title_(title)
{
}
