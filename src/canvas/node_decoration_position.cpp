#include "canvas/node_decoration_position.h"

QString nodeDecorationPositionName(NodeDecorationPosition position)
{
    static const char *const names[] = {"topLeft",      "topCenter",   "topRight",   "bottomLeft",
                                        "bottomCenter", "bottomRight", "leftCenter", "rightCenter"};
    return QStringLiteral("NodeDecorationPosition.") + QLatin1String(names[static_cast<int>(position)]);
}
