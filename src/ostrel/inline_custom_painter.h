// The node painter: draws a node through a callback with the node's brush, the painter and the node box.
#pragma once

#include "ostrel/label_canvas_node.h"

#include <functional>

class InlineCustomPainter {
public:
    using OnPaint = std::function<void(NodeBrush &brush, QPainter &painter, const QRectF &rect)>;

    InlineCustomPainter(NodeBrush brush, OnPaint onPaint) : brush(std::move(brush)), onPaint(std::move(onPaint)) {}

    // Turns anti-aliasing on for the brush and calls onPaint with (0, 0, size) between save and restore.
    void paint(QPainter &painter, const QSizeF &size);

    NodeBrush brush;
    OnPaint onPaint;
};
