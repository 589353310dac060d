#pragma once

// One editor session run as a host runs it: the effect component with a
// plain host adapter, its editor view (the one the bundle registers), opened
// in a native window, and a preview of the colour chart rendered through the
// effect and handed to the view with the render event. Each pass is one turn
// of the host's modal loop.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "shared/icomponent.h"
#include "shared/image.h"
#include "shared/iview.h"
#include "shared/window.h"

namespace hv1::editor_picture {

struct parameter_setting {
    std::string name;
    float value = 0;
};

// The look of the README's chart render (tools/ofx_render's ofx_render_chart).
std::span<const parameter_setting> chart_look();

// The preview's size: the chart at 24 pixels per chart unit, below the
// 1600 pixels a host downscales its preview to.
inline constexpr std::uint64_t preview_width = 1320;
inline constexpr std::uint64_t preview_height = 1224;

class host_session {
public:
    // A new effect component with a plain host adapter. Throws
    // std::runtime_error when no editor view is registered (the caller
    // registers velmora_ui, as a bundle does when it loads).
    host_session();
    // Closes the view (when open) and ends the session; terminates the
    // component.
    ~host_session();

    host_session(const host_session&) = delete;
    host_session& operator=(const host_session&) = delete;

    // Sets parameters as the host does before it opens the editor (values
    // from the host); false with the reason for an unknown name.
    bool apply(std::span<const parameter_setting> settings, std::string& error);

    // The size the view asks its window to be.
    rect window_rect() const;

    // Opens the view in w and begins the modal session; false when the view
    // refuses the window or no frame was opened in it (editor_frames.h must
    // be the installed factory).
    bool open(std::shared_ptr<window> w);

    // One pass of the host's loop: when the effect is dirty, renders the
    // chart through it (render set-up, the pixels, the render event with the
    // preview, render set-down); then the component's and the view's idle.
    void pass();

    // The frame of the open view (null before open).
    VSTGUI::CFrame* frame() const { return frame_.get(); }
    // Whether the editor shows that it could not make its preview.
    bool preview_missing() const;
    icomponent_v1& component() const { return *component_; }
    iview_v1& view() const { return *view_; }
    // The preview as the effect rendered it last.
    const image& rendered_preview() const { return *result_; }

private:
    void render_preview();

    std::shared_ptr<icomponent_v1> component_;
    std::shared_ptr<iview_v1> view_;
    std::shared_ptr<window> window_;
    VSTGUI::SharedPointer<VSTGUI::CFrame> frame_;
    std::shared_ptr<image> source_;
    std::shared_ptr<image> result_;
    bool rendered_ = false;
};

// Draws a headless frame (opened in make_headless_window) whole, at scale
// pixels per point; null for any other frame.
VSTGUI::SharedPointer<VSTGUI::CBitmap> render_headless(VSTGUI::CFrame& frame, double scale = 1.);

} // namespace hv1::editor_picture
