#pragma once

#include <string>

#include "shared/iutils.h"

namespace hv1 {

// The Linux platform utilities. get_instance() builds one for the bundle this
// code was loaded from; tests build their own with an explicit resources
// folder and a stand-in for the URL opener.
class cutils_linux final : public iutils {
public:
    // resources_dir: the bundle's resources folder, empty when there is no
    // bundle. url_opener: the program open_url starts (searched in PATH when
    // it has no "/").
    explicit cutils_linux(std::string resources_dir, std::string url_opener = "xdg-open");
    ~cutils_linux() = default;

    cutils_linux(const cutils_linux&) = delete;
    cutils_linux& operator=(const cutils_linux&) = delete;

    bool get_host_name(std::string& name) const override;
    bool alert_box(void* parent, const std::string& title, const std::string& message,
                   const std::string& alternate_button) const override;
    bool alert_box(void* parent, const std::string& title, const std::string& message,
                   const std::string& default_button, const std::string& alternate_button) const override;
    using iutils::get_resource;
    bool get_resource(const std::string& name, std::vector<std::uint8_t>& data, std::size_t max_size) override;
    void open_url(const std::string& url) override;
    bool is_main_thread() const override;
    bool create_dir(const std::string& path) override;
    const std::string& get_path_separator() const override;
    void get_screen_dimensions(void* window, int& width, int& height) const override;
    std::string get_common_directory() override;
    bool list_dir(const std::string& path, std::vector<std::string>* dirs,
                  std::vector<std::string>* files, bool with_path) override;
    double get_dpi_scale() const override;

private:
    const std::string resources_dir_;
    const std::string url_opener_;
};

} // namespace hv1
