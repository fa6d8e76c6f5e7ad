// One input row of the fill pane: the label variable it fills, the text typed or scanned for it, and
// whether a barcode scanner supplies it.
#pragma once

#include "label_document/entity/lv_variable_link.h"

#include <QString>

#include <memory>
#include <optional>

struct WrapperVariableBean {
    LvVariableLinkPtr variableLink;
    std::optional<QString> text;
    bool scanInput = false;

    // The scan settings dialog edits copies, so a cancelled dialog leaves the pane's rows as they were.
    WrapperVariableBean copyNew() const
    {
        return {variableLink ? variableLink->copy() : nullptr, text, scanInput};
    }
};

using WrapperVariableBeanPtr = std::shared_ptr<WrapperVariableBean>;
