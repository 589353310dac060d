#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace hv1 {

// The process-wide gateway to the operating system. Obtained through
// get_instance(); callers never own it.
class iutils {
public:
    virtual bool get_host_name(std::string& name) const = 0;
    virtual bool alert_box(void* parent, const std::string& title, const std::string& message,
                           const std::string& alternate_button) const = 0;
    // True when the user chose the default button.
    virtual bool alert_box(void* parent, const std::string& title, const std::string& message,
                           const std::string& default_button, const std::string& alternate_button) const = 0;
    // The bytes of a bundle resource: true when it was found, data empty when
    // it could not be read or holds more than max_size bytes (such a file is
    // not read at all). Only regular files are resources.
    virtual bool get_resource(const std::string& name, std::vector<std::uint8_t>& data, std::size_t max_size) = 0;
    bool get_resource(const std::string& name, std::vector<std::uint8_t>& data)
    {
        return get_resource(name, data, std::numeric_limits<std::size_t>::max());
    }
    virtual void open_url(const std::string& url) = 0;
    virtual bool is_main_thread() const = 0;
    virtual bool create_dir(const std::string& path) = 0;
    virtual const std::string& get_path_separator() const = 0;
    virtual void get_screen_dimensions(void* window, int& width, int& height) const = 0;
    virtual std::string get_common_directory() = 0;
    virtual bool list_dir(const std::string& path, std::vector<std::string>* dirs,
                          std::vector<std::string>* files, bool with_path) = 0;
    virtual double get_dpi_scale() const = 0;

    static iutils* get_instance();

protected:
    ~iutils() = default;
};

// The name of the plug-in bundle this code was loaded from ("velmoraofx" for
// velmoraofx.ofx.bundle); outside a bundle, the file name of the module.
std::string get_bundle_name();

// Shows alert boxes. The default presenter writes the alert to the log and
// answers as the default button; the editor's window layer and tests install
// their own.
class alert_presenter {
public:
    virtual ~alert_presenter() = default;
    virtual bool present(void* parent, const std::string& title, const std::string& message,
                         const std::string& default_button, const std::string& alternate_button) = 0;
};

// Installs a presenter; an empty pointer restores the default one.
void set_alert_presenter(std::shared_ptr<alert_presenter> presenter);

} // namespace hv1
