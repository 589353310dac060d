#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "gui/platform/ifileselector.h"

namespace VSTGUI::X11 {

// The file dialog on Linux: the desktop's own (zenity, else kdialog), run as
// a separate program with its arguments passed directly, never through a
// shell, while the plug-in's windows keep drawing (their input is held
// back). When neither is installed, or neither can show its dialog, a small
// dialog of our own with a path field.
class FileSelector : public IPlatformFileSelector {
public:
    bool runModal(const FileSelectorRequest& request, FileSelectorAnswer& answer) override;
};

// The arguments for each desktop dialog; parent is the X11 window the
// dialog belongs to (0 for none).
std::vector<std::string> zenityArguments(const FileSelectorRequest& request, Window parent);
std::vector<std::string> kdialogArguments(const FileSelectorRequest& request, Window parent);

// The chosen paths, one per line of a dialog's output.
std::vector<UTF8String> parseSelection(const std::string& output);

// The path typed into our own dialog: "~/" means the home folder and a
// relative path is taken from folder.
std::string resolveTypedPath(const std::string& typed, const std::string& folder);

} // namespace VSTGUI::X11
