// The TSPL commands: one argument class per command line the printers are sent.
#pragma once

#include "nubo/easy_arg.h"

#include <QImage>

namespace nubo {

// Clears the printer's image buffer, so it belongs before the commands that draw a label; sent
// after them it would wipe their work.
class TClear : public OnlyTextHeaderArg {
public:
    TClear() : OnlyTextHeaderArg(QStringLiteral("CLS"), true) {}
};

class TBlack : public OnlyTextHeaderArg {
public:
    TBlack() : OnlyTextHeaderArg(QStringLiteral("SETCOLOR BLACK"), true) {}
};

class TVersion : public OnlyTextHeaderArg {
public:
    TVersion() : OnlyTextHeaderArg(QStringLiteral("READC VERSION"), true) {}
};

// The printers answer to this spelling of the product-id query.
class TSN : public OnlyTextHeaderArg {
public:
    TSN() : OnlyTextHeaderArg(QStringLiteral("READC PRDOCUTID"), true) {}
};

class TMddle : public OnlyTextHeaderArg {
public:
    TMddle() : OnlyTextHeaderArg(QStringLiteral("READC MDDLE"), true) {}
};

// Every TSPL line ends with carriage return and line feed.
class BasicTSPLArg : public EasyArg {
public:
    bool newline() const override { return true; }
};

// The label size in whole millimetres, width first. Both are plain ints, so swapped arguments
// compile and print a turned size.
class TPage : public BasicTSPLArg {
public:
    TPage(int width, int height) : m_width(width), m_height(height) {}
    CommandClause clause() const override;

private:
    int m_width;
    int m_height;
};

// The gap between two labels in whole millimetres; a height of 2 gives "GAP 2 mm,0 mm".
class TLabel : public BasicTSPLArg {
public:
    explicit TLabel(int height) : m_height(height) {}
    CommandClause clause() const override;

private:
    int m_height;
    // No constructor sets this, so the second GAP value is 0 mm.
    int m_offset = 0;
};

// Paper without gaps is told to the printer as a gap of zero, "GAP 0 mm,0 mm".
class TContinuous : public TLabel {
public:
    TContinuous() : TLabel(0) {}
};

// For paper with printed black marks in place of gaps: the height of the mark, then an offset that
// stays 0 mm.
class TBline : public BasicTSPLArg {
public:
    explicit TBline(int height) : m_height(height) {}
    CommandClause clause() const override;

private:
    int m_height;
    int m_offset = 0;
};

// The number is sent as given, so the caller has to keep it within what the printer model accepts.
class TSpeed : public BasicTSPLArg {
public:
    explicit TSpeed(int speed) : m_speed(speed) {}
    CommandClause clause() const override;

private:
    int m_speed;
};

class TDensity : public BasicTSPLArg {
public:
    explicit TDensity(int density) : m_density(density) {}
    CommandClause clause() const override;

private:
    int m_density;
};

class TRibbon : public BasicTSPLArg {
public:
    explicit TRibbon(bool enable) : m_enable(enable) {}
    CommandClause clause() const override;

private:
    bool m_enable;
};

// The position of an enumerator is the number sent, here 0. New values must be placed so that
// their number matches the one TSPL defines.
enum class Direction { upOut };
enum class Mirror { noMirror };

class TDirection : public BasicTSPLArg {
public:
    TDirection(Direction direction = Direction::upOut, Mirror mirror = Mirror::noMirror)
        : m_direction(direction), m_mirror(mirror)
    {
    }
    CommandClause clause() const override;

private:
    Direction m_direction;
    Mirror m_mirror;
};

class TTear : public BasicTSPLArg {
public:
    explicit TTear(bool tear) : m_tear(tear) {}
    CommandClause clause() const override;

private:
    bool m_tear;
};

// The cutter's on value is "1", not "ON".
class TCut : public BasicTSPLArg {
public:
    explicit TCut(bool enable) : m_enable(enable) {}
    CommandClause clause() const override;

private:
    bool m_enable;
};

class TPeel : public BasicTSPLArg {
public:
    explicit TPeel(bool enable) : m_enable(enable) {}
    CommandClause clause() const override;

private:
    bool m_enable;
};

class TAutoDot : public BasicTSPLArg {
public:
    explicit TAutoDot(bool enable) : m_enable(enable) {}
    CommandClause clause() const override;

private:
    bool m_enable;
};

// A single distance in whole millimetres, sent with its sign: -2 gives "OFFSET -2 mm".
class TOffset : public BasicTSPLArg {
public:
    explicit TOffset(int offset) : m_offset(offset) {}
    CommandClause clause() const override;

private:
    int m_offset;
};

// Takes no argument, so the line is the same for each object: "SETCOLOR RED 8".
class TRed : public BasicTSPLArg {
public:
    CommandClause clause() const override;

private:
    int m_density = 8;
};

// Prints what the image buffer holds, so it comes after the drawing commands. Without an argument
// one copy is printed.
class TPrint : public BasicTSPLArg {
public:
    explicit TPrint(int copies = 1) : m_copies(copies) {}
    CommandClause clause() const override;

private:
    int m_copies;
};

enum class TImageMode { overwrite };

// One bitmap on the label: BITMAP x,y,wb,h,mode[,length], a comma, then the packed rows.
class TImage : public BasicTSPLArg {
public:
    // Data that cannot be decoded leaves a null image and raises nothing here; the failure shows
    // only when clause() is called.
    TImage(bool compress, const QByteArray &image, int threshold, int x, int y)
        : TImage(compress, QImage::fromData(image), threshold, x, y)
    {
    }
    // An image already decoded crosses to the command without an encoding round trip.
    TImage(bool compress, QImage image, int threshold, int x, int y)
        : m_x(x), m_y(y), m_image(std::move(image)), m_compress(compress), m_threshold(threshold)
    {
    }
    // Converts the image; throws "Wrong image data" when it cannot be decoded.
    CommandClause clause() const override;

private:
    // The upper left corner in printer dots, unlike the millimetres of the size and gap commands.
    int m_x;
    int m_y;
    // Kept as decoded; the conversion to printer rows runs anew on each clause() call, so a caller
    // that needs the bytes twice should keep the clause.
    QImage m_image;
    bool m_compress;
    int m_threshold;
    TImageMode m_mode = TImageMode::overwrite;
};

} // namespace nubo
