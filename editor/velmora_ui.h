#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/cbaseobject.h"
#include "gui/vstguifwd.h"
#include "shared/cview.h"
#include "shared/preview_receiver.h"
#include "shared/value_types.h"

namespace hv1 {

class CHVArrowArcSlider;
class CHVButton;
class CHVColorWheelXYPad;
class CHVScrollView;
class cparameter_continuous_v1;
template <typename T>
class CHVImagePreview;

// Carried by a control whose value an arc slider elsewhere also shows (a
// zone's smoothness slider and the zone's Range arc): 8 bytes, the address
// of that CHVArrowArcSlider. The arc spreads its arrows by 15 degrees times
// the control's normalised value.
inline constexpr VSTGUI::CViewAttributeID linked_arc_attribute = VSTGUI::fourCharCode('r', 's', 'a', 't');

// The effect's editor: a frame in the native window with the preview, the
// colour-wheel pads, the sliders and the dice button. Moves parameters from
// the controls and controls from the parameters, frames every gesture as one
// undo step, and makes the random look.
class velmora_ui : public cview_v1, public preview_receiver, public VSTGUI::CBaseObject {
public:
    static constexpr std::size_t wheel_pad_count = 8;

    explicit velmora_ui(std::weak_ptr<icomponent_v1> component);
    ~velmora_ui() override;

    velmora_ui(const velmora_ui&) = delete;
    velmora_ui& operator=(const velmora_ui&) = delete;

    // "cview_v1", and "preview_receiver" for the effect's preview hand-over.
    bool query_interface(const std::string& name, iobject** out) override;
    // Switches the bypass off (a change made inside the plug-in), closes the
    // frame and then the window.
    void close() override;
    // One editor turn: the window's messages, the newest preview, the dirty
    // views. Always true.
    bool idle() override;
    // Opens the frame in the window's content view and fills it: preview,
    // toolbar and the scrolled control panel (velmora_ui_panel.cpp). Where
    // no frame can be opened there is nothing to show (the view's open
    // fails); an exception takes the frame down before it goes on.
    void init_view() override;
    // Tells the listeners, then moves the control that shows the parameter
    // (unless it is being dragged). A change from the host that no control
    // shows redraws the whole frame.
    void set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host) override;

    void valueChanged(VSTGUI::CControl* control) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;

    // Hands the picture to the preview, when there is one.
    void set_preview_image(image& picture) override;
    // Shows that no preview could be made, in its place.
    void show_no_preview() override;

    // The random look (random_look.h) from a freshly seeded generator; a
    // failure is reported in an alert and ends there.
    void inspire_randomize();

protected:
    // Opens new_frame in the native window the view was opened with; false
    // when no platform frame can be made there.
    virtual bool open_frame(VSTGUI::CFrame& new_frame);

    // The frame and the views inside it. Only frame holds a reference; the
    // others point into its view tree and are cleared when it closes.
    VSTGUI::CFrame* frame = nullptr;
    CHVImagePreview<velmora_ui>* preview = nullptr;
    CHVScrollView* preview_scroll_view = nullptr;
    VSTGUI::CScrollView* panel_scroll_view = nullptr;
    CHVButton* inspire_button = nullptr;
    // 0 Master, 1 Shadows, 2 Mids, 3 Highlights, 4 Sky, 5 Greenery, 6 Skin,
    // 7 Film Contrast; each drives its angle and its radius parameter.
    std::array<CHVColorWheelXYPad*, wheel_pad_count> wheel_pads{};
    // The sliders, each tagged with the uid of the parameter it edits.
    std::vector<VSTGUI::CControl*> parameter_controls;
    // The language of tooltips and alerts, read from the host when the view
    // opens.
    language_id language = language_english;

private:
    void gesture(VSTGUI::CControl* control, bool begin);
    void write_pad(icomponent_v1& component, const CHVColorWheelXYPad& control);
    bool show_on_slider(cparameter_continuous_v1& parameter);
    bool show_on_pad(cparameter_continuous_v1& parameter);
    void forget_frame_views();
    // Closes the frame, if any, and forgets its views.
    void close_frame();
    // The opened frame's content: preview, toolbar and control panel.
    void fill_frame(double width, double height, double scale);
};

} // namespace hv1
