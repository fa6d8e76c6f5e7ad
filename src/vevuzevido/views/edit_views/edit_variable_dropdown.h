// The content source row: "Data source" with an optional "Show title" check box, and a drop-down of fixed
// content, the label's variables and the variable settings, its menu made anew on every build.
#pragma once

#include "fluent_controls/fluent_menu_flyout_item.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <functional>

class CustomDropdownButton;
class MivoraController;

struct EditVariableDropdownArgs {
    bool isFixed = true;
    bool showTitleCheckBox = false;
    std::function<void()> onFixedContent;
    std::function<void(const LvVariableLinkPtr &link, int index)> onVariable;
    std::function<void()> onVariableSettings;
    QString name;
    LvVariableLinkPtr link;
    bool variableVisible = false;
    std::function<void(bool visible)> onVariableVisibleChange;
};

class EditVariableDropdown : public EditContentRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kSeparatorHeight = 20;
    static constexpr int kCheckSize = 16;

    explicit EditVariableDropdown(QWidget *parent = nullptr) : EditContentRow(parent) {}
    // The controller gives the variables the menu lists.
    void configure(MivoraController *controller, EditVariableDropdownArgs args);

    // The menu as built for the latest build: fixed content, the variables, the settings.
    const FluentMenuRows &menuRows() const { return rows_; }
    CustomDropdownButton *dropdown() const { return dropdown_; }
    // The face text: the name as it is for fixed content, else in square brackets.
    static QString faceText(bool isFixed, const QString &name);

    void pickFixedContent();
    void pickVariable(int index);
    // Runs the settings callback once the current event is done (the menu has closed by then).
    void pickVariableSettings();
    void toggleTitle();

private:
    QPointer<MivoraController> controller_;
    EditVariableDropdownArgs args_;
    FluentMenuRows rows_;
    CustomDropdownButton *dropdown_ = nullptr;
};
