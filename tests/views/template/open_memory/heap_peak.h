// The C allocator's blocks counted across every thread of the test program, so that a test sees the most
// the heap held at once: Qt's texts and byte arrays come from malloc, and operator new comes to it too.
#pragma once

#include <cstddef>

namespace heap_peak {

// False where a sanitizer's allocator runs instead (nothing is counted there).
bool counting();
// The bytes held now.
long long live();
// Starts the peak again from what is held now.
void mark();
// The most held since the last mark.
long long peak();

} // namespace heap_peak
