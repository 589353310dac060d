#pragma once

// An OpenFX host for tests, tools and benchmarks: it opens a plug-in bundle
// with dlopen as a host does (or takes the entry points of a plug-in linked
// into the executable), hands it the property, parameter and image-effect
// suites (version 1; any of them can be withheld), describes it in the
// filter context, creates instances and renders frames through them.
//
//   hv1::test::ofx::test_host host;                 // the velmoraofx bundle of this build
//   host.start();                                   // load + describe, throws on failure
//   auto instance = host.create_instance();
//   instance->set_value("Sky Strength", 60);
//   frame source(bit_depth::u8, {0, 0, w, h}), output(bit_depth::u8, {0, 0, w, h});
//   instance->render(source, output, {0, 0, w, h});
//
// One host per loaded bundle at a time: the plug-in keeps the one host
// pointer that setHost gave it. Instances must go before their host. Several
// instances may be rendered, created and destroyed on different threads at
// once; one instance is used by one thread at a time (its renders are
// serialised). See params.h for how parameters animate.

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/ofx/ofx_api/ofx_api.h"
#include "testing/hosts/common/loaded_module.h"
#include "testing/hosts/ofx/effect.h"
#include "testing/hosts/ofx/frame.h"
#include "testing/hosts/ofx/params.h"
#include "testing/hosts/ofx/property_set.h"

namespace hv1::test::ofx {

// The suites that fetchSuite hands out; a withheld one is answered with null.
struct suite_offer {
    bool property = true;
    bool parameter = true;
    bool image_effect = true;
};

// The two exported entry points of a plug-in linked into the executable.
struct plugin_entries {
    OfxGetNumberOfPluginsFunction count = nullptr;
    OfxGetPluginFunction get = nullptr;
};

// The names the shell gives its two extra host parameters.
inline constexpr const char* open_gui_param = "Open GUI";
inline constexpr const char* state_param = "binaryStateParam";

class test_instance;
class host_properties;

struct instance_options {
    // The text "binaryStateParam" holds when the create action runs.
    std::optional<std::string> stored_state;
    // Parameters the host does not have for this instance, as if it had lost
    // them: the plug-in's handle lookups for them fail.
    std::vector<std::string> missing_params;
};

class test_host {
public:
    // Opens a bundle's module with dlopen; throws std::runtime_error when it
    // cannot be opened or lacks the two entry points.
    explicit test_host(const std::filesystem::path& module = default_bundle(), suite_offer suites = {});
    // A plug-in linked into the executable.
    explicit test_host(plugin_entries entries, suite_offer suites = {});
    ~test_host();
    test_host(const test_host&) = delete;
    test_host& operator=(const test_host&) = delete;

    // The velmoraofx module of this build.
    static std::filesystem::path default_bundle();

    int plugin_count() const;
    // OfxGetPlugin(nth) as it is.
    OfxPlugin* plugin(int nth) const;

    // OfxGetPlugin(0), its setHost with this host, then the load action.
    OfxStatus load();
    // The describe action, then describe-in-context for the filter context.
    OfxStatus describe();
    // load() and describe(); throws std::runtime_error when either fails.
    void start();
    // The unload action (once per load).
    OfxStatus unload();
    // Unloads, closes the module and opens it again (bundles only); true when
    // the module had really left the process in between. load() and
    // describe() are needed again afterwards.
    bool reload();

    // Any action straight to the plug-in's main entry (load() first).
    OfxStatus call(const char* action, const void* handle = nullptr, OfxPropertySetHandle in_args = nullptr,
                   OfxPropertySetHandle out_args = nullptr);

    // The descriptor of the describe action and that of the filter context
    // (after describe()).
    effect_object& descriptor();
    effect_object& context_descriptor();
    // The parameters defined in the filter context, in definition order.
    std::vector<param_object*> param_definitions();

    // A new instance; with a stored state, "binaryStateParam" holds that text
    // when the create action runs. Check its create_status().
    std::unique_ptr<test_instance> create_instance(instance_options options);
    std::unique_ptr<test_instance> create_instance(std::optional<std::string> stored_state = std::nullopt)
    {
        return create_instance(instance_options{std::move(stored_state), {}});
    }

    // Images fetched and not yet released, by every instance of the process.
    static std::size_t outstanding_images() noexcept;

    const std::filesystem::path& module_path() const noexcept { return path_; }
    OfxHost* host_record() noexcept { return &record_; }
    property_set& host_props();

private:
    void open_module();

    std::filesystem::path path_;
    std::optional<loaded_module> module_;
    plugin_entries entries_;
    std::unique_ptr<host_properties> host_props_;
    OfxHost record_{};
    OfxPlugin* plugin_ = nullptr;
    bool loaded_ = false;
    std::unique_ptr<effect_object> descriptor_;
    std::unique_ptr<effect_object> context_descriptor_;
};

class test_instance {
public:
    ~test_instance(); // destroys the instance when that has not been done
    test_instance(const test_instance&) = delete;
    test_instance& operator=(const test_instance&) = delete;

    // What the create action returned.
    OfxStatus create_status() const noexcept { return create_status_; }
    OfxImageEffectHandle handle() noexcept { return effect_->handle(); }
    effect_object& effect() noexcept { return *effect_; }
    // The instance's "OfxPropInstanceData" pointer.
    void* instance_data() const;

    // ---- parameters by host name; std::out_of_range for an unknown name ----
    param_object& param(std::string_view name) const;
    bool has_param(std::string_view name) const;
    // The plain value (double, integer and boolean parameters, first number).
    void set_value(std::string_view name, double value);
    void set_rgba(std::string_view name, const std::array<double, 4>& rgba);
    void set_text(std::string_view name, std::string text);
    // Adds or replaces a key (double, integer, boolean: value; RGBA: rgba).
    void set_key(std::string_view name, double time, double value);
    void set_key(std::string_view name, double time, const std::array<double, 4>& rgba);
    // The value at a time, or at the instance's current time without one.
    double value(std::string_view name, std::optional<double> time = std::nullopt) const;
    std::array<double, 4> rgba(std::string_view name, std::optional<double> time = std::nullopt) const;
    std::string text(std::string_view name) const;
    std::size_t key_count(std::string_view name) const;
    // The text in "binaryStateParam".
    std::string stored_state() const { return text(state_param); }
    // The time paramGetValue reads animated parameters at (0 at the start).
    void set_current_time(double time) noexcept { effect_->params().set_current_time(time); }

    // The instance-changed action for a parameter the user changed.
    OfxStatus changed(std::string_view name, double time = 0);
    // The user pressed "Open GUI".
    OfxStatus press_open_gui(double time = 0) { return changed(open_gui_param, time); }

    // The render action at a time over a render window (x2, y2 exclusive);
    // a null frame makes its clip's image fetch fail.
    OfxStatus render(frame* source, frame* output, OfxRectI window, double time = 0);
    OfxStatus render(frame& source, frame& output, OfxRectI window, double time = 0)
    {
        return render(&source, &output, window, time);
    }
    // The whole of the output's bounds.
    OfxStatus render(frame& source, frame& output, double time = 0)
    {
        return render(&source, &output, output.bounds(), time);
    }
    // While on, the host refuses every parameter write made during a render
    // action (kOfxStatFailed), as some hosts do.
    void refuse_writes_during_render(bool refuse) noexcept { refuse_writes_during_render_ = refuse; }
    // What abort() answers the plug-in.
    void set_aborting(bool aborting) noexcept { effect_->set_aborting(aborting); }
    // Images of this instance that the plug-in holds now.
    std::size_t outstanding_images() const noexcept { return effect_->outstanding_images(); }
    // The time of the last image fetch of a clip ("Source" or "Output").
    double last_fetch_time(std::string_view clip) const;

    // The destroy action (once).
    OfxStatus destroy();
    bool destroyed() const noexcept { return destroyed_; }

private:
    friend class test_host;
    test_instance(test_host& host, std::unique_ptr<effect_object> effect);

    test_host& host_;
    std::unique_ptr<effect_object> effect_;
    OfxStatus create_status_ = kOfxStatOK;
    bool destroyed_ = false;
    bool refuse_writes_during_render_ = false;
    std::mutex render_mutex_;
};

} // namespace hv1::test::ofx
