// The bridge of one thread: the loaded library with its encoder, set up once per thread, since the
// print workers share nothing with the thread that started them.
#pragma once

#include "bospry/kivlib_api_impl.h"
#include "bospry/kivlib_wire.h"

#include <memory>

namespace kivlib {

class Kivlib {
public:
    // This thread's bridge.
    static Kivlib &current();

    // Loads the library, checks its interface and prepares it; runs once per thread. Throws
    // KivlibError and stays uninitialised when any step fails.
    void init(const QString &libraryPath);
    bool initialized() const { return api_ != nullptr; }
    // Throws KivlibError before init.
    const KivlibApiImpl &api() const;

private:
    std::unique_ptr<KivlibWire> wire_;
    std::unique_ptr<KivlibApiImpl> api_;
};

} // namespace kivlib
