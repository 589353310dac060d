/*
 * Drives an OpenFX plug-in through its actions for tests. test_host either opens a bundle and
 * looks up its two entry points, or takes the entry points directly. It hands the plug-in a host
 * record whose property set also decides which suites fetch_suite offers. The needed order is load
 * (setHost, then the load action), then describe (describe, then describe-in-context for the
 * filter context), then create_instance; start runs the first two and throws on failure.
 * test_instance wraps one effect instance built from the context descriptor and lets tests set
 * parameters, send instance-changed and render with frames attached to the clips for that call;
 * its destructor sends the destroy action once. reload unloads, drops both descriptors, closes the
 * bundle and opens it again.
 */
#include "testing/hosts/ofx/test_host.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "testing/hosts/ofx/schemas.h"

namespace hv1::test::ofx {

// The host's own property set, which also tells fetchSuite what to offer.
class host_properties : public property_set {
public:
    // The host schema is defined in the constructor. offer is read on each fetch_suite call.
    explicit host_properties(suite_offer offer) : offer(offer) { define_host_properties(*this); }
    suite_offer offer;
};

namespace {

const void* fetch_suite(OfxPropertySetHandle host, const char* name, int version)
{
    // from() gives null for a null or foreign handle. dynamic_cast also gives null for any other
    // property_set passed as the host, such as a descriptor or in_args, so every such call gets a
    // null suite.
    const auto* props = dynamic_cast<host_properties*>(property_set::from(host));
    // Only version 1 of each suite is offered. Any other version gives null, the same as an
    // unknown name.
    if (props == nullptr || name == nullptr || version != 1)
        return nullptr;
    // A suite that the offer switches off answers null, just as a name the host does not know.
    if (std::strcmp(name, kOfxPropertySuite) == 0 && props->offer.property)
        return &property_suite();
    if (std::strcmp(name, kOfxParameterSuite) == 0 && props->offer.parameter)
        return &parameter_suite();
    if (std::strcmp(name, kOfxImageEffectSuite) == 0 && props->offer.image_effect)
        return &image_effect_suite();
    return nullptr;
}

// Arguments of an action, built by the host for one call.
class in_args : public property_set {};

} // namespace

// ---- test_host --------------------------------------------------------------

test_host::test_host(const std::filesystem::path& module, suite_offer suites)
    : path_(module), host_props_(std::make_unique<host_properties>(suites))
{
    // setHost passes a pointer to this record to the plug-in. The record and host_props_ are
    // members, so they live as long as the test_host.
    record_ = {host_props_->handle(), fetch_suite};
    // Throws when the path is empty, so a test_host built without a bundle never exists.
    open_module();
}

test_host::test_host(plugin_entries entries, suite_offer suites)
    : entries_(entries), host_props_(std::make_unique<host_properties>(suites))
{
    // Both entry points are needed, since plugin_count, plugin and load call them without
    // checking. With no module_, reload throws std::logic_error.
    if (entries_.count == nullptr || entries_.get == nullptr)
        throw std::invalid_argument("plug-in entry points missing");
    record_ = {host_props_->handle(), fetch_suite};
}

test_host::~test_host()
{
    // Only a load whose action returned OK is answered with the unload action.
    if (loaded_)
        unload();
}

std::filesystem::path test_host::default_bundle()
{
#ifdef HV_OFX_DEFAULT_BUNDLE
    // The default bundle comes from a build-time definition. Without one it is an empty path,
    // which open_module rejects.
    return HV_OFX_DEFAULT_BUNDLE;
#else
    return {};
#endif
}

void test_host::open_module()
{
    if (path_.empty())
        throw std::runtime_error("no OpenFX bundle to open");
    module_.emplace(path_);
    entries_.count = module_->function<OfxGetNumberOfPluginsFunction>("OfxGetNumberOfPlugins");
    entries_.get = module_->function<OfxGetPluginFunction>("OfxGetPlugin");
}

int test_host::plugin_count() const
{
    return entries_.count();
}

OfxPlugin* test_host::plugin(int nth) const
{
    return entries_.get(nth);
}

property_set& test_host::host_props()
{
    return *host_props_;
}

OfxStatus test_host::load()
{
    // Only the first plug-in of the bundle is used. setHost comes before the load action, so
    // suites can be fetched during load. A missing plug-in or entry point gives kOfxStatFailed,
    // and no action is sent.
    plugin_ = entries_.get(0);
    if (plugin_ == nullptr || plugin_->setHost == nullptr || plugin_->mainEntry == nullptr)
        return kOfxStatFailed;
    plugin_->setHost(&record_);
    const OfxStatus status = call(kOfxActionLoad);
    loaded_ = status == kOfxStatOK;
    return status;
}

OfxStatus test_host::describe()
{
    // Each describe builds a new descriptor with the bundle path. The old context descriptor is
    // dropped first, so after a failed describe action context_descriptor() throws. If
    // describe-in-context fails, the context descriptor is kept, and its status is returned.
    descriptor_ = effect_object::make_descriptor(path_.string());
    context_descriptor_.reset();
    const OfxStatus status = call(kOfxActionDescribe, descriptor_->handle());
    if (status != kOfxStatOK)
        return status;
    // The context descriptor is made from the descriptor the plug-in has just filled. The in-args
    // name the filter context again, as the action expects.
    context_descriptor_ = effect_object::make_context_descriptor(*descriptor_, kOfxImageEffectContextFilter);
    in_args args;
    args.define_string(kOfxImageEffectPropContext, 1, {kOfxImageEffectContextFilter});
    return call(kOfxImageEffectActionDescribeInContext, context_descriptor_->handle(), args.handle());
}

void test_host::start()
{
    // The plug-in's memory status is the host's own running out.
    const auto fail = [](const char* actions, OfxStatus status) {
        if (status == kOfxStatErrMemory)
            throw std::bad_alloc();
        throw std::runtime_error(std::string(actions) + " failed with status " + std::to_string(status));
    };
    if (const OfxStatus status = load(); status != kOfxStatOK)
        fail("load action", status);
    if (const OfxStatus status = describe(); status != kOfxStatOK)
        fail("describe actions", status);
}

OfxStatus test_host::unload()
{
    // Calling unload a second time, or without a successful load, sends nothing and returns
    // kOfxStatOK. loaded_ is cleared before the call, so the action is never sent twice.
    if (!loaded_)
        return kOfxStatOK;
    loaded_ = false;
    return call(kOfxActionUnload);
}

bool test_host::reload()
{
    if (!module_)
        throw std::logic_error("only a bundle opened by the host can be reloaded");
    // The unload action is sent while the bundle is still open. plugin_ is then cleared, so call()
    // answers kOfxStatFailed until the next load. The descriptors are dropped before the bundle
    // closes.
    unload();
    plugin_ = nullptr;
    context_descriptor_.reset();
    descriptor_.reset();
    module_->close();
    // Residency is checked after the close. The result is true when the bundle's path is no longer
    // resident.
    const bool left = !loaded_module::is_resident(path_);
    module_.reset();
    open_module();
    return left;
}

OfxStatus test_host::call(const char* action, const void* handle, OfxPropertySetHandle in, OfxPropertySetHandle out)
{
    // Before load, or after reload, every action gets kOfxStatFailed without reaching the plug-in.
    if (plugin_ == nullptr || plugin_->mainEntry == nullptr)
        return kOfxStatFailed;
    return plugin_->mainEntry(action, handle, in, out);
}

effect_object& test_host::descriptor()
{
    if (!descriptor_)
        throw std::logic_error("not described");
    return *descriptor_;
}

effect_object& test_host::context_descriptor()
{
    if (!context_descriptor_)
        throw std::logic_error("not described in context");
    return *context_descriptor_;
}

std::vector<param_object*> test_host::param_definitions()
{
    // Throws std::logic_error unless describe-in-context has run.
    return context_descriptor().params().all();
}

std::unique_ptr<test_instance> test_host::create_instance(instance_options options)
{
    // Parameters listed as missing are removed, and stored state is written, before the create
    // action. The plug-in therefore meets both during creation.
    auto effect = effect_object::make_instance(context_descriptor());
    for (const auto& name : options.missing_params)
        effect->params().remove(name);
    if (auto& stored_state = options.stored_state) {
        param_object* state = effect->params().find(state_param);
        // Stored state needs the state parameter. Without it, nothing is created and runtime_error
        // is thrown.
        if (state == nullptr)
            throw std::runtime_error("the plug-in defines no \"binaryStateParam\"");
        param_data text;
        text.text = std::move(*stored_state);
        state->set_plain_value(std::move(text));
    }
    std::unique_ptr<test_instance> instance(new test_instance(*this, std::move(effect)));
    instance->create_status_ = call(kOfxActionCreateInstance, instance->handle());
    // A failed creation leaves nothing for the plug-in to destroy.
    instance->destroyed_ = instance->create_status_ != kOfxStatOK;
    return instance;
}

std::size_t test_host::outstanding_images() noexcept
{
    return ofx::outstanding_images();
}

// ---- test_instance ----------------------------------------------------------

test_instance::test_instance(test_host& host, std::unique_ptr<effect_object> effect)
    : host_(host), effect_(std::move(effect))
{
}

test_instance::~test_instance()
{
    // The destroy action is sent once, unless destroy() already ran or creation failed.
    destroy();
}

void* test_instance::instance_data() const
{
    // Reads the pointer the plug-in stored as instance data. get_pointer throws std::out_of_range
    // if the property is missing.
    return effect_->properties().get_pointer(kOfxPropInstanceData);
}

param_object& test_instance::param(std::string_view name) const
{
    param_object* found = effect_->params().find(name);
    // Every parameter accessor below goes through this, so an unknown name throws
    // std::out_of_range.
    if (found == nullptr)
        throw std::out_of_range("no parameter \"" + std::string(name) + "\"");
    return *found;
}

bool test_instance::has_param(std::string_view name) const
{
    return effect_->params().find(name) != nullptr;
}

void test_instance::set_value(std::string_view name, double value)
{
    param_data data;
    // Scalar values live in numbers[0]. The other slots keep the defaults of param_data.
    data.numbers[0] = value;
    param(name).set_plain_value(data);
}

void test_instance::set_rgba(std::string_view name, const std::array<double, 4>& rgba)
{
    param_data data;
    data.numbers = rgba;
    param(name).set_plain_value(data);
}

void test_instance::set_text(std::string_view name, std::string text)
{
    param_data data;
    data.text = std::move(text);
    param(name).set_plain_value(std::move(data));
}

void test_instance::set_key(std::string_view name, double time, double value)
{
    param_data data;
    data.numbers[0] = value;
    param(name).set_key(time, data);
}

void test_instance::set_key(std::string_view name, double time, const std::array<double, 4>& rgba)
{
    param_data data;
    data.numbers = rgba;
    param(name).set_key(time, data);
}

double test_instance::value(std::string_view name, std::optional<double> time) const
{
    // Without a time, the parameter set's current time is used. The result is the first number of
    // the value at that time.
    return param(name).value_at(time.value_or(effect_->params().current_time())).numbers[0];
}

std::array<double, 4> test_instance::rgba(std::string_view name, std::optional<double> time) const
{
    return param(name).value_at(time.value_or(effect_->params().current_time())).numbers;
}

std::string test_instance::text(std::string_view name) const
{
    return param(name).plain_value().text;
}

std::size_t test_instance::key_count(std::string_view name) const
{
    return param(name).key_count();
}

OfxStatus test_instance::changed(std::string_view name, double time)
{
    // Describes one user edit of the named parameter at the given time, with render scale 1 by 1.
    // The in-args live only for this call.
    in_args args;
    args.define_string(kOfxPropType, 1, {kOfxTypeParameter});
    args.define_string(kOfxPropName, 1, {std::string(name).c_str()});
    args.define_string(kOfxPropChangeReason, 1, {kOfxChangeUserEdited});
    args.define_double(kOfxPropTime, 1, {time});
    args.define_double(kOfxImageEffectPropRenderScale, 2, {1, 1});
    return host_.call(kOfxActionInstanceChanged, handle(), args.handle());
}

OfxStatus test_instance::render(frame* source, frame* output, OfxRectI window, double time)
{
    // The lock keeps renders on one instance from overlapping. Frames are attached only for this
    // call and detached afterwards. A clip the effect lacks is skipped.
    const std::lock_guard lock(render_mutex_);
    clip_object* source_clip = effect_->clip(kOfxImageEffectSimpleSourceClipName);
    clip_object* output_clip = effect_->clip(kOfxImageEffectOutputClipName);
    if (source_clip != nullptr)
        source_clip->attach(source);
    if (output_clip != nullptr)
        output_clip->attach(output);

    in_args args;
    args.define_double(kOfxPropTime, 1, {time});
    args.define_int(kOfxImageEffectPropRenderWindow, 4, {window.x1, window.y1, window.x2, window.y2});
    args.define_double(kOfxImageEffectPropRenderScale, 2, {1, 1});
    args.define_string(kOfxImageEffectPropFieldToRender, 1, {"OfxImageFieldNone"});
    // These two status names are spelled out. Both are passed as 0.
    args.define_int("OfxImageEffectPropSequentialRenderStatus", 1, {0});
    args.define_int("OfxImageEffectPropInteractiveRenderStatus", 1, {0});
    // Refusing writes is switched on only while the render action runs. It is reset to false
    // afterwards, whatever the status.
    effect_->params().set_refusing_writes(refuse_writes_during_render_);
    const OfxStatus status = host_.call(kOfxImageEffectActionRender, handle(), args.handle());
    effect_->params().set_refusing_writes(false);

    if (source_clip != nullptr)
        source_clip->attach(nullptr);
    if (output_clip != nullptr)
        output_clip->attach(nullptr);
    return status;
}

double test_instance::last_fetch_time(std::string_view clip) const
{
    const clip_object* found = effect_->clip(clip);
    // An unknown clip name throws std::out_of_range.
    if (found == nullptr)
        throw std::out_of_range("no clip \"" + std::string(clip) + "\"");
    return found->last_fetch_time();
}

OfxStatus test_instance::destroy()
{
    // destroyed_ is set before the action is sent. A repeat call, or the destructor, then returns
    // kOfxStatOK without sending it again, even if this destroy failed.
    if (destroyed_)
        return kOfxStatOK;
    destroyed_ = true;
    return host_.call(kOfxActionDestroyInstance, handle());
}

} // namespace hv1::test::ofx
