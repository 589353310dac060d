#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shared/linux/x11_back_buffer.h"
#include "shared/linux/x11_display.h"

namespace VSTGUI::X11 {

// The tooltip popup: a small undecorated window beside the pointer with
// the tip's text, kept on the screen it appears on.
class Tooltip final : private hv1::x11_event_target {
public:
    explicit Tooltip(std::shared_ptr<hv1::x11_display> display);
    ~Tooltip();

    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // (x, y): the pointer in root coordinates. Replaces a tip shown before.
    // Where memory runs out no tip shows: none where the tip's face could
    // not be drawn, and none when std::bad_alloc is thrown.
    void show(const std::string& text, int x, int y);
    void hide();
    bool isVisible() const { return window != 0; }
    // The popup's window (0 while hidden).
    Window getWindow() const { return window; }

private:
    void handle_event(XEvent& event) override;
    // The tip's face into its buffer; false when memory ran out.
    bool drawFace(const std::vector<std::string>& lines, int width, int height);

    std::shared_ptr<hv1::x11_display> display;
    Window window = 0;
    std::unique_ptr<hv1::x11_back_buffer> buffer;
};

} // namespace VSTGUI::X11
