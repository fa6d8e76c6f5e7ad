#include "app/utils/app_util.h"

#include "app/utils/unit_util.h"

SizeBean AppUtil::defaultTemplateSize(QSizeF size)
{
    SizeBean bean;
    bean.width = size.width();
    bean.height = size.height();
    bean.width_inch = UnitUtil::inch(bean.width);
    bean.height_inch = UnitUtil::inch(bean.height);
    return bean;
}
