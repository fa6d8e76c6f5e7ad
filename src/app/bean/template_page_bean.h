// One page of a template list answer.
#pragma once

#include "app/bean/page_bean.h"
#include "app/bean/template_bean.h"

using TemplatePageBean = PageBean<TemplateBean>;
extern template class PageBean<TemplateBean>;
