#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/linux/desktop.h"

namespace hv1 {

// Where everything goes on the dialog's face, in pixels from its top-left.
struct dialog_layout {
    struct box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    };

    int width = 0;
    int height = 0;
    std::vector<std::string> title_lines;
    std::vector<std::string> message_lines;
    int title_top = 0;   // baseline of the first title line
    int message_top = 0; // baseline of the first message line
    box field;           // empty without a field
    box default_button;
    box alternate_button; // empty without one
    std::string default_label;
};

// Measures the texts with the dialog's fonts; needs no display.
dialog_layout layout_dialog(const dialog_request& request);

// Shows the dialog centred on the main screen and waits for the answer,
// handling the application's other window events meanwhile (input to them
// is held back). Empty when no X server can be reached.
std::optional<dialog_result> run_x11_dialog(const dialog_request& request);

} // namespace hv1
