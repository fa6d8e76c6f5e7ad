/*
 * Instantiates the page template for DocBean once, matching the header's extern declaration.
 */
#include "app/bean/doc_page_bean.h"

#include "app/bean/page_bean_impl.h"

template class PageBean<DocBean>;
