#pragma once

// The toolbar in a headless frame inside a stand-in window, with a run loop
// on a clock of the test's own, the platform's file selector answering from
// a script, and mouse events sent the way a window delivers them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "editor/controls/chv_button.h"
#include "editor/toolbar/chv_plugin_toolbar.h"
#include "gui/cframe.h"
#include "gui/controls/coptionmenu.h"
#include "gui/controls/ctextedit.h"
#include "gui/linux/cairo_factory.h"
#include "gui/platform/headless_frame.h"
#include "gui/platform/ifileselector.h"
#include "gui/platform/irunloop.h"
#include "shared/fixtures.h"
#include "shared/run_loop.h"
#include "shared/window.h"

namespace VSTGUI {
// Rectangles in failure messages.
inline void PrintTo(const CRect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace VSTGUI

namespace hv1::toolbar_test {

using namespace VSTGUI;

// A stand-in editor view that tells its listeners of every parameter change
// while it is open, as the editor's view does.
class listening_view : public test::fake_view {
public:
    void set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host) override
    {
        if (!opened)
            return;
        for (auto* listener : std::set<iparameter_change_listener_v1*>(listeners))
            listener->parameter_changed(parameter, from_host);
    }
    void register_parameter_change_listener(iparameter_change_listener_v1* listener) override
    {
        listeners.insert(listener);
    }
    void unregister_parameter_change_listener(iparameter_change_listener_v1* listener) override
    {
        listeners.erase(listener);
    }

    std::set<iparameter_change_listener_v1*> listeners;
};

// The platform's file dialog. Each run calls `during` (a test's clicks from
// inside the dialog), then answers with `path`, or cancels when it is empty.
struct scripted_dialog {
    std::string path;
    std::function<void(int run)> during;
    int runs = 0;
};

class scripted_factory : public Cairo::Factory {
public:
    explicit scripted_factory(scripted_dialog* dialog) : dialog_(dialog) {}
    std::unique_ptr<IPlatformFileSelector> createFileSelector() const override
    {
        struct selector : IPlatformFileSelector {
            explicit selector(scripted_dialog* d) : dialog(d) {}
            bool runModal(const FileSelectorRequest&, FileSelectorAnswer& answer) override
            {
                const int run = ++dialog->runs;
                if (dialog->during)
                    dialog->during(run);
                if (dialog->path.empty())
                    return false;
                answer.files = {dialog->path};
                return true;
            }
            scripted_dialog* dialog;
        };
        return std::make_unique<selector>(dialog_);
    }

private:
    scripted_dialog* dialog_;
};

// Where the toolbar's views are, in frame coordinates.
inline CRect in_frame(const CView* view)
{
    CRect rect = view->getViewSize();
    CPoint top_left = rect.getTopLeft();
    CPoint bottom_right = rect.getBottomRight();
    view->getParentView()->localToFrame(top_left);
    view->getParentView()->localToFrame(bottom_right);
    return CRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
}

inline std::string text_of(const CTextEdit* field) { return field->getText().getString(); }

// A toolbar of 494 × 64 at the top of a 494 × 400 frame, the component's
// view open in a shown window and the toolbar registered with it.
class toolbar_harness {
public:
    static constexpr int frame_height = 400;

    explicit toolbar_harness(std::shared_ptr<icomponent_v1> component_) : component(std::move(component_))
    {
        setRunLoop(&loop);
        setPlatformFactory(std::make_unique<scripted_factory>(&dialog));
        view = std::static_pointer_cast<listening_view>(component->create_view());
        view->opened = true;
        component->save_cancel_state();
        frame = new CFrame(CRect(0, 0, 494, frame_height), nullptr);
        frame->open(nullptr, PlatformType::kHeadless);
        toolbar = new CHVPluginToolbar(CRect(0, 0, 494, 64), frame, component, native);
        frame->addView(toolbar);
        view->register_parameter_change_listener(toolbar);
    }

    ~toolbar_harness()
    {
        view->unregister_parameter_change_listener(toolbar);
        frame->close();
        setRunLoop(nullptr);
        setPlatformFactory(nullptr);
    }

    toolbar_harness(const toolbar_harness&) = delete;
    toolbar_harness& operator=(const toolbar_harness&) = delete;

    HeadlessPlatformFrame* platform() const { return static_cast<HeadlessPlatformFrame*>(frame->getPlatformFrame()); }

    void down(CPoint where) { frame->platformOnMouseDown(where, CButtonState(kLButton)); }
    void up(CPoint where) { frame->platformOnMouseUp(where, CButtonState(kLButton)); }
    void moved(CPoint where) { frame->platformOnMouseMoved(where, CButtonState()); }
    void click(CPoint where)
    {
        moved(where);
        down(where);
        up(where);
    }
    void click(const CView* view) { click(in_frame(view).getCenter()); }

    // Lets time pass and runs the timers that are due: the toolbar's ticks.
    std::size_t advance(std::chrono::milliseconds step)
    {
        now += step;
        return loop.run_once();
    }
    std::size_t tick() { return advance(std::chrono::milliseconds(33)); }

    std::chrono::steady_clock::time_point now{};
    run_loop loop{[this] { return now; }};
    scripted_dialog dialog;
    std::shared_ptr<icomponent_v1> component;
    std::shared_ptr<listening_view> view;
    std::shared_ptr<bool> visible = std::make_shared<bool>(true);
    std::shared_ptr<window> native =
        std::make_shared<window>(std::make_unique<test::shown_window>(visible), [](std::chrono::milliseconds) {});
    CFrame* frame = nullptr;
    CHVPluginToolbar* toolbar = nullptr; // the frame holds it
};

} // namespace hv1::toolbar_test
