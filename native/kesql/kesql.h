// The C interface of libkesql: start the SQL server on a loopback port, release returned texts.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define KESQL_EXPORT __declspec(dllexport)
#else
#define KESQL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Runs the server on host:port until a client asks it to stop (or the calling QThread is asked to
// interrupt); workDir is where the server may keep files. Only programs of the user who started the server
// are served. Returns a NUL-terminated UTF-8 text owned by the library.
KESQL_EXPORT char *StartServer(const char *host, int32_t port, const char *workDir);

// Releases a text returned by StartServer.
KESQL_EXPORT void FreePointer(int64_t *text);

#ifdef __cplusplus
}
#endif
