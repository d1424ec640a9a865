#pragma once
// Folder and file permissions that hold even for root. A test of a read-only folder is no test
// when run as root (as CI runs), since root's capabilities override the permission bits: while a
// PermissionsEnforced lives, the calling thread has given those capabilities up, and they come
// back when it goes. Permissions are then enforced for every user, or
// Reason() says why not.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

class PermissionsEnforced {
 public:
  PermissionsEnforced() {
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;  // the calling thread
    if (::syscall(SYS_capget, &header, saved) != 0) {
      reason = std::string("capget: ") + std::strerror(errno);
      return;
    }
    __user_cap_data_struct reduced[2];
    std::memcpy(reduced, saved, sizeof reduced);
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    if (::syscall(SYS_capset, &header, reduced) != 0) {
      reason = std::string("capset: ") + std::strerror(errno);
      return;
    }
    lowered = true;
  }
  ~PermissionsEnforced() {
    if (lowered)
      ::syscall(SYS_capset, &header, saved);
  }
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

  // Why the overrides could not be given up; empty when they were (or there were none).
  const std::string& Reason() const { return reason; }

 private:
  __user_cap_header_struct header{};
  __user_cap_data_struct saved[2]{};
  bool lowered = false;
  std::string reason;
};

}  // namespace testing_support
