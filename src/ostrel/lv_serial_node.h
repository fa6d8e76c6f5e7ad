// A text node showing a counter that advances from label to label, between a prefix and a suffix.
#pragma once

#include "ostrel/lv_serial_number_type_wrapper.h"
#include "ostrel/lv_text_node.h"

struct SerialNodeArgs {
    int interval = 1;
    QString serial = {};
    std::optional<QString> prefix = std::nullopt;
    std::optional<QString> suffix = std::nullopt;
    int serialIndex = 0;
    LvSerialNumberType type = LvSerialNumberType::radix_10;
};

class LvSerialNode : public LvTextNode {
public:
    LvSerialNode(const SerialNodeArgs &serial, const TextNodeStyle &style, std::optional<QSizeF> size = std::nullopt,
                 const LabelNodeArgs &args = {});

    NodeCode code() const override { return NodeCode::serialNumber; }
    bool canLinkVariable() const override { return false; }
    // The start value, written in the counter's alphabet.
    std::optional<QString> serial() const override { return serial_; }
    void setSerial(const QString &serial);
    const std::optional<QString> &prefix() const { return prefix_; }
    void setPrefix(const std::optional<QString> &prefix);
    const std::optional<QString> &suffix() const { return suffix_; }
    void setSuffix(const std::optional<QString> &suffix);
    int serialIndex() const { return serialIndex_; }
    int serialIndexOf() const override { return serialIndex_; }
    void setSerialIndex(int index) override;

    // The counter for the current label; the start value unchanged when it cannot be advanced.
    QString serialIndexText() const;
    QString text() const override;
    // Why the counter could not be advanced (invalid start value, negative or too large total).
    QString prepareError() const override;

    nlohmann::ordered_json toJson() const override;

    int interval;
    LvSerialNumberTypeWrapper serialTypeWrapper;

private:
    LvSerialNumberCompute::Increase counter() const;

    QString serial_;
    std::optional<QString> prefix_;
    std::optional<QString> suffix_;
    int serialIndex_;
};
