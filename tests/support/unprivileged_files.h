#pragma once

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace hv1::test {

// The user a test run as root acts as: "nobody".
inline constexpr uid_t unprivileged_user = 65534;

// File access as a user without root's rights, for the calling thread while
// the object lives. Root passes every permission check, so a test run as
// root (as CI runs) takes the file-system identity of "nobody" for the
// thread; a test run by any other user already is such a user and nothing
// changes.
class unprivileged_files {
public:
    unprivileged_files()
    {
        if (::geteuid() != 0)
            return;
        changed_ = true;
        ::setfsgid(unprivileged_user);
        ::setfsuid(unprivileged_user);
        // -1 is no identity: the calls only answer the current one.
        active_ = ::setfsuid(static_cast<uid_t>(-1)) == unprivileged_user &&
                  ::setfsgid(static_cast<gid_t>(-1)) == unprivileged_user;
    }
    ~unprivileged_files()
    {
        if (!changed_)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    unprivileged_files(const unprivileged_files&) = delete;
    unprivileged_files& operator=(const unprivileged_files&) = delete;

    // False when root could not give up its rights: the test must skip.
    bool active() const { return active_; }

    // Makes a folder of the test the user's own, to create files in, and
    // lets everyone pass through it (mkdtemp makes folders private). Called
    // before the object takes over.
    static void hand_over(const std::string& folder)
    {
        ::chmod(folder.c_str(), 0755);
        if (::geteuid() == 0 && ::chown(folder.c_str(), unprivileged_user, unprivileged_user) != 0)
            return; // the test then finds it cannot write there
    }

private:
    bool changed_ = false;
    bool active_ = true;
};

} // namespace hv1::test
