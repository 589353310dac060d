#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hv1 {

// A small modal dialog of the plug-in's own: a bold title, a message, an
// optional one-line text field and one or two buttons. Return answers with
// the default button, Escape (and the close box) with the alternate one, or
// with the default one when there is no other.
struct dialog_request {
    std::string title;
    std::string message;
    std::string default_button;   // "OK" when empty
    std::string alternate_button; // no second button when empty
    std::optional<std::string> field;
};

struct dialog_result {
    bool accepted = false; // the default button
    std::string field;     // the text field's final text
};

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
