// Takes from this thread the capabilities that let root write what it may not (none for another user), so
// a read-only folder is read-only in a test run as root too. Given back when it goes.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class FilePermissionsHeld {
public:
    FilePermissionsHeld()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            held[capability / 32].effective &= ~(1u << (capability % 32));
        syscall(SYS_capset, &header_, held);
    }
    ~FilePermissionsHeld() { syscall(SYS_capset, &header_, saved_); }
    FilePermissionsHeld(const FilePermissionsHeld &) = delete;
    FilePermissionsHeld &operator=(const FilePermissionsHeld &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};
