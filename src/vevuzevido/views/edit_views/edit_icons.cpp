#include "vevuzevido/views/edit_views/edit_icons.h"

#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_image_asset.h"

#include <QPainter>
#include <QPainterPath>

namespace edit_icons_detail {

// A letter pictogram for the text style buttons.
void letter(QPainter &p, const QRectF &box, const QString &text, bool bold, bool italic)
{
    QFont font;
    font.setPixelSize(int(box.height() * 0.8));
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, text);
}

void lines(QPainter &p, const QRectF &box, const QList<QPair<double, double>> &spans)
{
    const double step = box.height() / (spans.size() + 1);
    for (int i = 0; i < spans.size(); ++i) {
        const double y = box.top() + step * (i + 1);
        p.drawLine(QPointF(box.left() + box.width() * spans[i].first, y),
                   QPointF(box.left() + box.width() * spans[i].second, y));
    }
}

void bars(QPainter &p, const QRectF &box)
{
    const double widths[] = {1, 2, 1, 1, 2, 1, 2};
    double x = box.left();
    for (double w : widths) {
        p.fillRect(QRectF(x, box.top(), w, box.height()), p.pen().color());
        x += w + 1.5;
    }
}

// A 2 x 2 grid with the row or column the button acts on drawn in the strong stroke, and an arrow or a
// cross that tells the action.
void tableIcon(QPainter &p, const QString &name, const QRectF &box)
{
    const QRectF grid = box.adjusted(box.width() * 0.15, box.height() * 0.15, -box.width() * 0.15, -box.height() * 0.15);
    const QPointF c = grid.center();
    QPen thin = p.pen();
    QColor faint = thin.color();
    faint.setAlphaF(0.35);
    thin.setColor(faint);
    const QPen strong = p.pen();
    const auto edge = [&](const QPointF &a, const QPointF &b, bool marked) {
        p.setPen(marked ? QPen(strong.color(), 2, Qt::SolidLine, Qt::FlatCap) : thin);
        p.drawLine(a, b);
    };
    if (name.startsWith(QLatin1String("icon_border_"))) {
        const QString side = name.mid(12);
        edge(grid.topLeft(), grid.topRight(), side == QLatin1String("top"));
        edge(grid.bottomLeft(), grid.bottomRight(), side == QLatin1String("bottom"));
        edge(grid.topLeft(), grid.bottomLeft(), side == QLatin1String("left"));
        edge(grid.topRight(), grid.bottomRight(), side == QLatin1String("right"));
        edge(QPointF(grid.left(), c.y()), QPointF(grid.right(), c.y()), side == QLatin1String("middle_horizontal"));
        edge(QPointF(c.x(), grid.top()), QPointF(c.x(), grid.bottom()), side == QLatin1String("middle_vertical"));
        return;
    }
    p.setPen(thin);
    p.drawRect(grid);
    p.drawLine(QPointF(grid.left(), c.y()), QPointF(grid.right(), c.y()));
    p.drawLine(QPointF(c.x(), grid.top()), QPointF(c.x(), grid.bottom()));
    p.setPen(QPen(strong.color(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double a = grid.width() * 0.22;
    const auto arrow = [&](QPointF tip, QPointF direction) {
        const QPointF back = tip - direction * a;
        const QPointF across(-direction.y() * a * 0.6, direction.x() * a * 0.6);
        p.drawLine(back, tip);
        p.drawPolyline(QList<QPointF>{back + across + direction * a * 0.4, tip, back - across + direction * a * 0.4});
    };
    const auto cross = [&](QPointF at) {
        p.drawLine(at + QPointF(-a / 2, -a / 2), at + QPointF(a / 2, a / 2));
        p.drawLine(at + QPointF(-a / 2, a / 2), at + QPointF(a / 2, -a / 2));
    };
    if (name == QLatin1String("table_move_rows_up"))
        arrow(QPointF(c.x(), box.top() + 1), {0, -1});
    else if (name == QLatin1String("table_move_rows_down"))
        arrow(QPointF(c.x(), box.bottom() - 1), {0, 1});
    else if (name == QLatin1String("table_move_column_left"))
        arrow(QPointF(box.left() + 1, c.y()), {-1, 0});
    else if (name == QLatin1String("table_move_column_right"))
        arrow(QPointF(box.right() - 1, c.y()), {1, 0});
    else if (name == QLatin1String("table_delete_row"))
        cross(QPointF(c.x(), (grid.top() + c.y()) / 2));
    else if (name == QLatin1String("table_delete_column"))
        cross(QPointF((grid.left() + c.x()) / 2, c.y()));
}

void draw(QPainter &p, const QString &name, const QRectF &box)
{
    const double w = box.width();
    const double h = box.height();
    if (name == QLatin1String("ic_font_bold")) {
        letter(p, box, QStringLiteral("B"), true, false);
    } else if (name == QLatin1String("ic_font_italic")) {
        letter(p, box, QStringLiteral("I"), false, true);
    } else if (name == QLatin1String("ic_font_under")) {
        letter(p, box.adjusted(0, 0, 0, -h * 0.15), QStringLiteral("U"), false, false);
        p.drawLine(QPointF(box.left() + w * 0.25, box.bottom() - h * 0.1),
                   QPointF(box.right() - w * 0.25, box.bottom() - h * 0.1));
    } else if (name == QLatin1String("ic_font_del")) {
        letter(p, box, QStringLiteral("S"), false, false);
        p.drawLine(QPointF(box.left() + w * 0.2, box.center().y()), QPointF(box.right() - w * 0.2, box.center().y()));
    } else if (name == QLatin1String("ic_font_revert")) {
        const QRectF inner = box.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1);
        p.fillRect(inner, p.pen().color());
        p.setPen(Qt::white);
        letter(p, inner, QStringLiteral("A"), true, false);
    } else if (name == QLatin1String("ic_align_left")) {
        lines(p, box, {{0.1, 0.9}, {0.1, 0.6}, {0.1, 0.9}, {0.1, 0.6}});
    } else if (name == QLatin1String("ic_align_center")) {
        lines(p, box, {{0.1, 0.9}, {0.25, 0.75}, {0.1, 0.9}, {0.25, 0.75}});
    } else if (name == QLatin1String("ic_align_right")) {
        lines(p, box, {{0.1, 0.9}, {0.4, 0.9}, {0.1, 0.9}, {0.4, 0.9}});
    } else if (name == QLatin1String("ic_align_divider")) {
        lines(p, box, {{0.1, 0.9}, {0.1, 0.9}, {0.1, 0.9}, {0.1, 0.9}});
    } else if (name == QLatin1String("ic_align_stretch")) {
        lines(p, box, {{0.1, 0.9}, {0.1, 0.9}});
        p.drawLine(QPointF(box.left() + w * 0.1, box.center().y()), QPointF(box.left() + w * 0.25, box.top() + h * 0.35));
        p.drawLine(QPointF(box.right() - w * 0.1, box.center().y()), QPointF(box.right() - w * 0.25, box.top() + h * 0.35));
    } else if (name == QLatin1String("ic_bar_up")) {
        bars(p, QRectF(box.left() + w * 0.15, box.top() + h * 0.1, w * 0.7, h * 0.5));
        p.drawLine(QPointF(box.left() + w * 0.25, box.top() + h * 0.8), QPointF(box.right() - w * 0.25, box.top() + h * 0.8));
    } else if (name == QLatin1String("ic_bar_bottom")) {
        p.drawLine(QPointF(box.left() + w * 0.25, box.top() + h * 0.2), QPointF(box.right() - w * 0.25, box.top() + h * 0.2));
        bars(p, QRectF(box.left() + w * 0.15, box.top() + h * 0.4, w * 0.7, h * 0.5));
    } else if (name == QLatin1String("ic_bar_empty")) {
        bars(p, QRectF(box.left() + w * 0.15, box.top() + h * 0.15, w * 0.7, h * 0.7));
    } else if (name == QLatin1String("ic_help")) {
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
        letter(p, box.adjusted(0, h * 0.1, 0, -h * 0.1), QStringLiteral("?"), true, false);
    } else if (name.startsWith(QLatin1String("ic_checkbox"))) {
        const QRectF square = box.adjusted(1, 1, -1, -1);
        if (name.endsWith(QLatin1String("_selected"))) {
            QPainterPath path;
            path.addRoundedRect(square, 2, 2);
            p.fillPath(path, p.pen().color());
            p.setPen(QPen(Qt::white, 1.5));
            p.drawPolyline(QList<QPointF>{{box.left() + w * 0.25, box.center().y()},
                                          {box.left() + w * 0.45, box.bottom() - h * 0.3},
                                          {box.right() - w * 0.22, box.top() + h * 0.3}});
        } else {
            p.drawRoundedRect(square, 2, 2);
        }
    } else if (name == QLatin1String("ic_list_selected")) {
        p.drawPolyline(QList<QPointF>{{box.left() + w * 0.15, box.center().y()},
                                      {box.left() + w * 0.42, box.bottom() - h * 0.2},
                                      {box.right() - w * 0.1, box.top() + h * 0.22}});
    } else if (name == QLatin1String("ic_var_settings")) {
        p.drawEllipse(box.center(), w * 0.18, h * 0.18);
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(box.center().x(), box.center().y());
            t.rotate(i * 45);
            p.drawLine(t.map(QPointF(0, h * 0.28)), t.map(QPointF(0, h * 0.42)));
        }
    } else if (name.startsWith(QLatin1String("table_")) || name.startsWith(QLatin1String("icon_border_"))) {
        tableIcon(p, name, box);
    } else if (name == QLatin1String("ic_edit_cutout")) {
        // A figure lifted off a dashed background.
        QPen dashed = p.pen();
        dashed.setDashPattern({2, 2});
        p.save();
        p.setPen(dashed);
        p.drawRect(box.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1));
        p.restore();
        p.drawEllipse(QPointF(box.center().x(), box.top() + h * 0.38), w * 0.14, h * 0.14);
        p.drawArc(QRectF(box.left() + w * 0.28, box.top() + h * 0.58, w * 0.44, h * 0.4), 0, 180 * 16);
    } else if (name == QLatin1String("ic_drop_down")) {
        p.drawPolyline(QList<QPointF>{{box.left() + w * 0.2, box.top() + h * 0.35},
                                      {box.center().x(), box.top() + h * 0.65},
                                      {box.right() - w * 0.2, box.top() + h * 0.35}});
    } else if (name == QLatin1String("ic_img_delete")) {
        p.drawLine(QPointF(box.left() + w * 0.2, box.top() + h * 0.2), QPointF(box.right() - w * 0.2, box.bottom() - h * 0.2));
        p.drawLine(QPointF(box.left() + w * 0.2, box.bottom() - h * 0.2), QPointF(box.right() - w * 0.2, box.top() + h * 0.2));
    } else if (name == QLatin1String("ic_edit_add_material") || name == QLatin1String("ic_img_add")) {
        p.drawRoundedRect(box.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1), 2, 2);
        p.drawLine(QPointF(box.center().x(), box.top() + h * 0.3), QPointF(box.center().x(), box.bottom() - h * 0.3));
        p.drawLine(QPointF(box.left() + w * 0.3, box.center().y()), QPointF(box.right() - w * 0.3, box.center().y()));
    } else if (name == QLatin1String("ic_edit_tailor")) {
        // Crop marks.
        p.drawPolyline(QList<QPointF>{{box.left() + w * 0.3, box.top() + h * 0.05},
                                      {box.left() + w * 0.3, box.bottom() - h * 0.3},
                                      {box.right() - w * 0.05, box.bottom() - h * 0.3}});
        p.drawPolyline(QList<QPointF>{{box.left() + w * 0.05, box.top() + h * 0.3},
                                      {box.right() - w * 0.3, box.top() + h * 0.3},
                                      {box.right() - w * 0.3, box.bottom() - h * 0.05}});
    } else if (name.startsWith(QLatin1String("line_type_"))) {
        const int index = name.mid(10).toInt();
        QPen pen = p.pen();
        pen.setWidthF(2);
        pen.setCapStyle(Qt::FlatCap);
        const QList<QList<qreal>> patterns = {{}, {4, 2}, {1, 1}, {4, 2, 1, 2}, {4, 2, 1, 2, 1, 2}};
        if (index > 0 && index < patterns.size())
            pen.setDashPattern(patterns[index]);
        p.setPen(pen);
        p.drawLine(QPointF(box.left() + 2, box.center().y()), QPointF(box.right() - 2, box.center().y()));
    }
}

} // namespace edit_icons_detail

QPixmap EditIcons::pixmap(const QString &name, int width, int height, QColor color)
{
    const QImage asset = MvImageAsset::load(name, width, height, color);
    if (!asset.isNull())
        return QPixmap::fromImage(asset);
    QString base = name;
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    const bool disabled = base.endsWith(QLatin1String("_disable"));
    if (disabled) {
        base.chop(8);
        if (!color.isValid())
            color = QColor::fromRgba(kDisabledColor);
    }
    const bool selected = base.endsWith(QLatin1String("_selected"));
    if (selected && !base.startsWith(QLatin1String("ic_checkbox")))
        base.chop(9);
    if (!color.isValid())
        color = selected ? MivoraTheme::instance().primaryColor : QColor::fromRgba(kIconColor);
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    edit_icons_detail::draw(painter, base, QRectF(0, 0, width, height));
    return pixmap;
}
