#pragma once

// The simulated host's state, shared by the test-facing ae_host and the C
// callbacks and suites the plug-in calls (which reach it through
// active_core(), the API giving them no host pointer).

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hosts/ae/ae_api/sp_basic_suite.h"
#include "testing/hosts/ae/ae_test_host.h"
#include "testing/hosts/common/loaded_module.h"

namespace hv1::test {

// Live objects of one kind, handed to the plug-in as opaque pointers. The
// plug-in's pointer is only trusted after it was found here.
template <typename T>
class object_table {
public:
    // The object's own address is its key.
    T* add(std::unique_ptr<T> object)
    {
        const void* key = object.get();
        return add(key, std::move(object));
    }

    T* add(const void* key, std::unique_ptr<T> object)
    {
        T* raw = object.get();
        const std::lock_guard lock(mutex_);
        objects_.emplace(key, std::move(object));
        return raw;
    }

    // Runs f(T&) under the table's lock when the object is live; false when not.
    template <typename F>
    bool with(const void* key, F&& f)
    {
        const std::lock_guard lock(mutex_);
        const auto found = objects_.find(key);
        if (found == objects_.end())
            return false;
        f(*found->second);
        return true;
    }

    std::unique_ptr<T> take(const void* key)
    {
        const std::lock_guard lock(mutex_);
        const auto found = objects_.find(key);
        if (found == objects_.end())
            return nullptr;
        std::unique_ptr<T> object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

    std::size_t size() const
    {
        const std::lock_guard lock(mutex_);
        return objects_.size();
    }

    template <typename F>
    void for_each(F&& f) const
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [key, object] : objects_)
            f(*object);
    }

    template <typename F>
    std::size_t count_if(F&& f) const
    {
        const std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& [key, object] : objects_)
            n += f(*object) ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::map<const void*, std::unique_ptr<T>> objects_;
};

// A movable block of host memory. PF_Handle points at master, the first
// member, so the record is found from the handle. The bytes are exactly the
// requested size, so a read past them is caught by AddressSanitizer, and a
// resize always moves them, so a stale pointer is too.
struct host_handle {
    void* master = nullptr;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    int locks = 0;
};

struct host_world {
    int serial = 0;
    AEGP_WorldType type = AEGP_WorldType_NONE;
    A_long width = 0;
    A_long height = 0;
    A_u_long rowbytes = 0;
    std::unique_ptr<std::uint8_t[]> bytes;
    bool owned_by_receipt = false;
};

struct host_effect_ref {
    ae_effect* effect = nullptr;
};

struct host_stream {
    ae_effect* effect = nullptr;
    PF_ParamIndex index = 0;
};

struct host_render_options {
    ae_effect* effect = nullptr;
};

struct host_receipt {
    host_world* world = nullptr;
};

// A frame made with the utility callback new_world, keyed by its pixels.
struct host_new_world {
    std::unique_ptr<std::uint8_t[]> bytes;
};

struct host_core {
    host_core(host_kind k, std::filesystem::path b);

    host_kind kind;
    A_long appl_id;
    std::filesystem::path bundle;
    std::optional<loaded_module> module;
    PF_EffectEntryFunc entry = nullptr;

    // ---- configuration (set between commands) ----
    std::set<std::pair<std::string, int>> withheld;
    bool basic_withheld = false;
    bool effect_entry_present = true;
    bool effect_handles_succeed = true;
    bool colour_managed = true;
    bool active_item = true;
    unsigned iterate_threads = 2;
    int fail_add_param_from = -1;
    PF_Err fail_add_param_err = PF_Err_NONE;
    std::string throwing_suite; // acquiring it (any version) throws std::bad_alloc
    int throw_in_add_param_from = -1;

    // ---- what the shell described ----
    std::optional<command_result> global_setup_result;
    std::optional<command_result> params_setup_result;
    bool describing = false; // add_param is allowed only during parameter set-up
    int add_param_calls = 0;
    std::vector<PF_ParamDef> described;
    std::deque<std::string> described_texts; // popup entries and checkbox labels the records point at
    std::optional<std::string> options_button;
    std::optional<PF_CustomUIInfo> custom_ui;

    // ---- effects ----
    mutable std::mutex effects_mutex; // the effects list and every effect's records
    std::deque<std::unique_ptr<ae_effect>> effects;
    ae_effect describe_effect; // effect_ref of commands that concern no effect
    int next_serial = 1;

    ae_effect* find_effect(PF_ProgPtr ref);
    static std::unique_ptr<ae_frame> make_default_frame();
    // A new effect with these records (the described ones when empty).
    ae_effect& add_effect(std::vector<PF_ParamDef> params, PF_Handle sequence_data);
    // An effect's records and current frame; callers hold effects_mutex.
    static std::vector<PF_ParamDef>& params_of(ae_effect& effect) { return effect.params_; }
    static const ae_frame& frame_of(const ae_effect& effect) { return *effect.current_frame_; }
    static PF_ProgPtr ref_of(ae_effect* effect) { return reinterpret_cast<PF_ProgPtr>(effect); }

    // ---- host objects ----
    object_table<host_handle> handles;
    object_table<host_world> worlds;
    object_table<host_new_world> new_worlds;
    object_table<host_effect_ref> effect_refs;
    object_table<host_stream> streams;
    object_table<host_render_options> render_options;
    object_table<host_receipt> receipts;
    std::atomic<long> checked_out{0};
    std::atomic<int> next_world_serial{1};
    int item_token = 0; // the active item and its view are addresses of these
    int view_token = 0;

    PF_Handle new_handle(std::size_t size);
    host_world* new_world(AEGP_WorldType type, A_long width, A_long height);

    // ---- records ----
    mutable std::mutex records_mutex;
    std::map<std::pair<std::string, int>, suite_use> suites;
    std::vector<PF_Cmd> unbalanced;
    std::vector<stream_write> stream_writes;
    std::vector<dynamic_flag_write> flag_writes;
    std::vector<param_ui_update> ui_updates;
    std::vector<host_violation> violations;
    std::atomic<long> iterate8{0};
    std::atomic<long> iterate16{0};
    std::atomic<long> transforms{0};

    void violation(std::string what);
};

// The host the callbacks serve; null while none exists.
host_core* active_core() noexcept;
void set_active_core(host_core* core) noexcept;

// The tables handed to the plug-in.
const SPBasicSuite& basic_suite() noexcept;
PF_InteractCallbacks interact_callbacks() noexcept;
PF_UtilCallbacks* util_callbacks() noexcept;
PF_ANSICallbacks ansi_callbacks() noexcept;

// Suite balance of the calling thread: acquisitions minus releases.
long thread_outstanding_suites() noexcept;

// The return message of the command running on this thread; the ANSI
// sprintf checks that a text written there fits.
void set_thread_return_message(A_char* message) noexcept;

} // namespace hv1::test
