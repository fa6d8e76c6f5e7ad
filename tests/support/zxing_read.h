// zxing-cpp's reader for tests that decode what we draw, with its texts as UTF-8 std::string (the form
// its next releases keep; without the switch every file including it prints a transition note).
#pragma once

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>
