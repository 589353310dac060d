#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/chost.h"
#include "shared/dirty_params.h"

namespace hv1 {

class scoped_globals;

// The host adapter of every After Effects / Premiere Pro instance: answers
// the component's questions about the host, keeps the enabled state of each
// parameter for the host's effect controls and queues the parameters changed
// inside the plug-in until the shell writes them back to the host.
class aex_host_interface : public chost_v1 {
public:
    explicit aex_host_interface(std::weak_ptr<icomponent_v1> component);
    ~aex_host_interface() override;

    aex_host_interface(const aex_host_interface&) = delete;
    aex_host_interface& operator=(const aex_host_interface&) = delete;

    std::uint32_t get_type() const override;
    std::string get_vendor() const override;
    std::string get_name() const override;
    version_info get_version() const override;
    language_id get_language() const override;
    bool get_host_window(void** window) override;
    bool has_working_color_profile() const override;
    bool convert_to_working_color_profile(param_argb& colour) override;
    bool convert_to_monitor_color_profile(image& picture) override;
    void notify(event e) override;

    // Removes and returns the smallest queued parameter index; -1 when none.
    virtual int pop_dirty_param();
    // Links the running editor session's context (null ends the link).
    virtual void set_globals(scoped_globals* globals);

    // The instance's editor session. claim_editor_session is false while one
    // is running already (a second dialog before the first one closed); a
    // claim lasts until release_editor_session. While a session runs, the
    // editor owns the parameter values (see FrameSetup).
    bool claim_editor_session() noexcept { return !editor_session_.exchange(true); }
    void release_editor_session() noexcept { editor_session_.store(false); }
    bool in_editor_session() const noexcept { return editor_session_.load(); }

    // One bit per component parameter, in index order: its get_enabled().
    std::vector<bool> enabled_flags() const { return enabled_; }

    // Shared by all adapters of the process.
    static std::uint32_t host_type;  // 0xFFFFFFFF until global set-up: 1 After Effects, 2 Premiere Pro
    static std::string host_name;    // the host application's name
    static version_info host_version;

private:
    std::vector<bool> enabled_;
    dirty_param_set dirty_;
    scoped_globals* globals_ = nullptr;
    std::atomic<bool> editor_session_{false};
};

} // namespace hv1
