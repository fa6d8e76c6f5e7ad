/*
 * Holds the explicit instantiation that the header's extern template declaration relies on.
 */
#include "app/bean/template_page_bean.h"

#include "app/bean/page_bean_impl.h"

template class PageBean<TemplateBean>;
