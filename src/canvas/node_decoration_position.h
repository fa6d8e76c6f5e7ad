// The eight places around a node where a resize handle (or the unlock button) can sit.
#pragma once

#include <QString>

#include <array>

// The order is the value's index and is relied on by the table handles as well.
enum class NodeDecorationPosition {
    topLeft,
    topCenter,
    topRight,
    bottomLeft,
    bottomCenter,
    bottomRight,
    leftCenter,
    rightCenter,
};

inline constexpr std::array<NodeDecorationPosition, 8> kAllNodeDecorationPositions{
    NodeDecorationPosition::topLeft,     NodeDecorationPosition::topCenter,
    NodeDecorationPosition::topRight,    NodeDecorationPosition::bottomLeft,
    NodeDecorationPosition::bottomCenter, NodeDecorationPosition::bottomRight,
    NodeDecorationPosition::leftCenter,  NodeDecorationPosition::rightCenter,
};

// "NodeDecorationPosition.topLeft" and so on.
QString nodeDecorationPositionName(NodeDecorationPosition position);

inline bool isCornerPosition(NodeDecorationPosition position)
{
    return position == NodeDecorationPosition::topLeft || position == NodeDecorationPosition::topRight
        || position == NodeDecorationPosition::bottomLeft || position == NodeDecorationPosition::bottomRight;
}
