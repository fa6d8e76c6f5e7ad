#include "app/utils/app_limit.h"

#include <algorithm>

int AppLimit::templateImageRatio(const QSizeF &sizeMm)
{
    const double longer = std::max(sizeMm.width(), sizeMm.height());
    if (longer > 800)
        return 3;
    if (longer > 600)
        return 6;
    if (longer > 400)
        return 9;
    return 12;
}

double AppLimit::templateImageRadius(const QSizeF &sizeMm)
{
    return std::min(sizeMm.width(), sizeMm.height()) / 50 * 8;
}

namespace {

SizeBean commonSize(double width, double height, double widthInch, double heightInch, const char *id)
{
    SizeBean size;
    size.width = width;
    size.height = height;
    size.width_inch = widthInch;
    size.height_inch = heightInch;
    size.id = QString::fromLatin1(id);
    return size;
}

} // namespace

const SizeBean AppLimit::size34 = commonSize(76, 100, 3, 4, "size34");
const SizeBean AppLimit::size35 = commonSize(76, 130, 3, 5, "size35");
const SizeBean AppLimit::size35_2 = commonSize(78, 120, 3, 5, "size35_2");
const SizeBean AppLimit::size44 = commonSize(100, 100, 4, 4, "size44");
const SizeBean AppLimit::size46 = commonSize(100, 150, 4, 6, "size46");

QList<SizeBean> AppLimit::vipSizes()
{
    return {size34, size35, size35_2, size44, size46};
}

QSizeF AppLimit::fitMaxSize(const QSizeF &box, const QSizeF &content)
{
    if (content.width() == 0 || content.height() == 0)
        return content;
    if (content.width() == content.height()) {
        const double side = std::min(box.width(), box.height());
        return {side, side};
    }
    if (content.width() / content.height() > box.width() / box.height())
        return {box.width(), box.width() / content.width() * content.height()};
    return {box.height() / content.height() * content.width(), box.height()};
}
