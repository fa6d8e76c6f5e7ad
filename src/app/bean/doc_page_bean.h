// One page of the server's document list.
#pragma once

#include "app/bean/doc_bean.h"
#include "app/bean/page_bean.h"

using DocPageBean = PageBean<DocBean>;
extern template class PageBean<DocBean>;
