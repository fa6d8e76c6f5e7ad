#include "nubo/ble_central.h"
