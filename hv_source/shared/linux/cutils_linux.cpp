#include "shared/linux/cutils_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "shared/linux/alert_presenter.h"
#include "shared/linux/bundle_location.h"
#include "shared/linux/desktop.h"
#include "shared/linux/spawn_detached.h"
#include "shared/linux/unique_fd.h"
#include "shared/log.h"

namespace hv1 {

namespace {

struct dir_closer {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};

// The file a resource name stands for. A name splits at its last "." into
// resource name and type ("panel.png" is "panel" of type "png"), which join
// back into the same file name; a name without "." is used as both parts
// ("lut" -> "lut.lut").
std::string resource_file_name(const std::string& name)
{
    return name.find('.') == std::string::npos ? name + "." + name : name;
}

// The first size bytes of an open file into data; data is left empty when
// any read fails. A file that grew meanwhile is read up to size only.
void read_file(int fd, std::size_t size, std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes(size);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return;
        if (got == 0)
            break; // the file shrank while we read it
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    data = std::move(bytes);
}

bool is_regular_file(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string home_directory()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;

    long size_hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_hint > 0 ? static_cast<std::size_t>(size_hint) : 1024);
    while (true) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr)
            return {};
        return found->pw_dir;
    }
}

} // namespace

iutils* iutils::get_instance()
{
    static cutils_linux instance(locate_bundle(this_module_path()).resources_dir);
    return &instance;
}

cutils_linux::cutils_linux(std::string resources_dir, std::string url_opener)
    : resources_dir_(std::move(resources_dir)), url_opener_(std::move(url_opener))
{
}

bool cutils_linux::get_host_name(std::string& name) const
{
    name.clear();
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return false;
    name = buffer;
    return true;
}

bool cutils_linux::alert_box(void* parent, const std::string& title, const std::string& message,
                             const std::string& alternate_button) const
{
    return alert_box(parent, title, message, std::string{}, alternate_button);
}

bool cutils_linux::alert_box(void* parent, const std::string& title, const std::string& message,
                             const std::string& default_button, const std::string& alternate_button) const
{
    return current_alert_presenter()->present(parent, title, message, default_button, alternate_button);
}

bool cutils_linux::get_resource(const std::string& name, std::vector<std::uint8_t>& data, std::size_t max_size)
{
    data.clear();
    if (resources_dir_.empty())
        return false;
    // Resources live directly in the resources folder: no sub-folders, and
    // nothing a NUL could cut short into another name.
    const std::string file_name = resource_file_name(name);
    if (file_name.find('/') != std::string::npos || file_name.find('\0') != std::string::npos)
        return false;
    const std::string path = resources_dir_ + "/" + file_name;
    // Opened first and then checked, so that the file checked is the file
    // read. Without blocking: a FIFO or device put in the file's place must
    // not hold the caller up, and it is no resource ("." and ".." are
    // folders, which are none either).
    const unique_fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return is_regular_file(path); // found, but unreadable
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > max_size) {
        log("Resource {0} holds {1} bytes, more than {2}", file_name, size, max_size);
        return true;
    }
    read_file(fd.get(), static_cast<std::size_t>(size), data);
    return true;
}

void cutils_linux::open_url(const std::string& url)
{
    if (url.empty())
        return;
    // The opener takes no "--" to end its options, so an address that looks
    // like one is not handed over at all: it is neither a web address nor an
    // absolute path.
    if (url.front() == '-') {
        log("Refusing to open {0}: it reads as an option", url);
        return;
    }
    if (!spawn_detached(url_opener_, {url}))
        log("Cannot start {0} to open {1}", url_opener_, url);
}

bool cutils_linux::is_main_thread() const
{
    return ::gettid() == ::getpid();
}

bool cutils_linux::create_dir(const std::string& path)
{
    if (path.empty())
        return false;
    // 0755 under the process's own umask: the folder holds user data that
    // other accounts must not be able to plant files in.
    return ::mkdir(path.c_str(), 0755) == 0;
}

const std::string& cutils_linux::get_path_separator() const
{
    static const std::string separator = "/";
    return separator;
}

void cutils_linux::get_screen_dimensions(void* window, int& width, int& height) const
{
    const auto screen = desktop_screen_for_window(reinterpret_cast<std::uintptr_t>(window));
    width = screen ? screen->width : 0;
    height = screen ? screen->height : 0;
}

std::string cutils_linux::get_common_directory()
{
    std::string home = home_directory();
    if (home.empty())
        return {};
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    if (home == "/")
        home.clear();
    std::string folder = home + get_path_separator() + "Halvorn";
    create_dir(folder); // usually there already
    return folder;
}

bool cutils_linux::list_dir(const std::string& path, std::vector<std::string>* dirs,
                            std::vector<std::string>* files, bool with_path)
{
    if (path.empty() || (dirs == nullptr && files == nullptr))
        return false;
    if (dirs != nullptr)
        dirs->clear();
    if (files != nullptr)
        files->clear();

    const std::string folder = path + "/";
    const std::unique_ptr<DIR, dir_closer> dir(::opendir(folder.c_str()));
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        auto* list = entry->d_type == DT_DIR ? dirs : files;
        if (list != nullptr)
            list->push_back(with_path ? folder + entry->d_name : std::string(entry->d_name));
    }
    return true;
}

double cutils_linux::get_dpi_scale() const
{
    return 1.0;
}

} // namespace hv1
