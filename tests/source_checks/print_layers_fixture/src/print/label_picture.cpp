#include "print/label_picture.h"

#include "nubo/atkinson.h"
#include "label_document/mivora_json.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
