// The editor's serial-number node: reader with the repair of the counting kind, copy and panel access.
#pragma once

#include "ostrel/lv_serial_node.h"
#include "label_document/nodes/mv_general_serial.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

// Named constructor arguments with the editor's defaults.
struct MvSerialNodeArgs {
    TextNodeStyle style = {};
    LabelNodeArgs node = {};
    int interval = 1;
    std::optional<QString> prefix = std::nullopt;
    std::optional<QString> suffix = std::nullopt;
    LvSerialNumberType type = LvSerialNumberType::radix_10;
    std::optional<QSizeF> size = std::nullopt;
};

class MvSerialNode : public LvSerialNode, public MvGeneralSerial {
public:
    MvSerialNode(const std::optional<QString> &label, const QPointF &offset, const QString &serial, int serialIndex,
                 double fontSize, double textStyleHeight, MvSerialNodeArgs args = {});

    // Throws JsonTypeError for a missing required key or a value of the wrong kind.
    static std::shared_ptr<MvSerialNode> fromJson(const nlohmann::ordered_json &json);
    // The same settings and start value; a given serial index replaces the source's.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    // The counting kind of a stored start value: the stored kind when it names one; else decimal when the
    // value reads as a decimal number, hexadecimal when it reads as a hexadecimal one, and otherwise
    // decimal starting at `fallback`.
    // The kind's entry of the editor's list of serial kinds.
    static LvSerialNumberTypeWrapper configuredWrapper(LvSerialNumberType type);

    struct RepairedSerial {
        LvSerialNumberType type;
        QString serial;
    };
    static RepairedSerial repairSerialType(const std::optional<QString> &storedType, const QString &serial,
                                           const QString &fallback);

    QString getSerial() const override { return serial().value_or(QString()); }
    void setSerial(const QString &value) override { LvSerialNode::setSerial(value); }
    LvSerialNumberTypeWrapper getSerialTypeWrapper() const override { return serialTypeWrapper; }
    void setSerialTypeWrapper(const LvSerialNumberTypeWrapper &wrapper) override;
    int getInterval() const override { return interval; }
    void setInterval(int value) override;
    std::optional<QString> getPrefix() const override { return prefix(); }
    void setPrefix(const std::optional<QString> &value) override { LvSerialNode::setPrefix(value); }
    std::optional<QString> getSuffix() const override { return suffix(); }
    void setSuffix(const std::optional<QString> &value) override { LvSerialNode::setSuffix(value); }
};
