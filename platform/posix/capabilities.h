// The capabilities in effect for this process (Linux), asked of the kernel
// without any library.
#pragma once

// Whether the capability (CAP_SYS_TIME, ...) is in the effective set.
bool capabilityInEffect(int capability);

// Whether this process holds no rights beyond its user's: not root, not
// set-user or set-group, and no capability in effect. What such a process
// trusts of its own user's files gives it nothing it does not have.
bool unprivilegedProcess();
