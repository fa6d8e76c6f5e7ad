// The template record test setups start from: a label's title, its size in millimetres and its columns.
#pragma once

#include "app/bean/template_bean.h"

inline TemplateBean labelBean(const QString &title, double width, double height, int columnCount = 1,
                              double columnGap = 2)
{
    TemplateBean bean;
    bean.title = title;
    bean.width = width;
    bean.height = height;
    bean.column_count = columnCount;
    bean.column_gap = columnGap;
    return bean;
}
