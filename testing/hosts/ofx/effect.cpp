/*
 * Backs the test host's image-effect suite. effect_object and clip_object hold properties,
 * parameters and clips, and the suite functions turn the plug-in's opaque handles back into them
 * by casting and checking a magic field. Descriptors come from make_descriptor and
 * make_context_descriptor; instances come from make_instance, which copies a descriptor's
 * parameters and clips. clipGetImage builds a fresh image property set for the frame a test
 * attached, registers it process-wide and raises both the global and the effect's counters;
 * clipReleaseImage undoes this only for handles still registered. Image memory blocks carry a
 * magic field and a lock count.
 */
#include "testing/hosts/ofx/effect.h"

#include <set>
#include <vector>

#include "testing/hosts/ofx/hand_out.h"
#include "testing/hosts/ofx/schemas.h"
#include "testing/hosts/ofx/suite_barrier.h"

namespace hv1::test::ofx {

namespace {

// An image handed out by clipGetImage: a property set that knows whose
// counter it adds to.
class image_object : public property_set {
public:
    // Holds the owner's counter by shared pointer, so a release can still decrement it after the
    // effect is gone.
    explicit image_object(const effect_object& owner) : counter(owner.outstanding_counter())
    {
        define_image_properties(*this);
    }
    std::shared_ptr<std::atomic<std::size_t>> counter;
};

// Every image handed out and not yet released, so that a release of an
// unknown or already released handle is refused instead of freeing twice.
struct image_registry {
    // Guards live only; count and serial are atomics updated outside the lock.
    std::mutex mutex;
    std::set<image_object*> live;
    std::atomic<std::size_t> count{0};
    // Source of each image's unique identifier. It is pre-incremented, so the first image gets "1"
    // and no two images in the process share one.
    std::atomic<std::uint64_t> serial{0};
};

image_registry& images()
{
    static image_registry registry;
    return registry;
}

// Memory from imageMemoryAlloc.
struct memory_block {
    static constexpr std::uint32_t live_magic = 0x6f66706d; // "mpfo"
    // Set on construction and cleared by image_memory_free before deletion; block_from accepts
    // only blocks carrying it.
    std::uint32_t magic = live_magic;
    std::vector<std::uint8_t> bytes;
    // Lock and unlock only change this count; the bytes stay where they are whatever its value.
    int locks = 0;
};

} // namespace

std::size_t outstanding_images() noexcept
{
    // Sums images of every effect, including images whose effect has been destroyed.
    return images().count.load();
}

// ---- clip_object ------------------------------------------------------------

clip_object::clip_object(effect_object& owner, const std::string& name) : owner_(owner), name_(name)
{
    // A descriptor's clip starts with descriptor properties named after the clip.
    define_clip_descriptor_properties(properties_, name);
}

// Copies the defining clip's name and properties, then adds the instance-only ones, so an
// instance's clip keeps what the plug-in set on the descriptor's clip.
clip_object::clip_object(effect_object& owner, const clip_object& definition)
    : owner_(owner), name_(definition.name_), properties_(definition.properties_)
{
    define_clip_instance_properties(properties_);
}

clip_object::~clip_object()
{
    // Cleared so that from, which checks this field, does not take this object for a live clip.
    magic_ = 0;
}

clip_object* clip_object::from(OfxImageClipHandle handle) noexcept
{
    auto* clip = reinterpret_cast<clip_object*>(handle);
    // A null handle, or one whose magic differs, gives null, which the suite functions map to
    // kOfxStatErrBadHandle.
    return clip != nullptr && clip->magic_ == live_magic ? clip : nullptr;
}

void clip_object::attach(frame* picture)
{
    // The frame is stored before the properties are updated. A null frame reports depth None and
    // RGBA components.
    frame_.store(picture);
    properties_.set_string(kOfxImageEffectPropPixelDepth, 0, picture != nullptr ? picture->depth_label : kOfxBitDepthNone);
    properties_.set_string(kOfxImageEffectPropComponents, 0,
                           components_name(picture != nullptr ? picture->components() : pixel_components::rgba));
}

// ---- effect_object ----------------------------------------------------------

effect_object::effect_object(bool instance) : instance_(instance), params_(std::make_unique<param_set>()) {}

effect_object::effect_object(bool instance, const property_set& properties)
    : instance_(instance), properties_(properties)
{
}

effect_object::~effect_object()
{
    magic_ = 0;
}

std::unique_ptr<effect_object> effect_object::make_descriptor(const std::string& bundle_path)
{
    // Uses the constructor that creates an empty param_set, so the descriptor can take parameter
    // definitions.
    std::unique_ptr<effect_object> effect(new effect_object(false));
    define_effect_descriptor_properties(effect->properties_, bundle_path);
    return effect;
}

std::unique_ptr<effect_object> effect_object::make_context_descriptor(const effect_object& described,
                                                                      const std::string& context)
{
    // Copies the described properties. This constructor leaves params_ null, so an empty set is
    // made here before the context property is added.
    std::unique_ptr<effect_object> effect(new effect_object(false, described.properties_));
    effect->params_ = std::make_unique<param_set>();
    effect->properties_.define_string(kOfxImageEffectPropContext, 1, {context.c_str()});
    return effect;
}

std::unique_ptr<effect_object> effect_object::make_instance(const effect_object& descriptor)
{
    // Properties come from the descriptor and then gain the instance ones. params_ becomes a copy
    // of the descriptor's set, which both descriptor factories create.
    std::unique_ptr<effect_object> effect(new effect_object(true, descriptor.properties_));
    define_instance_properties(effect->properties_);
    effect->params_ = std::make_unique<param_set>(*descriptor.params_);
    // Locks the descriptor's clip map while it is cloned, so define_clip on the descriptor cannot
    // change it mid-copy.
    const std::lock_guard lock(descriptor.clips_mutex_);
    for (const auto& [name, clip] : descriptor.clips_)
        effect->clips_.emplace(name, std::make_unique<clip_object>(*effect, *clip));
    return effect;
}

effect_object* effect_object::from(OfxImageEffectHandle handle) noexcept
{
    auto* effect = reinterpret_cast<effect_object*>(handle);
    return effect != nullptr && effect->magic_ == live_magic ? effect : nullptr;
}

clip_object* effect_object::clip(std::string_view name) const
{
    // Heterogeneous lookup through std::less<> finds a string_view key without building a string;
    // a missing name gives null.
    const std::lock_guard lock(clips_mutex_);
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> effect_object::clip_names() const
{
    const std::lock_guard lock(clips_mutex_);
    std::vector<std::string> names;
    // Names come out in the map's sorted order, not in the order of definition.
    for (const auto& entry : clips_)
        names.push_back(entry.first);
    return names;
}

OfxStatus effect_object::define_clip(const char* name, clip_object** clip)
{
    // Refuses in this order: an instance, a null name, then a duplicate name (kOfxStatErrExists,
    // existing clip untouched). Only after these checks is a clip inserted.
    if (instance_)
        return kOfxStatErrBadHandle;
    if (name == nullptr)
        return kOfxStatErrValue;
    const std::lock_guard lock(clips_mutex_);
    if (clips_.find(std::string_view(name)) != clips_.end())
        return kOfxStatErrExists;
    auto [it, inserted] = clips_.emplace(name, std::make_unique<clip_object>(*this, std::string(name)));
    *clip = it->second.get();
    return kOfxStatOK;
}

// ---- the suite --------------------------------------------------------------

namespace {

OfxStatus get_property_set(OfxImageEffectHandle handle, OfxPropertySetHandle* props)
{
    return hand_out_properties<effect_object>(handle, props);
}

OfxStatus get_param_set(OfxImageEffectHandle handle, OfxParamSetHandle* params)
{
    return hand_out<effect_object>(handle, params, [](effect_object& effect) { return effect.params().handle(); });
}

OfxStatus clip_define(OfxImageEffectHandle handle, const char* name, OfxPropertySetHandle* props)
{
    effect_object* effect = effect_object::from(handle);
    if (effect == nullptr)
        return kOfxStatErrBadHandle;
    clip_object* clip = nullptr;
    const OfxStatus status = effect->define_clip(name, &clip);
    // Properties are handed out only when the clip was made and the plug-in asked for them; an
    // error leaves *props untouched.
    if (status == kOfxStatOK && props != nullptr)
        *props = clip->properties().handle();
    return status;
}

OfxStatus clip_get_handle(OfxImageEffectHandle handle, const char* name, OfxImageClipHandle* clip_handle,
                          OfxPropertySetHandle* props)
{
    effect_object* effect = effect_object::from(handle);
    // Clips are fetched by name only from instances; a descriptor handle gives
    // kOfxStatErrBadHandle.
    if (effect == nullptr || !effect->is_instance())
        return kOfxStatErrBadHandle;
    return hand_out_named(name, clip_handle, props, [effect](const char* clip) { return effect->clip(clip); });
}

OfxStatus clip_get_property_set(OfxImageClipHandle handle, OfxPropertySetHandle* props)
{
    return hand_out_properties<clip_object>(handle, props);
}

OfxStatus clip_get_image(OfxImageClipHandle handle, OfxTime time, const OfxRectD*, OfxPropertySetHandle* image)
{
    clip_object* clip = clip_object::from(handle);
    if (clip == nullptr || !clip->owner().is_instance())
        return kOfxStatErrBadHandle;
    if (image == nullptr)
        return kOfxStatErrValue;
    // The fetch time and the hook run before the frame is read, so a hook may attach, swap or
    // detach the frame for this very fetch. Without a frame the call still fails after both have
    // run.
    clip->note_fetch(time);
    clip->owner().run_fetch_hook(clip->name());
    frame* picture = clip->attached();
    if (picture == nullptr)
        return kOfxStatFailed;

    // Every call builds a new image, even for the same clip and time, copying depth, components,
    // data pointer and bounds from the frame. Bounds and region of definition get the same
    // rectangle: bounds (0, 0, 4, 3) give both the ints 0, 0, 4, 3.
    auto made = std::make_unique<image_object>(clip->owner());
    made->set_string(kOfxImageEffectPropPixelDepth, 0, picture->depth_label);
    made->set_string(kOfxImageEffectPropComponents, 0, components_name(picture->components()));
    made->set_pointer(kOfxImagePropData, 0, picture->data());
    const OfxRectI& b = picture->bounds();
    for (const auto* name : {kOfxImagePropBounds, kOfxImagePropRegionOfDefinition}) {
        made->set_int(name, 0, b.x1);
        made->set_int(name, 1, b.y1);
        made->set_int(name, 2, b.x2);
        made->set_int(name, 3, b.y2);
    }
    // Without known row bytes the property is removed, so the image carries none. Otherwise it
    // holds the signed value, negative for bottom-up frames.
    if (picture->layout().row_bytes_known)
        made->set_int(kOfxImagePropRowBytes, 0, static_cast<int>(picture->row_bytes()));
    else
        made->remove(kOfxImagePropRowBytes);
    auto& registry = images();
    made->set_string(kOfxImagePropUniqueIdentifier, 0, std::to_string(++registry.serial));

    // Ownership passes to the registry; only clipReleaseImage deletes the object.
    image_object* raw = made.release();
    {
        const std::lock_guard lock(registry.mutex);
        registry.live.insert(raw);
    }
    ++registry.count;
    ++*raw->counter;
    *image = raw->handle();
    return kOfxStatOK;
}

OfxStatus clip_release_image(OfxPropertySetHandle handle)
{
    auto& registry = images();
    image_object* image = nullptr;
    {
        const std::lock_guard lock(registry.mutex);
        // Only handles found in the live set are accepted, so a second release or a foreign handle
        // is refused by pointer comparison without dereferencing it.
        const auto it = registry.live.find(reinterpret_cast<image_object*>(handle));
        if (it == registry.live.end())
            return kOfxStatErrBadHandle;
        image = *it;
        registry.live.erase(it);
    }
    // The image leaves the set under the lock. The counters then fall outside it, the effect's
    // count through the image's own shared counter.
    --registry.count;
    --*image->counter;
    delete image;
    return kOfxStatOK;
}

OfxStatus clip_get_region_of_definition(OfxImageClipHandle handle, OfxTime, OfxRectD* bounds)
{
    // Unlike clipGetImage, this accepts descriptor clips too and ignores the time. The frame's
    // integer bounds are returned as doubles.
    clip_object* clip = clip_object::from(handle);
    if (clip == nullptr)
        return kOfxStatErrBadHandle;
    if (bounds == nullptr)
        return kOfxStatErrValue;
    const frame* picture = clip->attached();
    if (picture == nullptr)
        return kOfxStatFailed;
    const OfxRectI& b = picture->bounds();
    *bounds = {static_cast<double>(b.x1), static_cast<double>(b.y1), static_cast<double>(b.x2),
               static_cast<double>(b.y2)};
    return kOfxStatOK;
}

int abort_render(OfxImageEffectHandle handle)
{
    effect_object* effect = effect_object::from(handle);
    // A bad handle reads as not aborting. Otherwise the flag a test set with set_aborting is
    // returned as 1 or 0.
    return effect != nullptr && effect->aborting() ? 1 : 0;
}

OfxStatus image_memory_alloc(OfxImageEffectHandle, size_t bytes, OfxImageMemoryHandle* memory)
{
    if (memory == nullptr)
        return kOfxStatErrValue;
    auto block = std::make_unique<memory_block>();
    // The effect handle is ignored; resize zero-fills the bytes.
    block->bytes.resize(bytes);
    *memory = reinterpret_cast<OfxImageMemoryHandle>(block.release());
    return kOfxStatOK;
}

memory_block* block_from(OfxImageMemoryHandle handle)
{
    auto* block = reinterpret_cast<memory_block*>(handle);
    return block != nullptr && block->magic == memory_block::live_magic ? block : nullptr;
}

OfxStatus image_memory_free(OfxImageMemoryHandle handle)
{
    memory_block* block = block_from(handle);
    if (block == nullptr)
        return kOfxStatErrBadHandle;
    block->magic = 0;
    delete block;
    return kOfxStatOK;
}

OfxStatus image_memory_lock(OfxImageMemoryHandle handle, void** pointer)
{
    memory_block* block = block_from(handle);
    if (block == nullptr)
        return kOfxStatErrBadHandle;
    if (pointer == nullptr)
        return kOfxStatErrValue;
    // Every lock returns the same address; the count only records how many unlocks are pending.
    ++block->locks;
    *pointer = block->bytes.data();
    return kOfxStatOK;
}

OfxStatus image_memory_unlock(OfxImageMemoryHandle handle)
{
    memory_block* block = block_from(handle);
    if (block == nullptr)
        return kOfxStatErrBadHandle;
    // Unlocking an unlocked block is accepted and leaves the count at zero.
    if (block->locks > 0)
        --block->locks;
    return kOfxStatOK;
}

// Entries follow the member order of OfxImageEffectSuiteV1, each function wrapped by guarded.
const OfxImageEffectSuiteV1 suite_v1 = {
    guarded<get_property_set>,
    guarded<get_param_set>,
    guarded<clip_define>,
    guarded<clip_get_handle>,
    guarded<clip_get_property_set>,
    guarded<clip_get_image>,
    guarded<clip_release_image>,
    guarded<clip_get_region_of_definition>,
    guarded<abort_render>,
    guarded<image_memory_alloc>,
    guarded<image_memory_free>,
    guarded<image_memory_lock>,
    guarded<image_memory_unlock>,
};

} // namespace

const OfxImageEffectSuiteV1& image_effect_suite() noexcept
{
    // One suite object serves every effect in the process.
    return suite_v1;
}

} // namespace hv1::test::ofx
