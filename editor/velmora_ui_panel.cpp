// velmora_ui::init_view: the editor window's content. The preview on the
// left, the toolbar top right, and under it the scrolled control panel whose
// pads and sliders are placed from their images by panel_layout.

#include <array>
#include <string>
#include <utility>

#include "editor/controls/cached_nine_part_tiled_bitmap.h"
#include "editor/controls/chv_arrow_arc_slider.h"
#include "editor/controls/chv_bitmap.h"
#include "editor/controls/chv_button.h"
#include "editor/controls/chv_callout_slider.h"
#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "editor/panel_layout.h"
#include "editor/preview/chv_image_preview.h"
#include "editor/preview/chv_scroll_view.h"
#include "editor/preview/preview_texts.h"
#include "editor/toolbar/chv_plugin_toolbar.h"
#include "editor/velmora_ui.h"
#include "gui/cframe.h"
#include "gui/controls/ctextlabel.h"
#include "shared/ihost.h"
#include "shared/iutils.h"
#include "shared/localize.h"

namespace hv1 {

namespace {

using VSTGUI::CColor;
using VSTGUI::CRect;
using VSTGUI::SharedPointer;

// Opaque grey behind the frame, the control panel and the scrollers of both scroll views.
constexpr CColor panel_grey{47, 47, 47, 255};
constexpr CColor black{0, 0, 0, 255};
// Alpha 0: the caption labels draw no background or frame, so the panel's tiled background shows
// through.
constexpr CColor clear{255, 255, 255, 0};
// Handed to both scroll views' constructors; fill_frame then calls setScrollbarWidth with
// bar_width on each of them.
constexpr double preview_bar_width = 16.;
constexpr double bar_width = 12.;
// The preview scrolls both ways, and its bars hide themselves when the picture fits.
constexpr std::int32_t preview_scroll_style = VSTGUI::CScrollView::kHorizontalScrollbar |
                                              VSTGUI::CScrollView::kVerticalScrollbar |
                                              VSTGUI::CScrollView::kAutoHideScrollbars;
// The panel scrolls only vertically and draws no frame of its own.
constexpr std::int32_t panel_scroll_style =
    VSTGUI::CScrollView::kVerticalScrollbar | VSTGUI::CScrollView::kDontDrawFrame;
// Each mouse-wheel step changes the panel's vertical scrollbar value by this amount.
constexpr float panel_wheel_increment = 0.02f;
// Tooltips appear after four seconds of hovering.
constexpr std::uint32_t tooltip_delay_ms = 4000;
// VSTGUI's Alt modifier: Option + click resets a control to its default.
constexpr std::int32_t option_modifier = 0x40;

// Colours a scrollbar and sets its start position: 0.5 for the preview's bars, 0 for the panel's
// bar, which keeps the panel at its top. A scroll view without that bar hands back null, which is
// skipped.
void style_scrollbar(VSTGUI::CScrollbar* bar, float value)
{
    if (bar == nullptr)
        return;
    bar->setBackgroundColor(black);
    bar->setFrameColor(black);
    bar->setScrollerColor(panel_grey);
    bar->setValue(value);
}

// Falls back to English when the component is gone or has no host.
language_id host_language(const std::weak_ptr<icomponent_v1>& component)
{
    if (const auto owner = component.lock())
        if (const auto host = owner->get_host())
            return host->get_language();
    return language_english;
}

// Fills the panel container with the eight groups, reporting every control
// to the view.
class panel_builder {
public:
    // Loads every panel image before any group is added, because place_group computes each
    // rectangle from these sizes.
    panel_builder(VSTGUI::CViewContainer& container, velmora_ui& listener, language_id language,
                  std::vector<VSTGUI::CControl*>& parameter_controls)
        : container(container), listener(listener), language(language), parameter_controls(parameter_controls)
    {
        for (std::size_t i = 0; i < panel::image_count; ++i) {
            images[i] = VSTGUI::makeOwned<CHVBitmap>(VSTGUI::CResourceDescription(panel::image_names[i]), 2.);
            sizes[i] = {images[i]->getWidth(), images[i]->getHeight()};
        }
    }

    // The group's pad, caption and arcs are added first, then its two callout sliders when it has
    // a smoothness parameter. The pad is returned so that init_view can store it in wheel_pads.
    CHVColorWheelXYPad* add_group(const panel::group_row& group)
    {
        // Every rectangle of the group, derived from the group's row and the loaded image sizes.
        const panel::group_places places = panel::place_group(group, sizes);
        // The pad is not put in parameter_controls: it is found through wheel_pads by its angle
        // and radius uids.
        auto* pad = new CHVColorWheelXYPad(places.pad, &listener, uid(group.angle_parameter),
                                           uid(group.radius_parameter), image(group.pad_image));
        pad->setFrameColor(group.frame_colour);
        set_tooltip(*pad, group.tooltip);
        add_caption(places.caption, group.caption);

        // Stays null for a group without arcs, so its smoothness slider then has no linked arc.
        CHVArrowArcSlider* range_arc = nullptr;
        for (std::size_t i = 0; i < group.arcs.size(); ++i) {
            const panel::arc_row& row = group.arcs[i];
            const panel::arc_place& place = places.arcs[i];
            auto* arc = new CHVArrowArcSlider(place.rect, &listener, tag(row.parameter), place.handle.min,
                                              place.handle.max, image(row.background));
            arc->setArrowSide(static_cast<std::int32_t>(row.side));
            add_control(*arc, row.tooltip);
            // Only the first arc is linked to the smoothness slider.
            if (i == 0)
                range_arc = arc; // a tone zone's Range arc
        }
        // Above its arcs, whose arrows run under the wheel.
        container.addView(pad);

        // Callouts come in pairs: a group with a smoothness parameter also uses callouts[1] for
        // saturation.
        if (group.smoothness.parameter != nullptr) {
            add_callout(places.callouts[0], group.smoothness, panel::smoothness_caption, range_arc);
            add_callout(places.callouts[1], group.saturation, panel::saturation_caption, nullptr);
        }
        return pad;
    }

private:
    // A uid above INT32_MAX becomes negative here, for example 0x80000001. velmora_ui casts the
    // tag back to uint32 in valueChanged and casts the uid to int32 in show_on_slider, so both
    // lookups still match.
    static std::int32_t tag(const char* parameter) { return static_cast<std::int32_t>(uid(parameter).value()); }

    VSTGUI::CBitmap* image(panel::image which) const { return images[static_cast<std::size_t>(which)]; }

    void set_tooltip(VSTGUI::CView& view, const char* text) const
    {
        view.setTooltipText(localize(language, text).c_str());
    }

    // Listing the control lets show_on_slider find it by tag when its parameter changes.
    void add_control(VSTGUI::CControl& control, const char* tooltip)
    {
        parameter_controls.push_back(&control);
        set_tooltip(control, tooltip);
        container.addView(&control);
    }

    // A callout slider with its caption under it; a smoothness slider also
    // shows its value as the spread of its zone's Range arc.
    void add_callout(const panel::callout_place& place, const panel::callout_row& row, const char* caption,
                     CHVArrowArcSlider* linked_arc)
    {
        auto* slider = new CHVCalloutSlider(place.slider, &listener, tag(row.parameter), place.handle.min,
                                            place.handle.max, image(panel::image::slider_handle),
                                            image(panel::image::slider_background), VSTGUI::CPoint(0., 0.));
        // The callout shows whole numbers from -100 to 100. Option-click returns the slider to 0,
        // the middle of the range, which is normalised 0.5.
        slider->setMin(-100.f);
        slider->setMax(100.f);
        slider->setCalloutPrecision(0);
        slider->setDefaultValue(0.f);
        parameter_controls.push_back(slider);
        set_tooltip(*slider, row.tooltip);
        // spread_linked_arc reads this pointer back. At normalised 0.5 the arc spreads by 0.5 × 15
        // = 7.5 degrees.
        if (linked_arc != nullptr)
            slider->setAttribute(linked_arc_attribute, linked_arc);
        container.addView(slider);
        add_caption(place.caption, caption);
    }

    void add_caption(const CRect& rect, const char* text)
    {
        auto* label = new VSTGUI::CTextLabel(rect, text, nullptr, 0);
        // Each caption gets its own bold italic font at the caption height.
        const auto font = VSTGUI::makeOwned<VSTGUI::CFontDesc>("Arial", panel::caption_height,
                                                               VSTGUI::kBoldFace | VSTGUI::kItalicFace);
        label->setFont(font);
        label->setFontColor(panel::caption_grey);
        label->setBackColor(clear);
        label->setFrameColor(clear);
        label->setHoriAlign(VSTGUI::kCenterText);
        container.addView(label);
    }

    VSTGUI::CViewContainer& container;
    velmora_ui& listener;
    const language_id language;
    std::vector<VSTGUI::CControl*>& parameter_controls;
    std::array<SharedPointer<CHVBitmap>, panel::image_count> images;
    panel::image_sizes sizes{};
};

} // namespace

void velmora_ui::init_view()
{
    // A global setting: it applies to every CControl in the process, not only to this editor.
    VSTGUI::CControl::kDefaultValueModifier = option_modifier;

    const iutils* utils = iutils::get_instance();
    // Without utils the scale is 1.
    const double scale = utils != nullptr ? utils->get_dpi_scale() : 1.;
    const view_size size = get_rect();
    // The frame works in unscaled units and setZoom scales it back. For example, an 1800 × 1000
    // pixel rect at scale 2 gives a 900 × 500 frame.
    const double width = size.width / scale;
    const double height = size.height / scale;

    // frame holds the only reference; close_frame or the destructor gives it up.
    frame = new VSTGUI::CFrame(CRect(0., 0., width, height), nullptr);
    try {
        // When the frame cannot be opened, close_frame drops it and its views before cannot_show
        // reports that nothing can be shown.
        if (!open_frame(*frame)) {
            close_frame();
            cannot_show();
            return;
        }
        fill_frame(width, height, scale);
    } catch (...) {
        // Nothing of the editor stays half made.
        close_frame();
        // Rethrows only after the frame and every view pointer have been cleared.
        throw;
    }
}

void velmora_ui::fill_frame(double width, double height, double scale)
{
    frame->setBackgroundColor(panel_grey);
    frame->enableTooltips(true, tooltip_delay_ms);
    frame->setZoom(scale);

    // The preview content starts exactly as large as its visible area.
    const CRect preview_area = panel::preview_rect(width, height);
    const CRect preview_content(0., 0., preview_area.getWidth(), preview_area.getHeight());
    preview = new CHVImagePreview<velmora_ui>(preview_content, component_);
    preview_scroll_view = new CHVScrollView(preview_area, preview_content, preview_scroll_style, preview_bar_width);
    preview_scroll_view->setBackgroundColor(black);
    preview_scroll_view->setScrollbarWidth(bar_width);
    style_scrollbar(preview_scroll_view->getHorizontalScrollbar(), 0.5f);
    style_scrollbar(preview_scroll_view->getVerticalScrollbar(), 0.5f);
    preview_scroll_view->addView(preview);
    frame->addView(preview_scroll_view);

    // Read once here; the panel's tooltips, the dice tooltip and inspire_randomize's alerts all
    // use it.
    language = host_language(component_);
    content_notice no_preview{localize(language, preview_texts::no_preview_title), {}};
    for (const char* line : preview_texts::no_preview_lines)
        no_preview.lines.push_back(localize(language, line));
    preview->set_missing_notice(std::move(no_preview));

    // Nine-part tiling with 3-unit margins keeps the background's edges intact while its middle
    // tiles across the container.
    const auto background_source =
        VSTGUI::makeOwned<VSTGUI::CBitmap>(VSTGUI::CResourceDescription(panel::background_image_name));
    const auto background = VSTGUI::makeOwned<CCachedNinePartTiledBitmap>(
        VSTGUI::makeOwned<VSTGUI::CNinePartTiledBitmap>(background_source->getPlatformBitmap(),
                                                        VSTGUI::CNinePartTiledDescription(3., 3., 3., 3.)));

    // The frame passed here supplies the theme for the toolbar's menus. Registering the toolbar as
    // a listener lets any parameter change make its delete button inactive.
    auto* toolbar = new CHVPluginToolbar(panel::toolbar_rect(width), frame, component_, window_);
    register_parameter_change_listener(toolbar);
    // The toolbar makes both hidden; without handlers they undo and redo
    // through the component.
    if (toolbar->redo_button != nullptr)
        toolbar->redo_button->setVisible(true);
    if (toolbar->undo_button != nullptr)
        toolbar->undo_button->setVisible(true);
    frame->addView(toolbar);

    panel_scroll_view = new VSTGUI::CScrollView(panel::panel_rect(width, height),
                                                CRect(0., 0., panel::column_width, panel::container_height),
                                                panel_scroll_style, preview_bar_width);
    panel_scroll_view->setBackgroundColor(panel_grey);
    panel_scroll_view->setScrollbarWidth(bar_width);
    if (VSTGUI::CScrollbar* bar = panel_scroll_view->getVerticalScrollbar()) {
        style_scrollbar(bar, 0.f);
        bar->setWheelInc(panel_wheel_increment);
    }
    frame->addView(panel_scroll_view);

    auto* container = new VSTGUI::CViewContainer(CRect(0., 0., panel::container_width, panel::container_height));
    // The cached background is prepared at the container's size before it is set.
    background->prepare_size(frame, panel::container_width, panel::container_height);
    container->setBackground(background);

    // Cleared so that nothing from an earlier fill remains; builder appends every slider and arc.
    parameter_controls.clear();
    panel_builder builder(*container, *this, language, parameter_controls);
    // Each group names its own slot in wheel_pads through pad_index.
    for (const panel::group_row& group : panel::groups)
        wheel_pads[group.pad_index] = builder.add_group(group);
    panel_scroll_view->addView(container);

    // Tag -1 keeps the base class from taking the dice for a parameter. Kick style reports a high
    // value and then a low one, and valueChanged randomises only on the high value.
    inspire_button = new CHVButton(panel::dice_rect, this, -1, VSTGUI::CTextButton::kKickStyle, nullptr);
    inspire_button->setIcon(VSTGUI::makeOwned<CHVBitmap>(VSTGUI::CResourceDescription(panel::dice_image_name), 2.));
    inspire_button->setTooltipText(localize(language, panel::dice_tooltip).c_str());
    // Placed inside the container, so it scrolls with the panel.
    container->addView(inspire_button);
}

} // namespace hv1
