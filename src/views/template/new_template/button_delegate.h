// The editor tab's answers to the editor's bar and menu commands: file menu, tool bar, zoom bar, bottom
// bar, label settings, fonts, preset shapes and the data source. One per tab, made by the tab's state.
#pragma once

#include "vevuzevido/state/mivora_button_delegate.h"

#include <QPointer>

class NewTemplateLogic;
class NewTemplateState;

class ButtonDelegate : public MivoraButtonDelegate {
public:
    explicit ButtonDelegate(NewTemplateState &state);

    // The tab's state; it outlives the delegate, which the state owns.
    NewTemplateState &state;
    // The tab's controller, set when the tab starts.
    QPointer<NewTemplateLogic> logic;
};
