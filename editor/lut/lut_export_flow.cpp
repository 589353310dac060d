/*
 * Runs one LUT export: choose_path shows a modal save selector offering ".cube" and ".3dl",
 * lut_destination_for settles the final path and format, and export_to fetches the lattice from
 * the component's exporter and passes it to the matching writer. The whole sequence runs inside
 * run_action with the export error text, and a failed lattice fetch or write is reported in an
 * alert box.
 */
#include "editor/lut/lut_export_flow.h"

#include "editor/action_guard.h"
#include "editor/lut/lut_writers.h"
#include "engine/lut_exporter.h"
#include "gui/cfileselector.h"
#include "shared/icomponent.h"
#include "shared/iutils.h"
#include "shared/localize.h"

namespace hv1 {

namespace {

constexpr const char* export_title = "{en:Export LUT}{de:LUT exportieren}";
constexpr const char* export_error = "{en:Error exporting LUT}{de:Fehler beim Exportieren der LUT}";

// The path the user chose, or empty when the selector was cancelled.
std::string choose_path(const lut_export_context& context, std::string& selected_type)
{
    // The false flag makes the pointer take over the reference that create returns instead of
    // adding another, so the selector is released when the pointer goes.
    const VSTGUI::SharedPointer<VSTGUI::CNewFileSelector> selector(
        VSTGUI::CNewFileSelector::create(context.frame, VSTGUI::CNewFileSelector::kSelectSaveFile), false);
    selector->setTitle(localize(context.language, export_title));
    selector->addFileExtension(VSTGUI::CFileExtension("Cube LUT", "cube"));
    selector->addFileExtension(VSTGUI::CFileExtension("3DL LUT", "3dl"));
    selector->setDefaultExtension(VSTGUI::CFileExtension("Cube LUT", "cube"));
    if (!selector->runModal())
        return {};
    const char* path = selector->getSelectedFile(0);
    if (path == nullptr)
        return {};
    const char* type = selector->getSelectedFileType();
    // A missing type becomes empty, and lut_destination_for then falls back to ".cube".
    selected_type = type != nullptr ? type : "";
    return path;
}

bool export_to(lut_exporter& exporter, const std::string& chosen, std::string_view selected_type)
{
    lut_argb_variable lut;
    // A failed fetch makes export_to return false, which leads to the alert in run_lut_export.
    if (!exporter.get_lut(&lut))
        return false;
    const lut_destination destination = lut_destination_for(chosen, selected_type);
    // The generator and author arguments are passed empty, so the header lines carry neither.
    return destination.format == lut_format::three_dl ? write_3dl_lut(lut, destination.path, {}, {})
                                                      : write_cube_lut(lut, destination.path, {}, {});
}

} // namespace

// For example, "shot" with a type naming ".3dl" becomes "shot.3dl". "a.CUBE" does not match the
// lower-case test and becomes "a.CUBE.cube".
lut_destination lut_destination_for(const std::string& chosen, std::string_view selected_type)
{
    if (chosen.ends_with(".3dl"))
        return {chosen, lut_format::three_dl};
    if (chosen.ends_with(".cube"))
        return {chosen, lut_format::cube};
    if (selected_type.find(".3dl") != std::string_view::npos)
        return {chosen + ".3dl", lut_format::three_dl};
    return {chosen + ".cube", lut_format::cube};
}

void run_lut_export(icomponent_v1& component, const lut_export_context& context) noexcept
{
    const action_alert where{&component, context.window, context.language};
    run_action(where, export_error, [&] {
        std::string selected_type;
        const std::string chosen = choose_path(context, selected_type);
        // A cancelled selector ends the export before the component is asked for an exporter.
        if (chosen.empty())
            return;
        lut_exporter* const exporter = find_lut_exporter(component);
        if (exporter == nullptr)
            return;
        if (!export_to(*exporter, chosen, selected_type))
            iutils::get_instance()->alert_box(context.window, component.get_name(),
                                              localize(context.language, export_error), std::string{});
    });
}

} // namespace hv1
