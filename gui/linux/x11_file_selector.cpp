/*
 * Runs a file dialog for a request by trying desktop dialog programs in turn, zenity then kdialog,
 * each given arguments built from the request. If neither answers, it falls back to a built-in X11
 * dialog that takes one typed path. runModal sets the order. A program that is not installed, or
 * that exits with a status other than 0 or 1, passes to the next. Exit 0 gives the paths parsed
 * from the program's output, and exit 1 is a cancel. While a program runs, pending events of the
 * display are dispatched so that windows keep drawing.
 */
#include "gui/linux/x11_file_selector.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "gui/cframe.h"
#include "gui/linux/x11_frame.h"
#include "shared/linux/spawn_capture.h"
#include "shared/linux/x11_dialog.h"
#include "shared/linux/x11_display.h"

namespace VSTGUI::X11 {

namespace {

// The extensions in the order a dialog offers them: the default one first.
std::vector<CFileExtension> orderedExtensions(const FileSelectorRequest& request)
{
    std::vector<CFileExtension> ordered;
    // The default extension goes first and is not repeated: default pdf with extensions png and
    // pdf gives pdf, png.
    if (request.defaultExtension)
        ordered.push_back(*request.defaultExtension);
    for (const auto& extension : request.extensions)
        if (!request.defaultExtension || extension != *request.defaultExtension)
            ordered.push_back(extension);
    return ordered;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset HOME gives an empty string.
    return home != nullptr ? home : "";
}

// Where the dialog starts: the initial folder (with a final "/", so that
// it opens inside it) and the default file name.
std::string startPath(const FileSelectorRequest& request)
{
    std::string path = request.initialDirectory.getString();
    // Folder /tmp with name a.txt gives /tmp/a.txt. With no folder the result is the bare name,
    // and with neither it is empty.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + request.defaultSaveName.getString();
}

bool multiple(const FileSelectorRequest& request)
{
    // Only plain file opening can select several files; the save and directory styles ignore
    // allowMultiFileSelection.
    return request.style == CNewFileSelector::kSelectFile && request.allowMultiFileSelection;
}

Window parentWindow(const FileSelectorRequest& request)
{
    if (request.frame == nullptr)
        return 0;
    const auto* platform = dynamic_cast<const Frame*>(request.frame->getPlatformFrame());
    // A frame whose platform frame is not an X11 Frame gives 0, meaning no parent to attach to.
    return platform != nullptr ? platform->getTopLevel() : 0;
}

const char* defaultTitle(CNewFileSelector::Style style)
{
    switch (style) {
    case CNewFileSelector::kSelectSaveFile: return "Save";
    case CNewFileSelector::kSelectDirectory: return "Choose Folder";
    default: return "Open";
    }
}

const char* confirmLabel(CNewFileSelector::Style style)
{
    switch (style) {
    case CNewFileSelector::kSelectSaveFile: return "Save";
    case CNewFileSelector::kSelectDirectory: return "Choose";
    default: return "Open";
    }
}

// Our own dialog: one path, typed. Empty when there is no display.
std::optional<std::string> runOwnDialog(const FileSelectorRequest& request)
{
    std::string folder = request.initialDirectory.getString();
    // Unlike startPath, an empty initial folder falls back to HOME. The folder is kept to resolve
    // a relative typed path.
    if (folder.empty())
        folder = homeFolder();
    std::string start = folder;
    if (!start.empty() && start.back() != '/')
        start += '/';
    start += request.defaultSaveName.getString();

    const std::string title = request.title.empty() ? defaultTitle(request.style) : request.title.getString();
    const auto result = hv1::run_x11_dialog({title, {}, confirmLabel(request.style), "Cancel", start});
    // No display, a cancel or an empty field all count as no answer.
    if (!result || !result->accepted || result->field.empty())
        return std::nullopt;
    return resolveTypedPath(result->field, folder);
}

} // namespace

std::vector<std::string> zenityArguments(const FileSelectorRequest& request, Window parent)
{
    std::vector<std::string> arguments{"--file-selection"};
    if (request.style == CNewFileSelector::kSelectSaveFile)
        arguments.emplace_back("--save");
    if (request.style == CNewFileSelector::kSelectDirectory)
        arguments.emplace_back("--directory");
    if (multiple(request)) {
        arguments.emplace_back("--multiple");
        // A newline separator makes zenity print one path per line, the form parseSelection reads.
        arguments.emplace_back("--separator=\n");
    }
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title.getString());
    if (const std::string start = startPath(request); !start.empty())
        arguments.push_back("--filename=" + start);
    for (const auto& extension : orderedExtensions(request))
        arguments.push_back("--file-filter=" + extension.getDescription().getString() + " | *."
                            + extension.getExtension().getString());
    // --attach takes the parent window ID in decimal and is left out when there is no parent.
    if (parent != 0)
        arguments.push_back("--attach=" + std::to_string(parent));
    return arguments;
}

std::vector<std::string> kdialogArguments(const FileSelectorRequest& request, Window parent)
{
    std::vector<std::string> arguments;
    if (!request.title.empty()) {
        arguments.emplace_back("--title");
        arguments.push_back(request.title.getString());
    }
    if (parent != 0) {
        arguments.emplace_back("--attach");
        arguments.push_back(std::to_string(parent));
    }
    if (multiple(request)) {
        arguments.emplace_back("--multiple");
        arguments.emplace_back("--separate-output");
    }
    switch (request.style) {
    case CNewFileSelector::kSelectSaveFile: arguments.emplace_back("--getsavefilename"); break;
    case CNewFileSelector::kSelectDirectory: arguments.emplace_back("--getexistingdirectory"); break;
    default: arguments.emplace_back("--getopenfilename"); break;
    }
    // kdialog would read a start path beginning with "-" as an option; "./"
    // in front names the same place.
    const std::string start = startPath(request);
    // An empty start path becomes the current folder ".".
    arguments.push_back(start.empty() ? "." : start.front() == '-' ? "./" + start : start);
    std::string filter;
    for (const auto& extension : orderedExtensions(request)) {
        if (!filter.empty())
            filter += '\n';
        filter += "*." + extension.getExtension().getString() + "|" + extension.getDescription().getString();
    }
    // kdialog takes all filters in one argument, one "*.ext|description" per line; a directory
    // chooser gets none.
    if (!filter.empty() && request.style != CNewFileSelector::kSelectDirectory)
        arguments.push_back(filter);
    return arguments;
}

std::vector<UTF8String> parseSelection(const std::string& output)
{
    std::vector<UTF8String> files;
    std::size_t at = 0;
    // The output is split on newlines, a trailing carriage return is dropped and empty lines are
    // skipped: "a\r\n\nb" gives a and b.
    while (at < output.size()) {
        std::size_t stop = output.find('\n', at);
        if (stop == std::string::npos)
            stop = output.size();
        std::string line = output.substr(at, stop - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            files.emplace_back(std::move(line));
        at = stop + 1;
    }
    return files;
}

std::string resolveTypedPath(const std::string& typed, const std::string& folder)
{
    // Only "~" and a "~/" prefix expand to HOME, so "~user" is joined to the folder. Absolute
    // paths, and any path when no folder is known, are returned as typed. Otherwise folder /tmp
    // with typed x gives /tmp/x.
    if (typed == "~")
        return homeFolder();
    if (typed.starts_with("~/"))
        return homeFolder() + typed.substr(1);
    if (typed.starts_with("/") || folder.empty())
        return typed;
    return folder.back() == '/' ? folder + typed : folder + "/" + typed;
}

bool FileSelector::runModal(const FileSelectorRequest& request, FileSelectorAnswer& answer)
{
    answer = {};
    const Window parent = parentWindow(request);
    const auto display = hv1::x11_display::acquire();
    struct desktop_dialog {
        const char* program;
        std::vector<std::string> arguments;
    };
    const desktop_dialog dialogs[] = {
        {"zenity", zenityArguments(request, parent)},
        {"kdialog", kdialogArguments(request, parent)},
    };
    for (const auto& dialog : dialogs) {
        // Our windows keep drawing while the dialog runs; their input waits.
        if (display)
            display->begin_session(0);
        // The callback is given to run_capturing so that pending display events are dispatched
        // while the program runs.
        const auto run = hv1::run_capturing(dialog.program, dialog.arguments, [&display] {
            if (display)
                display->dispatch_pending();
        });
        if (display)
            display->end_session(0);
        if (!run)
            continue; // not installed
        if (run->exit_status == 0) {
            answer.files = parseSelection(run->output);
            // A program that exits 0 with nothing printed counts as no selection and ends the
            // search without trying the next dialog.
            return !answer.files.empty();
        }
        if (run->exit_status == 1)
            return false; // cancelled
        // Any other answer: it could not show its dialog here.
    }
    // Reached only when no desktop program could show its dialog.
    const auto typed = runOwnDialog(request);
    if (!typed)
        return false;
    answer.files.emplace_back(*typed);
    return true;
}

} // namespace VSTGUI::X11
