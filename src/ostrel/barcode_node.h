// The label node that shows a linear barcode or a two-dimensional code, regenerated only when what
// it encodes or how it is laid out changes, with a red error label for content the symbology refuses.
#pragma once

#include "ostrel/image_node.h"
#include "ostrel/label_canvas_node.h"
#include "ostrel/lv_barcode_type.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_serial_number_type_wrapper.h"

#include <QDateTime>

#include <array>

#include <nlohmann/json.hpp>

struct BarcodeNodeArgs {
    std::optional<LvFontFamily> fontFamily = std::nullopt;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm:ss");
    DateType dateType = DateType::regular;
    std::array<int, 6> offsetTime = {0, 0, 0, 0, 0, 0};
    LvBarcodeTextPosition textPosition = LvBarcodeTextPosition::bottom;
    LvBarcodeTextAlign textAlign = LvBarcodeTextAlign::center;
    bool textBold = false;
    NodeTextDecoration textDecoration = NodeTextDecoration::none;
    QColor backgroundColor = Qt::transparent;
    int interval = 1;
    std::optional<QString> prefix = std::nullopt;
    std::optional<QString> suffix = std::nullopt;
    QString serial = QStringLiteral("12345678");
    std::optional<QDateTime> dateTime = std::nullopt;
    NodeContentType contentType = NodeContentType::string;
    LvSerialNumberType serialType = LvSerialNumberType::radix_10;
    bool ratioBox = true;
};

class BarcodeNode : public LabelCanvasNode {
public:
    static constexpr double kDefaultWidth = 200;
    static constexpr double kDefaultHeight = 80;
    // The family under which the editor's sans-serif font is registered.
    static constexpr const char *kDefaultFamily = "packages/vevuzevido/NotoSansSC";

    // code is NodeCode::barcode or NodeCode::qrcode; the keep-ratio flag comes from BarcodeNodeArgs.
    BarcodeNode(NodeCode code, QString content, LvBarcodeType lvType, double fontHeight, int serialIndex,
                std::optional<QSizeF> size, const BarcodeNodeArgs &barcode = {}, const LabelNodeArgs &args = {});

    QFuture<void> init() override;
    bool shouldRepaint() const { return shouldRepaint(drawnKeys()); }
    void paint(QPainter &painter, const QSizeF &size) override;
    QSizeF bundleSize() const override;
    void panEndResize() override { needsRegenerate = true; }
    QString prepareError() const override { return lastError_; }
    bool canLinkVariable() const override { return true; }

    void onReadTimerUpdate(const QDateTime &tick);
    int serialIndexOf() const override { return serialIndex; }
    void setSerialIndex(int index) override
    {
        if (index != serialIndex)
            markChanged();
        serialIndex = index;
    }
    QString serialIndexText() const;
    QString getSerialContent() const;
    // What the symbol encodes, from the content source.
    QString contentToEncode() const;
    // Why the symbology refuses what the symbol would encode now, in the encoder's words (the barcode
    // library's own for what it checks); empty when the content encodes. A node drawn as it stands answers
    // with its drawing's outcome, without encoding again.
    QString refusal() const;
    // Whether the last drawing failed because the symbology refused its content, rather than for another
    // reason (no memory for a huge symbol).
    bool refusedContent() const { return refused_; }
    QString dateFormatCompose() const;
    std::optional<QString> dateTimeFormat() const;

    // Where fonts are looked for; the editor's node answers its controller's folder.
    virtual std::optional<QString> fontDirectory() const { return std::nullopt; }

    bool isEqualJson(const nlohmann::ordered_json &json, const std::vector<std::string> &ignoreKeys = {}) const override;
    nlohmann::ordered_json toJson() const override;

    const std::shared_ptr<ImageNode> &symbolImage() const { return symbolImage_; }

    QString content;
    double fontHeight;
    std::optional<LvFontFamily> fontFamily;
    QString dateFormat;
    QString timeFormat;
    DateType dateType;
    std::array<int, 6> offsetTime;
    LvBarcodeType lvType;
    LvBarcodeTextPosition textPosition;
    LvBarcodeTextAlign textAlign;
    bool textBold;
    NodeTextDecoration textDecoration;
    QColor backgroundColor;
    int interval;
    std::optional<QString> prefix;
    std::optional<QString> suffix;
    int serialIndex;
    std::optional<QDateTime> dateTime;
    NodeContentType contentType;
    LvSerialNumberTypeWrapper serialTypeWrapper;
    bool needsRegenerate = false;

private:
    // What the drawing depends on, the values of the keys toJson writes for them: what the drawing was made
    // from is kept as this, and a drawing is made again when it differs. Plain values, so that a printed row
    // compares them without writing them out.
    struct DrawnKeys {
        QRgb color = 0;
        std::optional<QString> serial;
        std::optional<QString> variable;
        std::optional<QString> varValue;
        LvBarcodeSymbology type = LvBarcodeSymbology::Code128;
        QString content;
        double fontHeight = 0;
        std::optional<QString> fontFamily;
        LvBarcodeTextPosition textPosition = LvBarcodeTextPosition::bottom;
        LvBarcodeTextAlign textAlign = LvBarcodeTextAlign::center;
        QString dateFormat;
        QString timeFormat;
        int interval = 1;
        int serialIndex = 0;
        std::optional<QString> prefix;
        std::optional<QString> suffix;
        NodeContentType contentType = NodeContentType::string;
        std::optional<qint64> dateTime;
        LvSerialNumberType serialType = LvSerialNumberType::radix_10;

        bool operator==(const DrawnKeys &) const = default;
    };

    DrawnKeys drawnKeys() const;
    bool shouldRepaint(const DrawnKeys &now) const;
    void regenerate();
    void paintErrorLabel(QPainter &painter, const QSizeF &size) const;

    std::shared_ptr<ImageNode> symbolImage_;
    std::optional<DrawnKeys> lastDrawn_;
    QString lastError_;
    bool refused_ = false;
};
