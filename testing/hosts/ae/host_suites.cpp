// The basic suite and every suite table the shell acquires through it.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "testing/hosts/ae/host_core.h"

namespace hv1::test {

namespace {

std::atomic<host_core*> active{nullptr};
// Each thread keeps its own balance, so a suite acquired on one thread and released on another
// leaves the first thread one too high and the second one too low.
thread_local long outstanding_on_thread = 0;
// The command's return message on this thread; ansi_sprintf compares its destination with this
// pointer, and null means no message is registered on the thread.
thread_local A_char* return_message_on_thread = nullptr;

// Every AEGP callback reports each of its failures with this one code.
constexpr A_Err aegp_error = PF_Err_BAD_CALLBACK_PARAM;

// ---- ANSI ----------------------------------------------------------------------

// sprintf as the host gives it. A text aimed at the command's return message
// that does not fit its 256 bytes is cut and noted (a real host would
// overwrite whatever follows the message).
A_long ansi_sprintf(A_char* buffer, const A_char* format, ...)
{
    // The arguments are walked twice, once to measure and once to format, so a copy is made
    // because vsnprintf consumes the va_list it is given.
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // A null buffer with size zero makes vsnprintf return only the length the text would have,
    // without its terminator: "%d" with 1234 gives 4.
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length is a formatting error; it is handed back as the result and nothing is
    // written to buffer.
    if (length < 0) {
        va_end(args);
        return length;
    }
    // std::string keeps its own terminator past size(), so writing size()+1 bytes into data()
    // fits.
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);

    // Only the registered return message is bounded; any other buffer receives the full text. A
    // 300-byte text aimed at the message is reported as 300 bytes and cut to
    // PF_MAX_EFFECT_MSG_LEN.
    if (buffer == return_message_on_thread && text.size() > PF_MAX_EFFECT_MSG_LEN) {
        if (host_core* core = active_core())
            core->violation("sprintf of " + std::to_string(text.size()) + " bytes into the return message");
        text.resize(PF_MAX_EFFECT_MSG_LEN);
    }
    // The terminator is copied too, so the buffer needs length plus one bytes.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    // The length actually written, excluding the terminator, which after a cut is
    // PF_MAX_EFFECT_MSG_LEN.
    return static_cast<A_long>(text.size());
}

A_char* ansi_strcpy(A_char* dest, const A_char* src)
{
    // Forwarded unchanged and returns dest.
    return std::strcpy(dest, src);
}

// ---- PF Handle Suite ---------------------------------------------------------------

PF_Handle handle_new(A_u_longlong size)
{
    host_core* core = active_core();
    // With no active core there is no handle table, so allocation yields null.
    return core != nullptr ? core->new_handle(static_cast<std::size_t>(size)) : nullptr;
}

void* handle_lock(PF_Handle handle)
{
    host_core* core = active_core();
    void* data = nullptr;
    // The handle value itself is the table key; an unknown handle is reported and yields null, a
    // known one gets its lock count raised and yields its current bytes.
    if (core != nullptr && !core->handles.with(handle, [&](host_handle& h) {
            ++h.locks;
            data = h.master;
        }))
        core->violation("lock of an unknown handle");
    return data;
}

void handle_unlock(PF_Handle handle)
{
    host_core* core = active_core();
    if (core == nullptr)
        return;
    // Unlocking a handle at zero locks leaves the count at zero and is reported, rather than
    // letting the count go negative.
    bool balanced = true;
    if (!core->handles.with(handle, [&](host_handle& h) {
            if (h.locks == 0)
                balanced = false;
            else
                --h.locks;
        }))
        core->violation("unlock of an unknown handle");
    else if (!balanced)
        core->violation("unlock of a handle that is not locked");
}

void handle_dispose(PF_Handle handle)
{
    host_core* core = active_core();
    if (core == nullptr)
        return;
    // The record leaves the table before its lock count is checked, so even a locked handle is
    // freed when gone goes out of scope.
    const std::unique_ptr<host_handle> gone = core->handles.take(handle);
    if (!gone)
        core->violation("dispose of an unknown handle");
    else if (gone->locks != 0)
        core->violation("dispose of a locked handle");
}

A_u_longlong handle_size(PF_Handle handle)
{
    host_core* core = active_core();
    std::size_t size = 0;
    // An unknown handle is reported and reads as size 0.
    if (core != nullptr && !core->handles.with(handle, [&](host_handle& h) { size = h.size; }))
        core->violation("size of an unknown handle");
    return size;
}

PF_Err handle_resize(A_u_longlong new_size, PF_Handle* handle)
{
    host_core* core = active_core();
    // A null handle pointer cannot be dereferenced, so it is refused without a violation.
    if (core == nullptr || handle == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    PF_Err err = PF_Err_NONE;
    // A locked handle is refused because the plug-in may still hold the pointer that lock
    // returned.
    if (!core->handles.with(*handle, [&](host_handle& h) {
            if (h.locks != 0) {
                err = PF_Err_BAD_CALLBACK_PARAM;
                return;
            }
            // A fresh block is allocated for every resize, even to the same or a smaller size.
            // make_unique value-initialises it, so growing 40 to 100 bytes copies 40 and leaves 60
            // zeros, and shrinking 100 to 40 copies 40.
            auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(new_size));
            std::memcpy(bytes.get(), h.bytes.get(), std::min<std::size_t>(h.size, static_cast<std::size_t>(new_size)));
            h.bytes = std::move(bytes);
            h.size = static_cast<std::size_t>(new_size);
            // master now points at the new bytes, so the unchanged *handle still leads to the
            // data.
            h.master = h.bytes.get();
        }))
        err = PF_Err_BAD_CALLBACK_PARAM;
    // An unknown handle and a locked one produce the same violation text.
    if (err != PF_Err_NONE)
        core->violation("resize of an unknown or locked handle");
    return err;
}

// Positional aggregates: the function order must match the member order of each suite struct.
const PF_HandleSuite2 handle_suite{handle_new, handle_lock, handle_unlock, handle_dispose, handle_size, handle_resize};
const PF_ANSICallbacksSuite1 ansi_suite{ansi_sprintf, ansi_strcpy};

// ---- PF Effect UI Suite, PF Param Utils Suite ----------------------------------------

PF_Err set_options_button_name(PF_ProgPtr effect_ref, const A_char* name)
{
    // The name is only accepted for a live effect; each later call replaces the earlier name.
    host_core* core = active_core();
    if (core == nullptr || name == nullptr || core->find_effect(effect_ref) == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    const std::lock_guard lock(core->records_mutex);
    core->options_button = std::string(name);
    return PF_Err_NONE;
}

PF_Err update_param_ui(PF_ProgPtr effect_ref, PF_ParamIndex index, const PF_ParamDef* def)
{
    host_core* core = active_core();
    ae_effect* effect = core != nullptr ? core->find_effect(effect_ref) : nullptr;
    if (effect == nullptr || def == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    {
        const std::lock_guard lock(core->effects_mutex);
        // Index 0 and any index past the effect's records are refused with PF_Err_INVALID_INDEX.
        // Only ui_flags are taken from def, and every other field is ignored.
        if (index < 1 || static_cast<std::size_t>(index) >= host_core::params_of(*effect).size())
            return PF_Err_INVALID_INDEX;
        host_core::params_of(*effect)[static_cast<std::size_t>(index)].ui_flags = def->ui_flags;
    }
    // The effects lock is released before records_mutex is taken, so the two are never held
    // together here.
    const std::lock_guard lock(core->records_mutex);
    core->ui_updates.push_back({effect->serial(), index, def->ui_flags});
    return PF_Err_NONE;
}

const PF_EffectUISuite1 effect_ui_suite{set_options_button_name};
const PF_ParamUtilsSuite3 param_utils_suite{update_param_ui};

// ---- PF Color Settings Suite -----------------------------------------------------

template <typename Pixel, typename Channel, Channel (*Transform)(Channel)>
void transform_rows(const host_world& src, host_world& dst)
{
    // Rows are stepped by each world's own rowbytes, so row padding is never read or written.
    // src's width and height bound both worlds, which is why callers require equal sizes.
    for (A_long y = 0; y < src.height; ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(src.bytes.get() + static_cast<std::size_t>(y) * src.rowbytes);
        auto* out = reinterpret_cast<Pixel*>(dst.bytes.get() + static_cast<std::size_t>(y) * dst.rowbytes);
        for (A_long x = 0; x < src.width; ++x) {
            const Pixel p = in[x];
            // Alpha passes through untouched; the brace order relies on alpha being the first
            // member of each pixel struct.
            out[x] = Pixel{p.alpha, Transform(p.red), Transform(p.green), Transform(p.blue)};
        }
    }
}

// Plain functions are used so each can be passed as a non-type template argument of
// transform_rows.
std::uint8_t transform8(std::uint8_t v) { return view_transform8(v); }
std::uint16_t transform16(std::uint16_t v) { return view_transform16(v); }
float transform32(float v) { return view_transform32(v); }

PF_Err working_to_view(PF_ProgPtr effect_ref, AEGP_ItemViewP view, AEGP_WorldH src, AEGP_WorldH dst)
{
    host_core* core = active_core();
    if (core == nullptr || core->find_effect(effect_ref) == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    // Only the view token address handed out by get_item_mru_view is accepted.
    if (view != reinterpret_cast<AEGP_ItemViewP>(&core->view_token)) {
        core->violation("colour transform through an unknown view");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Every pixel depends on itself alone: a world transformed in place
    // needs no copy.
    if (src == dst) {
        PF_Err err = PF_Err_NONE;
        // Source and destination are one world, so one lock on the table covers the whole
        // transform.
        const bool found = core->worlds.with(dst, [&](host_world& w) {
            switch (w.type) {
            case AEGP_WorldType_8: transform_rows<PF_Pixel8, std::uint8_t, transform8>(w, w); break;
            case AEGP_WorldType_16: transform_rows<PF_Pixel16, std::uint16_t, transform16>(w, w); break;
            case AEGP_WorldType_32: transform_rows<PF_PixelFloat, float, transform32>(w, w); break;
            // A world of any other type is left unchanged and reported.
            default: err = PF_Err_BAD_CALLBACK_PARAM; break;
            }
        });
        if (!found || err != PF_Err_NONE) {
            core->violation("colour transform of an unknown world");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // Counts successful transforms; the counter is atomic, so no lock is needed.
        ++core->transforms;
        return PF_Err_NONE;
    }
    // The table's lock is taken for one world at a time: src is copied
    // first.
    host_world source_copy;
    // The world table's mutex is a plain std::mutex, so a second with() nested inside this one
    // would lock it twice on one thread. src is therefore copied out and the lock released before
    // dst is visited.
    bool found = core->worlds.with(src, [&](host_world& w) {
        source_copy.type = w.type;
        source_copy.width = w.width;
        source_copy.height = w.height;
        source_copy.rowbytes = w.rowbytes;
        // The copy covers whole rows including padding: a world 4 rows high with rowbytes 40
        // copies 160 bytes.
        const std::size_t size = static_cast<std::size_t>(w.rowbytes) * static_cast<std::size_t>(w.height);
        source_copy.bytes = std::make_unique<std::uint8_t[]>(size);
        std::memcpy(source_copy.bytes.get(), w.bytes.get(), size);
    });
    PF_Err err = found ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
    // The && skips dst entirely when src was unknown, leaving found false.
    found = found && core->worlds.with(dst, [&](host_world& out) {
        // Type, width and height must match; rowbytes may differ because each side is stepped by
        // its own.
        if (out.type != source_copy.type || out.width != source_copy.width || out.height != source_copy.height) {
            err = PF_Err_BAD_CALLBACK_PARAM;
            return;
        }
        switch (out.type) {
        case AEGP_WorldType_8: transform_rows<PF_Pixel8, std::uint8_t, transform8>(source_copy, out); break;
        case AEGP_WorldType_16: transform_rows<PF_Pixel16, std::uint16_t, transform16>(source_copy, out); break;
        case AEGP_WorldType_32: transform_rows<PF_PixelFloat, float, transform32>(source_copy, out); break;
        default: err = PF_Err_BAD_CALLBACK_PARAM; break;
        }
    });
    if (!found || err != PF_Err_NONE) {
        core->violation("colour transform of unknown or mismatched worlds");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    ++core->transforms;
    return PF_Err_NONE;
}

PF_Err is_view_colour_transformed(PF_ProgPtr effect_ref, AEGP_ItemViewP view, A_Boolean* transformed)
{
    host_core* core = active_core();
    if (core == nullptr || transformed == nullptr || core->find_effect(effect_ref) == nullptr ||
        view != reinterpret_cast<AEGP_ItemViewP>(&core->view_token))
        return PF_Err_BAD_CALLBACK_PARAM;
    *transformed = core->colour_managed ? 1 : 0;
    return PF_Err_NONE;
}

const PF_ColorSettingsSuite3 colour_settings_suite{working_to_view, is_view_colour_transformed};

// ---- AEGP PF Interface Suite, AEGP Effect Suite -------------------------------------

A_Err get_new_effect_for_effect(AEGP_PluginID, PF_ProgPtr effect_ref, AEGP_EffectRefH* out)
{
    host_core* core = active_core();
    // out is cleared first, so the caller sees null on every failure path.
    if (out != nullptr)
        *out = nullptr;
    ae_effect* effect = core != nullptr ? core->find_effect(effect_ref) : nullptr;
    if (effect == nullptr || out == nullptr)
        return aegp_error;
    // A configured failure: it returns an error without recording a violation.
    if (!core->effect_handles_succeed)
        return aegp_error;
    *out = reinterpret_cast<AEGP_EffectRefH>(core->effect_refs.add(std::make_unique<host_effect_ref>(host_effect_ref{effect})));
    return PF_Err_NONE;
}

A_Err dispose_effect(AEGP_EffectRefH effect)
{
    host_core* core = active_core();
    if (core == nullptr)
        return aegp_error;
    // take destroys the record, so disposing the same handle twice reports the second call.
    if (!core->effect_refs.take(effect)) {
        core->violation("dispose of an unknown effect handle");
        return aegp_error;
    }
    return PF_Err_NONE;
}

const AEGP_PFInterfaceSuite1 pf_interface_suite{get_new_effect_for_effect};
// Acquirable but with a null function, for when effect_entry_present is false.
const AEGP_PFInterfaceSuite1 pf_interface_suite_without_entry{nullptr};
// Versions 1 and 2 share the one dispose function.
const AEGP_EffectSuite1 effect_suite1{dispose_effect};
const AEGP_EffectSuite2 effect_suite2{dispose_effect};

ae_effect* effect_of_ref(host_core& core, AEGP_EffectRefH ref)
{
    ae_effect* effect = nullptr;
    // An unknown ref yields null without a violation; each caller decides how to fail.
    core.effect_refs.with(ref, [&](host_effect_ref& r) { effect = r.effect; });
    return effect;
}

// ---- AEGP Item Suite ---------------------------------------------------------------

A_Err get_active_item(AEGP_ItemH* item)
{
    host_core* core = active_core();
    if (core == nullptr || item == nullptr)
        return aegp_error;
    *item = core->active_item ? reinterpret_cast<AEGP_ItemH>(&core->item_token) : nullptr;
    return PF_Err_NONE;
}

A_Err get_item_mru_view(AEGP_ItemH item, AEGP_ItemViewP* view)
{
    host_core* core = active_core();
    if (core == nullptr || view == nullptr)
        return aegp_error;
    *view = nullptr;
    // Only the item token address is a known item; for any other value the view stays null.
    if (item != reinterpret_cast<AEGP_ItemH>(&core->item_token))
        return aegp_error;
    *view = reinterpret_cast<AEGP_ItemViewP>(&core->view_token);
    return PF_Err_NONE;
}

const AEGP_ItemSuite13 item_suite{get_active_item, get_item_mru_view};

// ---- AEGP World Suite --------------------------------------------------------------

A_Err world_new(AEGP_PluginID, AEGP_WorldType type, A_long width, A_long height, AEGP_WorldH* world)
{
    host_core* core = active_core();
    if (world != nullptr)
        *world = nullptr;
    // Zero width or height is allowed; negative sizes and any type other than 8, 16 or 32 are
    // refused.
    if (core == nullptr || world == nullptr || width < 0 || height < 0 ||
        (type != AEGP_WorldType_8 && type != AEGP_WorldType_16 && type != AEGP_WorldType_32))
        return aegp_error;
    *world = reinterpret_cast<AEGP_WorldH>(core->new_world(type, width, height));
    return PF_Err_NONE;
}

A_Err world_dispose(AEGP_WorldH world)
{
    host_core* core = active_core();
    if (core == nullptr)
        return aegp_error;
    bool receipt_world = false;
    // A world owned by a receipt must be returned through checkin_frame, so disposing it here is
    // reported and refused.
    core->worlds.with(world, [&](host_world& w) { receipt_world = w.owned_by_receipt; });
    if (receipt_world) {
        core->violation("dispose of a receipt's world");
        return aegp_error;
    }
    if (!core->worlds.take(world)) {
        core->violation("dispose of an unknown world");
        return aegp_error;
    }
    return PF_Err_NONE;
}

// Runs f on the world under the table's lock and returns f's result. An unknown world records
// "<call> of an unknown world", for example "GetType of an unknown world", and fails.
template <typename F>
A_Err with_world(AEGP_WorldH world, const char* call, F&& f)
{
    host_core* core = active_core();
    if (core == nullptr)
        return aegp_error;
    A_Err err = PF_Err_NONE;
    if (!core->worlds.with(world, [&](host_world& w) { err = f(w); })) {
        core->violation(std::string(call) + " of an unknown world");
        return aegp_error;
    }
    return err;
}

A_Err world_type(AEGP_WorldH world, AEGP_WorldType* type)
{
    return with_world(world, "GetType", [&](host_world& w) {
        // A null output pointer fails without a violation, because the world itself was found.
        if (type == nullptr)
            return aegp_error;
        *type = w.type;
        return A_Err{PF_Err_NONE};
    });
}

A_Err world_size(AEGP_WorldH world, A_long* width, A_long* height)
{
    return with_world(world, "GetSize", [&](host_world& w) {
        if (width == nullptr || height == nullptr)
            return aegp_error;
        *width = w.width;
        *height = w.height;
        return A_Err{PF_Err_NONE};
    });
}

A_Err world_rowbytes(AEGP_WorldH world, A_u_long* rowbytes)
{
    return with_world(world, "GetRowBytes", [&](host_world& w) {
        if (rowbytes == nullptr)
            return aegp_error;
        *rowbytes = w.rowbytes;
        return A_Err{PF_Err_NONE};
    });
}

// The base address of a world of the matching type; another type is an error.
template <typename Pixel, AEGP_WorldType Type>
A_Err world_base(AEGP_WorldH world, Pixel** base)
{
    return with_world(world, "GetBaseAddr", [&](host_world& w) {
        if (base == nullptr)
            return aegp_error;
        *base = nullptr;
        // The world type must match the accessor: asking a 16-bit world for its 8-bit base fails
        // and leaves *base null.
        if (w.type != Type)
            return aegp_error;
        *base = reinterpret_cast<Pixel*>(w.bytes.get());
        return A_Err{PF_Err_NONE};
    });
}

A_Err world_fill_out(AEGP_WorldH world, PF_EffectWorld* effect_world)
{
    return with_world(world, "FillOutPFEffectWorld", [&](host_world& w) {
        if (effect_world == nullptr)
            return aegp_error;
        *effect_world = PF_EffectWorld{};
        // Only 16-bit worlds are marked deep; 8-bit and 32-bit worlds both get just WRITEABLE.
        effect_world->world_flags = PF_WorldFlag_WRITEABLE | (w.type == AEGP_WorldType_16 ? PF_WorldFlag_DEEP : 0);
        effect_world->data = w.bytes.get();
        effect_world->rowbytes = static_cast<A_long>(w.rowbytes);
        effect_world->width = w.width;
        effect_world->height = w.height;
        // The extent hint covers the whole world.
        effect_world->extent_hint = {0, 0, w.width, w.height};
        return A_Err{PF_Err_NONE};
    });
}

// The three world_base instances fill the 8-, 16- and 32-bit base-address slots, in that order.
const AEGP_WorldSuite3 world_suite{world_new,
                                   world_dispose,
                                   world_type,
                                   world_size,
                                   world_rowbytes,
                                   world_base<PF_Pixel8, AEGP_WorldType_8>,
                                   world_base<PF_Pixel16, AEGP_WorldType_16>,
                                   world_base<PF_PixelFloat, AEGP_WorldType_32>,
                                   world_fill_out};

// ---- AEGP Layer Render Options Suite, AEGP Render Suite ---------------------------------

A_Err options_from_upstream(AEGP_PluginID, AEGP_EffectRefH effect, AEGP_LayerRenderOptionsH* options)
{
    host_core* core = active_core();
    if (options != nullptr)
        *options = nullptr;
    // The effect handle is resolved through effect_refs; an unknown one fails without a violation.
    ae_effect* fx = core != nullptr ? effect_of_ref(*core, effect) : nullptr;
    if (fx == nullptr || options == nullptr)
        return aegp_error;
    *options = reinterpret_cast<AEGP_LayerRenderOptionsH>(
        core->render_options.add(std::make_unique<host_render_options>(host_render_options{fx})));
    return PF_Err_NONE;
}

A_Err options_dispose(AEGP_LayerRenderOptionsH options)
{
    host_core* core = active_core();
    // Disposal destroys the record; an unknown handle is reported only when a core exists to
    // record it.
    if (core == nullptr || !core->render_options.take(options)) {
        if (core != nullptr)
            core->violation("dispose of unknown layer render options");
        return aegp_error;
    }
    return PF_Err_NONE;
}

const AEGP_LayerRenderOptionsSuite2 render_options_suite{options_from_upstream, options_dispose};

// Renders the layer under the effect: a world holding a copy of the effect's
// current frame, owned by the receipt.
A_Err render_and_checkout(AEGP_LayerRenderOptionsH options, AEGP_RenderSuiteCheckForCancel, void*,
                          AEGP_FrameReceiptH* receipt)
{
    host_core* core = active_core();
    if (receipt != nullptr)
        *receipt = nullptr;
    if (core == nullptr || receipt == nullptr)
        return aegp_error;
    ae_effect* effect = nullptr;
    // Options that are not live leave effect null, which fails without a violation.
    core->render_options.with(options, [&](host_render_options& o) { effect = o.effect; });
    if (effect == nullptr)
        return aegp_error;

    // effects_mutex is held across the frame read, new_world and worlds.with, so here the worlds
    // lock is always taken inside the effects lock.
    const std::lock_guard lock(core->effects_mutex);
    const ae_frame& frame = host_core::frame_of(*effect);
    // A deep frame becomes a 16-bit world and any other frame an 8-bit one.
    host_world* world = core->new_world(frame.deep() ? AEGP_WorldType_16 : AEGP_WorldType_8, frame.width(), frame.height());
    core->worlds.with(world, [&](host_world& w) {
        w.owned_by_receipt = true;
        // Each row copies width times the pixel size, reading at the frame's rowbytes and writing
        // at the world's. A deep frame 3 pixels wide copies 24 bytes per row.
        const std::size_t row = static_cast<std::size_t>(frame.width()) * (frame.deep() ? sizeof(PF_Pixel16) : sizeof(PF_Pixel8));
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(w.bytes.get() + static_cast<std::size_t>(y) * w.rowbytes,
                        static_cast<const std::uint8_t*>(frame.layer().data) + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.layer().rowbytes),
                        row);
    });
    *receipt = reinterpret_cast<AEGP_FrameReceiptH>(core->receipts.add(std::make_unique<host_receipt>(host_receipt{world})));
    return PF_Err_NONE;
}

A_Err checkin_frame(AEGP_FrameReceiptH receipt)
{
    host_core* core = active_core();
    if (core == nullptr)
        return aegp_error;
    // The receipt is removed first, and then its world is taken directly. This bypasses
    // world_dispose's refusal of receipt-owned worlds.
    const std::unique_ptr<host_receipt> gone = core->receipts.take(receipt);
    if (!gone) {
        core->violation("check-in of an unknown receipt");
        return aegp_error;
    }
    // The returned unique_ptr is discarded, so the world is destroyed at once.
    core->worlds.take(gone->world);
    return PF_Err_NONE;
}

A_Err receipt_world(AEGP_FrameReceiptH receipt, AEGP_WorldH* world)
{
    host_core* core = active_core();
    if (world != nullptr)
        *world = nullptr;
    if (core == nullptr || world == nullptr)
        return aegp_error;
    // The world stays owned by the receipt; world_dispose refuses it until check-in frees both.
    if (!core->receipts.with(receipt, [&](host_receipt& r) { *world = reinterpret_cast<AEGP_WorldH>(r.world); }))
        return aegp_error;
    return PF_Err_NONE;
}

const AEGP_RenderSuite5 render_suite5{render_and_checkout, checkin_frame, receipt_world};
const AEGP_RenderSuite8 render_suite8{render_and_checkout, checkin_frame, receipt_world};

// ---- AEGP Stream Suite, AEGP Dynamic Stream Suite --------------------------------------

A_Err new_effect_stream(AEGP_PluginID, AEGP_EffectRefH effect, PF_ParamIndex index, AEGP_StreamRefH* stream)
{
    host_core* core = active_core();
    if (stream != nullptr)
        *stream = nullptr;
    ae_effect* fx = core != nullptr ? effect_of_ref(*core, effect) : nullptr;
    if (fx == nullptr || stream == nullptr)
        return aegp_error;
    {
        const std::lock_guard lock(core->effects_mutex);
        // Unlike update_param_ui, index 0 is accepted here; an index equal to or past the record
        // count is refused.
        if (index < 0 || static_cast<std::size_t>(index) >= host_core::params_of(*fx).size())
            return PF_Err_INVALID_INDEX;
    }
    *stream = reinterpret_cast<AEGP_StreamRefH>(core->streams.add(std::make_unique<host_stream>(host_stream{fx, index})));
    return PF_Err_NONE;
}

A_Err dispose_stream(AEGP_StreamRefH stream)
{
    host_core* core = active_core();
    if (core == nullptr || !core->streams.take(stream)) {
        if (core != nullptr)
            core->violation("dispose of an unknown stream");
        return aegp_error;
    }
    return PF_Err_NONE;
}

A_Err set_stream_value(AEGP_PluginID, AEGP_StreamRefH stream, AEGP_StreamValue2* value)
{
    host_core* core = active_core();
    if (core == nullptr || value == nullptr)
        return aegp_error;
    // The stream is copied out so its table lock is released before records_mutex is taken.
    host_stream target;
    if (!core->streams.with(stream, [&](host_stream& s) { target = s; })) {
        core->violation("value set on an unknown stream");
        return aegp_error;
    }
    const std::lock_guard lock(core->records_mutex);
    // Only the write is recorded; the effect's own parameter records are left unchanged.
    core->stream_writes.push_back({target.effect->serial(), target.index, value->val});
    return PF_Err_NONE;
}

A_Err set_dynamic_stream_flag(AEGP_StreamRefH stream, AEGP_DynStreamFlags flag, A_Boolean undoable, A_Boolean set)
{
    host_core* core = active_core();
    if (core == nullptr)
        return aegp_error;
    host_stream target;
    if (!core->streams.with(stream, [&](host_stream& s) { target = s; })) {
        core->violation("flag set on an unknown stream");
        return aegp_error;
    }
    const std::lock_guard lock(core->records_mutex);
    // The A_Boolean arguments are stored as bools, so any nonzero value counts as true.
    core->flag_writes.push_back({target.effect->serial(), target.index, flag, undoable != 0, set != 0});
    return PF_Err_NONE;
}

const AEGP_StreamSuite7 stream_suite7{new_effect_stream, dispose_stream};
const AEGP_StreamSuite9 stream_suite9{new_effect_stream, dispose_stream, set_stream_value};
const AEGP_DynamicStreamSuite5 dynamic_stream_suite{set_dynamic_stream_flag};

// ---- the basic suite -------------------------------------------------------------------

const void* suite_table(host_core& core, std::string_view name, A_long version)
{
    struct entry {
        std::string_view name;
        A_long version;
        const void* table;
    };
    // Built once on first use and searched linearly; name and version must both match exactly, so
    // a version missing from the list is not found.
    static const entry tables[] = {
        {kPFHandleSuite, kPFHandleSuiteVersion2, &handle_suite},
        {kPFANSISuite, kPFANSISuiteVersion1, &ansi_suite},
        {kPFEffectUISuite, kPFEffectUISuiteVersion1, &effect_ui_suite},
        {kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3, &param_utils_suite},
        {kPFColorSettingsSuite, kPFColorSettingsSuiteVersion3, &colour_settings_suite},
        {kAEGPItemSuite, kAEGPItemSuiteVersion13, &item_suite},
        {kAEGPWorldSuite, kAEGPWorldSuiteVersion3, &world_suite},
        {kAEGPLayerRenderOptionsSuite, kAEGPLayerRenderOptionsSuiteVersion2, &render_options_suite},
        {kAEGPRenderSuite, kAEGPRenderSuiteVersion5, &render_suite5},
        {kAEGPRenderSuite, kAEGPRenderSuiteVersion8, &render_suite8},
        {kAEGPEffectSuite, kAEGPEffectSuiteVersion1, &effect_suite1},
        {kAEGPEffectSuite, kAEGPEffectSuiteVersion2, &effect_suite2},
        {kAEGPStreamSuite, kAEGPStreamSuiteVersion7, &stream_suite7},
        {kAEGPStreamSuite, kAEGPStreamSuiteVersion9, &stream_suite9},
        {kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion5, &dynamic_stream_suite},
    };
    // The PF Interface suite is handled ahead of the list because its table depends on
    // effect_entry_present.
    if (name == kAEGPPFInterfaceSuite && version == kAEGPPFInterfaceSuiteVersion1)
        return core.effect_entry_present ? &pf_interface_suite : &pf_interface_suite_without_entry;
    for (const entry& e : tables)
        if (e.name == name && e.version == version)
            return e.table;
    return nullptr;
}

SPErr acquire_suite(const char* name, A_long version, const void** suite)
{
    host_core* core = active_core();
    if (suite != nullptr)
        *suite = nullptr;
    if (core == nullptr || name == nullptr || suite == nullptr)
        return kSPSuiteNotFoundError;
    // The throw happens before any record is made, so a thrown acquisition leaves no suite_use
    // entry and is counted as neither acquired nor refused.
    if (name == core->throwing_suite)
        throw std::bad_alloc();
    const std::pair<std::string, int> key{name, version};
    const std::lock_guard lock(core->records_mutex);
    // operator[] creates the record on first request, so even refused requests appear in suites.
    suite_use& use = core->suites[key];
    use.name = key.first;
    use.version = version;
    // A withheld name and version is refused even when a table exists for it.
    const void* table = core->withheld.contains(key) ? nullptr : suite_table(*core, name, version);
    if (table == nullptr) {
        ++use.refused;
        return kSPSuiteNotFoundError;
    }
    ++use.acquired;
    // The thread balance rises only on success, so refusals never need a release.
    ++outstanding_on_thread;
    *suite = table;
    return kSPNoError;
}

SPErr release_suite(const char* name, A_long version)
{
    host_core* core = active_core();
    if (core == nullptr || name == nullptr)
        return kSPSuiteNotFoundError;
    const std::pair<std::string, int> key{name, version};
    {
        const std::lock_guard lock(core->records_mutex);
        const auto found = core->suites.find(key);
        // A release counts only while releases are fewer than acquisitions for that name and
        // version, summed over all threads; any other release is reported and leaves the balance
        // unchanged.
        if (found != core->suites.end() && found->second.released < found->second.acquired) {
            ++found->second.released;
            --outstanding_on_thread;
            return kSPNoError;
        }
    }
    // Raised outside the block that holds records_mutex; the message reads, for example, "release
    // of <name> v2 that was not acquired".
    core->violation("release of " + key.first + " v" + std::to_string(version) + " that was not acquired");
    return kSPSuiteNotFoundError;
}

// The basic suite carries only acquire and release.
const SPBasicSuite basic{acquire_suite, release_suite};

} // namespace

host_core* active_core() noexcept
{
    // Callbacks running on any thread read the core through this atomic.
    return active.load();
}

void set_active_core(host_core* core) noexcept
{
    active.store(core);
}

const SPBasicSuite& basic_suite() noexcept
{
    return basic;
}

long thread_outstanding_suites() noexcept
{
    // Reads only the calling thread's balance; other threads' counts are not included.
    return outstanding_on_thread;
}

void set_thread_return_message(A_char* message) noexcept
{
    // Passing null clears the registration, so no sprintf destination is bounded afterwards.
    return_message_on_thread = message;
}

PF_ANSICallbacks ansi_callbacks() noexcept
{
    // The same two functions as the ANSI suite's table, returned as a fresh struct by value.
    return {ansi_sprintf, ansi_strcpy};
}

} // namespace hv1::test
