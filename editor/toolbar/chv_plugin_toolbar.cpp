/*
 * Builds and runs the plug-in editor's toolbar: an upper half (header) with logo and help button,
 * and a lower half (row) with the preset drop-down, its name field and the action buttons. The
 * constructor creates every view and keeps its own reference through hold(), sets the process-wide
 * drop-down theme, wires the preset flows to the menu and field, and starts a timer last.
 * layoutViews places the halves and their controls. Timer messages arrive through notify and reach
 * tick, which keeps the bypass button in step with the effect and runs a requested LUT export.
 * Clicks arrive in valueChanged and go to the effect, the preset flows or the window.
 */
#include "editor/toolbar/chv_plugin_toolbar.h"

#include "editor/action_guard.h"
#include "editor/action_texts.h"
#include "editor/controls/cached_nine_part_tiled_bitmap.h"
#include "editor/controls/chv_bitmap.h"
#include "editor/controls/chv_button.h"
#include "editor/lut/lut_export_flow.h"
#include "editor/presets/preset_flows.h"
#include "editor/presets/preset_names.h"
#include "engine/lut_exporter.h"
#include "gui/cfont.h"
#include "gui/cframe.h"
#include "gui/cgenericoptionmenu.h"
#include "gui/controls/coptionmenu.h"
#include "gui/controls/ctextedit.h"
#include "gui/cvstguitimer.h"
#include "shared/ihost.h"
#include "shared/localize.h"
#include "shared/window.h"

namespace hv1 {

using namespace VSTGUI;

namespace {

// Space between the groups and the toolbar's edges, and between neighbours.
constexpr CCoord edge_margin = 20.;
constexpr CCoord spacing = 4.;
// Only this many units at the menu's right end open the list; the name
// field covers the rest.
constexpr CCoord menu_arrow_width = 17.;
constexpr CCoord button_width = 23.;
constexpr CCoord lut_button_width = 46.;
// Every header and row button gets this height. Only widths differ: the LUT button is two ordinary
// buttons wide (46 = 2 × 23).
constexpr CCoord button_height = 22.;
// Three units on each side of the panel images are kept as corners and edges when the nine-part
// background is stretched.
constexpr CNinePartTiledDescription background_insets{3., 3., 3., 3.};

// A view of that height centred in a container of that height.
CCoord centred_top(CCoord container_height, CCoord view_height) { return (container_height - view_height) / 2.; }

// Moves a view to the given top-left corner and keeps its size. With centred_top, a 23 × 22 button
// in a 28-high row gets top (28 − 22) / 2 = 3 and the rect (20, 3, 43, 25) at left 20.
CRect rect_at(CCoord left, CCoord top, const CView& view)
{
    return CRect(left, top, left + view.getWidth(), top + view.getHeight());
}

// A control takes clicks exactly where it is drawn.
void place(CView* view, const CRect& rect)
{
    view->setViewSize(rect, true);
    // The mouseable area is set to the same rect as the view, so clicks land exactly where the
    // control is drawn.
    view->setMouseableArea(rect);
}

// The container's background rendered once for its current size.
void prepare_background(CViewContainer& container, CFrame* frame)
{
    // Only backgrounds of the cached nine-part type are pre-rendered. Any other background is left
    // as it is.
    if (auto* cached = dynamic_cast<CCachedNinePartTiledBitmap*>(container.getBackground()))
        cached->prepare_size(frame, container.getWidth(), container.getHeight());
}

// The view of copy that stands where view stands in original: a container
// copies its children in order. Null when view is none of original's
// children or a child was not copied.
template <class T>
T* counterpart(const CViewContainer* original, const CViewContainer* copy, T* view)
{
    // Children are matched by index, so the mapping only holds when both containers have the same
    // number of children.
    if (original == nullptr || copy == nullptr || view == nullptr || original->getNbViews() != copy->getNbViews())
        return nullptr;
    for (std::uint32_t i = 0; i < original->getNbViews(); ++i)
        if (original->getView(i) == view)
            return dynamic_cast<T*>(copy->getView(i));
    return nullptr;
}

// The drop-down theme of the process: every toolbar sets all of it again
// and hands a copy to its frame.
GenericOptionMenuTheme& shared_menu_theme()
{
    // A function-local static, so every toolbar in the process edits this same object. Each
    // constructor overwrites the fields it uses before handing the theme to its frame.
    static GenericOptionMenuTheme theme;
    return theme;
}

} // namespace

template <class T>
T* CHVPluginToolbar::hold(T* object)
{
    // Null is not stored. The object is returned unchanged, so a view can be created and held in
    // one expression.
    if (object != nullptr)
        held.emplace_back(object);
    return object;
}

CHVPluginToolbar::CHVPluginToolbar(const CRect& size, CFrame* frame_, std::weak_ptr<icomponent_v1> component_,
                                   std::weak_ptr<hv1::window> window_)
    : CAutoLayoutContainerView(size), preset_manager(component_), frame(frame_), component(std::move(component_)),
      window(std::move(window_))
{
    // component is weak. When it has expired, language keeps its default and build_row is skipped,
    // so the row holds only the preset menu and name field.
    const auto effect = component.lock();
    if (const auto host = effect ? effect->get_host() : nullptr)
        language = host->get_language();

    // Views made with new are handed to their container with that reference;
    // hold() keeps the toolbar's own.
    build_header();

    const CCoord width = getWidth();
    const CCoord height = getHeight();
    // The lower half of the toolbar; build_header has already made the upper half.
    row = hold(new CViewContainer(CRect(0., height / 2., width, height)));
    row->setBackground(load_cached_nine_part("panel_first.png", background_insets));
    addView(row);

    const auto font = makeOwned<CFontDesc>("Arial", 12, kBoldFace);
    GenericOptionMenuTheme& theme = shared_menu_theme();
    theme.font = font;
    theme.backgroundColor = CColor(47, 47, 47, 252);
    theme.frameColor = CColor(200, 200, 200, 235);
    theme.textColor = CColor(100, 100, 100, 255);
    theme.selectedTextColor = CColor(0, 0, 0, 255);
    theme.selectedBackgroundColor = CColor(150, 150, 150, 255);
    theme.disabledTextColor = CColor(100, 100, 100, 255);
    theme.separatorColor = CColor(100, 100, 100, 255);
    theme.inset = CPoint(6., 6.);
    theme.menuAnimationTime = 240;
    // The theme is handed over only when the frame has a platform frame. Otherwise the drop-down
    // uses whatever the platform uses by default.
    if (frame && frame->getPlatformFrame())
        frame->getPlatformFrame()->setupGenericOptionMenu(true, &theme);

    // Both menu images are loaded at scale factor 2. Their size gives menu_rect, which the name
    // field also starts from.
    const auto menu_image = makeOwned<CHVBitmap>(CResourceDescription("preset_menu.png"), 2.);
    const auto menu_image_clicked = makeOwned<CHVBitmap>(CResourceDescription("preset_menu_clicked.png"), 2.);
    const CRect menu_rect(0., 0., menu_image->getWidth(), menu_image->getHeight());
    preset_menu = hold(new COptionMenu(menu_rect, this, -1, menu_image, menu_image_clicked, 0));
    // The name field on top shows the text; the menu draws none of its own.
    preset_menu->setFontColor(CColor(255, 255, 255, 0));

    const UTF8String placeholder(preset_placeholder);
    preset_name_field = hold(new CTextEdit(menu_rect, this, -1, placeholder, nullptr, 0));
    // Clicking the field and typing a name gives that name, not "Preset:" and the name.
    preset_name_field->setPlaceholderString(placeholder);
    preset_name_field->setTextInset(CPoint(5., 0.));
    preset_name_field->setFrameColor(CColor(255, 255, 255, 0));
    preset_name_field->setBackColor(CColor(255, 255, 255, 0));
    preset_name_field->setFontColor(CColor(100, 100, 100, 255));
    preset_name_field->setHoriAlign(kLeftText);
    preset_name_field->setFont(font);

    // This must come after preset_menu and preset_name_field exist, because the flows get those
    // pointers at creation. The refresh then fills the menu.
    make_preset_flows();
    presets->refresh_preset_menu();
    preset_menu->setTooltipText(localize(language, "{en:Select preset}{de:Preset auswählen}").c_str());
    // The name field is added after the menu, so it lies above it.
    row->addView(preset_menu);
    row->addView(preset_name_field);

    if (effect)
        build_row(*effect);

    // The timer starts only once every view exists, because a tick reads bypass_button.
    start_timer();
}

CHVPluginToolbar::CHVPluginToolbar(const CHVPluginToolbar& other)
    : CAutoLayoutContainerView(other) // copies the halves with everything in them
    , IControlListener(other)
    , preset_manager(other)
    , iparameter_change_listener_v1(other)
    , undo_handler(other.undo_handler)
    , redo_handler(other.redo_handler)
    , language(other.language)
    , frame(other.frame)
    , component(other.component)
    , window(other.window)
{
    // The copied halves are found among this toolbar's own children. The logo and help button are
    // then found inside the copied header.
    header = hold(counterpart(&other, this, other.header));
    row = hold(counterpart(&other, this, other.row));
    logo = hold(counterpart(other.header, header, other.logo));
    help_button = hold(counterpart(other.header, header, other.help_button));
    // The delete icons are bitmaps, not children. This toolbar holds the very same objects as the
    // original.
    delete_icon = hold(other.delete_icon);
    delete_icon_disabled = hold(other.delete_icon_disabled);
    preset_menu = hold(counterpart(other.row, row, other.preset_menu));
    preset_name_field = hold(counterpart(other.row, row, other.preset_name_field));
    save_button = hold(counterpart(other.row, row, other.save_button));
    delete_button = hold(counterpart(other.row, row, other.delete_button));
    lut_button = hold(counterpart(other.row, row, other.lut_button));
    undo_button = hold(counterpart(other.row, row, other.undo_button));
    redo_button = hold(counterpart(other.row, row, other.redo_button));
    close_button = hold(counterpart(other.row, row, other.close_button));
    reset_button = hold(counterpart(other.row, row, other.reset_button));
    bypass_button = hold(counterpart(other.row, row, other.bypass_button));
    // Copied controls report to the original's listener: this one instead.
    for (CControl* control : std::initializer_list<CControl*>{
             help_button, preset_menu, preset_name_field, save_button, delete_button, lut_button, undo_button,
             redo_button, close_button, reset_button, bypass_button})
        if (control != nullptr)
            control->setListener(this);
    // The preset flows and the timer are not copied. New ones are made so that they refer to this
    // toolbar's own menu, field and listener.
    make_preset_flows();
    start_timer();
}

void CHVPluginToolbar::start_timer()
{
    // The interval in milliseconds uses integer division. For example, an idle rate of 30 gives 33
    // ms.
    timer = makeOwned<CVSTGUITimer>(this, static_cast<std::uint32_t>(1000 / CView::idleRate), true);
}

void CHVPluginToolbar::make_preset_flows()
{
    // The flows use this toolbar as their preset_manager and call back into enable_delete_button.
    // The alert parent is taken now and is null if the window is already gone.
    presets = std::make_unique<preset_flows>(
        static_cast<preset_manager&>(*this),
        preset_controls{preset_menu, preset_name_field, [this] { enable_delete_button(); }, alert_parent(), language});
}

CHVPluginToolbar::~CHVPluginToolbar()
{
    // No tick may reach a toolbar that is going away.
    if (timer)
        timer->stop();
}

void CHVPluginToolbar::build_header()
{
    // The upper half, mirroring the row's rect that layoutViews sets again on resize.
    header = hold(new CViewContainer(CRect(0., 0., getWidth(), getHeight() / 2.)));
    header->setBackground(load_cached_nine_part("panel_top.png", background_insets));
    addView(header);

    const auto logo_image = makeOwned<CHVBitmap>(CResourceDescription("logo_small.png"), 2.);
    // The logo is a plain view sized to its image, with the image as its background.
    logo = hold(new CView(CRect(0., 0., logo_image->getWidth(), logo_image->getHeight())));
    logo->setBackground(logo_image);
    header->addView(logo);

    help_button = hold(new CHVButton(CRect(0., 0., button_width, button_height), this, -1, CTextButton::kKickStyle,
                                     "button.png"));
    help_button->setIcon(makeOwned<CHVBitmap>(CResourceDescription("help.png"), 2.));
    help_button->setTooltipText(localize(language, "{en:Open Manual}{de:Handbuch öffnen}").c_str());
    header->addView(help_button);
}

// Buttons are appended to row in call order. Their position is left to layoutViews, which finds
// them through their member pointers.
CHVButton* CHVPluginToolbar::add_row_button(const char* background, double width, CBitmap* icon, const char* tooltip,
                                            int style)
{
    auto* button = hold(new CHVButton(CRect(0., 0., width, button_height), this, -1,
                                      static_cast<CTextButton::Style>(style), background));
    button->setIcon(icon);
    button->setTooltipText(localize(language, tooltip).c_str());
    row->addView(button);
    return button;
}

void CHVPluginToolbar::build_row(icomponent_v1& effect)
{
    const auto icon = [](const char* name, double scale) {
        return makeOwned<CHVBitmap>(CResourceDescription(name), scale);
    };

    save_button = add_row_button("button.png", button_width, icon("save.png", 2.),
                                 "{en:Save preset}{de:Preset speichern}");
    save_button->setWantsFocus(false);

    delete_icon = hold(new CHVBitmap(CResourceDescription("delete.png"), 2.));
    // forget() drops the reference that came with new, leaving the one hold() took.
    delete_icon->forget(); // hold() keeps the one reference
    delete_icon_disabled = hold(new CHVBitmap(CResourceDescription("delete_disabled.png"), 2.));
    delete_icon_disabled->forget();
    delete_button = add_row_button("button.png", button_width, delete_icon_disabled,
                                   "{en:Delete current preset}{de:Ausgewähltes Preset löschen}");
    // Delete starts disabled. It is enabled only through the preset flows' callback and disabled
    // again by any parameter change.
    delete_button->setMouseEnabled(false);

    // lut_button and bypass_button may stay null. layoutViews and valueChanged skip null buttons.
    if (find_lut_exporter(effect) != nullptr)
        lut_button = add_row_button("button_lut.png", lut_button_width, icon("lut_export.png", 2.),
                                    "{en:Export LUT}{de:LUT exportieren}");

    undo_button = add_row_button("button.png", button_width, icon("step_back.png", 1.),
                                 "{en:Undo of last change}{de:Zurücksetzen der letzten Änderung}");
    // Undo and redo are hidden, but layoutViews still reserves their places at the left end of the
    // right-hand group.
    undo_button->setVisible(false);
    redo_button = add_row_button("button.png", button_width, icon("step_forward.png", 1.),
                                 "{en:Redo of last change}{de:Wiederherstellen der letzten Änderung}");
    redo_button->setVisible(false);
    close_button = add_row_button("button.png", button_width, icon("close.png", 2.),
                                  "{en:Reset and close GUI}{de:Zurücksetzen und GUI-Fenster schließen}");
    reset_button = add_row_button("button.png", button_width, icon("reset.png", 2.), "{en:Reset}{de:Zurücksetzen}");
    if (effect.has_bypass())
        bypass_button = add_row_button("button.png", button_width, icon("bypass.png", 2.),
                                       "{en:Bypass effect}{de:Effekt ausschalten}", CTextButton::kOnOffStyle);
}

void* CHVPluginToolbar::alert_parent() const
{
    // The window is weak. Without it, alerts and the export get a null parent.
    const auto shown = window.lock();
    return shown ? shown->content_view() : nullptr;
}

void CHVPluginToolbar::layoutViews()
{
    // The halves follow the toolbar's size.
    const CCoord width = getWidth();
    const CCoord height = getHeight();
    if (header) {
        header->setViewSize(CRect(0., 0., width, height / 2.));
        header->setMouseableArea(header->getViewSize());
        prepare_background(*header, frame);
        const CCoord h = header->getHeight();
        if (logo)
            logo->setViewSize(rect_at(edge_margin, centred_top(h, logo->getHeight()), *logo));
        if (help_button)
            place(help_button, rect_at(header->getWidth() - edge_margin - help_button->getWidth(),
                                       centred_top(h, help_button->getHeight()), *help_button));
    }
    if (!row)
        return;
    row->setViewSize(CRect(0., height / 2., width, height));
    row->setMouseableArea(row->getViewSize());
    prepare_background(*row, frame);
    const CCoord w = row->getWidth();
    const CCoord h = row->getHeight();

    CCoord x = edge_margin;
    // The menu only takes clicks in its rightmost menu_arrow_width units. The name field covers
    // the rest, inset by 2 at left, top and bottom and stopping 20 short of the right end.
    if (preset_menu && preset_name_field) {
        const CRect menu = rect_at(x, centred_top(h, preset_menu->getHeight()), *preset_menu);
        preset_menu->setViewSize(menu, true);
        preset_menu->setMouseableArea(CRect(menu.right - menu_arrow_width, menu.top, menu.right, menu.bottom));
        place(preset_name_field, CRect(menu.left + 2., menu.top + 2., menu.right - 20., menu.bottom - 2.));
        // The left-hand group continues after the menu. Without a menu it starts at edge_margin.
        x = edge_margin + menu.getWidth() + spacing;
    }
    // Left group, left to right. Each button starts spacing units after the previous one.
    for (CHVButton* button : {save_button, delete_button, lut_button}) {
        if (!button)
            continue;
        place(button, rect_at(x, centred_top(h, button->getHeight()), *button));
        x += button->getWidth() + spacing;
    }

    // Right group, laid out leftwards from the right margin. In a 400-wide row, bypass gets
    // 357–380, reset 330–353, and so on. A missing button leaves no gap.
    x = w - edge_margin;
    for (CHVButton* button : {bypass_button, reset_button, close_button, redo_button, undo_button}) {
        if (!button)
            continue;
        const CRect rect = rect_at(x - button->getWidth(), centred_top(h, button->getHeight()), *button);
        place(button, rect);
        x = rect.left - spacing;
    }
}

CMessageResult CHVPluginToolbar::notify(CBaseObject* sender, IdStringPtr message)
{
    // Only this toolbar's own timer leads to tick. Every other message goes to the base class.
    if (sender != nullptr && sender == timer.get()) {
        tick();
        return kMessageNotified;
    }
    return CAutoLayoutContainerView::notify(sender, message);
}

void CHVPluginToolbar::tick()
{
    // A tick never runs inside another one (a nested event loop of the
    // running tick's dialog may fire the timer).
    if (busy)
        return;
    // The export's dialog may outlast the editor's frame and with it the
    // last other reference to the toolbar.
    const SharedPointer<CHVPluginToolbar> self(this);
    // The SharedPointer above keeps the toolbar alive through the tick. busy_clear resets the flag
    // on every return, including the early one when the effect has expired.
    busy = true;
    // Cleared however the tick ends.
    struct busy_clear {
        bool& flag;
        ~busy_clear() { flag = false; }
    } const clear{busy};
    const auto effect = component.lock();
    if (!effect)
        return;

    // The button is on while the effect is active, i.e. not bypassed.
    if (bypass_button && !bypass_button->isEditing()) {
        const bool bypassed = effect->get_bypass();
        // A value of 0.5 or more means the button shows "active". If that agrees with bypassed,
        // the button is out of step. For example, bypassed with value 1 is corrected to 0 and
        // redrawn.
        if ((bypass_button->getValue() >= 0.5f) == bypassed) {
            bypass_button->setValue(bypassed ? 0.f : 1.f);
            bypass_button->invalid();
        }
    }

    // Cleared before the dialog opens: a press made while it is open asks
    // for the next export.
    if (export_requested) {
        // The export runs here in the timer's tick, not inside the click that asked for it.
        export_requested = false;
        run_lut_export(*effect, lut_export_context{frame, alert_parent(), language});
    }
}

void CHVPluginToolbar::wait_while_busy()
{
    // This only acts while a tick is running and a frame exists: it redraws the views marked
    // dirty.
    if (busy && frame)
        frame->invalidateDirtyViews();
}

void CHVPluginToolbar::valueChanged(CControl* control)
{
    const auto effect = component.lock();
    if (!effect || control == nullptr)
        return;
    // The callbacks below may end in the frame closing.
    const SharedPointer<CHVPluginToolbar> self(this);
    // Each action reports its own failure and ends here: the preset flows
    // with their alerts, the rest below.
    const action_alert where{effect.get(), alert_parent(), language};

    // A menu selection loads the preset whatever the menu's new value is.
    if (control == preset_menu)
        presets->load_selected();

    // The remaining buttons act only when their value exceeds 0.5. The bypass button is handled
    // below, for both of its values.
    if (control->getValue() > 0.5f) {
        if (control == help_button) {
            run_action(where, action_texts::open_manual_failed, [&] { effect->open_manual(); });
        } else if (control == save_button) {
            presets->save();
        } else if (control == delete_button) {
            presets->delete_selected();
        } else if (control == lut_button) {
            wait_while_busy();
            export_requested = true;
        } else if (control == reset_button) {
            run_action(where, action_texts::reset_failed, [&] {
                effect->reset_to_default();
                // After a reset, menu entry 0 is selected and its title is shown in the name
                // field.
                if (preset_menu && preset_name_field) {
                    preset_menu->setValue(0.f);
                    preset_menu->setCurrent(0, true);
                    if (const CMenuItem* current = preset_menu->getCurrent())
                        preset_name_field->setText(current->getTitle());
                }
            });
        } else if (control == close_button) {
            // The window stays open when the look could not be restored.
            run_action(where, action_texts::close_failed, [&] {
                effect->cancel_effect();
                if (const auto shown = window.lock())
                    shown->close();
            });
        } else if (control == undo_button || control == redo_button) {
            const bool is_undo = control == undo_button;
            run_action(where, is_undo ? action_texts::undo_failed : action_texts::redo_failed, [&] {
                // A handler set on the toolbar replaces the effect's own undo or redo. Either way,
                // a render is scheduled afterwards.
                const std::function<void()>& handler = is_undo ? undo_handler : redo_handler;
                if (handler)
                    handler();
                else if (is_undo)
                    effect->undo();
                else
                    effect->redo();
                if (const auto host = effect->get_host())
                    host->schedule_render();
            });
        }
    }

    // A button value below 0.5 means bypass on, matching tick's mapping. The timer is stopped
    // around the call so tick cannot undo the click.
    if (control == bypass_button && bypass_button != nullptr) {
        // No tick runs between the click and the new bypass state.
        if (timer)
            timer->stop();
        wait_while_busy();
        run_action(where, action_texts::bypass_failed,
                   [&] { effect->set_bypass(bypass_button->getValue() < 0.5f); });
        if (timer)
            timer->start();
    }
}

// Any parameter change disables delete, whichever parameter it is.
void CHVPluginToolbar::parameter_changed(std::shared_ptr<iparameter_v1>, bool) { disable_delete_button(); }

void CHVPluginToolbar::enable_delete_button()
{
    if (!delete_button)
        return;
    // The icon swap only shows after the dirty flag asks for a redraw.
    delete_button->setIcon(delete_icon);
    delete_button->setMouseEnabled(true);
    delete_button->setDirty(true);
}

void CHVPluginToolbar::disable_delete_button()
{
    if (!delete_button)
        return;
    delete_button->setIcon(delete_icon_disabled);
    delete_button->setMouseEnabled(false);
    delete_button->setDirty(true);
}

// Before make_preset_flows has run, presets is null and these calls do nothing.
void CHVPluginToolbar::refresh_preset_menu()
{
    if (presets)
        presets->refresh_preset_menu();
}

void CHVPluginToolbar::select_preset(const std::string& name)
{
    if (presets)
        presets->select_preset(name);
}

} // namespace hv1
