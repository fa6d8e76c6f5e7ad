#include "views/template/new_template/button_delegate.h"

#include "views/template/new_template/new_template_logic.h"

ButtonDelegate::ButtonDelegate(NewTemplateState &state) : state(state) {}
