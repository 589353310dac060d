/*
 * Opens the full editor of a fresh effect component on the headless platform, so tests can inspect
 * the views it built. opened_editor unsets DISPLAY and initializes the component with a host that
 * reports a chosen language. It then installs a view maker so that create_view yields a panel_ui
 * of the requested size, and opens that view on a window. panel_ui overrides open_frame to open
 * headless, and it exposes the frame, scroll views, pads and parameter controls, found by label
 * text or by the tag a control carries, which is its parameter's uid. slider_travel and tooltip_of
 * read values that VSTGUI exposes only indirectly.
 */
#pragma once

// The whole editor (init_view) on the effect component, in a headless frame
// inside a stand-in native window, with the views it made at hand.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "editor/panel_layout.h"
#include "editor/preview/chv_image_preview.h"
#include "editor/preview/chv_scroll_view.h"
#include "editor/velmora_ui.h"
#include "engine/effect_factory.h"
#include "gui/cframe.h"
#include "gui/controls/cslider.h"
#include "gui/controls/ctextlabel.h"
#include "gui/cscrollview.h"
#include "gui/platform/headless_frame.h"
#include "shared/cparameter_typed.h"
#include "shared/fixtures.h"
#include "shared/linux/test_support.h"
#include "shared/view_maker.h"
#include "shared/window.h"

namespace hv1::panel_test {

// A host that answers with a chosen language.
class language_host : public test::recording_host {
public:
    // Forwards the component to recording_host and keeps the language that get_language reports
    // for the host's whole life.
    language_host(std::weak_ptr<icomponent_v1> component, language_id language)
        : test::recording_host(std::move(component)), language(language)
    {
    }
    language_id get_language() const override { return language; }

private:
    language_id language;
};

// The editor of the given size, opened headless.
class panel_ui : public velmora_ui {
public:
    // get_rect returns this size, so the editor lays itself out for it.
    panel_ui(std::weak_ptr<icomponent_v1> owner, view_size size) : velmora_ui(std::move(owner)), size(size) {}

    view_size get_rect() const override { return size; }

    VSTGUI::CFrame* get_frame() const { return frame; }
    VSTGUI::HeadlessPlatformFrame* platform() const
    {
        // The cast holds because open_frame opens every frame of this class on the headless
        // platform; before opening, or after a failed open, the frame is null and so is the
        // result.
        return frame ? static_cast<VSTGUI::HeadlessPlatformFrame*>(frame->getPlatformFrame()) : nullptr;
    }
    CHVImagePreview<velmora_ui>* get_preview() const { return preview; }
    CHVScrollView* get_preview_scroll_view() const { return preview_scroll_view; }
    VSTGUI::CScrollView* get_panel_scroll_view() const { return panel_scroll_view; }
    CHVButton* get_inspire_button() const { return inspire_button; }
    const std::array<CHVColorWheelXYPad*, wheel_pad_count>& get_wheel_pads() const { return wheel_pads; }
    const std::vector<VSTGUI::CControl*>& get_parameter_controls() const { return parameter_controls; }

    // The scrolled content of the panel.
    VSTGUI::CViewContainer* container() const
    {
        // Returns null before the panel exists or while it has no child; the first child is taken
        // as the content, and a child that is not a container also yields null.
        if (panel_scroll_view == nullptr || panel_scroll_view->getNbViews() == 0)
            return nullptr;
        return dynamic_cast<VSTGUI::CViewContainer*>(panel_scroll_view->getView(0));
    }

    // The container's text labels with this text, in order.
    std::vector<VSTGUI::CTextLabel*> labels(const std::string& text) const
    {
        // Only direct children of the content are searched, so the list keeps their order in the
        // container; the text must match exactly.
        std::vector<VSTGUI::CTextLabel*> found;
        if (const auto* content = container())
            for (std::uint32_t i = 0; i < content->getNbViews(); ++i)
                if (auto* label = dynamic_cast<VSTGUI::CTextLabel*>(content->getView(i));
                    label && label->getText() == text)
                    found.push_back(label);
        return found;
    }

    // The control in parameter_controls tagged with the parameter's uid.
    template <typename T>
    T* control(const char* parameter) const
    {
        // Returns the first control whose tag equals the uid, or null if none matches or the match
        // is not a T.
        for (VSTGUI::CControl* c : parameter_controls)
            if (c != nullptr && c->getTag() == static_cast<std::int32_t>(uid(parameter).value()))
                return dynamic_cast<T*>(c);
        return nullptr;
    }

protected:
    bool open_frame(VSTGUI::CFrame& new_frame) override
    {
        // No parent handle is given, since the headless platform needs no display.
        return new_frame.open(nullptr, VSTGUI::PlatformType::kHeadless);
    }

private:
    view_size size;
};

// One effect component with its editor open.
class opened_editor {
public:
    explicit opened_editor(view_size size = {1024, 528}, language_id language = language_english)
        : host(std::make_shared<language_host>(component, language))
    {
        // initialize must run before create_view. The maker is installed just before create_view,
        // so the component builds a panel_ui of this size, and it is cleared right after so it
        // does not stay installed.
        set_view_maker([size](std::weak_ptr<icomponent_v1> owner) -> std::shared_ptr<iview_v1> {
            return std::make_shared<panel_ui>(std::move(owner), size);
        });
        component->initialize(host);
        view = std::dynamic_pointer_cast<panel_ui>(component->create_view());
        set_view_maker({});
        // opened stays false when create_view gave no panel_ui or the open failed.
        if (view)
            opened = view->open(native);
    }
    ~opened_editor()
    {
        // The view closes before the component terminates.
        if (view)
            view->close();
        component->terminate();
    }
    // Copying is deleted because each object owns a live component, window and view.
    opened_editor(const opened_editor&) = delete;
    opened_editor& operator=(const opened_editor&) = delete;

    std::shared_ptr<cparameter_continuous_v1> continuous(const std::string& name) const
    {
        // Returns null when the named parameter is not continuous.
        return std::dynamic_pointer_cast<cparameter_continuous_v1>(component->get_parameter(name));
    }

    // Declared first, so DISPLAY is unset before the component and window are made and is restored
    // only after they are destroyed, since members are destroyed in reverse order.
    const test::scoped_env no_display{"DISPLAY", std::nullopt};
    std::shared_ptr<icomponent_v1> component = make_effect_component();
    std::shared_ptr<language_host> host;
    std::shared_ptr<bool> visible = std::make_shared<bool>(true);
    std::shared_ptr<window> native =
        std::make_shared<window>(std::make_unique<test::shown_window>(visible), [](std::chrono::milliseconds) {});
    std::shared_ptr<panel_ui> view;
    bool opened = false;
};

// Reads a slider's handle travel, which VSTGUI keeps to its subclasses.
struct slider_travel : VSTGUI::CSliderBase {
    // In the slider's parent coordinates, as given to its constructor.
    static panel::handle_range of(const VSTGUI::CSliderBase& slider)
    {
        const VSTGUI::CRect& r = slider.getViewSize();
        // The handle's minimum position is relative to the slider, so the slider's left edge
        // (horizontal) or top (vertical) is added; both ends are truncated toward zero, e.g. 16.5
        // becomes 16.
        const double start =
            (slider.*(&slider_travel::getHandleMinPosPrivate))() + (slider.isStyleHorizontal() ? r.left : r.top);
        const double range = (slider.*(&slider_travel::getHandleRangePrivate))();
        return {static_cast<std::int32_t>(start), static_cast<std::int32_t>(start + range)};
    }
};

inline std::string tooltip_of(const VSTGUI::CView& view)
{
    std::uint32_t size = 0;
    // An absent or empty tooltip gives an empty string.
    if (!view.getAttributeSize(VSTGUI::kCViewTooltipAttribute, size) || size == 0)
        return {};
    std::string text(size, '\0');
    std::uint32_t read = 0;
    view.getAttribute(VSTGUI::kCViewTooltipAttribute, size, text.data(), read);
    // Stored with its terminating zero.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

} // namespace hv1::panel_test
