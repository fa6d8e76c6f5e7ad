#include "nubo/connected_device.h"
