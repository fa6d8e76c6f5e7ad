// A zlib deflate state that is set up once and reset for each stream it compresses.
#pragma once

#include <zlib.h>

// Printing compresses label after label, and setting up and tearing down zlib's quarter megabyte of tables
// cost more than compressing a label: a state kept per thread (thread_local) and reset gives the same bytes
// as a fresh one, without that.
class ReusedDeflater {
public:
    explicit ReusedDeflater(int level, int strategy = Z_DEFAULT_STRATEGY)
    {
        ready_ = deflateInit2(&stream_, level, Z_DEFLATED, MAX_WBITS, 8, strategy) == Z_OK;
    }
    ~ReusedDeflater()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    ReusedDeflater(const ReusedDeflater &) = delete;
    ReusedDeflater &operator=(const ReusedDeflater &) = delete;

    // The stream ready for new input, or null when zlib could not set it up.
    z_stream *start() { return ready_ && deflateReset(&stream_) == Z_OK ? &stream_ : nullptr; }

private:
    z_stream stream_{};
    bool ready_ = false;
};
