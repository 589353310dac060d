#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv1 {

// Breaks UTF-8 text into lines no wider than width: at line breaks, then
// between words; a word wider than a line is cut between characters. width_of
// measures a piece of text.
std::vector<std::string> wrap_text(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& width_of);

// The character an X11 keysym types: Latin-1 keysyms and Unicode keysyms
// (0x01000000 + code point); 0 for keys that type nothing.
std::uint32_t keysym_character(unsigned long keysym);

// A one-line text being edited, with its caret (a byte offset that always
// sits between two UTF-8 characters).
class line_editor {
public:
    explicit line_editor(std::string text = {});

    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }

    void insert(std::string_view utf8);
    void erase_before(); // BackSpace
    void erase_after();  // Delete
    void left();
    void right();
    void home() { caret_ = 0; }
    void end() { caret_ = text_.size(); }

private:
    std::string text_;
    std::size_t caret_;
};

} // namespace hv1
