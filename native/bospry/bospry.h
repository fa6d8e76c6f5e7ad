// The C interface of the print library stand-in: every function is reached by its number with its
// arguments in the bridge's byte form, and answers with a reply buffer the caller releases.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define BOSPRY_EXPORT __declspec(dllexport)
#else
#define BOSPRY_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The bridge interface this library was built for; a bridge refuses a library of another one.
BOSPRY_EXPORT uint32_t bospry_interface_version(void);

// Runs function `function` with `length` bytes of arguments. Returns a reply (status byte, then the
// result or the error text) of *replyLength bytes, owned by the library until bospry_free.
// Blocks until the function is done, a streamed print until its last page is printed.
BOSPRY_EXPORT uint8_t *bospry_call(int32_t function, const uint8_t *args, uint32_t length, uint32_t *replyLength);

BOSPRY_EXPORT void bospry_free(uint8_t *reply);

#ifdef __cplusplus
}
#endif
