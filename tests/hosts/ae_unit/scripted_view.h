#pragma once

// An editor view whose "user" is a script: one step per turn of the session
// loop, open while steps remain. It keeps a copy of every preview handed to
// it. Registered as the process's view maker for the life of a test.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/image.h"
#include "shared/iview.h"
#include "shared/preview_receiver.h"
#include "shared/view_maker.h"

namespace hv1::test {

class scripted_view : public iview_v1, public preview_receiver {
public:
    using step = std::function<void()>;

    bool query_interface(const std::string& name, iobject** out) override
    {
        *out = nullptr;
        if (fnv1a(name) != preview_receiver::ifc_id)
            return false;
        *out = static_cast<preview_receiver*>(this);
        return true;
    }
    view_size get_rect() const override { return {1024, 528}; }
    bool open(std::shared_ptr<window>) override
    {
        ++opens;
        opened = opens_ok;
        return opened;
    }
    void close() override
    {
        ++closes;
        opened = false;
    }
    bool is_open() override { return opened && turn < script.size(); }
    bool is_editing() override { return false; }
    bool idle() override
    {
        if (turn < script.size())
            script[turn++]();
        return true;
    }
    void init_view() override {}
    void set_control_from_parameter(std::shared_ptr<iparameter_v1>, bool) override {}
    void update_controls(bool) override {}
    void register_parameter_change_listener(iparameter_change_listener_v1*) override {}
    void unregister_parameter_change_listener(iparameter_change_listener_v1*) override {}

    void set_preview_image(image& picture) override
    {
        shown.emplace_back();
        copy_image(shown.back(), picture);
    }
    void show_no_preview() override { ++notices; }

    std::vector<step> script;
    std::size_t turn = 0;
    int notices = 0; // show_no_preview calls
    bool opens_ok = true;
    bool opened = false;
    int opens = 0;
    int closes = 0;
    std::deque<image> shown; // images neither copy nor move
};

// Makes every new view a scripted one, built by make; restores no maker
// when it goes.
class scripted_views {
public:
    explicit scripted_views(std::function<void(scripted_view&)> prepare)
    {
        set_view_maker([this, prepare = std::move(prepare)](std::weak_ptr<icomponent_v1>) {
            auto view = std::make_shared<scripted_view>();
            prepare(*view);
            made.push_back(view);
            return std::shared_ptr<iview_v1>(view);
        });
    }
    ~scripted_views() { set_view_maker({}); }
    scripted_views(const scripted_views&) = delete;
    scripted_views& operator=(const scripted_views&) = delete;

    std::vector<std::shared_ptr<scripted_view>> made;
};

} // namespace hv1::test
