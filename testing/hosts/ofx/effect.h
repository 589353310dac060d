#pragma once

// Image-effect objects of the test host: the plug-in's descriptors and
// instances, their clips and the images fetched from the clips, and the
// image-effect suite, version 1, over them. Every image handed out is counted
// until the plug-in releases it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/ofx/ofx_api/ofx_api.h"
#include "testing/hosts/ofx/frame.h"
#include "testing/hosts/ofx/params.h"
#include "testing/hosts/ofx/property_set.h"

namespace hv1::test::ofx {

class effect_object;

class clip_object {
public:
    clip_object(effect_object& owner, const std::string& name);   // a descriptor's clip
    clip_object(effect_object& owner, const clip_object& definition); // an instance's clip
    ~clip_object();
    clip_object(const clip_object&) = delete;
    clip_object& operator=(const clip_object&) = delete;

    const std::string& name() const noexcept { return name_; }
    effect_object& owner() noexcept { return owner_; }
    property_set& properties() noexcept { return properties_; }

    OfxImageClipHandle handle() noexcept { return reinterpret_cast<OfxImageClipHandle>(this); }
    static clip_object* from(OfxImageClipHandle handle) noexcept;

    // The frame clipGetImage hands out (null: the fetch fails). The caller
    // keeps it alive while the plug-in may fetch it.
    void attach(frame* picture);
    frame* attached() const noexcept { return frame_.load(); }
    // The time of the last clipGetImage call.
    double last_fetch_time() const noexcept { return last_fetch_time_.load(); }
    void note_fetch(double time) noexcept { last_fetch_time_.store(time); }

private:
    static constexpr std::uint32_t live_magic = 0x6f667063; // "cpfo"
    std::uint32_t magic_ = live_magic;
    effect_object& owner_;
    std::string name_;
    property_set properties_;
    std::atomic<frame*> frame_{nullptr};
    std::atomic<double> last_fetch_time_{0.0};
};

class effect_object {
public:
    // The descriptor of the Describe action.
    static std::unique_ptr<effect_object> make_descriptor(const std::string& bundle_path);
    // The descriptor of one context: starts with the described properties.
    static std::unique_ptr<effect_object> make_context_descriptor(const effect_object& described,
                                                                  const std::string& context);
    // An instance of a descriptor in context: its parameters at their
    // defaults, its clips with the described properties.
    static std::unique_ptr<effect_object> make_instance(const effect_object& descriptor);

    ~effect_object();
    effect_object& operator=(const effect_object&) = delete;

    bool is_instance() const noexcept { return instance_; }
    property_set& properties() noexcept { return properties_; }
    param_set& params() noexcept { return *params_; }
    const param_set& params() const noexcept { return *params_; }
    clip_object* clip(std::string_view name) const;
    std::vector<std::string> clip_names() const;
    OfxStatus define_clip(const char* name, clip_object** clip);

    OfxImageEffectHandle handle() noexcept { return reinterpret_cast<OfxImageEffectHandle>(this); }
    static effect_object* from(OfxImageEffectHandle handle) noexcept;

    // Called on every clipGetImage of one of this effect's clips, with the
    // clip's name, before the image is handed out (tests act inside a render
    // this way). Set it while no render runs.
    using fetch_hook = std::function<void(const std::string& clip)>;
    void set_fetch_hook(fetch_hook hook) { fetch_hook_ = std::move(hook); }
    void run_fetch_hook(const std::string& clip) const
    {
        if (fetch_hook_)
            fetch_hook_(clip);
    }

    void set_aborting(bool aborting) noexcept { aborting_.store(aborting); }
    bool aborting() const noexcept { return aborting_.load(); }

    // Images of this effect's clips that the plug-in holds now.
    std::size_t outstanding_images() const noexcept { return outstanding_->load(); }
    // Shared with the images, which may outlive the effect when the plug-in leaks them.
    const std::shared_ptr<std::atomic<std::size_t>>& outstanding_counter() const noexcept { return outstanding_; }

private:
    explicit effect_object(bool instance);
    effect_object(bool instance, const property_set& properties);

    static constexpr std::uint32_t live_magic = 0x6f667065; // "epfo"
    std::uint32_t magic_ = live_magic;
    bool instance_;
    property_set properties_;
    std::unique_ptr<param_set> params_;
    mutable std::mutex clips_mutex_;
    std::map<std::string, std::unique_ptr<clip_object>, std::less<>> clips_;
    std::atomic<bool> aborting_{false};
    fetch_hook fetch_hook_;
    std::shared_ptr<std::atomic<std::size_t>> outstanding_ = std::make_shared<std::atomic<std::size_t>>(0);
};

// Images the plug-in holds now, over every effect of the process.
std::size_t outstanding_images() noexcept;

const OfxImageEffectSuiteV1& image_effect_suite() noexcept;

} // namespace hv1::test::ofx
