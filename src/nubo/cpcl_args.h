// The CPCL commands: page header, CG/ZG images, FORM, PRINT and the binary status queries.
#pragma once

#include "nubo/easy_arg.h"

#include <QImage>

namespace nubo {

// Every CPCL text line ends with carriage return and line feed.
class BasicCPCLArg : public EasyArg {
public:
    bool newline() const override { return true; }
};

class CPageHeight : public BasicCPCLArg {
public:
    CPageHeight(int pageHeight, int copies) : m_pageHeight(pageHeight), m_copies(copies) {}
    CommandClause clause() const override;

private:
    int m_pageHeight;
    int m_copies;
};

class CPageWidth : public BasicCPCLArg {
public:
    explicit CPageWidth(int pageWidth) : m_pageWidth(pageWidth) {}
    CommandClause clause() const override;

private:
    int m_pageWidth;
};

// No line of its own: the height line goes before its empty clause, the width line after.
class CPage : public BasicCPCLArg {
public:
    CPage(int height, int width, int copies = 1) : m_height(height), m_width(width), m_copies(copies) {}
    CommandClause clause() const override { return CommandClause::withNone(); }

protected:
    void surroundingClauses(QList<CommandClause> &before, QList<CommandClause> &after) const override;

private:
    int m_height;
    int m_width;
    int m_copies;
};

// One image at (x, y): CG with the packed rows, or ZG with one zlib stream.
class CImage : public BasicCPCLArg {
public:
    CImage(bool compress, const QByteArray &image, int startX, int startY, int threshold)
        : CImage(compress, QImage::fromData(image), startX, startY, threshold)
    {
    }
    CImage(bool compress, QImage image, int startX, int startY, int threshold)
        : m_startX(startX), m_startY(startY), m_image(std::move(image)), m_threshold(threshold), m_compress(compress)
    {
    }
    // Converts the image; throws "Wrong image data" when it cannot be decoded.
    CommandClause clause() const override;

private:
    int m_startX;
    int m_startY;
    QImage m_image;
    int m_threshold;
    bool m_compress;
};

class CForm : public OnlyTextHeaderArg {
public:
    CForm() : OnlyTextHeaderArg(QStringLiteral("FORM"), true) {}
};

class CPrint : public BasicCPCLArg {
public:
    enum class Mode { normal };

    explicit CPrint(Mode mode = Mode::normal) : m_mode(mode) {}
    CommandClause clause() const override;
    Mode mode() const { return m_mode; }

private:
    Mode m_mode;
};

class CModel : public OnlyBinaryHeaderArg {
public:
    CModel() : OnlyBinaryHeaderArg(QByteArray("\x10\xFF\xEF\xF0", 4), false) {}
};

class CVersion : public OnlyBinaryHeaderArg {
public:
    CVersion() : OnlyBinaryHeaderArg(QByteArray("\x10\xFF\xEF\xF1", 4), false) {}
};

class CSN : public OnlyBinaryHeaderArg {
public:
    CSN() : OnlyBinaryHeaderArg(QByteArray("\x10\xFF\xEF\xF2", 4), false) {}
};

} // namespace nubo
