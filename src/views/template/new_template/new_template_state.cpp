/*
 * Builds a tab's state from the record and optional data source it is opened with, and guards the
 * editor controller, which arrives later through setController and can be read only after that.
 */
#include "views/template/new_template/new_template_state.h"

#include "vevuzevido/state/mivora_controller.h"
#include "views/template/new_template/button_delegate.h"
#include "views/template/new_template/new_template_host.h"
#include "views/template/new_template/node_delegate.h"

#include <stdexcept>

// Members are initialised in the header's order, not this list's: the node delegate reads services
// at once and the host takes both delegates, so those must stay declared before their users.
NewTemplateState::NewTemplateState(const AppServices &services, const TemplateBean &templateBean,
                                   std::optional<ImportDataSourceBean> dataSourceBean)
    : services(services),
      nodeDelegate(std::make_shared<NodeDelegate>(*this)),
      buttonDelegate(std::make_shared<ButtonDelegate>(*this)),
      host(std::make_shared<NewTemplateHost>(buttonDelegate, nodeDelegate)),
      templateBean(templateBean),
      dataSourceBean(std::move(dataSourceBean)),
      dataSourceChanged(this->dataSourceBean.has_value()),
      filePath(templateBean.db_filePath)
{
}

// Defined here because destroying the controller's unique_ptr needs the complete type.
NewTemplateState::~NewTemplateState() = default;

MivoraController &NewTemplateState::controller() const
{
    if (!controller_)
        throw std::logic_error("the editor tab's controller is read before the tab started");
    return *controller_;
}

void NewTemplateState::setController(std::unique_ptr<MivoraController> controller)
{
    if (controller_)
        throw std::logic_error("the editor tab's controller is set twice");
    controller_ = std::move(controller);
}
