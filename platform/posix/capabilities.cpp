#include "platform/posix/capabilities.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The effective set; false when the kernel does not answer.
bool effectiveSet(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

}  // namespace

bool capabilityInEffect(int capability) {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (!effectiveSet(data)) return false;
    return (data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

bool unprivilegedProcess() {
    if (geteuid() == 0 || geteuid() != getuid() || getegid() != getgid()) return false;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // A kernel that does not answer is taken to grant something.
    if (!effectiveSet(data)) return false;
    for (const __user_cap_data_struct& d : data)
        if (d.effective != 0) return false;
    return true;
}
