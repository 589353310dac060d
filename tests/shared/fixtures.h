/*
 * Builds the doubles that the shared tests combine: component_fixture makes a test_component with
 * a recording_host and initialises it, after which tests reach parameters by name through typed.
 * fake_view and shown_window record calls instead of drawing or owning a real window.
 * recording_host keeps a copy of each event before forwarding it to chost_v1::notify, so the base
 * class flags still change.
 */
#pragma once

// Small stand-ins for the partners of a component: a host adapter that
// records events, a view that records control updates, and a component with
// one parameter of each kind.

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/cparameter_typed.h"
#include "shared/iview.h"
#include "shared/window.h"

namespace hv1::test {

// Builds an event with the given type and uid (invalid_id by default) and empty remaining fields.
inline event make_event(event_type type, hv1::uid id = invalid_id)
{
    return event{type, id, {}, {}};
}

class recording_host : public chost_v1 {
public:
    using chost_v1::chost_v1;

    // Copies the event into events before moving it into the base class, so both the record and
    // the base class bookkeeping see it.
    void notify(event e) override
    {
        events.push_back(e);
        chost_v1::notify(std::move(e));
    }

    // Returns copies of the recorded events of one type, in arrival order.
    std::vector<event> of_type(event_type type) const
    {
        std::vector<event> found;
        for (const auto& e : events)
            if (e.type == type)
                found.push_back(e);
        return found;
    }

    std::vector<event> events;
};

// Reports itself open after any open call, whatever the window, and records each parameter update
// with its source instead of touching controls.
class fake_view : public iview_v1 {
public:
    // Answers to no interface name and always writes null to out.
    bool query_interface(const std::string&, iobject** out) override
    {
        *out = nullptr;
        return false;
    }
    view_size get_rect() const override { return {0, 0}; }
    // Assigns and returns true, so open always succeeds.
    bool open(std::shared_ptr<window>) override { return opened = true; }
    void close() override { opened = false; }
    bool is_open() override { return opened; }
    bool is_editing() override { return false; }
    bool idle() override { return true; }
    void init_view() override {}
    void set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host) override
    {
        updates.push_back({parameter->get_name(), from_host});
    }
    void update_controls(bool) override {}
    void register_parameter_change_listener(iparameter_change_listener_v1*) override {}
    void unregister_parameter_change_listener(iparameter_change_listener_v1*) override {}

    struct update {
        std::string name;
        bool from_host;
    };
    bool opened = false;
    std::vector<update> updates;
};

// A boolean parameter whose flags mark it hidden and as the bypass parameter.
class bypass_switch : public cparameter_boolean_v1 {
public:
    using cparameter_boolean_v1::cparameter_boolean_v1;
    std::uint32_t get_flags() const override { return param_flag_hidden | param_flag_bypass; }
};

// Parameters: "Gain" continuous [-1, 1] default 0, "Steps" integral [0, 3]
// default 1, "Bypass" boolean with the bypass flag, "Tint" colour.
class test_component : public ccomponent_v1 {
public:
    // Parameters are added in this order, which is the order the view tests expect them to be
    // shown.
    void init_component() override
    {
        const auto self = weak_from_this();
        add_parameter(std::make_shared<cparameter_continuous_v1>(self, "Gain", -1.0f, 1.0f, 0.0f));
        add_parameter(std::make_shared<cparameter_integral_v1>(self, "Steps", 0, 3, 1));
        add_parameter(std::make_shared<bypass_switch>(self, "Bypass", false));
        add_parameter(std::make_shared<cparameter_color_v1>(self, "Tint", param_argb{1.0f, 0.5f, 0.5f, 0.5f}));
    }

    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = std::make_shared<fake_view>();
        keep_view(view);
        return view;
    }

    using ccomponent_v1::undo_current;
    using ccomponent_v1::undo_depth;
    using ccomponent_v1::undo_top;

    float gain() { return typed<cparameter_continuous_v1>("Gain").get_value(); }
    void set_gain(float v) { typed<cparameter_continuous_v1>("Gain").set_value(v, false); }

    // dynamic_cast on a reference throws std::bad_cast if the named parameter is not a T.
    template <typename T>
    T& typed(const std::string& name)
    {
        return dynamic_cast<T&>(*get_parameter(name));
    }
};

// A component with its recording host, initialised.
struct component_fixture {
    // The host is made from the component first, then the component is initialised with that host.
    component_fixture()
        : component(std::make_shared<test_component>())
        , host(std::make_shared<recording_host>(component))
    {
        component->initialize(host);
    }

    // Opens a fake editor view so that the undo ring records gestures.
    fake_view& open_view()
    {
        // Sets opened directly instead of calling open.
        auto view = std::static_pointer_cast<fake_view>(component->create_view());
        view->opened = true;
        return *view;
    }

    // One editor gesture: the state before it, a change, the state after it.
    void gesture(float gain)
    {
        // save_state(true) before the change and save_state(false) after it bracket the change as
        // one gesture.
        component->save_state(true);
        component->set_gain(gain);
        component->save_state(false);
    }

    std::shared_ptr<test_component> component;
    std::shared_ptr<recording_host> host;
};

// A window that only remembers whether it is shown.
class shown_window final : public native_window {
public:
    explicit shown_window(std::shared_ptr<bool> visible) : visible_(std::move(visible)) {}
    ~shown_window() override { *visible_ = false; }
    bool is_visible() const override { return *visible_; }
    void* content_view() const override { return visible_.get(); }
    void center() override {}
    void begin_session() override {}
    void end_session() override {}
    // Every session step asks to go on, and beginning or ending a session does nothing.
    session_answer run_session_once() override { return session_answer::go_on; }

private:
    std::shared_ptr<bool> visible_;
};

} // namespace hv1::test
