// tagwell_image_compare <actual.png> <expected.png>: exit 0 when both pictures have the same size and every
// pixel the same colour, else 1 with the size or the number of differing pixels and the first of them.
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tagwell_image_compare <actual.png> <expected.png>\n");
        return 2;
    }
    const QImage actual = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    const QImage expected = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
    if (actual.isNull() || expected.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", actual.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    if (actual.size() != expected.size()) {
        std::fprintf(stderr, "size %dx%d, expected %dx%d\n", actual.width(), actual.height(), expected.width(),
                     expected.height());
        return 1;
    }
    long differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    if (differing > 0) {
        std::fprintf(stderr, "%ld pixels differ; first at (%d, %d): #%08x, expected #%08x\n", differing, first.x(),
                     first.y(), actual.pixel(first), expected.pixel(first));
        return 1;
    }
    return 0;
}
