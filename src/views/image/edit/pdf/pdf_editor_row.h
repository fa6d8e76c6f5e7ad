// Pieces both PDF page editors' tool rows share: the short divider and the apply-to-all switch with its label.
#pragma once

#include <functional>

class BNSwitch;
class QHBoxLayout;
class QWidget;

namespace pdf_editor_row {

QWidget *divider();
// Flipping it asks onUseAll; the owner moves it by setting its value.
BNSwitch *useAllSwitch(bool useAll, std::function<void()> onUseAll);
// The switch with "apply to all pages" to its right.
void addUseAll(QHBoxLayout *row, BNSwitch *useAll);

} // namespace pdf_editor_row
