#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/component_state.h"
#include "shared/icomponent.h"

namespace hv1 {

// The maker's manual page for this product.
inline constexpr const char* manual_url = "https://www.halvorn.com/products/tutorials.php?id=19";

// Base of every component: owns the host adapter, the parameters and the
// view, writes and restores the state blob and keeps a 32-slot undo ring for
// one editor session. Always owned through std::shared_ptr.
class ccomponent_v1 : public icomponent_v1 {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("ccomponent_v1");
    static constexpr int undo_slots = 32;

    ccomponent_v1();
    ~ccomponent_v1() override;

    bool query_interface(const std::string& name, iobject** out) override;
    std::shared_ptr<iview_v1> create_view() override;
    std::string get_name() const override;
    std::string get_vendor() const override;
    std::string get_com_identifier() const override;
    version_info get_version() const override;
    std::shared_ptr<ihost_v1> get_host() override;
    void initialize(std::shared_ptr<ihost_v1> host) override;
    void terminate() override;
    void init_component() override;
    bool is_state_rejected(const std::vector<std::uint8_t>& state, bool from_host, std::string& reason) override;
    bool set_state(const std::vector<std::uint8_t>& state, bool from_host) override;
    std::vector<std::uint8_t> get_state() override;
    std::size_t get_state_size() const override;
    void undo() override;
    void redo() override;
    void save_cancel_state() override;
    int save_state(bool push) override;
    void jump_undo_stack(int position) override;
    void flush_state_stack() override;
    int get_parameter_count() const override;
    std::shared_ptr<iparameter_v1> get_parameter(int index) override;
    std::shared_ptr<iparameter_v1> get_parameter(hv1::uid id) override;
    std::shared_ptr<iparameter_v1> get_parameter(std::string name) override;
    std::shared_ptr<iview_v1> get_view() override;
    void notify(event e) override;
    void transform_pixel(std::int64_t x, std::int64_t y, const argb_float* in, argb_float* out) override;
    void open_manual() override;
    void idle() override;
    bool has_bypass() override;
    void set_bypass(bool on) override;
    bool get_bypass() override;
    bool reset_to_default() override;
    bool cancel_effect() override;

    // Tells the host about a stored record that names no parameter.
    virtual void handle_unknown_parameter(hv1::uid id, const param_value& value, bool from_host);

protected:
    // For subclasses: init_component adds the parameters, create_view keeps its view.
    void add_parameter(std::shared_ptr<iparameter_v1> parameter);
    void keep_view(std::shared_ptr<iview_v1> view);

    // Undo ring positions, for subclasses and tests.
    int undo_top() const { return top_; }
    int undo_depth() const { return count_; }
    int undo_current() const { return current_; }

private:
    std::shared_ptr<iparameter_v1> bypass_parameter();
    component_state& slot(int position);

    std::shared_ptr<ihost_v1> host_;
    std::shared_ptr<iview_v1> view_;
    std::vector<std::shared_ptr<iparameter_v1>> parameters_;
    std::array<component_state, undo_slots> undo_ring_;
    // current_: the position shown; top_: the highest position redo reaches;
    // count_: how many positions below top_ the ring still holds.
    std::int32_t top_ = 0;
    std::int32_t count_ = 0;
    std::int32_t current_ = 0;
    bool in_undo_ = false;
    bool in_redo_ = false;
    component_state initial_state_;
    component_state cancel_state_;
};

static_assert(ccomponent_v1::ifc_id == 0xfe1eea9fu);

} // namespace hv1
