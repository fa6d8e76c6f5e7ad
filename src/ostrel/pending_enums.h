// TEMPORARY until the node base lands: the enumerations this work uses.
#pragma once
enum class NodeTextDecoration { none, overline, underline, through };
enum class NodeTextAlign { left, right, center, justify, start, end, tiling };
enum class DateType { regular, changes };
enum class LvLineType { solidLine, dottedLine, dottedLinePoint, dottedLineOnePoint, dottedLineTwoPoint };
enum class LvLineOrientation { horizontal, vertical };
enum class LvShapeNodeType { rectangle, square, circular, oval, triangle };
enum class LvSerialNumberType { radix_10, radix_16, letter, letter_exclude_I_O, number_letter, number_letter_exclude_I_O };
