// The ESC commands: standard ESC/POS bytes, the maker's 10 FF extensions and the raster images.
#pragma once

#include "nubo/easy_arg.h"

#include <QImage>

namespace nubo {

// ESC commands follow each other with nothing in between.
class EscHeaderArg : public OnlyBinaryHeaderArg {
public:
    explicit EscHeaderArg(const QByteArray &bytes) : OnlyBinaryHeaderArg(bytes, false) {}
};

class EReSetA : public EscHeaderArg {
public:
    EReSetA() : EscHeaderArg(QByteArray("\x1B\x40", 2)) {}
};
class EEnable : public EscHeaderArg {
public:
    EEnable() : EscHeaderArg(QByteArray("\x10\xFF\xFE\x01", 4)) {}
};
class EWakeup : public EscHeaderArg {
public:
    EWakeup() : EscHeaderArg(QByteArray(12, '\0')) {}
};
class EStopJob : public EscHeaderArg {
public:
    EStopJob() : EscHeaderArg(QByteArray("\x10\xFF\xFE\x45", 4)) {}
};
class EPosition : public EscHeaderArg {
public:
    EPosition() : EscHeaderArg(QByteArray("\x1D\x0C", 2)) {}
};
class ECut : public EscHeaderArg {
public:
    ECut() : EscHeaderArg(QByteArray("\x1D\x56\x00", 3)) {}
};
class ELineDotCut : public EscHeaderArg {
public:
    ELineDotCut() : EscHeaderArg(QByteArray("\x1D\x56\x42\x01", 4)) {}
};
class EBackPaperA : public EscHeaderArg {
public:
    EBackPaperA() : EscHeaderArg(QByteArray("\x1F\x11\x10\x00\x20", 5)) {}
};
class EChangeSpeedA : public EscHeaderArg {
public:
    EChangeSpeedA() : EscHeaderArg(QByteArray("\x1F\x60\x02\x02", 4)) {}
};
class ELearnLabelGap : public EscHeaderArg {
public:
    ELearnLabelGap() : EscHeaderArg(QByteArray("\x10\xFF\x03", 3)) {}
};
class EModel : public EscHeaderArg {
public:
    EModel() : EscHeaderArg(QByteArray("\x10\xFF\x20\xF0", 4)) {}
};
class EPrinterVersion : public EscHeaderArg {
public:
    EPrinterVersion() : EscHeaderArg(QByteArray("\x10\xFF\x20\xF1", 4)) {}
};
class ESN : public EscHeaderArg {
public:
    ESN() : EscHeaderArg(QByteArray("\x10\xFF\x20\xF2", 4)) {}
};
class EName : public EscHeaderArg {
public:
    EName() : EscHeaderArg(QByteArray("\x10\xFF\x30\x11", 4)) {}
};
class EMac : public EscHeaderArg {
public:
    EMac() : EscHeaderArg(QByteArray("\x10\xFF\x30\x12", 4)) {}
};

// A header followed by one value byte.
class BasicESCArg : public EasyArg {
public:
    enum class Mode { normal };

    bool newline() const override { return false; }
};

class EscValueArg : public BasicESCArg {
public:
    static constexpr int maxValue = 255;

    EscValueArg(const QByteArray &header, int value) : m_header(header), m_value(value) {}
    // Throws for a value outside 0..255.
    CommandClause clause() const override;

private:
    QByteArray m_header;
    int m_value;
};

class ELocation : public EscValueArg {
public:
    explicit ELocation(int location) : EscValueArg(QByteArray("\x1B\x61", 2), location) {}
};
class ELineDot : public EscValueArg {
public:
    explicit ELineDot(int dot) : EscValueArg(QByteArray("\x1B\x4A", 2), dot) {}
};
class ELineRow : public EscValueArg {
public:
    explicit ELineRow(int row) : EscValueArg(QByteArray("\x1B\x64", 2), row) {}
};
class EThickness : public EscValueArg {
public:
    explicit EThickness(int thickness) : EscValueArg(QByteArray("\x10\xFF\x10\x00", 4), thickness) {}
};

// The value byte is the position in the enumeration; positions 3 to 6 are never sent.
enum class Type { foldedBlackLabelPaper, continuousReelPaper, noDryAdhesivePaper, reserved3, reserved4, reserved5, reserved6 };
enum class TypeM8 { noDryAdhesivePaper, transparentBlackLabelPaper, continuousReelPaper };

class EPaperType : public EscValueArg {
public:
    explicit EPaperType(Type type) : EscValueArg(QByteArray("\x10\xFF\x10\x03", 4), int(type)) {}
};
class EPaperTypeM8 : public EscValueArg {
public:
    explicit EPaperTypeM8(TypeM8 type) : EscValueArg(QByteArray("\x10\xFF\x84", 3), int(type)) {}
};

// A raster image: GS v 0 uncompressed; compressed, 1F 00 with the zlib stream minus its header.
class EImage : public BasicESCArg {
public:
    EImage(bool compress, const QByteArray &image, int threshold)
        : EImage(compress, QImage::fromData(image), threshold)
    {
    }
    EImage(bool compress, QImage image, int threshold)
        : m_image(std::move(image)), m_threshold(threshold), m_compress(compress)
    {
    }
    // Converts the image; throws "Wrong image data" when it cannot be decoded.
    CommandClause clause() const override;

protected:
    // Compressed header and whether the zlib header stays in the data.
    virtual QByteArray compressedHeader() const { return QByteArray("\x1F\x00", 2); }
    virtual bool keepsZlibHeader() const { return false; }

private:
    QImage m_image;
    Mode m_mode = Mode::normal;
    int m_threshold;
    bool m_compress;
};

// The 640B printers' raster image: compressed, 1F 10 with the whole zlib stream.
class EImageA : public EImage {
public:
    using EImage::EImage;

protected:
    QByteArray compressedHeader() const override { return QByteArray("\x1F\x10", 2); }
    bool keepsZlibHeader() const override { return true; }
};

} // namespace nubo
